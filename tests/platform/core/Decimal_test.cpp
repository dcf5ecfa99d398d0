/*
 * Tests a fixed-point decimal kept as an integer with a scale: lenient parsing of comma or dot
 * formats, rounding half away from zero, exact arithmetic, comparison and hashing that ignore
 * scale, and grouped formatting. The parse cases run as one parameterised test over a table, and
 * each case is named by its first field.
 */
#include "platform/core/Decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>

using karvo::Decimal;

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    const char* canonical;  // toString() of the parsed value
};

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

// A case with ok false must give an empty optional; canonical is compared only for text that is
// accepted.
TEST_P(DecimalParse, Lenient) {
    const ParseCase& c = GetParam();
    const auto d = Decimal::parseLenient(QString::fromUtf8(c.text));
    ASSERT_EQ(d.has_value(), c.ok);
    if (c.ok) {
        EXPECT_EQ(d->toString(), QString::fromUtf8(c.canonical));
    }
}

// Comma or dot may mark the decimals, and the dots alone in '1.234.567' are read as group marks.
// Trailing zeros keep their scale, as in '1234.50'. Twenty nines exceed the 19 digits of a 64-bit
// integer and are rejected.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalParse,
    ::testing::Values(ParseCase{"brazilian", "1.234,56", true, "1234.56"},
                      ParseCase{"plain_comma", "1234,5", true, "1234.5"},
                      ParseCase{"plain_dot", "1234.50", true, "1234.50"},
                      ParseCase{"negative", "-0,5", true, "-0.5"}, ParseCase{"blanks", "  12 ", true, "12"},
                      ParseCase{"millions_grouped", "1.234.567", true, "1234567"},
                      ParseCase{"letter", "12a", false, ""}, ParseCase{"quote", "1'2", false, ""},
                      ParseCase{"empty", "", false, ""}, ParseCase{"only_sign", "-", false, ""},
                      ParseCase{"too_big", "99999999999999999999", false, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Decimal(1005, 3) is 1.005, so the dropped 5 rounds up to 1.01, and -0.125 goes away from zero to
// -0.13. The double nearest 2.675 lies just below it, yet fromDouble is expected to give 2.68.
TEST(Decimal, RoundsHalfAwayFromZero) {
    EXPECT_EQ(Decimal(1005, 3).rounded(2).toString(), "1.01");
    EXPECT_EQ(Decimal(-125, 3).rounded(2).toString(), "-0.13");
    EXPECT_EQ(Decimal(1004, 3).rounded(2).toString(), "1.00");
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), "2.68");
    EXPECT_EQ(Decimal::fromDouble(-1234.5, 2).toString(), "-1234.50");
}

// Multiplying scales 1 and 2 gives scale 3, hence '0.050'. Equal values of different scale compare
// and hash alike. 100/3 to two places is 33.33, and 200/3 = 66.666… rounds to 66.67. Dividing by a
// default Decimal throws domain_error.
TEST(Decimal, ArithmeticIsExactAndScaleIndependentInComparison) {
    const Decimal a(10, 1);  // 1.0
    const Decimal b(5, 2);   // 0.05
    EXPECT_EQ((a + b).toString(), "1.05");
    EXPECT_EQ((a - b).toString(), "0.95");
    EXPECT_EQ((a * b).toString(), "0.050");
    EXPECT_EQ(Decimal(150, 2), Decimal(15, 1));
    EXPECT_EQ(qHash(Decimal(150, 2)), qHash(Decimal(15, 1)));
    EXPECT_LT(Decimal(-1, 0), Decimal(1, 2));
    EXPECT_EQ(Decimal(100, 0).divided(Decimal(3, 0), 2).toString(), "33.33");
    EXPECT_EQ(Decimal(200, 0).divided(Decimal(3, 0), 2).toString(), "66.67");
    EXPECT_THROW(Decimal(1, 0).divided(Decimal(), 2), std::domain_error);
    EXPECT_THROW(Decimal(INT64_MAX, 0) + Decimal(1, 0), std::overflow_error);
}

// format takes the number of places, then the decimal mark, then the group mark; -1 places keeps
// every stored digit. INT64_MIN has no positive int64 counterpart, so its digits are checked at
// scales 0 and 18.
TEST(Decimal, FormatsWithGrouping) {
    EXPECT_EQ(Decimal(123456789, 2).format(2, u',', u'.'), "1.234.567,89");
    EXPECT_EQ(Decimal(-5, 2).format(2, u',', u'.'), "-0,05");
    EXPECT_EQ(Decimal(999, 0).format(2, u',', u'.'), "999,00");
    EXPECT_EQ(Decimal(-12345678, 2).format(2, u',', u'.'), "-123.456,78");
    EXPECT_EQ(Decimal(INT64_MIN, 0).toString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(INT64_MIN, 18).toString(), "-9.223372036854775808");
    EXPECT_EQ(Decimal(7, 18).format(-1, u',', u'.'), "0,000000000000000007");
}

}  // namespace
