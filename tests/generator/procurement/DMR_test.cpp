// DMR: the decrees of March 2014 of entity 1 (tests/fixtures/procurement/licitacoes.sql).
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

class DmrTest : public LicitacaoTest {};

TEST_F(DmrTest, DecretosDoMesPorTipoENumero) {
    ANEXO_II_DMR(run());
    const QStringList lines = linhas(QStringLiteral("DMR"));
    EXPECT_EQ(larguraErrada(lines, 35), QStringList());
    EXPECT_EQ(
        lines,
        (QStringList{
            // The run's organ, kind, number, issue and publication dates.
            QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("1") + QStringLiteral("00000003") +
                QStringLiteral("20032014") + QStringLiteral("21032014") + seq(1),
            QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("2") + QStringLiteral("00000015") +
                QStringLiteral("05032014") + QStringLiteral("06032014") + seq(2),
            fechamento(27, 3),
        }));
    EXPECT_EQ(achados(), QStringList());
}

TEST_F(DmrTest, OutroMesSemDecretos) {
    mes(4);
    ANEXO_II_DMR(run());
    EXPECT_EQ(linhas(QStringLiteral("DMR")), QStringList{fechamento(27, 1)});
}

TEST_F(DmrTest, SemOpcaoSoFechamento) {
    const QStringList lines = semOpcao(&ANEXO_II_DMR, QStringLiteral("DMR"));
    EXPECT_EQ(lines, QStringList{fechamento(27, 1)});
    EXPECT_EQ(larguraErrada(lines, 35), QStringList());
}

}  // namespace
