# Precompiled headers: most of the time of compiling a unit went to reading Qt's and the standard
# library's headers. Two header sets are compiled once and taken by the libraries (REUSE_FROM): one
# for the libraries without widgets and one for the window libraries, each target built with the
# Qt modules of the libraries that use it (-Winvalid-pch tells when a library cannot use it).
set(KARVO_PCH_CORE
  <algorithm> <array> <cmath> <functional> <memory> <optional> <stdexcept> <string> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QRegularExpression> <QSaveFile> <QSet> <QString> <QStringList> <QVariant> <QVariantList>
  <QVector>)
set(KARVO_PCH_WIDGETS
  <QApplication> <QCheckBox> <QColor> <QComboBox> <QDialog> <QFormLayout> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget>
  <QPainter> <QPushButton> <QStyle> <QTabWidget> <QTableView> <QToolButton> <QTreeWidget>
  <QVBoxLayout> <QWidget>)

file(WRITE ${CMAKE_BINARY_DIR}/karvo_pch.cpp "// Only the precompiled headers are built from this target.\n")

add_library(karvo_pch_core OBJECT ${CMAKE_BINARY_DIR}/karvo_pch.cpp)
target_link_libraries(karvo_pch_core PUBLIC Qt6::Core)
set_target_properties(karvo_pch_core PROPERTIES AUTOMOC OFF)
target_precompile_headers(karvo_pch_core PRIVATE ${KARVO_PCH_CORE})

add_library(karvo_pch_widgets OBJECT ${CMAKE_BINARY_DIR}/karvo_pch.cpp)
target_link_libraries(karvo_pch_widgets PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
set_target_properties(karvo_pch_widgets PROPERTIES AUTOMOC OFF)
target_precompile_headers(karvo_pch_widgets PRIVATE ${KARVO_PCH_CORE} ${KARVO_PCH_WIDGETS})

# karvo_use_pch(<target>...): each target takes the header set that fits the Qt modules it links.
function(karvo_use_pch)
  foreach(target IN LISTS ARGN)
    get_target_property(libs ${target} LINK_LIBRARIES)
    set(from karvo_pch_core)
    foreach(lib IN LISTS libs)
      if(lib STREQUAL "Qt6::Widgets")
        set(from karvo_pch_widgets)
      endif()
    endforeach()
    target_precompile_headers(${target} REUSE_FROM ${from})
  endforeach()
endfunction()
