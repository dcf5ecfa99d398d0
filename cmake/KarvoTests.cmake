# karvo_tests([GUI] LIBS <libs...> [LABELS <labels...>] [EXTRA_SOURCES <files...>])
# Makes one test program of every *_test.cpp in the calling folder, linked with GoogleTest,
# the given libraries and the shared test support. Tests are found by file name. GUI gives the
# programs a QApplication (windows run on the offscreen platform).
function(karvo_tests)
  cmake_parse_arguments(KT "GUI" "" "LIBS;LABELS;EXTRA_SOURCES" ${ARGN})
  if(KT_GUI)
    set(main_lib karvo_test_main_gui)
  else()
    set(main_lib karvo_test_main)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src IN LISTS test_sources)
    get_filename_component(name ${src} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" prefix ${rel})
    set(target "t_${prefix}_${name}")
    add_executable(${target} ${src} ${KT_EXTRA_SOURCES})
    target_link_libraries(${target} PRIVATE ${KT_LIBS} karvo_test_support ${main_lib} GTest::gtest Qt6::Core)
    # Without the libraries' debug information (names stay): with it, the test programs took
    # about 10 GB of disk. Debug a test in a build of its own.
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
    add_test(NAME ${prefix}/${name} COMMAND ${target})
    set_tests_properties(${prefix}/${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KARVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};LC_ALL=C.UTF-8"
      TIMEOUT 600
      LABELS "${KT_LABELS}")
  endforeach()
endfunction()
