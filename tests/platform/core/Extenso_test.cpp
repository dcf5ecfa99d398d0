/*
 * Checks the Portuguese words for money amounts in reais and centavos, and for plain whole
 * numbers. Each table row is parsed with Decimal::parse, and its words are compared with the
 * result of valorPorExtenso. numeroPorExtenso has a separate test of boundary numbers.
 */
#include "platform/core/Extenso.h"

#include <gtest/gtest.h>

using karvo::Decimal;

namespace {

struct Caso {
    const char* valor;
    const char* extenso;
};

class ValorPorExtenso : public ::testing::TestWithParam<Caso> {};

// The amounts are written with a dot and no grouping, so the strict parser is enough; a row that
// fails to parse stops that case.
TEST_P(ValorPorExtenso, Palavras) {
    const Caso& c = GetParam();
    const auto v = Decimal::parse(QString::fromLatin1(c.valor));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(karvo::valorPorExtenso(*v).toStdString(), std::string(c.extenso));
}

// Rows cover one against many (real/reais, centavo/centavos), 'e' before the last group, commas
// between larger groups, 'de reais' after an exact million or billion, and cents alone with no
// reais.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ValorPorExtenso,
    ::testing::Values(Caso{"0", "zero reais"}, Caso{"0.00", "zero reais"}, Caso{"0.01", "um centavo"},
                      Caso{"0.50", "cinquenta centavos"}, Caso{"1.00", "um real"},
                      Caso{"1.01", "um real e um centavo"},
                      Caso{"2.99", "dois reais e noventa e nove centavos"}, Caso{"100.00", "cem reais"},
                      Caso{"101.10", "cento e um reais e dez centavos"}, Caso{"1000.00", "mil reais"},
                      Caso{"1005.00", "mil e cinco reais"}, Caso{"1200.00", "mil e duzentos reais"},
                      Caso{"1234.56", "mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
                      Caso{"21000.00", "vinte e um mil reais"}, Caso{"1000000.00", "um milhão de reais"},
                      Caso{"2000000.00", "dois milhões de reais"},
                      Caso{"1000000.01", "um milhão de reais e um centavo"},
                      Caso{"1200000.00", "um milhão e duzentos mil reais"},
                      Caso{"1234567.89",
                           "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete "
                           "reais e oitenta e nove centavos"},
                      Caso{"3000000000.00", "três bilhões de reais"},
                      // Rounded to cents before the words.
                      Caso{"0.005", "um centavo"},
                      // A negative amount: "menos" and the words of its absolute value.
                      Caso{"-0.01", "menos um centavo"},
                      Caso{"-1250.40",
                           "menos mil, duzentos e cinquenta reais e "
                           "quarenta centavos"}));

// 1100 joins its groups with 'e' and 999999 with a comma, as 1200 and 1234 do in the table above;
// 1000001 shows the singular million.
TEST(NumeroPorExtenso, Limites) {
    EXPECT_EQ(karvo::numeroPorExtenso(0), QStringLiteral("zero"));
    EXPECT_EQ(karvo::numeroPorExtenso(15), QStringLiteral("quinze"));
    EXPECT_EQ(karvo::numeroPorExtenso(1100), QStringLiteral("mil e cem"));
    EXPECT_EQ(karvo::numeroPorExtenso(999999), QStringLiteral("novecentos e noventa e nove mil, novecentos e "
                                                              "noventa e nove"));
    EXPECT_EQ(karvo::numeroPorExtenso(1000001), QStringLiteral("um milhão e um"));
}

}  // namespace
