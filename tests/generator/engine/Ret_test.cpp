// The field formatter of court records, as one table of cases: every kind, empty values,
// negatives, rounding, overflow, control characters and accented text.
#include "generator/engine/Ret.h"
#include "../QtPrinters.h"
#include "generator/engine/TextoDaBase.h"
#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <stdexcept>

using karvo::Decimal;
using namespace karvo::generator;

namespace {

// One row of the table: the field kind, the value as it comes from the base, the layout width, the
// exact text expected and whether the formatter must report that the value did not fit. The
// overflow flag defaults to false, so only the rows that cut a value set it.
struct RetCase {
    const char* name;
    RetKind kind;
    FieldValue value;
    int width;
    QString expected;
    bool overflow = false;
};

// Google Test finds this overload by argument-dependent lookup and uses it to show a failing
// parameter by its case name instead of the raw bytes of the value variant.
void PrintTo(const RetCase& c, std::ostream* os) {
    *os << c.name;
}

// The table's literals are UTF-8 source text; converting them with fromUtf8 makes each accented
// letter, such as Ç, a single QChar.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}
// The expected result of an empty text or date field: the whole width in blanks.
QString blanks(int n) {
    return QString(n, u' ');
}

// Every expected text has exactly the row's width in characters, since the test checks the width.
// Overflowing rows keep the rightmost characters: N "1234567" at width 4 gives "4567". A negative
// V keeps its sign in front of the last digits: -1234567890,12 at width 13 gives "-234567890,12".
// Money rounds half away from zero, so -0,125 becomes -0,13, and -0,001 rounds to zero and prints
// with no sign.
const RetCase kCases[] = {
    // S: text
    {"S_short_padded", RetKind::S, s("AB"), 5, s("AB   ")},
    {"S_long_cut", RetKind::S, s("ABCDEFG"), 5, s("ABCDE")},
    {"S_empty_blanks", RetKind::S, std::monostate{}, 4, blanks(4)},
    {"S_empty_text_blanks", RetKind::S, s(""), 3, blanks(3)},
    {"S_leading_blanks_stay", RetKind::S, s("  A"), 4, s("  A ")},
    {"S_crlf_pair_removed", RetKind::S, s("A\r\nB"), 5, s("AB   ")},
    {"S_lone_cr_blanked", RetKind::S, s("A\rB"), 5, s("A B  ")},
    {"S_lone_lf_blanked", RetKind::S, s("A\nB"), 5, s("A B  ")},
    {"S_tab_and_nul_blanked", RetKind::S, QString::fromUtf16(u"A\tB\u0000C", 5), 6, s("A B C ")},
    {"S_c1_control_blanked", RetKind::S, QString::fromUtf16(u"A\u0085B"), 3, s("A B")},
    {"S_lf_cr_blanked_twice", RetKind::S, s("A\n\rB"), 5, s("A  B ")},
    {"S_accents_kept", RetKind::S, s("AÇÃO É"), 8, s("AÇÃO É  ")},
    {"S_decomposed_accent_composed", RetKind::S, QString::fromUtf16(u"Jose\u0301"), 5, s("José ")},
    {"S_no_cp1252_byte_question_mark", RetKind::S, s("A😀B"), 4, s("A?B ")},
    {"S_typographic_quotes_kept", RetKind::S, s("“x” – €"), 7, s("“x” – €")},
    {"S_integer", RetKind::S, qint64(42), 4, s("42  ")},
    // Past the first blocks of eight characters: a control character or an accent anywhere.
    {"S_long_tab_deep_blanked", RetKind::S, s("ABCDEFGHIJKLMNOPQR\tS"), 20, s("ABCDEFGHIJKLMNOPQR S")},
    {"S_long_del_blanked", RetKind::S, s("0123456789abcdef\x7Fg"), 18, s("0123456789abcdef g")},
    {"S_long_unit_separator_blanked", RetKind::S, s("01234567\x1F"), 9, s("01234567 ")},
    {"S_long_tilde_and_blank_kept", RetKind::S, s("ABCDEFG ~IJKLMNOP"), 17, s("ABCDEFG ~IJKLMNOP")},
    {"S_long_accent_after_eight", RetKind::S, s("ABCDEFGHIÇ"), 10, s("ABCDEFGHIÇ")},

    // N: number or code
    {"N_dots_commas_removed", RetKind::N, s("1.234,5"), 8, s("00012345")},
    {"N_empty_zeros", RetKind::N, std::monostate{}, 3, s("000")},
    {"N_long_digits_padded", RetKind::N, s("123456789012"), 14, s("00123456789012")},
    {"N_long_digits_overflow_keeps_last", RetKind::N, s("1234567890"), 8, s("34567890"), true},
    {"N_digits_fill_the_width", RetKind::N, s("0012345678"), 10, s("0012345678")},
    {"N_inner_blank_kept", RetKind::N, s("12 34"), 6, s("012 34")},
    {"C_digits_only", RetKind::CPFSemPontos, s("12345678901"), 11, s("12345678901")},
    {"N_empty_text_zeros", RetKind::N, s("  "), 3, s("000")},
    {"N_exact_width", RetKind::N, s("2014"), 4, s("2014")},
    {"N_trailing_blank_trimmed", RetKind::N, s("12 "), 4, s("0012")},
    {"N_leading_blank_trimmed", RetKind::N, s(" 12"), 4, s("0012")},
    {"N_integer", RetKind::N, qint64(42), 5, s("00042")},
    {"N_decimal_like_text", RetKind::N, Decimal(123450, 2), 7, s("0012345")},
    {"N_decimal_integral", RetKind::N, Decimal(5, 0), 5, s("00005")},
    {"N_overflow_keeps_last_digits", RetKind::N, s("1234567"), 4, s("4567"), true},
    {"N_integer_overflow", RetKind::N, qint64(1000000), 6, s("000000"), true},
    {"N_line_break_blanked_then_trimmed", RetKind::N, s("12\n"), 4, s("0012")},
    {"N_dots_and_blanks_at_both_ends", RetKind::N, s(" .1 2, "), 5, s("001 2")},
    {"N_negative_integer", RetKind::N, qint64(-5), 4, s("00-5")},
    {"N_accented_code", RetKind::N, s("Á1"), 3, s("0Á1")},

    // V: money
    {"V_empty_width13", RetKind::V, std::monostate{}, 13, s("0000000000,00")},
    {"V_empty_width16", RetKind::V, s(""), 16, s("0000000000000,00")},
    {"V_text_one_decimal", RetKind::V, s("1234,5"), 13, s("0000001234,50")},
    {"V_text_grouped", RetKind::V, s("1.234,56"), 13, s("0000001234,56")},
    {"V_text_dot_decimal", RetKind::V, s("1234.56"), 13, s("0000001234,56")},
    {"V_decimal", RetKind::V, Decimal(123450, 2), 13, s("0000001234,50")},
    {"V_zero", RetKind::V, Decimal(), 13, s("0000000000,00")},
    {"V_integer", RetKind::V, qint64(7), 13, s("0000000007,00")},
    {"V_negative", RetKind::V, Decimal(-1250, 2), 13, s("-000000012,50")},
    {"V_negative_text_half", RetKind::V, s("-0,5"), 13, s("-000000000,50")},
    {"V_three_decimals_half_up", RetKind::V, Decimal(1005, 3), 13, s("0000000001,01")},
    {"V_three_decimals_down", RetKind::V, Decimal(1004, 3), 13, s("0000000001,00")},
    {"V_negative_half_away_from_zero", RetKind::V, Decimal(-125, 3), 13, s("-000000000,13")},
    {"V_negative_rounding_to_zero_unsigned", RetKind::V, Decimal(-1, 3), 13, s("0000000000,00")},
    {"V_negative_fills_width", RetKind::V, Decimal(-12345678912, 2), 13, s("-123456789,12")},
    {"V_positive_fills_width", RetKind::V, Decimal(123456789012, 2), 13, s("1234567890,12")},
    {"V_positive_overflow_keeps_last", RetKind::V, Decimal(1234567890123400, 2), 13, s("5678901234,00"),
     true},
    {"V_negative_overflow_keeps_sign_and_last", RetKind::V, Decimal(-123456789012, 2), 13, s("-234567890,12"),
     true},

    // DSBarra: date
    {"D_date", RetKind::DSBarra, QDate(2014, 3, 5), 8, s("05032014")},
    {"D_date_wider_field", RetKind::DSBarra, QDate(2014, 11, 25), 10, s("25112014  ")},
    {"D_date_narrower_field", RetKind::DSBarra, QDate(2014, 11, 25), 6, s("112014"), true},
    {"D_empty_blanks", RetKind::DSBarra, std::monostate{}, 8, blanks(8)},
    {"D_blank_text_blanks", RetKind::DSBarra, s("   "), 8, blanks(8)},
    {"D_invalid_date_blanks", RetKind::DSBarra, QDate(), 8, blanks(8)},
    {"D_text_slashes", RetKind::DSBarra, s("05/03/2014"), 8, s("05032014")},
    {"D_text_dots", RetKind::DSBarra, s("31.12.2014"), 8, s("31122014")},
    {"D_text_iso", RetKind::DSBarra, s("2014-03-05"), 8, s("05032014")},

    // CPFSemPontos: tax id
    {"C_cpf", RetKind::CPFSemPontos, s("123.456.789-09"), 11, s("12345678909")},
    {"C_cnpj", RetKind::CPFSemPontos, s("12.345.678/0001-95"), 14, s("12345678000195")},
    {"C_short_zero_padded", RetKind::CPFSemPontos, s("123"), 11, s("00000000123")},
    {"C_empty_zeros", RetKind::CPFSemPontos, std::monostate{}, 11, s("00000000000")},
    {"C_zero_integer", RetKind::CPFSemPontos, qint64(0), 14, s("00000000000000")},
    {"C_overflow_keeps_last", RetKind::CPFSemPontos, s("12.345.678/0001-95"), 11, s("45678000195"), true},
};

// Has no state of its own; each instance gets one RetCase from kCases as its parameter.
class RetTable : public ::testing::TestWithParam<RetCase> {};

// Checks the standalone formatter and the appending formatter against the same row, so the two
// paths cannot drift apart.
TEST_P(RetTable, FormatsToTheLayoutWidth) {
    const RetCase& c = GetParam();
    const RetResult r = formatField(c.kind, c.value, c.width);
    EXPECT_EQ(r.text, c.expected);
    // Measures the width twice. Once in QChars, and once in encoded bytes, which holds only if
    // every character maps to one Windows-1252 byte. A character with no such byte must already
    // have been replaced, as the '?' in S_no_cp1252_byte_question_mark shows.
    EXPECT_EQ(r.text.size(), c.width);
    EXPECT_EQ(karvo::cp1252::encode(r.text).size(), c.width) << "one Windows-1252 byte per position";
    EXPECT_EQ(r.overflow, c.overflow);

    // Appended to a line being built: the same characters after what was there, the same overflow.
    QString line = s("10");
    // Filled by appendField with the whole value only when it overflows, so it must match
    // formatField's uncut.
    QString uncut;
    // The line starts out non-empty, so the check shows that the field is appended after the
    // existing text and does not replace it. The return value is the overflow flag.
    EXPECT_EQ(appendField(c.kind, c.value, c.width, line, uncut), c.overflow);
    EXPECT_EQ(line, s("10") + c.expected);
    EXPECT_EQ(uncut, r.uncut);
}

// Google Test names each instance after the case's name. The names must stay unique and limited to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RetTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RetCase>& p) {
                             return std::string(p.param.name);
                         });

// uncut is the value formatted without the width limit: the digits for N and the full signed
// amount for V. That amount is 14 characters for a field of 13. When the value fits, uncut stays
// empty.
TEST(Ret, OverflowKeepsTheWholeValueForTheMessage) {
    EXPECT_EQ(formatField(RetKind::N, s("1234567"), 4).uncut, s("1234567"));
    EXPECT_EQ(formatField(RetKind::V, Decimal(-123456789012, 2), 13).uncut, s("-1234567890,12"));
    EXPECT_TRUE(formatField(RetKind::N, s("1234"), 4).uncut.isEmpty());
}

// A value that cannot be read as the kind throws std::invalid_argument instead of turning into
// blanks or zeros. The cases are text that is not an amount, a date given for money or for a
// number, a day that does not exist, and an integer given for a date.
TEST(Ret, ValuesThatDoNotConvertThrow) {
    EXPECT_THROW(formatField(RetKind::V, s("doze reais"), 13), std::invalid_argument);
    EXPECT_THROW(formatField(RetKind::V, QDate(2014, 1, 1), 13), std::invalid_argument);
    EXPECT_THROW(formatField(RetKind::DSBarra, s("31/02/2014"), 8), std::invalid_argument);
    EXPECT_THROW(formatField(RetKind::DSBarra, qint64(20140305), 8), std::invalid_argument);
    EXPECT_THROW(formatField(RetKind::N, QDate(2014, 1, 1), 8), std::invalid_argument);
}

// fieldValue maps what the base returns onto the FieldValue alternatives. Null becomes monostate,
// an int becomes qint64, a Decimal is kept, and a timestamp keeps only its date.
TEST(Ret, DatabaseValuesConvertToTypedValues) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(fieldValue(QVariant())));
    EXPECT_EQ(std::get<qint64>(fieldValue(QVariant(12))), 12);
    EXPECT_EQ(std::get<Decimal>(fieldValue(QVariant::fromValue(Decimal(1050, 2)))), Decimal(1050, 2));
    EXPECT_EQ(std::get<QDate>(fieldValue(QVariant(QDateTime(QDate(2014, 3, 5), QTime(10, 0))))),
              QDate(2014, 3, 5));
    // A floating amount is rounded through its 15 significant digits: 2.675 stays 2,68.
    EXPECT_EQ(formatField(RetKind::V, fieldValue(QVariant(2.675)), 13).text, s("0000000002,68"));
}

// Sets the process-wide default locale to ones whose decimal and group separators differ, and
// expects the same output from each. The earlier default is restored afterwards so that later
// tests in the same process see it. EXPECT does not leave the loop on failure, so that restore
// always runs.
TEST(Ret, TheWorkstationsLocaleChangesNothing) {
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(formatField(RetKind::V, Decimal(-123450, 2), 13).text, s("-000001234,50"));
        EXPECT_EQ(formatField(RetKind::V, s("1.234,56"), 13).text, s("0000001234,56"));
        EXPECT_EQ(formatField(RetKind::N, Decimal(123450, 2), 7).text, s("0012345"));
        EXPECT_EQ(formatField(RetKind::DSBarra, QDate(2014, 12, 31), 8).text, s("31122014"));
    }
    QLocale::setDefault(before);
}

TEST(Ret, AccentedTextBecomesWindows1252Bytes) {
    // A field of 22 positions, with padding after the text.
    const QString field = formatField(RetKind::S, s("São João – “Ação” € é"), 22).text;
    const QByteArray bytes = karvo::cp1252::encode(field);
    // The expected array is built with an explicit length, so exactly 22 bytes are taken, one for
    // each position.
    const QByteArray expected("S\xE3o Jo\xE3o \x96 \x93\x41\xE7\xE3o\x94 \x80 \xE9 ", 22);
    EXPECT_EQ(bytes, expected);
}

// The writers that order or match rows themselves do it as the base does: blank-padded, by the
// code page's byte.
TEST(TextoDaBase, ComparesAndMatchesAsTheBase) {
    // Two texts and the sign compara must return for a against b.
    struct Par {
        const char* a;
        const char* b;
        int esperado;
    };
    const Par pares[] = {
        {"AB", "AB  ", 0},         // trailing blanks do not count
        {"", " ", 0},              //
        {"AB", "AB\t", 1},         // the shorter is padded with blanks, and a tab is below a blank
        {"5", "77", -1},           // text, not number
        {"A", "a", -1},            //
        {"\u0160", "\u00e9", -1},  // byte 0x8A before 0xE9, though U+0160 is above U+00E9
        {"\u00e9", "\u20ac", 1},   // 0xE9 after the euro's 0x80
    };
    // Each pair is compared in both orders, so compara must give the opposite sign when its
    // arguments are swapped.
    for (const Par& c : pares) {
        const QString a = s(c.a);
        const QString b = s(c.b);
        EXPECT_EQ(textoDaBase::compara(a, b), c.esperado) << c.a << " / " << c.b;
        EXPECT_EQ(textoDaBase::compara(b, a), -c.esperado) << c.b << " / " << c.a;
    }
    // Only trailing spaces go; leading and inner blanks stay, and a trailing tab is not treated as
    // a blank.
    EXPECT_EQ(textoDaBase::semBrancosAoFim(s(" A B  ")), s(" A B"));
    EXPECT_EQ(textoDaBase::semBrancosAoFim(s("A\t")), s("A\t"));
}

}  // namespace
