// AOC of March 2014 of tests/fixtures/budget/alteracoes.sql: actions, amendments and laws field by
// field, the running number across actions, type 16, the law documents, the plan's laws with
// "Faz Registro 93", the sub-function filter, the journal links and a month without amendments.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"
#include "generator/engine/Driver.h"

#include <QDir>
#include <array>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Programme, organ (02) and unit (05) of the run, function, sub-function, nature and number of the
// action.
const QString kA1 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002");
// Sub-function 301 of A2 is not in the court's table: the first test expects that error to end in
// 10, the sequence of A2's record 10.
const QString kA2 = QStringLiteral(
    "0003"
    "02"
    "05"
    "10"
    "301"
    "2"
    "003");
// Sub-function 082 of A3 is flagged the same way at 17, A3's record 10. It is also the code that
// the filter value 82 selects in FiltroDeSubFuncoes.
const QString kA3 = QStringLiteral(
    "0004"
    "02"
    "05"
    "04"
    "082"
    "1"
    "005");
// Three 13-character amounts (the amendment, the balance before it and the balance after it), all
// zero. The type-16 records of A1 carry these.
const char* const kZeros =
    "0000000000,00"
    "0000000000,00"
    "0000000000,00";

// Record 10 holds the action's balance before the month and its balance at the month's end, two
// 13-character amounts.
QString reg10(const QString& acao, const char* saldos, const char* seq) {
    // The width is 2 + 17 + 26 + 35 blanks + 6 = 86, the width that linhasAoc checks. The last six
    // characters are the running sequence number.
    return QStringLiteral("10") + acao + QString::fromLatin1(saldos) + brancos(35) + QString::fromLatin1(seq);
}
// Element, date, number and type; then the amounts.
QString reg11(const QString& acao, const char* alteracao, const char* valores, const char* seq) {
    // The alteracao text is 19 characters: element (6), date (8), number (3) and type (2). It is
    // split across literals only for layout, so "…0010" "1" reads as number 001 and type 01. The
    // width is 2 + 17 + 19 + 39 + 3 blanks + 6 = 86.
    return QStringLiteral("11") + acao + QString::fromLatin1(alteracao) + QString::fromLatin1(valores) +
           brancos(3) + QString::fromLatin1(seq);
}
// A record 12 repeats the alteracao text of its record 11 and adds a 3-digit source. Its three
// amounts are balances of that source, not of the element.
QString reg12(const QString& acao, const char* alteracao, const char* fonte, const char* valores,
              const char* seq) {
    // The source takes the place of record 11's three blanks, so this record is also 86 wide.
    return QStringLiteral("12") + acao + QString::fromLatin1(alteracao) + QString::fromLatin1(fonte) +
           QString::fromLatin1(valores) + QString::fromLatin1(seq);
}

// A3 from line `n`: 3,00 of 28/02 before the month; 5,00 on its first day, the reduction of 1.200,00
// (its amount written without sign), 900,00 and 7,00 on its last day leave the action 285,00 below
// nothing at the end of March, written without sign in record 10; the balances of its element and
// source carry the minus sign in their first position. 1 April's 11,00 is in none.
QStringList acoesA3(int n) {
    // The nine 6-digit sequence numbers are built first and kept in the array. Each pointer that
    // seq hands to reg10, reg11 or reg12 therefore stays valid until the list is built.
    std::array<QByteArray, 9> numeros;
    // Example: n = 17 yields 000017 up to 000025, the numbers A3 takes after the 16 lines of A1
    // and A2.
    for (QByteArray& numero : numeros)
        numero = QByteArray::number(n++).rightJustified(6, '0');
    int i = 0;
    // Each call returns the next number in turn. This relies on the braced list evaluating its
    // elements left to right, which C++ guarantees for list-initialization.
    const auto seq = [&] { return numeros[i++].constData(); };
    // The after-balances chain as follows: 3 + 5 = 8, then 8 − 1.200 = −1.192, then −1.192 + 900 =
    // −292, then −292 + 7 = −285. A negative amount keeps 13 characters, with the minus sign in
    // place of the leading zero.
    return {
        reg10(kA3,
              "0000000003,00"
              "0000000285,00",
              seq()),
        reg11(kA3,
              "449051010320140010"
              "3",
              "0000000005,00"
              "0000000003,00"
              "0000000008,00",
              seq()),
        reg12(kA3,
              "449051010320140010"
              "3",
              "100",
              "0000000005,00"
              "0000000003,00"
              "0000000008,00",
              seq()),
        reg11(kA3,
              "449051260320140010"
              "4",
              "0000001200,00"
              "0000000008,00"
              "-000001192,00",
              seq()),
        reg12(kA3,
              "449051260320140010"
              "4",
              "100",
              "0000001200,00"
              "0000000008,00"
              "-000001192,00",
              seq()),
        reg11(kA3,
              "449051280320140010"
              "3",
              "0000000900,00"
              "-000001192,00"
              "-000000292,00",
              seq()),
        reg12(kA3,
              "449051280320140010"
              "3",
              "100",
              "0000000900,00"
              "-000001192,00"
              "-000000292,00",
              seq()),
        reg11(kA3,
              "449051310320140010"
              "3",
              "0000000007,00"
              "-000000292,00"
              "-000000285,00",
              seq()),
        reg12(kA3,
              "449051310320140010"
              "3",
              "100",
              "0000000007,00"
              "-000000292,00"
              "-000000285,00",
              seq()),
    };
}

// The actions of March, lines 1 to 25.
QStringList acoesDeMarco() {
    // A1 and A2 carry fixed sequences 000001 to 000016, and A3 follows at 17. Each source's
    // balance continues from that source's previous record 12. For example, source 100 of A1 is at
    // 156.154,00 before the 300,00 of 20/03, where its 000003 record ended, and source 102's
    // record in between does not change it. A2 checks out as 300.000 + 700 + 200 + 100 = 301.000.
    // Its element 339039 starts from zero, apart from element 339030.
    return QStringList{
               // A1: dotation 170.000,00 + 5.000,00 of February; 5.950,00 to the end of March (the amendment
               // without registered decree included); not the amendments of 2013 nor entity 2's.
               reg10(kA1,
                     "0000175000,00"
                     "0000175950,00",
                     "000001"),
               // The element's balances: 170.000,00 + 5.000,00 of February + 88,00 and 66,00 of 2013 (no
               // date condition there), entity 2's ficha and amendment apart.
               reg11(kA1,
                     "339039050320140010"
                     "1",
                     "0000001000,00"
                     "0000175154,00"
                     "0000176154,00",
                     "000002"),
               reg12(kA1,
                     "339039050320140010"
                     "1",
                     "100",
                     "0000001000,00"
                     "0000155154,00"
                     "0000156154,00",
                     "000003"),
               // The same date: number 2.
               reg11(kA1,
                     "339039050320140020"
                     "4",
                     "0000000400,00"
                     "0000176154,00"
                     "0000175754,00",
                     "000004"),
               reg12(kA1,
                     "339039050320140020"
                     "4",
                     "102",
                     "0000000400,00"
                     "0000020000,00"
                     "0000019600,00",
                     "000005"),
               // Type 16: zeros under 16, then the amendment under 01.
               reg11(kA1,
                     "339039200320140011"
                     "6",
                     kZeros, "000006"),
               reg12(kA1,
                     "339039200320140011"
                     "6",
                     "100", kZeros, "000007"),
               reg11(kA1,
                     "339039200320140010"
                     "1",
                     "0000000300,00"
                     "0000175754,00"
                     "0000176054,00",
                     "000008"),
               reg12(kA1,
                     "339039200320140010"
                     "1",
                     "100",
                     "0000000300,00"
                     "0000156154,00"
                     "0000156454,00",
                     "000009"),
               // A2: the date of the amendment before it (20/03, under A1): number 2.
               reg10(kA2,
                     "0000300000,00"
                     "0000301000,00",
                     "000010"),
               reg11(kA2,
                     "339030200320140020"
                     "1",
                     "0000000700,00"
                     "0000300000,00"
                     "0000300700,00",
                     "000011"),
               reg12(kA2,
                     "339030200320140020"
                     "1",
                     "102",
                     "0000000700,00"
                     "0000300000,00"
                     "0000300700,00",
                     "000012"),
               reg11(kA2,
                     "339039250320140010"
                     "2",
                     "0000000200,00"
                     "0000000000,00"
                     "0000000200,00",
                     "000013"),
               reg12(kA2,
                     "339039250320140010"
                     "2",
                     "100",
                     "0000000200,00"
                     "0000000000,00"
                     "0000000200,00",
                     "000014"),
               reg11(kA2,
                     "339039250320140020"
                     "2",
                     "0000000100,00"
                     "0000000200,00"
                     "0000000300,00",
                     "000015"),
               reg12(kA2,
                     "339039250320140020"
                     "2",
                     "100",
                     "0000000100,00"
                     "0000000200,00"
                     "0000000300,00",
                     "000016"),
           } +
           acoesA3(17);
}

// These are the menu path, mask text and manual-link sentence that appear inside the expected
// findings, shared by several tests.
const QString kResolverLei =
    QStringLiteral("VORNIS > Despesas > Manutenção de Dotação > Suplementação ou Remanejamento ");
const QString kMascara =
    QStringLiteral(" esta inválido. Mascara Padrão \"LLLLAA\" (LLLL = Numero da Lei, AA = Ano da Lei)|");
const QString kVinculo = QStringLiteral("O Vinculo deste arquivo deve ser feito manualmente pelo usuário.|");

// The fixture loads alteracoes.sql once for the whole suite. SetUp runs before every test, so each
// test starts with dec130014.DOC present.
class AocTest : public EscritorTest {
  protected:
    // This is static, so it runs once per suite rather than once per test.
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/alteracoes.sql")); }
    void SetUp() override {
        EscritorTest::SetUp();
        // The text of "Lei 1300", in other letter case.
        writeDoc(QStringLiteral("dec130014.DOC"));
    }
    // This writes a 3-byte file into ctx().pathTXT. A failed open aborts only this helper, since a
    // gtest fatal assertion returns from the function it is in; the test itself goes on. The file
    // is closed when f goes out of scope.
    void writeDoc(const QString& name) {
        QFile f(QDir(ctx().pathTXT).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lei");
    }
    // The width check is an EXPECT, so the lines are still returned and compared even when some
    // have the wrong width.
    QStringList linhasAoc() {
        const QStringList lines = linhas(QStringLiteral("AOC"));
        EXPECT_EQ(larguraErrada(lines, 86), QStringList());
        return lines;
    }
    // Checking the size first with ASSERT keeps the loop from indexing past either list. The
    // message gives a 1-based line number.
    static void comparaLinhas(const QStringList& lines, const QStringList& expected) {
        ASSERT_EQ(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    }
};

// The expected file has 25 action lines, 3 law lines and the trailer, 29 lines in all. Law 12's
// amount traces as 1.000 + 700 + 123 + 10 = 1.833, then 1.833 + 300 = 2.133.
TEST_F(AocTest, AlteracoesELeisDoMesCampoACampo) {
    ANEXO_II_AOC(run());
    comparaLinhas(
        linhasAoc(),
        acoesDeMarco() + QStringList{
                             // Law 12 of 2014: decrees 2 (1.000,00 + 700,00 + entity 2's 123,00 + April's
                             // 10,00) and 3 (300,00), each once; not law 33, of entity 2's amendment only.
                             QStringLiteral("90"
                                            "001214"
                                            "20022014"
                                            "0000002133,00") +
                                 brancos(51) + QStringLiteral("000026"),
                             // Law 15 without date.
                             QStringLiteral("94"
                                            "000015"
                                            "00000000"
                                            "0000000100,00"
                                            "1") +
                                 brancos(50) + QStringLiteral("000027"),
                             // Law 1300: decree 4's positive amendment only.
                             QStringLiteral("94"
                                            "130014"
                                            "01032014"
                                            "0000000200,00"
                                            "1") +
                                 brancos(50) + QStringLiteral("000028"),
                             QStringLiteral("99") + brancos(78) + QStringLiteral("000029"),
                         });
    // The sub-function errors end in 10 and 17, and the document warnings in 26 and 27, each
    // matching the sequence of the line concerned. Law 1300 gets no warning, because SetUp wrote
    // its document.
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral(
                "ERRO|Código Sub Função|O código 301 de Sub Função não existe na tabela oficial do TCE||10"),
            QStringLiteral(
                "ERRO|Código Sub Função|O código 082 de Sub Função não existe na tabela oficial do TCE||17"),
            QStringLiteral(
                "ADVERTENCIA|Arquivo \"SUP001214.DOC\" da Suplementação|Deve-se apresentar juntamente "
                "com estes arquivos os textos das leis que traduzam a Lei de Suplementação.|") +
                kVinculo + QStringLiteral("26"),
            QStringLiteral(
                "ERRO|Lei de Abertura de Créditos Adicionais|O Numero da Lei de Abertura de Créditos "
                "Adicionais (Lei: 15") +
                kMascara + kResolverLei + QStringLiteral("|1"),
            QStringLiteral(
                "ADVERTENCIA|Arquivo \"DEC0015.DOC\" da Abertura de Créditos Adic|Deve-se apresentar "
                "juntamente com estes arquivos os textos das leis que traduzam a Lei de Abertura de "
                "Créditos Adicionais.|") +
                kVinculo + QStringLiteral("27"),
        }));
}

// "Faz Registro 93": the special credit of law 1400 (decree 7, 250,00 of April) is written, the one
// without date is left out; the reallocation and the plan's law follow.
TEST_F(AocTest, ComRegistro93) {
    // fazReg93 adds the 91, 92 and 93 law records. The five documents written here sit alongside
    // the one from SetUp.
    ctx().options.fazReg93 = true;
    writeDoc(QStringLiteral("SUP001214.doc"));
    writeDoc(QStringLiteral("ESP140014.doc"));
    writeDoc(QStringLiteral("REA001214.doc"));
    writeDoc(QStringLiteral("PPA129914.doc"));
    writeDoc(QStringLiteral("DEC0015.doc"));
    ANEXO_II_AOC(run());
    const QStringList lines = linhasAoc();
    // With 32 lines, the lines from index 25 are everything after the 25 action lines, numbered 26
    // to 32. The 1.833,00 of record 92 equals decree 2's share of law 12's 2.133,00.
    ASSERT_EQ(lines.size(), 32);
    EXPECT_EQ(lines.mid(25), (QStringList{QStringLiteral("90"
                                                         "001214"
                                                         "20022014"
                                                         "0000002133,00") +
                                              brancos(51) + QStringLiteral("000026"),
                                          QStringLiteral("91"
                                                         "140014"
                                                         "02032014"
                                                         "0000000250,00") +
                                              brancos(51) + QStringLiteral("000027"),
                                          QStringLiteral("92"
                                                         "001214"
                                                         "20022014"
                                                         "0000001833,00") +
                                              brancos(51) + QStringLiteral("000028"),
                                          QStringLiteral("93"
                                                         "129914"
                                                         "08032014") +
                                              brancos(64) + QStringLiteral("000029"),
                                          QStringLiteral("94"
                                                         "000015"
                                                         "00000000"
                                                         "0000000100,00"
                                                         "1") +
                                              brancos(50) + QStringLiteral("000030"),
                                          QStringLiteral("94"
                                                         "130014"
                                                         "01032014"
                                                         "0000000200,00"
                                                         "1") +
                                              brancos(50) + QStringLiteral("000031"),
                                          QStringLiteral("99") + brancos(78) + QStringLiteral("000032")}));
    // Only the number and date errors of the special credit, at positions 2 and 3, are compared.
    // The other three findings are only counted.
    const QStringList found = achados();
    ASSERT_EQ(found.size(), 5);
    EXPECT_EQ(found.mid(2, 2),
              (QStringList{
                  QStringLiteral("ERRO|Lei do Credito Especial|O Numero da Lei do Credito Especial (Lei: 7") +
                      kMascara + kResolverLei + QStringLiteral("|1"),
                  QStringLiteral("ERRO|Lei do Credito Especial|A Data da Lei do Credito Especial (Lei: 7") +
                      kMascara + kResolverLei + QStringLiteral("|1")}));
}

// With the developer marker the missing law documents are made up.
TEST_F(AocTest, MarcadorDoDesenvolvedorCriaDocumentos) {
    // An empty file is enough: the marker's presence alone is what the test relies on.
    QFile marker(QDir(pastas.programa()).filePath(Driver::developerMarker()));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    ANEXO_II_AOC(run());
    // The document written in place of the missing one holds the five bytes "Teste". Its name ends
    // in lower-case ".doc".
    QFile sup(QDir(ctx().pathTXT).filePath(QStringLiteral("SUP001214.doc")));
    ASSERT_TRUE(sup.open(QIODevice::ReadOnly));
    EXPECT_EQ(sup.readAll(), QByteArray("Teste"));
    EXPECT_TRUE(QFile::exists(QDir(ctx().pathTXT).filePath(QStringLiteral("DEC0015.doc"))));
    // Every made-up document removes its warning, so no ADVERTENCIA finding may remain.
    for (const QString& a : achados())
        EXPECT_FALSE(a.startsWith(QStringLiteral("ADVERTENCIA"))) << a.toStdString();
}

// The hidden filter holds sub-function codes: 82 finds "082".
TEST_F(AocTest, FiltroDeSubFuncoes) {
    // The filter is an integer list, so 82 has to match the three-character code "082".
    ctx().options.filtroEmpenhos = {82};
    ANEXO_II_AOC(run());
    const QStringList lines = linhasAoc();
    // A3 is then the only action, so acoesA3(1) renumbers its nine lines from 000001. The four
    // lines after them are counted here but not compared.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.mid(0, 9), acoesA3(1));
}

// The journal is loaded before the writer runs, so its entries exist when AOC links them.
// gerarPlanoConta is what turns linking on.
TEST_F(AocTest, VinculosDoDiario) {
    ctx().options.gerarPlanoConta = true;
    registros().loadJournal(run());
    ANEXO_II_AOC(run());
    const QStringList lines = linhasAoc();
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(registros().Obter_Chave_Arquivo(600),
              (QStringLiteral("03") + lines[0].left(19)).leftJustified(152));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(601),
              (QStringLiteral("03") + lines[9].left(19)).leftJustified(152));
    // "00" marks an entry left unlinked.
    EXPECT_EQ(registros().Obter_Chave_Arquivo(602), QStringLiteral("00"));
}

// The same journal, with gerarPlanoConta left off, links nothing.
TEST_F(AocTest, SemPlanoDeContasNenhumVinculo) {
    registros().loadJournal(run());
    ANEXO_II_AOC(run());
    EXPECT_EQ(registros().Obter_Chave_Arquivo(600), QStringLiteral("00"));
}

// February has one amendment under the budget law's decree; January none: no law record either.
TEST_F(AocTest, MesSemAlteracoes) {
    // Even an empty month writes the trailer, numbered 000001, and linhasAoc still checks its 86
    // width.
    mes(1);
    ANEXO_II_AOC(run());
    EXPECT_EQ(linhasAoc(), QStringList{QStringLiteral("99") + brancos(78) + QStringLiteral("000001")});
}

}  // namespace
