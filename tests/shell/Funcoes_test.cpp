// The text, number and date functions as one table: each row names a call and the text it must give
// (booleans as "true"/"false", numbers in decimal).
#include "shell/Funcoes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace karvo;
using namespace karvo::funcoes;

namespace {

// One table entry; the call runs inside the parameterized test, so each row's work and any failure
// stay inside its own named test.
struct Row {
    // Becomes the gtest test name through the naming lambda below, so it must be unique across
    // kRows and use only letters, digits and underscores.
    const char* name;
    // Wraps the function under test and turns its result into text, so rows with different return
    // types share one comparison.
    std::function<QString()> call;
    // Compared exactly, so the leading blanks of Formatar results and the single blank RTrim
    // leaves are part of the expectation.
    QString expected;
};

// Spells a boolean as the table expects it, so rows for Empty, IsDigit, AnoBiSexto and the like
// compare as text.
QString b(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// Decimal text for integer results such as UltDia and retorna_ultimo_dia_mes, so 29 compares equal
// to "29".
QString n(qint64 v) {
    return QString::number(v);
}
// Builds a Decimal from a literal with a dot as the decimal separator; the optional result is
// dereferenced directly, so only literals that parse belong here.
Decimal d(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}
// Decodes the literal's bytes as UTF-8, so rows with ç, ã, é or º hand the function single
// accented characters.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Exactly 300 blanks, so the Empty row checks a text of that length; the row with 299 blanks and a
// letter has the same length with one non-blank.
const QString k300Blanks(300, u' ');
// 296 x characters followed by wxyz make 300 characters, so Right(kLong, 4) must reach the last
// four and give wxyz.
const QString kLong = QString(296, u'x') + QStringLiteral("wxyz");

// Worked from the rows: Formatar pads to the picture width, so "###.###.##0,00" (14 characters)
// with 1234.5 gives 1.234,50 (8) after 6 blanks, while a result longer than the picture is not
// cut; DecPeri keeps the input layout, so 02/2014 less 14 months goes one year and two months back
// to 12/2012; StrZero keeps the rightmost digits, 12345 in 4 giving 2345, while
// funcoes_tce::STRZERO never cuts; RemoveZeroDireita drops the dots of a dotted code before
// removing trailing zeros.
const Row kRows[] = {
    // ---- text tests and filters
    {"Empty_300_blanks", [] { return b(Empty(k300Blanks)); }, "true"},
    {"Empty_299_blanks_and_a_letter", [] { return b(Empty(QString(299, u' ') + u'a')); }, "false"},
    {"Empty_empty_text", [] { return b(Empty(QString())); }, "true"},
    {"IsDigit_one_digit", [] { return b(IsDigit("7")); }, "true"},
    {"IsDigit_run_of_the_set", [] { return b(IsDigit("12")); }, "true"},
    {"IsDigit_not_a_run", [] { return b(IsDigit("13")); }, "false"},
    {"IsDigit_empty", [] { return b(IsDigit("")); }, "false"},
    {"IsCarac_blank", [] { return b(IsCarac(" ")); }, "true"},
    {"IsCarac_c_cedilla", [] { return b(IsCarac(s("ç"))); }, "false"},
    {"IsCarac_run_in_set_order", [] { return b(IsCarac("VX")); }, "true"},
    {"IsCarac_run_out_of_order", [] { return b(IsCarac("XV")); }, "false"},
    {"IsDigit_Carac_digit_blank_letter", [] { return b(IsDigit_Carac("9 A")); }, "true"},
    {"IsDigit_Carac_accented", [] { return b(IsDigit_Carac(s("é"))); }, "false"},
    {"SeTemCaracter_digits_only", [] { return b(SeTemCaracter("0123")); }, "false"},
    {"SeTemCaracter_with_letter", [] { return b(SeTemCaracter("12a")); }, "true"},
    {"OnlyDigit_cnpj", [] { return OnlyDigit("11.222.333/0001-81"); }, "11222333000181"},
    {"Peganumero_same_as_OnlyDigit", [] { return Peganumero(s("Nº 12-b3")); }, "123"},
    {"OnlyDigit_Carac_drops_accents_and_signs", [] { return OnlyDigit_Carac(s("Ação-12 b!")); }, "Ao12 b"},
    {"OnlyCarac_signs_blank_digits_gone", [] { return OnlyCarac("R$ 1.234,56 ok"); }, "R     ok"},
    {"AllTrim_inner_blanks", [] { return AllTrim(" a b  c "); }, "abc"},
    {"LTrim_blanks_only", [] { return LTrim("   "); }, ""},
    {"LTrim_keeps_trailing", [] { return LTrim("  ab "); }, "ab "},
    {"RTrim_blanks_only_keeps_one", [] { return RTrim("   "); }, " "},
    {"RTrim_keeps_leading", [] { return RTrim(" ab  "); }, " ab"},
    {"RTrim_empty", [] { return RTrim(""); }, ""},
    {"Upper_only_a_to_z", [] { return Upper(s("ação x")); }, s("AçãO X")},
    {"Upper_300_characters", [] { return Upper(QString(300, u'q')); }, QString(300, u'Q')},
    {"Right_of_300_characters", [] { return Right(kLong, 4); }, "wxyz"},
    {"Right_longer_than_text", [] { return Right("abc", 5); }, "abc"},
    {"Right_zero", [] { return Right("abc", 0); }, ""},
    {"TiraEnter", [] { return TiraEnter("a\r\nb\nc\r"); }, "abc"},
    {"IifStr_true", [] { return IifStr(true, "S", "N"); }, "S"},
    {"IifStr_false", [] { return IifStr(false, "S", "N"); }, "N"},
    // ---- padding and numbers
    {"Replic", [] { return Replic(3, u'*'); }, "***"},
    {"Replic_zero", [] { return Replic(0, u'*'); }, ""},
    {"StrZero_cuts_leftmost_digits", [] { return StrZero("12345", 4); }, "2345"},
    {"StrZero_empty", [] { return StrZero("", 3); }, "000"},
    {"StrZero_filters_digits", [] { return StrZero("A-7", 3); }, "007"},
    {"IntZero_pads", [] { return IntZero(7, 3); }, "007"},
    {"IntZero_cuts", [] { return IntZero(12345, 3); }, "345"},
    {"STRZERO_never_cuts", [] { return funcoes_tce::STRZERO("12345", 4); }, "12345"},
    {"STRZERO_no_digit_filter", [] { return funcoes_tce::STRZERO("A", 3); }, "00A"},
    {"ZerosDireita_pads", [] { return ZerosDireita("12", u'0', 5); }, "12000"},
    {"ZerosDireita_never_cuts", [] { return ZerosDireita("123456", u'0', 3); }, "123456"},
    {"Arredonda_Currency_half_up", [] { return Arredonda_Currency(2, d("1.005")).toString(); }, "1.01"},
    {"Arredonda_Currency_negative_half", [] { return Arredonda_Currency(2, d("-0.125")).toString(); },
     "-0.13"},
    {"VarToFloat_null", [] { return QString::number(VarToFloat(QVariant())); }, "0"},
    {"VarToFloat_decimal", [] { return QString::number(VarToFloat(QVariant::fromValue(d("1.5")))); }, "1.5"},
    {"VarToDecimal_text", [] { return VarToDecimal(QVariant(QStringLiteral("1.234,56"))).toString(); },
     "1234.56"},
    {"Formatar_grouped", [] { return Formatar("###.###.##0,00", d("1234.5")); }, "      1.234,50"},
    {"Formatar_negative_without_group", [] { return Formatar("###.###.##0,00", d("-123.5")); },
     "       -123,50"},
    {"Formatar_longer_than_picture", [] { return Formatar("##0,00", d("1234.5")); }, "1234,50"},
    {"Formatar_zero", [] { return Formatar("###.###.##0,00", d("0")); }, "          0,00"},
    {"Formatar_negative_grouped", [] { return Formatar("###.###.##0,00", d("-1234.5")); }, "     -1.234,50"},
    {"Formatar_minus_before_dot_moves", [] { return Formatar("###.##0,00", d("-100")); }, "   -100,00"},
    {"Formatar_millions_rounded", [] { return Formatar("###.###.##0,00", d("1234567.895")); },
     "  1.234.567,90"},
    {"MascaraCnpjCpfCei_cnpj", [] { return MascaraCnpjCpfCei("11222333000181"); }, "11.222.333/0001-81"},
    {"MascaraCnpjCpfCei_cpf_already_masked", [] { return MascaraCnpjCpfCei("123.456.789-09"); },
     "123.456.789-09"},
    {"MascaraCnpjCpfCei_cei", [] { return MascaraCnpjCpfCei("123456789012"); }, "12.345.67890-12"},
    {"MascaraCnpjCpfCei_13_digits_bare", [] { return MascaraCnpjCpfCei("1234567890123"); }, "1234567890123"},
    {"RemoveZeroDireita_nine_characters", [] { return RemoveZeroDireita("112100000"); }, "1121"},
    {"RemoveZeroDireita_two_levels", [] { return RemoveZeroDireita("110000000"); }, "11"},
    {"RemoveZeroDireita_nothing_to_drop", [] { return RemoveZeroDireita("123456789"); }, "123456789"},
    {"RemoveZeroDireita_dotted_code", [] { return RemoveZeroDireita("1.1.2.1.0.00.00"); }, "1121"},
    // ---- dates and periods
    {"MesExtenso_march_without_cedilla", [] { return MesExtenso("3"); }, "Marco"},
    {"MesExtenso_two_digits", [] { return MesExtenso("12"); }, "Dezembro"},
    {"AnoBiSexto_2000", [] { return b(AnoBiSexto(2000)); }, "true"},
    {"AnoBiSexto_1900", [] { return b(AnoBiSexto(1900)); }, "false"},
    {"AnoBiSexto_2014", [] { return b(AnoBiSexto(2014)); }, "false"},
    {"Bissexto_00_is_2000", [] { return b(Bissexto("00")); }, "true"},
    {"Bissexto_1900_only_by_four", [] { return b(Bissexto("1900")); }, "true"},
    {"Bissexto_14", [] { return b(Bissexto("14")); }, "false"},
    {"PegaDia_february_2000", [] { return PegaDia("2", "2000"); }, "29"},
    {"PegaDia_february_1900", [] { return PegaDia("02", "1900"); }, "28"},
    {"PegaDia_april", [] { return PegaDia("4", "2014"); }, "30"},
    {"PegaDia_january", [] { return PegaDia("1", "2014"); }, "31"},
    {"PegaDia_month_13", [] { return PegaDia("13", "2014"); }, ""},
    {"UltDia_february_year_00", [] { return n(UltDia("15/02/00")); }, "29"},
    {"UltDia_february_2014_mm_yyyy", [] { return n(UltDia("02/2014")); }, "28"},
    {"UltDia_february_12_mm_yy", [] { return n(UltDia("02/12")); }, "29"},
    {"UltDia_april", [] { return n(UltDia("10/04/2014")); }, "30"},
    {"UltDia_december", [] { return n(UltDia("01/12/2014")); }, "31"},
    {"retorna_ultimo_dia_mes_december", [] { return n(retorna_ultimo_dia_mes(12, 2014)); }, "31"},
    {"retorna_ultimo_dia_mes_february_2016", [] { return n(retorna_ultimo_dia_mes(2, 2016)); }, "29"},
    {"retorna_ultimo_dia_mes_february_1900", [] { return n(retorna_ultimo_dia_mes(2, 1900)); }, "28"},
    {"DecPeri_wraps_to_99", [] { return DecPeri("01/00", 1); }, "12/99"},
    {"DecPeri_aaaamm_year_before", [] { return DecPeri("200001", 1); }, "199912"},
    {"DecPeri_mm_aaaa", [] { return DecPeri("03/2014", 2); }, "01/2014"},
    {"DecPeri_aamm", [] { return DecPeri("1403", 3); }, "1312"},
    {"DecPeri_more_than_a_year", [] { return DecPeri("02/2014", 14); }, "12/2012"},
    {"DecPeri_aamm_wraps_to_99", [] { return DecPeri("0001", 1); }, "9912"},
    {"DecPeri_zero_months", [] { return DecPeri("12/2014", 0); }, "12/2014"},
};

// Has no state of its own; it only binds Row as the parameter type for TEST_P.
class FuncoesTable : public ::testing::TestWithParam<Row> {};

TEST_P(FuncoesTable, GivesTheExpectedText) {
    const Row& row = GetParam();
    // The call runs here rather than when kRows is built, so a function that throws fails only
    // this row.
    EXPECT_EQ(row.call(), row.expected);
}

// The lambda turns each row's name into the test name, so a failure reads as
// Funcoes/FuncoesTable.GivesTheExpectedText/ followed by the row name.
INSTANTIATE_TEST_SUITE_P(Funcoes, FuncoesTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

// Meses returns a list, so it is checked apart from the text table; January sits at the front and
// December at the back.
TEST(Funcoes, MesesHasTwelveNames) {
    // ASSERT stops the test here, so first() and last() are never called on a list of the wrong
    // size.
    ASSERT_EQ(Meses().size(), 12);
    EXPECT_EQ(Meses().first(), QStringLiteral("Janeiro"));
    EXPECT_EQ(Meses().last(), QStringLiteral("Dezembro"));
}

}  // namespace
