// AAL: the organ and unit changes of tests/fixtures/identification/alteracoes.sql, field by field.
#include "../EscritorFixture.h"
#include "generator/identification/IdentificationWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Every test of the suite shares one database, loaded once from the changes fixture before the
// first test, so a test that changes the run's month or entity changes only the run and not the
// rows.
class AalTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("identification/alteracoes.sql")); }
};

// Four change records and the closing record are expected. Each change record is 2 of type, two
// organ/unit pairs of 2+2, two dates of 8, 255 of justification and a sequence of 6, which adds up
// to 287.
TEST_F(AalTest, AlteracoesQueComecamNoMes) {
    ANEXO_II_AAL(run());
    const QStringList lines = linhas(QStringLiteral("AAL"));
    // An empty list is expected, so every line written, including the closing record (2+279+6),
    // must be exactly 287 positions wide.
    EXPECT_EQ(larguraErrada(lines, 287), QStringList());
    // In the order they start; the line break of the justification is removed and the text kept
    // to its 255 positions.
    const QStringList expected{
        QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("01") + QStringLiteral("01") +
            QStringLiteral("02") + QStringLiteral("01032014") + QStringLiteral("31032014") +
            QStringLiteral("MUDANÇA DE ESTRUTURA") + QString(233, u'B') + brancos(2) +
            QStringLiteral("000001"),
        // Ending on the month's first day: still in the month.
        QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("05") + QStringLiteral("01") +
            QStringLiteral("06") + QStringLiteral("01032014") + QStringLiteral("01032014") +
            texto(QStringLiteral("UM DIA SO"), 255) + QStringLiteral("000002"),
        QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("03") + QStringLiteral("01") +
            QStringLiteral("04") + QStringLiteral("10032014") + QStringLiteral("31122014") +
            texto(QStringLiteral("REFORMA ADMINISTRATIVA"), 255) + QStringLiteral("000003"),
        // Starting on the month's last day; its justification fills the field to the last position.
        QStringLiteral("10") + QStringLiteral("07") + QStringLiteral("01") + QStringLiteral("07") +
            QStringLiteral("02") + QStringLiteral("31032014") + QStringLiteral("30042014") +
            QStringLiteral("INICIADA NO ULTIMO DIA ") + QString(232, u'C') + QStringLiteral("000004"),
        QStringLiteral("99") + brancos(279) + QStringLiteral("000005")};
    // The counts are compared first, so the loop below never indexes past the lines actually
    // written.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    // This data must produce no findings; a finding here would mean some field of the fixture's
    // changes was judged invalid.
    EXPECT_EQ(achados(), QStringList());
}

// April brings two changes in start order. Their sequence numbers start again at 000001, so each
// month's file is numbered by itself.
TEST_F(AalTest, OutrosMeses) {
    mes(4);
    ANEXO_II_AAL(run());
    EXPECT_EQ(linhas(QStringLiteral("AAL")),
              (QStringList{
                  QStringLiteral("10") + QStringLiteral("09") + QStringLiteral("01") + QStringLiteral("09") +
                      QStringLiteral("02") + QStringLiteral("01042014") + QStringLiteral("31122014") +
                      texto(QStringLiteral("INICIADA EM 1 DE ABRIL"), 255) + QStringLiteral("000001"),
                  QStringLiteral("10") + QStringLiteral("04") + QStringLiteral("01") + QStringLiteral("04") +
                      QStringLiteral("02") + QStringLiteral("10042014") + QStringLiteral("31122014") +
                      texto(QStringLiteral("INICIADA EM ABRIL"), 255) + QStringLiteral("000002"),
                  QStringLiteral("99") + brancos(279) + QStringLiteral("000003")}));

    // A month without changes: only the closing record.
    mes(5);
    // Running again after mes(5) rewrites AAL, and the closing record alone takes sequence 000001.
    ANEXO_II_AAL(run());
    EXPECT_EQ(linhas(QStringLiteral("AAL")),
              QStringList{QStringLiteral("99") + brancos(279) + QStringLiteral("000001")});
    // The last row reported to the observer marks the file as having no information when only the
    // closing record was written.
    EXPECT_EQ(avulsa->observer.rows.last().state, FileState::NoInformation);
}

// The chamber's change is its own.
TEST_F(AalTest, OutraEntidade) {
    // With entity 2 only its own change is written, so two lines are expected: that change and the
    // closing record.
    ctx().codEntidade = 2;
    ANEXO_II_AAL(run());
    const QStringList lines = linhas(QStringLiteral("AAL"));
    ASSERT_EQ(lines.size(), 2);
    // The first 26 positions cover the type, the two organ/unit pairs and both dates (2+8+16); the
    // justification and sequence are not compared here.
    EXPECT_EQ(lines[0].left(26), QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("01") +
                                     QStringLiteral("02") + QStringLiteral("02") +
                                     QStringLiteral("10032014") + QStringLiteral("31122014"));
}

}  // namespace
