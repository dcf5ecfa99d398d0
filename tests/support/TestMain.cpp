// main() of every test program: a Qt application object (a widget one for window tests) and
// GoogleTest.
#include <gtest/gtest.h>

#ifdef KARVO_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    App app(argc, argv);
    return RUN_ALL_TESTS();
}
