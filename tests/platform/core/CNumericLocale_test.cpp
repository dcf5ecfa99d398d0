// The test programs run in the users' locale and, as the program does at its start, keep the C
// library's numbers in the files' format (useCNumericLocale, called by tests/support/TestMain.cpp).
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(CNumericLocale, TheTestsRunInTheUsersLocale) {
    // Without the locale installed the C library stays "C" and no test would see a comma.
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "pt_BR.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// What the libraries on the C library write into files and read from them.
TEST(CNumericLocale, TheCLibraryWritesAndReadsNumbersWithADot) {
    char text[32];
    std::snprintf(text, sizeof text, "%g %.2f", 0.7, 2.7109375);
    EXPECT_STREQ(text, "0.7 2.71");
    EXPECT_EQ(std::to_string(0.75), "0.750000");
    char* end = nullptr;
    const char* const written = "0.75";
    EXPECT_EQ(std::strtod(written, &end), 0.75);
    EXPECT_EQ(end, written + 4);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

// Numbers on screen go through QLocale, which keeps the user's Brazilian format.
TEST(CNumericLocale, TheScreensNumbersStayBrazilian) {
    const QLocale system = QLocale::system();
    EXPECT_EQ(system.name(), QStringLiteral("pt_BR"));
    EXPECT_EQ(system.toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}

}  // namespace
