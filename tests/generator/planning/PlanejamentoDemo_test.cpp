// The plan and the budget of the demo municipality (db/demo) in the planning files: every file has
// records, nothing is logged, and the budget of every action agrees with the plan.
#include "PlanejamentoFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

class PlanejamentoDemo : public PlanejamentoTest {
  protected:
    void SetUp() override { baseDemo(); }
};

TEST_F(PlanejamentoDemo, PlanoEOrcamentoConferem) {
    ASSERT_EQ(
        gerar({QStringLiteral("PRO"), QStringLiteral("AMP"), QStringLiteral("REC"), QStringLiteral("DSP")}),
        RunOutcome::Status::Completed)
        << mensagens().toStdString();
    for (const char* code : {"PRO", "AMP", "REC", "DSP"})
        EXPECT_EQ(achados(QString::fromLatin1(code)), QStringList()) << code;
    EXPECT_EQ(driver->log().size(), 0) << mensagens().toStdString();

    EXPECT_EQ(linhas(QStringLiteral("PRO"), 411).size(), 5);
    EXPECT_EQ(linhas(QStringLiteral("REC"), 133).size(), 5);

    // The school transport: sphere 1 (function 12), targets and resources of the four years.
    const QStringList amp = linhas(QStringLiteral("AMP"), 384);
    ASSERT_EQ(amp.size(), 6);
    // The city hall's organ 01 and unit 02.
    EXPECT_EQ(amp[4], QStringLiteral("10"
                                     "0004"
                                     "01"
                                     "02"
                                     "12"
                                     "361"
                                     "2"
                                     "005"
                                     "1") +
                          txt("MANUTENÇÃO DO TRANSPORTE ESCOLAR", 200) + txt("ALUNOS TRANSPORTADOS", 60) +
                          QStringLiteral("01"
                                         "000000800,00"
                                         "000000820,00"
                                         "000000840,00"
                                         "000000860,00"
                                         "000150000,00"
                                         "000157500,00"
                                         "000165375,00"
                                         "000173643,75"
                                         "000005"));

    // Its budget line on two sources of funds, which add up to the line.
    const QStringList dsp = linhas(QStringLiteral("DSP"), 46);
    ASSERT_EQ(dsp.size(), 12);
    const QString linha = QStringLiteral(
        "0004"
        "01"
        "02"
        "12"
        "361"
        "2"
        "005"
        "339039");
    EXPECT_EQ(dsp[6], QStringLiteral("10") + linha + QStringLiteral("000150000,00") + brancos(3) +
                          QStringLiteral("000007"));
    EXPECT_EQ(dsp[7], QStringLiteral("11") + linha +
                          QStringLiteral("100"
                                         "000030000,00"
                                         "000008"));
    EXPECT_EQ(dsp[8], QStringLiteral("11") + linha +
                          QStringLiteral("101"
                                         "000120000,00"
                                         "000009"));
    EXPECT_EQ(dsp[11], QStringLiteral("99") + brancos(38) + QStringLiteral("000012"));
}

}  // namespace
