# karvo_tests([GUI] [SEPARATE_UNITS] LIBS <libs...> [LABELS <labels...>])
# Makes one test program of all the *_test.cpp in the calling folder, linked with GoogleTest, the
# given libraries and the shared test support, and one CTest test per file, named after it
# (folder/File_test), that runs only that file's tests (--test-file). Tests are found by file name.
# GUI gives the program a QApplication (windows run on the offscreen platform). SEPARATE_UNITS keeps
# the folder's files out of a unity build: their file-local names repeat from file to file.
#
# One program per folder instead of one per file: each program links every library it needs, and
# linking some 170 programs took most of the build.
set(KARVO_TEST_COMPILE_OPTIONS -O0 -g0)

function(karvo_tests)
  cmake_parse_arguments(KT "GUI;SEPARATE_UNITS" "" "LIBS;LABELS" ${ARGN})
  if(KT_GUI)
    set(main_lib karvo_test_main_gui)
    set(pch_from karvo_test_pch_gui)
    set(qt_libs Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Test)
  else()
    set(main_lib karvo_test_main)
    set(pch_from karvo_test_pch)
    set(qt_libs)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT test_sources)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix ${rel})
  set(target "t_${prefix}")
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${KT_LIBS} karvo_test_support ${main_lib} GTest::gtest Qt6::Core
                        ${qt_libs})
  # No test file declares a Qt object of its own.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(${target} REUSE_FROM ${pch_from})
  if(KT_SEPARATE_UNITS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  endif()
  # The tests' own code unoptimised (half the time of compiling a test file went to optimising it;
  # the libraries under test keep the build's optimisation) and without debug information (names
  # stay), neither the tests' own nor the libraries': with it, the test programs took gigabytes of
  # disk. Debug a test in a build of its own.
  target_compile_options(${target} PRIVATE ${KARVO_TEST_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE -Wl,--strip-debug)
  # In the users' locale (scripts/setup-debian.sh installs it): what the program writes under it is
  # what the tests check.
  foreach(src IN LISTS test_sources)
    get_filename_component(name ${src} NAME_WE)
    get_filename_component(file ${src} NAME)
    add_test(NAME ${prefix}/${name} COMMAND ${target} --test-file=${file})
    set_tests_properties(${prefix}/${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KARVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};LC_ALL=pt_BR.UTF-8"
      TIMEOUT 600
      LABELS "${KT_LABELS}")
  endforeach()
endfunction()
