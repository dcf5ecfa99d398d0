// TFR on tests/fixtures/treasury/transferencias.sql: March 2014 field by field (two transfers that
// add up with a third from another registry account of the same court account, a class 4
// destination, transfers inside one source left out), the comparison rows and a month without
// transfers.
#include "../EscritorFixture.h"
#include "generator/registries/ComparativoFR.h"
#include "generator/treasury/TreasuryWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ 02 and unit 05, then A1's bank, agency, account, check digit and class.
const QString kA1 = QStringLiteral(
    "0205"
    "001"
    "1234"
    "000000011111"
    "1"
    "01");

// B1's.
const QString kB1 = QStringLiteral(
    "0205"
    "104"
    "0500"
    "000000022222"
    "2"
    "02");

class TfrTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("treasury/transferencias.sql")); }

    void confere(const QStringList& expected) {
        const QStringList lines = linhas(QStringLiteral("TFR"));
        EXPECT_EQ(larguraErrada(lines, 59), QStringList());
        EXPECT_EQ(lines, expected);
    }
};

TEST_F(TfrTest, MarcoCampoACampo) {
    ANEXO_II_TFR(run());
    confere({
        // The month's first day: B1 in 100000 to A1 in 102050.
        QStringLiteral("10") + kB1 +
            QStringLiteral("100000"
                           "0000000001,00") +
            brancos(6) + QStringLiteral("000001"),
        QStringLiteral("11") + kB1 +
            QStringLiteral("100000"
                           "102050"
                           "0000000001,00"
                           "000002"),
        // A1 in 100000: 100 + 50 to B1 in 102050, and 30 from A1B (A1's court account) to A1 in
        // 102050; all of it moves from 100000 to 102050 inside A1.
        QStringLiteral("10") + kA1 +
            QStringLiteral("100000"
                           "0000000180,00") +
            brancos(6) + QStringLiteral("000003"),
        QStringLiteral("11") + kA1 +
            QStringLiteral("100000"
                           "102050"
                           "0000000180,00"
                           "000004"),
        // A1 in 102050 to V4 in 101000.
        QStringLiteral("10") + kA1 +
            QStringLiteral("102050"
                           "0000000070,00") +
            brancos(6) + QStringLiteral("000005"),
        QStringLiteral("11") + kA1 +
            QStringLiteral("102050"
                           "101000"
                           "0000000070,00"
                           "000006"),
        // The month's last day: B1 in 102050 to A1 in 100000 (the same source's 5,00 is not here).
        QStringLiteral("10") + kB1 +
            QStringLiteral("102050"
                           "0000000002,00") +
            brancos(6) + QStringLiteral("000007"),
        QStringLiteral("11") + kB1 +
            QStringLiteral("102050"
                           "100000"
                           "0000000002,00"
                           "000008"),
        QStringLiteral("99") + brancos(51) + QStringLiteral("000009"),
    });
    EXPECT_EQ(achados(), QStringList());
}

// Both movements of a transfer stand on the origin account: its source decreased, the other
// increased.
TEST_F(TfrTest, ComparacaoNaContaDeOrigem) {
    registros().CriarARQ_FR_Comparativo(run());
    ANEXO_II_TFR(run());
    karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
    QStringList rows;
    for (fr.first(); !fr.eof(); fr.next())
        rows << QStringList{fr.asString(QStringLiteral("BANCO")), fr.asString(QStringLiteral("CONTA")),
                            fr.asString(QStringLiteral("FONTERECURSO")), fr.asString(QStringLiteral("TIPO")),
                            fr.asDecimal(QStringLiteral("TFR")).toString(2, u',')}
                    .join(u'|');
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"001|000000011111|100000|SAI|180,00", "001|000000011111|101000|ENT|70,00",
                                 "001|000000011111|102050|ENT|180,00", "001|000000011111|102050|SAI|70,00",
                                 "104|000000022222|100000|ENT|2,00", "104|000000022222|100000|SAI|1,00",
                                 "104|000000022222|102050|ENT|1,00", "104|000000022222|102050|SAI|2,00"}));
}

TEST_F(TfrTest, MesSemTransferencias) {
    mes(1);
    ANEXO_II_TFR(run());
    confere({QStringLiteral("99") + brancos(51) + QStringLiteral("000001")});
}

}  // namespace
