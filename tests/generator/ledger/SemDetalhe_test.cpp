// The files without detail records: one exact closing line each, and never a BLC file.
#include "LedgerFixture.h"
#include "generator/engine/Writers.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Takes the ledger fixture as it is, so each writer here runs for March 2014 with organ 01, and
// the file names it produces end in 0314.
class SemDetalheTest : public LedgerTest {};

TEST_F(SemDetalheTest, UmaLinhaDeEncerramentoCada) {
    // Each case pairs a file code with its writer, its record width and the one closing line
    // expected. The blank run is the width less eight, two for "99" and six for the sequence; for
    // CVC that is 262 - 8 = 254.
    struct Caso {
        const char* codigo;
        WriterFunction escreve;
        int largura;
        QString esperada;
    };
    const Caso casos[] = {
        {"CVC", &ANEXO_II_CVC, 262, QStringLiteral("99") + brancos(254) + QStringLiteral("000001")},
        {"ECL", &ANEXO_II_ECL, 76, QStringLiteral("99") + brancos(68) + QStringLiteral("000001")},
        {"DFR", &ANEXO_II_DFR, 213, QStringLiteral("99") + brancos(205) + QStringLiteral("000001")},
        {"DIC", &ANEXO_II_DIC, 216, QStringLiteral("99") + brancos(208) + QStringLiteral("000001")},
        {"DCL", &ANEXO_II_DCL, 90, QStringLiteral("99") + brancos(82) + QStringLiteral("000001")},
        {"PAR", &ANEXO_II_PAR, 53, QStringLiteral("99") + brancos(45) + QStringLiteral("000001")},
    };
    // All six writers run one after another in the same test, so the observer's last row is always
    // the one the current writer just added.
    for (const Caso& c : casos) {
        c.escreve(run());
        const QStringList lines = linhas(QString::fromLatin1(c.codigo));
        EXPECT_EQ(larguraErrada(lines, c.largura), QStringList()) << c.codigo;
        EXPECT_EQ(lines, QStringList{c.esperada}) << c.codigo;
        // The name is the code, then the two-digit month and year, then .TXT; for ECL in March
        // 2014 that is ECL0314.TXT.
        EXPECT_EQ(avulsa->observer.rows.last().arquivo,
                  QString::fromLatin1(c.codigo) + QStringLiteral("0314.TXT"));
        EXPECT_EQ(avulsa->observer.rows.last().state, FileState::NoInformation) << c.codigo;
    }
    EXPECT_EQ(achados(), QStringList());
}

// Not even a file list that ticks it makes a BLC file.
TEST_F(SemDetalheTest, NenhumArquivoBlc) {
    // Every BLC entry is both ticked and enabled, so the list's settings cannot be why no file
    // appears.
    for (FileItem& item : ctx().files)
        if (item.text.startsWith(QStringLiteral("BLC"))) {
            item.ticked = true;
            item.enabled = true;
        }
    ANEXO_II_BLC(run());
    // The writer must leave nothing behind: no file open in the run, no row for the observer and
    // no BLC0314.TXT on disk.
    EXPECT_FALSE(run().hasOpenFile());
    EXPECT_TRUE(avulsa->observer.rows.isEmpty());
    EXPECT_FALSE(QFile::exists(ctx().pathTXT + QStringLiteral("BLC0314.TXT")));
}

}  // namespace
