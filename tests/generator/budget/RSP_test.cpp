// RSP on tests/fixtures/budget/restos.sql: March and January 2014 field by field (the register of
// carried-over liquidations, a commitment without old classification, one without unit of its
// own, two keys summed, a reversed payment, record 12 of 2012 and earlier), the option "Preservar
// Dotação Antiga", an empty organ and an empty month; and the old classification shared with the
// payment files.
#include "../EscritorFixture.h"
#include "generator/budget/ClassificacaoAnterior.h"
#include "generator/budget/RestosWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Twenty-one zeros follow the record type and organ in every expected record 10 and 12. They are
// why PreservarDotacaoAntiga reads the classification at offset 25: 2 for the type, 2 for the
// organ and 21 for these zeros.
const QString kZeros = QString(21, u'0');
// Creditor names go through texto with width 50, so records 10 and 12 for the same commitment
// share the same fixed-width name field.
const QString kMaria = texto(QStringLiteral("MARIA DE SOUZA"), 50);
const QString kConstrutora = texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50);
// Programme, unit (the run's 05, or the commitment's own), function, sub-function, nature,
// project/activity, element and sub-element.
const QString kDotacao3 = QStringLiteral(
    "0005"
    "05"
    "10"
    "301"
    "1"
    "003"
    "339039"
    "78");
// Commitment 7 carries its own unit, 06, instead of the run's 05. Its element and sub-element,
// 339039 and 19, are the ones PreservarDotacaoAntiga replaces with 339030 and 07.
const QString kDotacao7 = QStringLiteral(
    "0002"
    "06"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "19");
// This is the one classification shared by commitments 20, 40, 42, 43 and 44, all under the run's
// unit 05.
const QString kDotacao20 = QStringLiteral(
    "0002"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339030"
    "00");
// The zeros fill the whole classification width: 4+2+2+3+1+3+6+2 = 23. It is used for commitment
// 12, which has no old classification.
const QString kSemDotacao = QString(23, u'0');

// The suite shares one database opened from restos.sql. Each test picks a month or option on
// ctx(), then calls gera and compares every line with confere.
class RspTest : public EscritorTest {
  protected:
    // Runs once per suite rather than per test, so every test reads the same fixture rows.
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/restos.sql")); }
    // Writes RSP for the current run and reads back its lines. An empty list from larguraErrada
    // means each line is 157 wide. Example for a record 10: 2+2+21+23+6+8+50 + three 13-character
    // values + 6 = 157.
    QStringList gera() {
        ANEXO_II_RSP(run());
        const QStringList lines = linhas(QStringLiteral("RSP"));
        // This is an EXPECT, so a width mismatch is reported but still lets the caller compare
        // contents.
        EXPECT_EQ(larguraErrada(lines, 157), QStringList());
        return lines;
    }
    // Compares the generated lines with the expected ones, one at a time, tagging each failure
    // with its 1-based line number.
    static void confere(const QStringList& lines, const QStringList& expected) {
        // On a count mismatch this prints every generated line and returns from confere only,
        // since an ASSERT inside a void helper cannot stop the test itself.
        ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    }
};

// March holds one record 10 per commitment listed, then the closing record. Its sequence, 000008,
// is the count of records before it plus one.
TEST_F(RspTest, MarcoCampoACampo) {
    // Record 12 appears in no expected March line; here each commitment has only its record 10.
    confere(gera(), {
                        // 12: liquidated only; no old classification.
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kSemDotacao +
                            QStringLiteral("000012"
                                           "01022011") +
                            kMaria +
                            QStringLiteral("0000000080,00"
                                           "0000000080,00"
                                           "0000000000,00"
                                           "000001"),
                        // 3: the register's first payment order gives value and payments.
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao3 +
                            QStringLiteral("000003"
                                           "05062012") +
                            kMaria +
                            QStringLiteral("0000000420,00"
                                           "0000000420,00"
                                           "0000000110,00"
                                           "000002"),
                        // 7: two keys summed, March's payments.
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao7 +
                            QStringLiteral("000007"
                                           "12112013") +
                            kConstrutora +
                            QStringLiteral("0000001300,00"
                                           "0000001300,00"
                                           "0000000400,00"
                                           "000003"),
                        // 20: February's payment reversed, the month's payments below nothing.
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000020"
                                           "04042013") +
                            kMaria +
                            QStringLiteral("0000000060,00"
                                           "0000000060,00"
                                           "-000000025,00"
                                           "000004"),
                        // 40, of the exercise's eve: paid on 1 and 31 March (not 28 February, 1 April).
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000040"
                                           "31122013") +
                            kMaria +
                            QStringLiteral("0000000070,00"
                                           "0000000070,00"
                                           "0000000010,00"
                                           "000005"),
                        // 42 and 43, liquidated on 1 and on 31 March only.
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000042"
                                           "01062013") +
                            kMaria +
                            QStringLiteral("0000000090,00"
                                           "0000000090,00"
                                           "0000000000,00"
                                           "000006"),
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000043"
                                           "01062013") +
                            kMaria +
                            QStringLiteral("0000000095,00"
                                           "0000000095,00"
                                           "0000000000,00"
                                           "000007"),
                        QStringLiteral("99") + brancos(149) + QStringLiteral("000008"),
                    });
    // No findings are expected for March, so the organ and every classification must pass the
    // writer's checks.
    EXPECT_EQ(achados(), QStringList());
}

// January adds a record 12 after the record 10 of commitments 12 and 3, dated 2011 and 2012.
// Commitment 7, of 2013, gets none. The sequence runs across both record types, reaching 000011 on
// the closing record.
TEST_F(RspTest, JaneiroComEncampacao) {
    // Switches the run to January before gera, so the month chosen decides which commitments and
    // payments are read.
    mes(1);
    confere(gera(), {
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kSemDotacao +
                            QStringLiteral("000012"
                                           "01022011") +
                            kMaria +
                            QStringLiteral("0000000080,00"
                                           "0000000080,00"
                                           "0000000000,00"
                                           "000001"),
                        QStringLiteral("12"
                                       "02") +
                            kZeros + kSemDotacao +
                            QStringLiteral("000012"
                                           "01022011") +
                            kMaria +
                            QStringLiteral("02"
                                           "02"
                                           "01"
                                           "0000000080,00") +
                            brancos(20) + QStringLiteral("000002"),
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao3 +
                            QStringLiteral("000003"
                                           "05062012") +
                            kMaria +
                            QStringLiteral("0000000420,00"
                                           "0000000420,00"
                                           "0000000110,00"
                                           "000003"),
                        QStringLiteral("12"
                                       "02") +
                            kZeros + kDotacao3 +
                            QStringLiteral("000003"
                                           "05062012") +
                            kMaria +
                            QStringLiteral("02"
                                           "02"
                                           "04"
                                           "0000000420,00") +
                            brancos(20) + QStringLiteral("000004"),
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao7 +
                            QStringLiteral("000007"
                                           "12112013") +
                            kConstrutora +
                            QStringLiteral("0000001300,00"
                                           "0000001300,00"
                                           "0000000200,00"
                                           "000005"),
                        // 20: neither paid nor liquidated in January.
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000020"
                                           "04042013") +
                            kMaria +
                            QStringLiteral("0000000060,00"
                                           "0000000060,00"
                                           "0000000000,00"
                                           "000006"),
                        // Every carried-over commitment in January, 44 too; not those of 01/01/2014 or
                        // of a budget ficha.
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000040"
                                           "31122013") +
                            kMaria +
                            QStringLiteral("0000000070,00"
                                           "0000000070,00"
                                           "0000000000,00"
                                           "000007"),
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000042"
                                           "01062013") +
                            kMaria +
                            QStringLiteral("0000000090,00"
                                           "0000000090,00"
                                           "0000000000,00"
                                           "000008"),
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000043"
                                           "01062013") +
                            kMaria +
                            QStringLiteral("0000000095,00"
                                           "0000000095,00"
                                           "0000000000,00"
                                           "000009"),
                        QStringLiteral("10"
                                       "02") +
                            kZeros + kDotacao20 +
                            QStringLiteral("000044"
                                           "01062013") +
                            kMaria +
                            QStringLiteral("0000000098,00"
                                           "0000000098,00"
                                           "0000000000,00"
                                           "000010"),
                        QStringLiteral("99") + brancos(149) + QStringLiteral("000011"),
                    });
}

// Ticked, a commitment of 2014 or earlier takes its element from CATEC_ANT2 when it has one.
TEST_F(RspTest, PreservarDotacaoAntiga) {
    // Turns on the option. Only the classification slice of each record 10 is checked below.
    ctx().options.dotacao2012 = true;
    const QStringList lines = gera();
    // The option changes fields, not which commitments are written, so March still has seven
    // records 10 plus the closing record.
    ASSERT_EQ(lines.size(), 8);
    // lines[1] is commitment 3, and its classification stays as without the option.
    EXPECT_EQ(lines[1].mid(25, 23), kDotacao3);
    // lines[2] is commitment 7, whose element and sub-element now come from CATEC_ANT2 (339030,
    // 07) instead of 339039 and 19.
    EXPECT_EQ(lines[2].mid(25, 23), QStringLiteral("0002"
                                                   "06"
                                                   "04"
                                                   "122"
                                                   "2"
                                                   "002"
                                                   "339030"
                                                   "07"));
}

// Clears the configured organ to check both the value written and how the finding is logged.
TEST_F(RspTest, OrgaoVazio) {
    ctx().orgao.clear();
    const QStringList lines = gera();
    ASSERT_EQ(lines.size(), 8);
    // The two-character organ field right after the record type is written as "00" when the organ
    // is empty.
    EXPECT_EQ(lines[0].mid(2, 2), QStringLiteral("00"));
    // One finding per commitment; the log keeps the first and counts the others as duplicates.
    EXPECT_EQ(achados(),
              QStringList{QStringLiteral("ERRO|Código do Órgão|O código do órgão não pode ser vazio|KARVO "
                                         "> Configurações > Entidade > Campo Órgão |1")});
    // March's seven commitments each raise the same finding. One is kept in achados() and the
    // other six are counted as ignored: 7 − 1 = 6.
    EXPECT_EQ(run().ErroIgnorado(), 6);
}

// May has no carried-over commitment to write, so the file holds only the closing record, whose
// sequence starts at 000001.
TEST_F(RspTest, MesSemRestos) {
    mes(5);
    // The closing record is "99", 149 blanks and a 6-digit sequence: 2+149+6 = 157, the same width
    // as the data records.
    EXPECT_EQ(gera(), QStringList{QStringLiteral("99") + brancos(149) + QStringLiteral("000001")});
}

// A table of cases for classificacaoAnterior checks when the element comes from CATEC_ANT2 instead
// of CATEC. The decision depends on the option flag, the commitment year against anoLimite, and
// whether CATEC_ANT2 holds a non-blank value.
TEST(ClassificacaoAnterior, PorOpcaoEAnoLimite) {
    // Each case gives CATEC_ANT2, the commitment date, the option flag, the limit year and the
    // expected eight-digit element.
    struct Caso {
        QVariant catecAnt2;
        QDate data;
        bool preservar;
        int anoLimite;
        const char* elemento;
    };
    // From "04.122.0002.2002.0001", every case expects programme 0002, function 04, sub-function
    // 122, nature 2 and project/activity 002.
    const QVariant cfpro = QStringLiteral("04.122.0002.2002.0001");
    const QVariant catec = QStringLiteral("3.3.90.39.19");
    const QVariant catec2 = QStringLiteral("3.3.90.30.07");
    // Only the first three rows take 33903007 from CATEC_ANT2: flag on and a year at or below the
    // limit. Equal years count, as in 2014 with limit 2014. A later year, the flag off, a null
    // CATEC_ANT2 or a blank one ("  ") keeps 33903919 from CATEC.
    const Caso casos[] = {
        {catec2, QDate(2013, 5, 1), false, 2014, "33903919"},
        {catec2, QDate(2013, 5, 1), true, 2014, "33903007"},
        {catec2, QDate(2014, 5, 1), true, 2014, "33903007"},
        {catec2, QDate(2014, 5, 1), true, 2013, "33903919"},
        {catec2, QDate(2015, 5, 1), true, 2014, "33903919"},
        {QVariant(), QDate(2013, 5, 1), true, 2014, "33903919"},
        {QStringLiteral("  "), QDate(2013, 5, 1), true, 2014, "33903919"},
    };
    // Each case runs with the same cfpro and catec, so only the element should change between
    // cases.
    for (const Caso& c : casos) {
        const restos::ClassificacaoAnterior r =
            restos::classificacaoAnterior(cfpro, catec, c.catecAnt2, c.data, c.preservar, c.anoLimite);
        // Streaming year, flag and limit identifies which case failed, since the cases have no
        // names.
        EXPECT_EQ(r.elemento, QString::fromLatin1(c.elemento)) << c.data.year() << c.preservar << c.anoLimite;
        // The other classification fields come from cfpro alone, whatever the flag, date or
        // CATEC_ANT2.
        EXPECT_EQ(QStringList({r.programa, r.funcao, r.subFuncao, r.natureza, r.projAtiv}),
                  QStringList({"0002", "04", "122", "2", "002"}));
        // With cfpro and catec both present, the result is never reported as empty.
        EXPECT_FALSE(r.vazia);
    }
    // Without cfpro the result is empty, even when both element sources are given.
    EXPECT_TRUE(
        restos::classificacaoAnterior(QVariant(), catec, catec2, QDate(2013, 1, 1), true, 2014).vazia);
    // With cfpro but neither CATEC nor CATEC_ANT2, the result is also empty.
    EXPECT_TRUE(
        restos::classificacaoAnterior(cfpro, QVariant(), QVariant(), QDate(2013, 1, 1), true, 2014).vazia);
    // Only CATEC_ANT2: the preserved element stands where the year allows it.
    EXPECT_FALSE(
        restos::classificacaoAnterior(cfpro, QVariant(), catec2, QDate(2013, 1, 1), true, 2014).vazia);
}

}  // namespace
