// PRO: the programmes of the multi-year plan.
#include "PlanejamentoFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using PlanejamentoPro = PlanejamentoTest;

// Objective of programme 0003 cut to 230 characters; the test pads it to the 300-character field
// with leftJustified.
const QString kObjetivo0003 = QStringLiteral(
    "Ampliar o acesso da população à atenção básica de saúde, com equipes de saúde da família em todos os "
    "bairros, agentes comunitários de saúde, unidades básicas reformadas e equipadas, remédios da farmácia "
    "básica e transporte para co");

// One programme per line, the resources summed over the actions of every entity; the amendment in
// force from 2 January does not count; names and objectives without line breaks, cut to 50 and 230.
TEST_F(PlanejamentoPro, ProgramasComOsRecursosDosQuatroAnos) {
    ASSERT_EQ(gerar({QStringLiteral("PRO")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    // Each programme record is 2 + 4 programme + 1 + 50 name + 300 objective + four 12-character
    // yearly amounts + 6 = 411.
    const QStringList l = linhas(QStringLiteral("PRO"), 411);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], QStringLiteral("10"
                                   "0001"
                                   "1") +
                        txt("PROCESSO LEGISLATIVO", 50) +
                        txt("Manter as atividades do Poder Legislativo.", 300) +
                        QStringLiteral("000400000,00"
                                       "000420000,00"
                                       "000440000,00"
                                       "000460000,00"
                                       "000001"));
    // A negative yearly amount keeps its 12 characters by taking the minus sign in the first
    // position, as in -00005000,50.
    EXPECT_EQ(l[1], QStringLiteral("10"
                                   "0002"
                                   "1") +
                        txt("GESTÃO ADMINISTRATIVA", 50) +
                        txt("Manter os serviços administrativos do Município.", 300) +
                        QStringLiteral("000150000,00"
                                       "000160000,00"
                                       "-00005000,50"
                                       "000180000,00"
                                       "000002"));
    EXPECT_EQ(l[2], QStringLiteral("10"
                                   "0003"
                                   "1") +
                        txt("SAÚDE PARA TODOS", 50) + kObjetivo0003.leftJustified(300) +
                        QStringLiteral("000500000,00"
                                       "000530000,00"
                                       "000560000,00"
                                       "000590000,00"
                                       "000003"));
    // The name is cut at 50 characters, and years 3 and 4 without resources are written as zeros.
    EXPECT_EQ(l[3], QStringLiteral("10"
                                   "0004"
                                   "1") +
                        txt("ASSISTÊNCIA SOCIAL, CIDADANIA E PROTEÇÃO ÀS FAMÍLI", 50) +
                        txt("Construir e manter os equipamentos da assistência social.", 300) +
                        QStringLiteral("000080000,00"
                                       "000020000,00"
                                       "000000000,00"
                                       "000000000,00"
                                       "000004"));
    // Closing record: 2 + 403 blanks + 6 = 411.
    EXPECT_EQ(l[4], QStringLiteral("99") + brancos(403) + QStringLiteral("000005"));
    EXPECT_TRUE(achados(QStringLiteral("PRO")).isEmpty())
        << achados(QStringLiteral("PRO")).join(u'\n').toStdString();
}

TEST_F(PlanejamentoPro, SemAcoesSoOFechamento) {
    db->run(QStringLiteral("DELETE FROM PPA_ACOES;"));
    ASSERT_EQ(gerar({QStringLiteral("PRO")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("PRO"), 411),
              QStringList{QStringLiteral("99") + brancos(403) + QStringLiteral("000001")});
}

}  // namespace
