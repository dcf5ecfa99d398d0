// DMR: the decrees of March 2014 of entity 1, on the month's first and last day
// (tests/fixtures/procurement/licitacoes.sql).
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// DmrTest adds nothing to LicitacaoTest, so every DMR test starts from the fixture's March run
// with the option ticked and grouping '1'.
class DmrTest : public LicitacaoTest {};

TEST_F(DmrTest, DecretosDoMesPorTipoENumero) {
    ANEXO_II_DMR(run());
    const QStringList lines = linhas(QStringLiteral("DMR"));
    // 35 is the width of a DMR record: "10" (2) + organ (2) + kind (1) + number (8) + issue date
    // (8) + publication date (8) + sequence (6) = 35. The closing record fechamento(27, n) also
    // comes to 2 + 27 + 6 = 35.
    EXPECT_EQ(larguraErrada(lines, 35), QStringList());
    // Kind 1 number 3, issued 31/03, comes before kind 2 number 15, issued 01/03, so the records
    // are ordered by kind and number, not by date. The closing record's sequence is 3, one past
    // the last decree.
    EXPECT_EQ(
        lines,
        (QStringList{
            // The run's organ, kind, number, issue and publication dates.
            QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("1") + QStringLiteral("00000003") +
                QStringLiteral("31032014") + QStringLiteral("02042014") + seq(1),
            QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("2") + QStringLiteral("00000015") +
                QStringLiteral("01032014") + QStringLiteral("06032014") + seq(2),
            fechamento(27, 3),
        }));
    // The decrees carry every field, so the run must report no finding.
    EXPECT_EQ(achados(), QStringList());
}

// The decrees of 28/02 and 01/04 belong to their own months; May has none.
TEST_F(DmrTest, OutroMesSoSeusDecretos) {
    // Each case pairs a month with its whole expected DMR file. May has no decree, so its file is
    // just the closing record with sequence 1.
    const struct {
        int mes;
        QStringList linhas;
    } casos[] = {
        {2,
         {QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("2") + QStringLiteral("00000009") +
              QStringLiteral("28022014") + QStringLiteral("03032014") + seq(1),
          fechamento(27, 2)}},
        {4,
         {QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("1") + QStringLiteral("00000021") +
              QStringLiteral("01042014") + QStringLiteral("03042014") + seq(1),
          fechamento(27, 2)}},
        {5, {fechamento(27, 1)}},
    };
    // All three months run inside one TEST_F, so each pass has to rebuild its own state before
    // writing.
    for (const auto& caso : casos) {
        // gtest calls SetUp only once per test, so it is called again here to restore the ticked
        // option and PARAMCOPRAS row 1 before mes changes the month.
        SetUp();
        mes(caso.mes);
        ANEXO_II_DMR(run());
        const QStringList lines = linhas(QStringLiteral("DMR"));
        // Streaming caso.mes into the failure names the month that broke, since all cases share
        // the same assertions.
        EXPECT_EQ(larguraErrada(lines, 35), QStringList()) << caso.mes;
        EXPECT_EQ(lines, caso.linhas) << caso.mes;
    }
}

TEST_F(DmrTest, SemOpcaoSoFechamento) {
    // semOpcao unticks "Gerar Arquivos da Licitação" before writing, so no decree may appear even
    // though the database has some.
    const QStringList lines = semOpcao(&ANEXO_II_DMR, QStringLiteral("DMR"));
    EXPECT_EQ(lines, QStringList{fechamento(27, 1)});
    EXPECT_EQ(larguraErrada(lines, 35), QStringList());
}

}  // namespace
