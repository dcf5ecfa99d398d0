// Display masks and value formatting, the Brazilian way ("." groups thousands, "," separates decimals).

#include "ReportTestSupport.h"

#include "platform/core/Decimal.h"
#include "platform/report/Document.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ValueFormat.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

using karvo::Decimal;
using namespace karvo::report;

namespace {

struct MaskCase {
    const char* name;
    const char* mask;
    const char* value;  // Decimal text
    const char* expected;
};

class Masks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Masks, FormatsDecimal) {
    const MaskCase& c = GetParam();
    const NumberFormat format(QString::fromUtf8(c.mask));
    EXPECT_EQ(format.format(*Decimal::parse(QString::fromLatin1(c.value))), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Masks,
    ::testing::Values(MaskCase{"money", "#,0.00;-#,0.00", "1234.5", "1.234,50"},
                      MaskCase{"money_negative", "#,0.00;-#,0.00", "-1234.5", "-1.234,50"},
                      MaskCase{"money_zero", "#,0.00;-#,0.00", "0", "0,00"},
                      MaskCase{"money_millions", "#,0.00;-#,0.00", "1234567.891", "1.234.567,89"},
                      MaskCase{"half_up", "#,0.00;-#,0.00", "0.005", "0,01"},
                      MaskCase{"half_away_negative", "#,0.00;-#,0.00", "-0.005", "-0,01"},
                      MaskCase{"negative_rounding_to_zero", "#,0.00;-#,0.00", "-0.004", "0,00"},
                      MaskCase{"grouped_mask", "#,##0.00", "1234567.891", "1.234.567,89"},
                      MaskCase{"no_negative_section", "#,##0.00", "-12", "-12,00"},
                      MaskCase{"leading_zeros", "#000000", "42", "000042"},
                      MaskCase{"leading_zeros_wider", "#000000", "12345678", "12345678"},
                      MaskCase{"three_digits", "000", "7", "007"},
                      MaskCase{"backslash_literal", "\\0000", "12", "\\0012"},
                      MaskCase{"two_integer_digits", "#,#00.00", "5", "05,00"},
                      MaskCase{"currency", "R$,0.00", "1234.5", "R$1.234,50"},
                      MaskCase{"currency_negative", "R$,0.00", "-3", "-R$3,00"},
                      MaskCase{"zero_section", "#,0.00;(#,0.00);zero", "0", "zero"},
                      MaskCase{"parenthesis_negative", "#,0.00;(#,0.00);zero", "-2", "(2,00)"},
                      MaskCase{"empty_negative_section", "#,0.00;;zero", "-2", "-2,00"},
                      MaskCase{"optional_decimals", "0.##", "1.5", "1,5"},
                      MaskCase{"optional_decimals_none", "0.##", "2", "2"},
                      MaskCase{"page_literal", "Pag #00", "3", "Pag 03"},
                      MaskCase{"quoted_literal", "\"Nº \"000", "5", "Nº 005"},
                      MaskCase{"hash_zero_prints_nothing", "#", "0", ""},
                      MaskCase{"no_mask_keeps_decimals", "", "12.50", "12,50"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NumberFormat, ExcelFormats) {
    EXPECT_EQ(NumberFormat("#,0.00;-#,0.00").toExcel(), "#,##0.00;-#,##0.00");
    EXPECT_EQ(NumberFormat("#000000").toExcel(), "000000");
    EXPECT_EQ(NumberFormat("R$,0.00").toExcel(), "\"R$\"#,##0.00");
    EXPECT_EQ(NumberFormat("#,0.00;;zero").toExcel(), "#,##0.00;-#,##0.00;\"zero\"");
    EXPECT_EQ(NumberFormat("").toExcel(), "General");
}

TEST(NumberFormat, NumbersCarriedByValues) {
    EXPECT_EQ(NumberFormat::toDecimal(QVariant(0.1)), Decimal(1, 1));
    EXPECT_EQ(NumberFormat::toDecimal(QVariant(2.675)), Decimal(2675, 3));
    EXPECT_EQ(NumberFormat::toDecimal(QVariant(qlonglong(-7))), Decimal::fromInt(-7));
    EXPECT_EQ(NumberFormat::toDecimal(QVariant(QStringLiteral("1.234,56"))), Decimal(123456, 2));
    EXPECT_EQ(NumberFormat::toDecimal(QVariant(QStringLiteral("0012"))), Decimal::fromInt(12));
    EXPECT_EQ(NumberFormat::toDecimal(QVariant(QStringLiteral("12.5"))), Decimal(125, 1));
    EXPECT_FALSE(NumberFormat::toDecimal(QVariant(QStringLiteral("3.3.90.14"))).has_value());
    EXPECT_FALSE(NumberFormat::toDecimal(QVariant()).has_value());
}

struct ValueCase {
    const char* name;
    QVariant value;
    const char* format;
    bool blankWhenZero;
    const char* expected;
};

class Values : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Values, Formats) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format), c.blankWhenZero),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Values,
    ::testing::Values(
        ValueCase{"null", QVariant(), "#,0.00", false, ""},
        ValueCase{"decimal", QVariant::fromValue(Decimal(150, 2)), "#,0.00", false, "1,50"},
        ValueCase{"zero_blank", QVariant::fromValue(Decimal(0, 2)), "#,0.00;-#,0.00", true, ""},
        ValueCase{"zero_not_blank", QVariant::fromValue(Decimal(0, 2)), "#,0.00;-#,0.00", false, "0,00"},
        ValueCase{"tiny_is_zero_when_blank", QVariant(0.001), "#,0.00", true, ""},
        ValueCase{"double_plain", QVariant(1234.5), "", false, "1234,5"},
        ValueCase{"integer_mask", QVariant(42), "#000000", false, "000042"},
        ValueCase{"text_number_under_mask", QVariant(QStringLiteral("123")), "#000000", false, "000123"},
        ValueCase{"text_code_under_mask", QVariant(QStringLiteral("AB-1")), "#000000", false, "AB-1"},
        ValueCase{"text_no_mask", QVariant(QStringLiteral("0012")), "", false, "0012"},
        ValueCase{"date", QVariant(QDate(2014, 1, 31)), "", false, "31/01/2014"},
        ValueCase{"date_format", QVariant(QDate(2014, 1, 31)), "dd.MM.yyyy", false, "31.01.2014"},
        ValueCase{"timestamp_midnight", QVariant(QDateTime(QDate(2014, 2, 3), QTime(0, 0))), "", false,
                  "03/02/2014"},
        ValueCase{"timestamp", QVariant(QDateTime(QDate(2014, 2, 3), QTime(14, 5, 9))), "", false,
                  "03/02/2014 14:05:09"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PageVariables, Texts) {
    EXPECT_EQ(systemVariableText(SystemVariable::PageOfPages, QString(), 3, 12), "Página 3 de 12");
    EXPECT_EQ(systemVariableText(SystemVariable::PageOfPages, "Pag. {N:00} de {M:00}", 3, 12),
              "Pag. 03 de 12");
    EXPECT_EQ(systemVariableText(SystemVariable::PageNumber, "pag 00", 7, 9), "pag 07");
    EXPECT_EQ(systemVariableText(SystemVariable::PageCount, QString(), 7, 9), "9");
}

}  // namespace
