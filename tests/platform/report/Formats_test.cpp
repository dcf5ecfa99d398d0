// Display masks and value formatting, the Brazilian way ("." groups thousands, "," separates decimals).

#include "ReportTestSupport.h"

#include "platform/core/Decimal.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Document.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/Report.h"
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

// A text under a numeric mask, as a layout prints it (codes and agreement numbers kept as text): padded
// or shown with the value it holds, never as another number.
struct TextCase {
    const char* name;
    const char* text;
    const char* mask;
    bool blankWhenZero;
    const char* expected;
};

class TextsUnderMask : public ::testing::TestWithParam<TextCase> {};

// The cell of a one-row report whose field prints the text under the mask.
PageItem printedCell(const QString& text, const QString& mask, bool blankWhenZero) {
    Report report(QStringLiteral("Máscara"));
    report.page.paper = Paper::Custom;
    report.page.customSizeMm = QSizeF(100, 100);
    report.pipeline = QStringLiteral("DADOS");
    report.detail().height = 5;
    auto* field = report.detail().add<DataField>(QStringLiteral("numero"), QRectF(0, 0, 80, 4));
    field->field = QStringLiteral("NUMERO");
    field->format = mask;
    field->blankWhenZero = blankWhenZero;
    RowsPipeline rows({QStringLiteral("NUMERO")});
    rows.addRow({text});
    report.bindPipeline(QStringLiteral("DADOS"), &rows);
    const Document doc = report.run();
    for (const PageItem& item : doc.pages.value(0).items) {
        if (item.elementName == QStringLiteral("numero"))
            return item;
    }
    ADD_FAILURE() << "no cell for " << text.toStdString();
    return PageItem();
}

TEST_P(TextsUnderMask, PrintTheNumberTheyHold) {
    const TextCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QString mask = QString::fromUtf8(c.mask);
    EXPECT_EQ(formatValue(QVariant(text), mask, c.blankWhenZero), QString::fromUtf8(c.expected));
    const PageItem cell = printedCell(text, mask, c.blankWhenZero);
    EXPECT_EQ(cell.text, QString::fromUtf8(c.expected));
    // A spreadsheet shows what the page shows: a number cell only for a text printed as a number.
    if (cell.number.isValid())
        EXPECT_EQ(formatValue(cell.number, cell.numberFormat, c.blankWhenZero), cell.text);
    else
        EXPECT_TRUE(cell.text.isEmpty() || cell.text == text) << cell.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextsUnderMask,
    ::testing::Values(TextCase{"padded", "15", "#000000", false, "000015"},
                      TextCase{"leading_zeros_kept", "0015", "#000000", false, "000015"},
                      TextCase{"negative_padded", "-7", "#000000", false, "-000007"},
                      TextCase{"wider_than_mask", "12345678", "#000000", false, "12345678"},
                      TextCase{"zero_decimals_dropped", "123,00", "#000000", false, "000123"},
                      TextCase{"agreement_of_2014", "014.2014", "#000000", false, "014.2014"},
                      TextCase{"agreement_of_2015", "014.2015", "#000000", false, "014.2015"},
                      TextCase{"decimal_comma", "123,45", "#000000", false, "123,45"},
                      TextCase{"decimal_point", "123.45", "#000000", false, "123.45"},
                      TextCase{"code", "AB-1", "#000000", false, "AB-1"},
                      TextCase{"money_grouped", "1.234,5", "#,##0.00", false, "1.234,50"},
                      TextCase{"money_point", "1234.5", "#,##0.00", false, "1.234,50"},
                      TextCase{"money_millions", "1.234.567", "#,##0.00", false, "1.234.567,00"},
                      TextCase{"money_would_round", "1234,567", "#,##0.00", false, "1234,567"},
                      TextCase{"point_or_thousands", "1.234", "#,##0.00", false, "1.234"},
                      TextCase{"optional_decimals", "1,5", "0.##", false, "1,5"},
                      TextCase{"optional_decimals_cut", "1,555", "0.##", false, "1,555"},
                      TextCase{"literal_text", "5", "\"Nº \"000", false, "Nº 005"},
                      TextCase{"literal_text_decimals", "5,5", "\"Nº \"000", false, "5,5"},
                      TextCase{"zero_section", "0,00", "#,0.00;-#,0.00;-", false, "-"},
                      TextCase{"zero_section_not_zero", "0,001", "#,0.00;-#,0.00;-", false, "0,001"},
                      TextCase{"zero_not_blank", "0", "#000000", false, "000000"},
                      TextCase{"zero_blank", "0", "#000000", true, ""},
                      TextCase{"near_zero_not_blanked", "0,004", "#,0.00", true, "0,004"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PageVariables, Texts) {
    EXPECT_EQ(systemVariableText(SystemVariable::PageOfPages, QString(), 3, 12), "Página 3 de 12");
    EXPECT_EQ(systemVariableText(SystemVariable::PageOfPages, "Pag. {N:00} de {M:00}", 3, 12),
              "Pag. 03 de 12");
    EXPECT_EQ(systemVariableText(SystemVariable::PageNumber, "pag 00", 7, 9), "pag 07");
    EXPECT_EQ(systemVariableText(SystemVariable::PageCount, QString(), 7, 9), "9");
}

}  // namespace
