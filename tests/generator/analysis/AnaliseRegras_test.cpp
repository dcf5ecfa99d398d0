// The small rules of the analysis and the adjustments: tax-id check digits, the court code of a
// unit of measure, the display formats of finding lines, the court fields of an account and the
// document numbers.
#include "../QtPrinters.h"
#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/analysis/AnaliseSql.h"
#include "generator/analysis/AnaliseVerificacoes.h"
#include "platform/core/Decimal.h"
#include "shell/AnaliseCnpjCpf.h"

#include <gtest/gtest.h>

#include <QDate>
#include <limits>

using namespace karvo::generator;
using karvo::Decimal;

namespace {

// CNPJ takes the 14 digits with or without punctuation; swapping the two check digits (81 to 18)
// fails as surely as changing one, so each digit is checked in its place. CPF keeps the same rules
// for its 11 digits.
TEST(CnpjCpf, CheckDigits) {
    EXPECT_TRUE(karvo::funcoes::CNPJ(QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(karvo::funcoes::CNPJ(QStringLiteral("11222333000181")));
    EXPECT_FALSE(karvo::funcoes::CNPJ(QStringLiteral("11.222.333/0001-80")));
    EXPECT_FALSE(karvo::funcoes::CNPJ(QStringLiteral("11.222.333/0001-18")));
    EXPECT_FALSE(karvo::funcoes::CNPJ(QStringLiteral("1122233300018")));    // 13 digits
    EXPECT_FALSE(karvo::funcoes::CNPJ(QStringLiteral("11222333000181X")));  // a letter
    EXPECT_FALSE(karvo::funcoes::CNPJ(QString()));
    EXPECT_FALSE(karvo::funcoes::CNPJ(QStringLiteral("111.444.777-35")));  // a CPF
    EXPECT_TRUE(karvo::funcoes::CPF(QStringLiteral("111.444.777-35")));
    EXPECT_TRUE(karvo::funcoes::CPF(QStringLiteral("12345678909")));
    EXPECT_FALSE(karvo::funcoes::CPF(QStringLiteral("111.444.777-36")));
    EXPECT_FALSE(karvo::funcoes::CPF(QStringLiteral("111.444.777-53")));
    EXPECT_FALSE(karvo::funcoes::CPF(QStringLiteral("11.222.333/0001-81")));
    EXPECT_FALSE(karvo::funcoes::CPF(QString()));
}

// One case of the court's unit table: description and symbol as UTF-8 input, and the expected
// code, where empty means no row matched.
struct Unidade {
    const char* descricao;
    const char* sigla;
    const char* codigo;
};

// Table order decides ties: "mês" with symbol "m" gets 11 through the metro row, while "MÊS" with
// "MES" reaches 53. Either field alone can match, and an unknown pair such as Coisa/xyz yields an
// empty code.
TEST(UnidadeMedida, FirstRowOfTheCourtTableThatMatchesWins) {
    const Unidade casos[] = {
        {"mês", "m", "11"},  // the symbol of "metro" comes before the description "mês"
        {"Metro", "M", "11"}, {"Qualquer", "m", "11"},
        {"MÊS", "MES", "53"}, {"Unidade", "x", "01"},
        {"", "UN", "01"},     {"Centímetro Cúbico", "x", "15"},
        {"cm³", "", "15"},    {"Decímetro Cúbico", "", "17"},
        {"M²", "", "12"},     {"Tonelada por Quilometro", "", "24"},
        {"", "t/km", "24"},   {"", "R$", "61"},
        {"Dólar", "", "62"},  {"Grupo", "", "99"},
        {"Coisa", "xyz", ""},
    };
    // Streaming the description and symbol names the failing case, which the compared codes alone
    // would not show.
    for (const Unidade& c : casos)
        EXPECT_EQ(analise::codigoUnidadeMedida(QString::fromUtf8(c.descricao), QString::fromUtf8(c.sigla)),
                  QString::fromLatin1(c.codigo))
            << c.descricao << " / " << c.sigla;
}

// seisDigitos pads numbers and numeric text to six digits, leaves longer numbers and non-numeric
// text as they are, and turns a null variant into empty text.
TEST(FormatosDaAnalise, SixDigitsAmountsAndDates) {
    EXPECT_EQ(analise::seisDigitos(12), QStringLiteral("000012"));
    EXPECT_EQ(analise::seisDigitos(QStringLiteral("7")), QStringLiteral("000007"));
    EXPECT_EQ(analise::seisDigitos(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(analise::seisDigitos(QStringLiteral("OB-7")), QStringLiteral("OB-7"));
    EXPECT_EQ(analise::seisDigitos(QVariant()), QString());
    // Decimal(123450, 2) is 1234.50, shown with a dot for thousands and a comma for decimals.
    // Every amount gets two decimals, so Decimal(15, 0) reads "15,00" and Decimal(-5, 1) reads
    // "-0,50".
    EXPECT_EQ(analise::valorFormatado(QVariant::fromValue(Decimal(123450, 2))), QStringLiteral("1.234,50"));
    EXPECT_EQ(analise::valorFormatado(QVariant::fromValue(Decimal(-5, 1))), QStringLiteral("-0,50"));
    EXPECT_EQ(analise::valorFormatado(QVariant::fromValue(Decimal(123456789, 2))),
              QStringLiteral("1.234.567,89"));
    EXPECT_EQ(analise::valorFormatado(QVariant::fromValue(Decimal(15, 0))), QStringLiteral("15,00"));
    EXPECT_EQ(analise::texto(QDate(2014, 3, 5)), QStringLiteral("05/03/2014"));
    EXPECT_EQ(analise::texto(QVariant()), QString());
}

struct Conta {
    const char* agencia;
    const char* conta;
    const char* agenciaTce;
    const char* contaTce;
    const char* digito;
};

// The agency keeps the digits before its hyphen, padded to four ("12" to "0012"). The account
// drops dots and spaces, takes its check digit after the hyphen or, with no hyphen, as its last
// character ("1234567" gives 123456 and 7). It keeps only its last twelve digits, so 1234567890123
// becomes 234567890123. Empty input gives zeros and no digit.
TEST(ContaTce, AgencyAccountAndCheckDigit) {
    const Conta casos[] = {
        {"0123-4", "12345-6", "0123", "000000012345", "6"},
        {"12", "1234567", "0012", "000000123456", "7"},
        {"3456", "9876-X", "3456", "000000009876", "X"},
        {"", "", "0000", "000000000000", ""},
        {"1.234-5", "1234567890123-4", "1234", "234567890123", "4"},
        {"99", "12 345-6", "0099", "000000012345", "6"},
    };
    for (const Conta& c : casos) {
        const ajustes::ContaTce tce =
            ajustes::contaTce(QString::fromLatin1(c.agencia), QString::fromLatin1(c.conta));
        EXPECT_EQ(tce.agencia, QString::fromLatin1(c.agenciaTce)) << c.conta;
        EXPECT_EQ(tce.conta, QString::fromLatin1(c.contaTce)) << c.conta;
        EXPECT_EQ(tce.digito, QString::fromLatin1(c.digito)) << c.conta;
    }
}

// Each start is the year's last two digits times 10^8, so 2014 gives 1400000000. 2022 gives
// 2200000000, above the qint32 maximum of 2147483647, so the counter must be 64-bit.
TEST(NumeroDocumento, CounterStartsAreSixtyFourBit) {
    EXPECT_EQ(ajustes::inicioControle(2014) + 1, 1400000001LL);
    EXPECT_EQ(ajustes::inicioControle(2005), 500000000LL);
    EXPECT_EQ(ajustes::inicioControle(2022), 2200000000LL);
    EXPECT_GT(ajustes::inicioControle(2022), std::numeric_limits<qint32>::max());
    EXPECT_EQ(ajustes::inicioControle(2099), 9900000000LL);
}

// The first two keys are joined to the invoice's digits with its leading zeros dropped: 123, 4 and
// "NF-000987" give "1234987". An empty or "0" invoice adds "0". For 9876543, 21 and 98765 the
// joined "98765432198765" is cut to its last ten digits.
TEST(NumeroDocumento, EarlierLiquidationsAreNumberedFromTheirKeys) {
    EXPECT_EQ(ajustes::numeroDocAnterior(123, 4, QStringLiteral("0")), QStringLiteral("12340"));
    EXPECT_EQ(ajustes::numeroDocAnterior(123, 4, QString()), QStringLiteral("12340"));
    EXPECT_EQ(ajustes::numeroDocAnterior(123, 4, QStringLiteral("NF-000987")), QStringLiteral("1234987"));
    EXPECT_EQ(ajustes::numeroDocAnterior(9876543, 21, QStringLiteral("NF-00098765")),
              QStringLiteral("5432198765"));
    // Only the last ten digits of the invoice count.
    EXPECT_EQ(ajustes::numeroDocAnterior(1, 2, QStringLiteral("123456789012")), QStringLiteral("3456789012"));
}

}  // namespace
