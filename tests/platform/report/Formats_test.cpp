// Display masks and value formatting, the Brazilian way ("." groups thousands, "," separates decimals).

#include "PlanilhaLida.h"
#include "ReportTestSupport.h"

#include "platform/core/Decimal.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Document.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ValueFormat.h"
#include "platform/report/XlsxExport.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <optional>

using karvo::Decimal;
using karvo::test::lePlanilha;
using karvo::test::PlanilhaLida;
using namespace karvo::report;

namespace {

// One row of the mask table: the mask as written, the value as Decimal text with "." as decimal
// point ("1234.5"), and the exact text expected; name becomes the test's suffix through the
// instantiation's lambda.
struct MaskCase {
    const char* name;
    const char* mask;
    const char* value;  // Decimal text
    const char* expected;
};

class Masks : public ::testing::TestWithParam<MaskCase> {};

// Each value text must be one Decimal::parse accepts, since its result is dereferenced directly
// before formatting.
TEST_P(Masks, FormatsDecimal) {
    const MaskCase& c = GetParam();
    const NumberFormat format(QString::fromUtf8(c.mask));
    EXPECT_EQ(format.format(*Decimal::parse(QString::fromLatin1(c.value))), QString::fromUtf8(c.expected));
}

// Masks use "," for grouping and "." for decimals but print Brazilian: "1234.5" under "#,0.00"
// gives "1.234,50". Sections split by ";" are positive;negative;zero. Rounding is half away from
// zero (0.005 → "0,01", -0.005 → "-0,01"), and -0.004 rounds to "0,00" with no sign. An empty or
// missing negative section puts "-" before the positive one, ahead of any literal ("-R$3,00"). A
// lone "#" prints nothing for zero, and an empty mask keeps the value's own decimals.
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

// Shows how masks translate to spreadsheet formats: "#,0" widens to "#,##0", a leading "#" before
// zeros is dropped, literal text is quoted, an empty negative section is filled with "-" and the
// positive one, and an empty mask becomes "General".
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

// One row of the formatValue table: a value of any QVariant type, the mask, the blank-when-zero
// flag and the text expected.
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

// A null value prints empty. With blankWhenZero, a zero decimal and even the double 0.001 under
// "#,0.00" print nothing. With no mask a double prints with a comma and no grouping ("1234,5"). A
// text of digits is padded by the mask, while other text and unmasked text stay as written. Dates
// print dd/MM/yyyy unless a format is given, and a timestamp adds hh:mm:ss only when it is not
// midnight.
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

// A one-row report whose field prints the value under the mask.
Document oneRowReport(const QVariant& value, const QString& mask, bool blankWhenZero) {
    // A 100 x 100 mm custom page with one detail band 5 mm high holding a single field named
    // "numero"; printedText and exportedCell find the output by that name.
    Report report(QStringLiteral("Máscara"));
    report.page.paper = Paper::Custom;
    report.page.customSizeMm = QSizeF(100, 100);
    report.pipeline = QStringLiteral("DADOS");
    report.detail().height = 5;
    auto* field = report.detail().add<DataField>(QStringLiteral("numero"), QRectF(0, 0, 80, 4));
    field->field = QStringLiteral("NUMERO");
    field->format = mask;
    field->blankWhenZero = blankWhenZero;
    // The pipeline's one column must match field->field, and it is bound under the same name
    // stored in report.pipeline ("DADOS").
    RowsPipeline rows({QStringLiteral("NUMERO")});
    rows.addRow({value});
    report.bindPipeline(QStringLiteral("DADOS"), &rows);
    // run() is called while rows is still in scope, because bindPipeline was given only its
    // address.
    return report.run();
}

QString printedText(const Document& doc) {
    // Only the first page is searched; pages.value(0) yields an empty page when the document has
    // none, which falls through to the failure below.
    for (const PageItem& item : doc.pages.value(0).items) {
        if (item.elementName == QStringLiteral("numero"))
            return item.text;
    }
    // ADD_FAILURE records the failure without stopping, so the caller goes on comparing against an
    // empty string.
    ADD_FAILURE() << "no cell printed";
    return QString();
}

// The cell of the report's spreadsheet, read back as a spreadsheet reader reads it; nothing without one.
std::optional<PlanilhaLida::Celula> exportedCell(const Document& doc) {
    // The temporary folder and the file in it are removed when the function returns, so the cell
    // is read back before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mascara.xlsx"));
    writeXlsxFile(doc, path);
    const PlanilhaLida lida = lePlanilha(path);
    EXPECT_TRUE(lida.lida);
    // The report has a single field, so at most one cell is expected; a blanked field leaves no
    // cell, and nullopt is returned for it.
    EXPECT_LE(lida.celulas.size(), 1);
    if (lida.celulas.isEmpty())
        return std::nullopt;
    return lida.celulas.first();
}

// Checks that a spreadsheet's cell shows what the page printed: a text cell that text, a number cell a
// value that prints it under the mask. Returns a number cell's value.
std::optional<Decimal> expectShowsPrinted(const PlanilhaLida::Celula& cell, const QString& mask,
                                          bool blankWhenZero, const QString& printed) {
    // A text cell must equal the printed text exactly. A number cell is parsed and formatted again
    // under the same mask and flag, and that round trip must give the printed text.
    if (!cell.numero) {
        EXPECT_EQ(cell.valor, printed);
        return std::nullopt;
    }
    const auto number = Decimal::parse(cell.valor);
    EXPECT_TRUE(number.has_value()) << cell.valor.toStdString();
    if (number) {
        EXPECT_EQ(formatValue(QVariant::fromValue(*number), mask, blankWhenZero), printed);
    }
    return number;
}

// The significant digits of a number cell's value as the file writes it ("1234.50" has 5).
qsizetype significantDigits(QString written) {
    // Example: "-001234.500" becomes "001234500", then "1234500" without leading zeros, then
    // "12345" without trailing ones, which gives 5. "1000000000000000" counts only 1.
    written.remove(u'-').remove(u'.');
    while (written.startsWith(u'0'))
        written.remove(0, 1);
    while (written.endsWith(u'0'))
        written.chop(1);
    return written.size();
}

// A text under a numeric mask, as a layout prints it (agreement numbers and bank codes kept as text):
// digits alone padded or grouped, an identifier (any other sign) as written, never another number.
struct TextCase {
    // One row of the text table: the text held by the value, the mask, the blank-when-zero flag
    // and the text expected on the page.
    const char* name;
    const char* text;
    const char* mask;
    bool blankWhenZero;
    const char* expected;
};

class TextsUnderMask : public ::testing::TestWithParam<TextCase> {};

// Checks the same text three ways: formatValue alone, the page of a one-row report, and that
// report's exported spreadsheet cell.
TEST_P(TextsUnderMask, PrintTheNumberTheyHold) {
    const TextCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QString mask = QString::fromUtf8(c.mask);
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(formatValue(QVariant(text), mask, c.blankWhenZero), expected);
    const Document doc = oneRowReport(QVariant(text), mask, c.blankWhenZero);
    EXPECT_EQ(printedText(doc), expected);
    // A spreadsheet shows what the page shows and holds what the text holds: a number cell only for the
    // very number of a text of digits, within the 15 significant digits a spreadsheet keeps; the printed
    // text otherwise.
    const auto cell = exportedCell(doc);
    // A blanked field must leave no cell at all in the spreadsheet.
    if (expected.isEmpty()) {
        EXPECT_FALSE(cell.has_value());
        return;
    }
    ASSERT_TRUE(cell.has_value());
    // For a number cell, the cell must hold exactly the number the text parses to, written in at
    // most 15 significant digits.
    if (const auto number = expectShowsPrinted(*cell, mask, c.blankWhenZero, expected)) {
        EXPECT_EQ(number, Decimal::parse(text));
        EXPECT_LE(significantDigits(cell->valor), 15) << cell->valor.toStdString();
    }
}

// Only a text of plain digits, with blanks around it trimmed, is formatted: "0015" prints
// "000015". Any sign, comma, point or letter keeps the text as written, even where it would parse,
// as with "014.2014" and "1.234,5". Zero sections and blankWhenZero apply only to the text "0",
// never to "0,00" or "0,004".
INSTANTIATE_TEST_SUITE_P(
    Table, TextsUnderMask,
    ::testing::Values(
        TextCase{"padded", "15", "#000000", false, "000015"},
        TextCase{"leading_zeros_kept", "0015", "#000000", false, "000015"},
        TextCase{"blanks_around", " 15  ", "#000000", false, "000015"},
        TextCase{"negative_as_written", "-7", "#000000", false, "-7"},
        TextCase{"wider_than_mask", "12345678", "#000000", false, "12345678"},
        TextCase{"zero_decimals_as_written", "123,00", "#000000", false, "123,00"},
        TextCase{"agreement_of_2014", "014.2014", "#000000", false, "014.2014"},
        TextCase{"agreement_of_2015", "014.2015", "#000000", false, "014.2015"},
        TextCase{"agreement_in_three_parts", "001.002.003", "#000000", false, "001.002.003"},
        TextCase{"agreement_like_millions", "1.234.567", "#000000", false, "1.234.567"},
        TextCase{"agreement_of_15_digits", "230000001232014", "#000000", false, "230000001232014"},
        TextCase{"agreement_of_16_digits", "2300000012320141", "#000000", false, "2300000012320141"},
        TextCase{"agreement_of_17_digits", "23000000123201411", "#000000", false, "23000000123201411"},
        TextCase{"agreement_of_20_digits", "23000000123201411000", "#000000", false, "23000000123201411000"},
        TextCase{"decimal_comma", "123,45", "#000000", false, "123,45"},
        TextCase{"decimal_point", "123.45", "#000000", false, "123.45"},
        TextCase{"code", "AB-1", "#000000", false, "AB-1"}, TextCase{"bank_code", "1", "000", false, "001"},
        TextCase{"bank_code_whole", "104", "000", false, "104"},
        TextCase{"bank_code_with_point", "1.04", "000", false, "1.04"},
        TextCase{"money_digits", "1234", "#,##0.00", false, "1.234,00"},
        TextCase{"money_grouped_as_written", "1.234,5", "#,##0.00", false, "1.234,5"},
        TextCase{"money_point_as_written", "1234.5", "#,##0.00", false, "1234.5"},
        TextCase{"money_millions_as_written", "1.234.567", "#,##0.00", false, "1.234.567"},
        TextCase{"money_would_round", "1234,567", "#,##0.00", false, "1234,567"},
        TextCase{"point_or_thousands", "1.234", "#,##0.00", false, "1.234"},
        TextCase{"optional_decimals", "1,5", "0.##", false, "1,5"},
        TextCase{"optional_decimals_cut", "1,555", "0.##", false, "1,555"},
        TextCase{"literal_text", "5", "\"Nº \"000", false, "Nº 005"},
        TextCase{"literal_text_decimals", "5,5", "\"Nº \"000", false, "5,5"},
        TextCase{"zero_section", "0", "#,0.00;-#,0.00;-", false, "-"},
        TextCase{"zero_section_decimals_as_written", "0,00", "#,0.00;-#,0.00;-", false, "0,00"},
        TextCase{"zero_section_not_zero", "0,001", "#,0.00;-#,0.00;-", false, "0,001"},
        TextCase{"zero_not_blank", "0", "#000000", false, "000000"},
        TextCase{"zero_blank", "0", "#000000", true, ""},
        TextCase{"zero_decimals_not_blanked", "0,00", "#,0.00", true, "0,00"},
        TextCase{"near_zero_not_blanked", "0,004", "#,0.00", true, "0,004"}),
    [](const auto& param) { return std::string(param.param.name); });

// True numbers go to a spreadsheet as number cells, amounts above all; a number a spreadsheet cannot
// hold exactly (it keeps 15 significant digits of what the mask shows) goes as the printed text.
struct SheetCase {
    // One row of the spreadsheet table: the value, the mask, the text expected on the page, and
    // whether the exported cell must be a number cell rather than text.
    const char* name;
    QVariant value;
    const char* mask;
    const char* expected;
    bool numberCell;
};

class NumbersInASpreadsheet : public ::testing::TestWithParam<SheetCase> {};

// Checks the printed text, the kind of cell exported, and that the cell shows the printed text
// under the mask.
TEST_P(NumbersInASpreadsheet, ShowWhatThePageShows) {
    const SheetCase& c = GetParam();
    const QString mask = QString::fromUtf8(c.mask);
    const QString expected = QString::fromUtf8(c.expected);
    const Document doc = oneRowReport(c.value, mask, false);
    EXPECT_EQ(printedText(doc), expected);
    const auto cell = exportedCell(doc);
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->numero, c.numberCell) << cell->valor.toStdString();
    expectShowsPrinted(*cell, mask, false, expected);
}

// Digits are counted as the mask shows them. 9.999.999.999.999,99 has 15 and stays a number cell,
// while 16 digits go as text. 1234.5678901234567 shows as "1.234,57", so it stays a number.
// 1000000000000000 counts 1 significant digit. Without a mask, all 17 digits show, so that value
// goes as text.
INSTANTIATE_TEST_SUITE_P(
    Table, NumbersInASpreadsheet,
    ::testing::Values(SheetCase{"amount", QVariant::fromValue(Decimal(123456789, 2)), "#,0.00;-#,0.00",
                                "1.234.567,89", true},
                      SheetCase{"amount_negative", QVariant::fromValue(Decimal(-123456789, 2)),
                                "#,0.00;-#,0.00", "-1.234.567,89", true},
                      SheetCase{"amount_of_15_digits", QVariant::fromValue(Decimal(999999999999999, 2)),
                                "#,0.00;-#,0.00", "9.999.999.999.999,99", true},
                      SheetCase{"amount_of_16_digits", QVariant::fromValue(Decimal(9999999999999999, 2)),
                                "#,0.00;-#,0.00", "99.999.999.999.999,99", false},
                      SheetCase{"amount_rounded_by_the_mask",
                                QVariant::fromValue(Decimal(12345678901234567, 13)), "#,0.00", "1.234,57",
                                true},
                      SheetCase{"amount_as_double", QVariant(1234.5), "#,0.00", "1.234,50", true},
                      SheetCase{"integer_of_15_digits", QVariant(qlonglong(230000001232014)), "#000000",
                                "230000001232014", true},
                      SheetCase{"integer_of_16_digits_round", QVariant(qlonglong(1000000000000000)),
                                "#000000", "1000000000000000", true},
                      SheetCase{"integer_of_17_digits", QVariant(qlonglong(23000000123201411)), "#000000",
                                "23000000123201411", false},
                      SheetCase{"decimal_of_17_digits", QVariant::fromValue(Decimal(23000000123201411, 0)),
                                "#000000", "23000000123201411", false},
                      SheetCase{"decimal_of_17_digits_without_mask",
                                QVariant::fromValue(Decimal(-12345678901234567, 10)), "",
                                "-1234567,8901234567", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PageVariables, Texts) {
    // Empty text gives the default "Página N de M". {N:00} and {M:00} pad each number by their
    // mask. For PageNumber the text itself is the mask, so 7 under "pag 00" gives "pag 07".
    EXPECT_EQ(systemVariableText(SystemVariable::PageOfPages, QString(), 3, 12), "Página 3 de 12");
    EXPECT_EQ(systemVariableText(SystemVariable::PageOfPages, "Pag. {N:00} de {M:00}", 3, 12),
              "Pag. 03 de 12");
    EXPECT_EQ(systemVariableText(SystemVariable::PageNumber, "pag 00", 7, 9), "pag 07");
    EXPECT_EQ(systemVariableText(SystemVariable::PageCount, QString(), 7, 9), "9");
}

}  // namespace
