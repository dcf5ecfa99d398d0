// LQD: the liquidations of March 2014 of tests/fixtures/budget/liquidacoes.sql, field by field: of
// the exercise's commitments and carried-over ones (own court unit, element with dots), two
// liquidations whose key and number both read "1211", a seven-character number, the documents and
// their findings; the month's first and last day and a description longer than its field; the
// journal links, the commitment filter, the six-digit rule, the document kinds and an empty month.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Liquidacoes.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The 21 zeros that follow the 25-character classification (4 + 2 + 2 + 2 + 3 + 1 + 3 + 6 + 2) in
// every head. A head is therefore 25 + 21 + 6 + 8 + 6 + 8 = 74 characters.
const QString kZeros = QString(21, u'0');
// Classification of ficha 1 and of the carried-over commitments classified as it (04.122.0002.2002).
const QString kFicha1 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00");
const QString kFicha2 = QStringLiteral(
    "0003"
    "02"
    "05"
    "99"
    "999"
    "1"
    "005"
    "449051"
    "01");
// Commitment 40 of 2012: 04.122.0004.1005, 3.1.90.11.00, court unit 7.
const QString kResto40 = QStringLiteral(
    "0004"
    "02"
    "07"
    "04"
    "122"
    "1"
    "005"
    "319011"
    "00");
// A name padded to 50 characters, followed by an 11-digit id. It is the same in every record 10
// that has an authoriser.
const QString kJoao = texto(QStringLiteral("JOÃO DA SILVA"), 50) + QStringLiteral("11144477735");
// The 44-character key field used when a document has no access key. The real keys in these lines
// are also 44 long.
const QString kSemChave = QString(44, u'0');
// The creditor block of record 12: 14 + 1 + 15 + 15 + 8 + 2 + 50 = 105 characters.
const QString kAlfa = QStringLiteral("11444777000161") + QStringLiteral("2") +
                      QStringLiteral("000000281234567") + QStringLiteral("000000000001234") +
                      QStringLiteral("79000100") + QStringLiteral("MS") +
                      texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50);
// An 11-digit id is written right-aligned in 14 zero-filled positions, so 11144477735 becomes
// 00011144477735.
const QString kMaria = QStringLiteral("00011144477735") + QStringLiteral("1") + QString(15, u'0') +
                       QString(15, u'0') + QStringLiteral("79002970") + QStringLiteral("MS") +
                       texto(QStringLiteral("MARIA DE SOUZA"), 50);
const QString kJose = QStringLiteral("00012345678900") + QStringLiteral("1") + QString(15, u'0') +
                      QString(15, u'0') + QStringLiteral("00000000") + brancos(2) +
                      texto(QStringLiteral("JOSE INVALIDO"), 50);

// Heads: classification, zeros, commitment, its date, liquidation number and date.
const QString kCab121 = kFicha1 + kZeros + QStringLiteral("000005") + QStringLiteral("01032014") +
                        QStringLiteral("000121") + QStringLiteral("12032014");
// Commitment 5's liquidation 001211. It has the same commitment and number as kCabResto1211, but
// the commitment dates (01032014 and 10062013) and the liquidation dates differ.
const QString kCab1211 = kFicha1 + kZeros + QStringLiteral("000005") + QStringLiteral("01032014") +
                         QStringLiteral("001211") + QStringLiteral("13032014");
const QString kCab1011 = kFicha1 + kZeros + QStringLiteral("000015") + QStringLiteral("02032014") +
                         QStringLiteral("001011") + QStringLiteral("05032014");
const QString kCab10210 = kFicha2 + kZeros + QStringLiteral("000016") + QStringLiteral("03032014") +
                          QStringLiteral("010210") + QStringLiteral("10032014");
const QString kCabResto1211 = kFicha1 + kZeros + QStringLiteral("000005") + QStringLiteral("10062013") +
                              QStringLiteral("001211") + QStringLiteral("12032014");
// 234567 is the last six digits of liquidation number 1234567.
const QString kCab234567 = kResto40 + kZeros + QStringLiteral("000040") + QStringLiteral("20052012") +
                           QStringLiteral("234567") + QStringLiteral("20032014");
// Liquidated on 01/03 and on 31/03, the first and last days of March.
const QString kCab1501 = kFicha1 + kZeros + QStringLiteral("000043") + QStringLiteral("15072013") +
                         QStringLiteral("001501") + QStringLiteral("01032014");
const QString kCab1502 = kFicha1 + kZeros + QStringLiteral("000043") + QStringLiteral("15072013") +
                         QStringLiteral("001502") + QStringLiteral("31032014");

// Expected LQD for March 2014. Each liquidation's record 10 is followed by its record 11 and one
// record 12 per document, and the closing record 000026 comes last.
QStringList linhasDeMarco() {
    return {
        // Commitment 5, liquidation 1: a contract without document number, a creditor whose CPF fails.
        QStringLiteral("10") + kCab121 + QStringLiteral("1") + QStringLiteral("0000000150,00") + kJoao +
            texto(QStringLiteral("PARCELA 1"), 200) + QStringLiteral("000001"),
        QStringLiteral("11") + kCab121 + QStringLiteral("100000") + QStringLiteral("0000000150,00") +
            brancos(256) + QStringLiteral("000002"),
        QStringLiteral("12") + kCab121 + QStringLiteral("04") + QStringLiteral("0000000000") + texto("U", 8) +
            QStringLiteral("12032014") + kSemChave + QStringLiteral("0000000150,00") +
            QStringLiteral("0000000150,00") + kJose + brancos(72) + QStringLiteral("000003"),
        // Liquidation 11 of the same commitment: a DOC the court does not know.
        QStringLiteral("10") + kCab1211 + QStringLiteral("1") + QStringLiteral("0000000200,00") + kJoao +
            texto(QStringLiteral("PARCELA 11"), 200) + QStringLiteral("000004"),
        QStringLiteral("11") + kCab1211 + QStringLiteral("100000") + QStringLiteral("0000000200,00") +
            brancos(256) + QStringLiteral("000005"),
        QStringLiteral("12") + kCab1211 + QStringLiteral("00") + QStringLiteral("0000005001") +
            texto("U", 8) + QStringLiteral("13032014") + kSemChave + QStringLiteral("0000000200,00") +
            QStringLiteral("0000000200,00") + kJose + brancos(72) + QStringLiteral("000006"),
        // Commitment 15: an invoice of two notes, each by its own number with the key as series.
        QStringLiteral("10") + kCab1011 + QStringLiteral("1") + QStringLiteral("0000000600,00") + kJoao +
            texto(QStringLiteral("MEDICAO 1DA OBRA"), 200) + QStringLiteral("000007"),
        QStringLiteral("11") + kCab1011 + QStringLiteral("100000") + QStringLiteral("0000000600,00") +
            brancos(256) + QStringLiteral("000008"),
        QStringLiteral("12") + kCab1011 + QStringLiteral("01") + QStringLiteral("0000000077") +
            texto("1011", 8) + QStringLiteral("05032014") + kSemChave + QStringLiteral("0000000200,00") +
            QStringLiteral("0000000200,00") + kAlfa + brancos(72) + QStringLiteral("000009"),
        QStringLiteral("12") + kCab1011 + QStringLiteral("01") + QStringLiteral("2345678901") +
            texto("1011", 8) + QStringLiteral("05032014") +
            QStringLiteral("35140311444777000161550010000123451000123456") + QStringLiteral("0000000400,00") +
            QStringLiteral("0000000400,00") + kAlfa + brancos(72) + QStringLiteral("000010"),
        // Commitment 16: no authoriser, no description; a receipt by its registered number.
        QStringLiteral("10") + kCab10210 + QStringLiteral("1") + QStringLiteral("0000000250,00") +
            brancos(50) + QStringLiteral("00000000000") + brancos(200) + QStringLiteral("000011"),
        QStringLiteral("11") + kCab10210 + QStringLiteral("102001") + QStringLiteral("0000000250,00") +
            brancos(256) + QStringLiteral("000012"),
        QStringLiteral("12") + kCab10210 + QStringLiteral("04") + QStringLiteral("1400000007") +
            texto("U", 8) + QStringLiteral("10032014") + kSemChave + QStringLiteral("0000000250,00") +
            QStringLiteral("0000000250,00") + kMaria + brancos(72) + QStringLiteral("000013"),
        // Carried-over commitment 5 of 2013: the unit edit's unit, the element without its dots, the
        // commitment's own source.
        QStringLiteral("10") + kCabResto1211 + QStringLiteral("2") + QStringLiteral("0000000300,00") + kJoao +
            texto(QStringLiteral("RESTO LIQUIDADO"), 200) + QStringLiteral("000014"),
        QStringLiteral("11") + kCabResto1211 + QStringLiteral("200000") + QStringLiteral("0000000300,00") +
            brancos(256) + QStringLiteral("000015"),
        QStringLiteral("12") + kCabResto1211 + QStringLiteral("04") + QStringLiteral("0000005002") +
            texto("U", 8) + QStringLiteral("12032014") + kSemChave + QStringLiteral("0000000300,00") +
            QStringLiteral("0000000300,00") + kAlfa + brancos(72) + QStringLiteral("000016"),
        // Carried-over commitment 40 of 2012 in court unit 7: "1234567" written as its last six.
        QStringLiteral("10") + kCab234567 + QStringLiteral("2") + QStringLiteral("0000000075,50") + kJoao +
            texto(QStringLiteral("FOLHA DE MARCO"), 200) + QStringLiteral("000017"),
        QStringLiteral("11") + kCab234567 + QStringLiteral("100000") + QStringLiteral("0000000075,50") +
            brancos(256) + QStringLiteral("000018"),
        QStringLiteral("12") + kCab234567 + QStringLiteral("05") + QStringLiteral("0000000900") +
            texto("U", 8) + QStringLiteral("20032014") + kSemChave + QStringLiteral("0000000075,50") +
            QStringLiteral("0000000075,50") + kMaria + brancos(72) + QStringLiteral("000019"),
        // Carried-over commitment 43 of 2013, liquidated on the month's first day (its description cut
        // to 200 characters) and on its last; those of 28/02 and 01/04 are not the month's.
        QStringLiteral("10") + kCab1501 + QStringLiteral("2") + QStringLiteral("0000000100,00") + kJoao +
            QStringLiteral("LIQUIDACAO DA SEGUNDA PARCELA DO RESTO A PAGAR DE MATERIAL ESCOLAR ENTREGUE AS "
                           "ESCOLAS MUNICIPAIS DA ZONA RURAL, CONFORME NOTAS DE ENTREGA CONFERIDAS PELA "
                           "SECRETARIA DE EDUCACAO E ATESTADAS PELO FISCA") +
            QStringLiteral("000020"),
        QStringLiteral("11") + kCab1501 + QStringLiteral("200000") + QStringLiteral("0000000100,00") +
            brancos(256) + QStringLiteral("000021"),
        QStringLiteral("12") + kCab1501 + QStringLiteral("04") + QStringLiteral("0000000031") +
            texto("U", 8) + QStringLiteral("01032014") + kSemChave + QStringLiteral("0000000100,00") +
            QStringLiteral("0000000100,00") + kMaria + brancos(72) + QStringLiteral("000022"),
        QStringLiteral("10") + kCab1502 + QStringLiteral("2") + QStringLiteral("0000000040,00") + kJoao +
            texto(QStringLiteral("ULTIMO DIA DE MARCO"), 200) + QStringLiteral("000023"),
        QStringLiteral("11") + kCab1502 + QStringLiteral("200000") + QStringLiteral("0000000040,00") +
            brancos(256) + QStringLiteral("000024"),
        QStringLiteral("12") + kCab1502 + QStringLiteral("04") + QStringLiteral("0000000032") +
            texto("U", 8) + QStringLiteral("31032014") + kSemChave + QStringLiteral("0000000040,00") +
            QStringLiteral("0000000040,00") + kMaria + brancos(72) + QStringLiteral("000025"),
        QStringLiteral("99") + brancos(349) + QStringLiteral("000026")};
}

// The whole suite shares the liquidations database. Tests that insert rows delete them again on
// exit.
class LqdTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/liquidacoes.sql")); }
};

TEST_F(LqdTest, LiquidacoesDoMesCampoACampo) {
    ANEXO_II_LQD(run());
    const QStringList lines = linhas(QStringLiteral("LQD"));
    // Record 10 is 2 + 74 + 1 + 13 + 61 + 200 + 6 = 357 characters, and records 11, 12 and 99
    // reach the same width.
    EXPECT_EQ(larguraErrada(lines, 357), QStringList());
    const QStringList expected = linhasDeMarco();
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

TEST_F(LqdTest, AchadosDoMes) {
    ANEXO_II_LQD(run());
    const QString liquidacao = QStringLiteral("|VORNIS > Despesa > Liquidação|");
    const QString autorizador = QStringLiteral(
        " é Obrigatório. Unidade: PREFEITURA MUNICIPAL DE VILA DEMO|VORNIS > Cadastros Auxiliares > "
        "Autorizador "
        "de Despesa por Unidade Orçamentária |11");
    // The findings name commitment 5's liquidations by date: 12/03 for 121 and 13/03 for 1211.
    const QString de12 = QStringLiteral("\"5\" com Data de liquidação: \"12/03/2014\"");
    const QString de13 = QStringLiteral("\"5\" com Data de liquidação: \"13/03/2014\"");
    // The order follows the file. The last entry is a warning (ADVERTENCIA) rather than an error.
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral("ERRO|Numero do Documento Fiscal|O Numero do Documento Fiscal do Empenho: ") +
                de12 + QStringLiteral(" é Obrigatorio.") + liquidacao + u'3',
            QStringLiteral("ERRO|CPF do Credor|O CNPJ/CPF do credor precisa ser válido. Empenho: ") + de12 +
                u'.' + liquidacao + u'3',
            QStringLiteral("ERRO|Tipo do Documento Fiscal|O Tipo do Documento Fiscal do Empenho: ") + de13 +
                QStringLiteral(" é Obrigatorio.") + liquidacao + u'6',
            QStringLiteral("ERRO|CPF do Credor|O CNPJ/CPF do credor precisa ser válido. Empenho: ") + de13 +
                u'.' + liquidacao + u'6',
            QStringLiteral(
                "ERRO|Código Função|O código 99 de Função não existe na tabela oficial do TCE||11"),
            QStringLiteral(
                "ERRO|Código Sub Função|O código 999 de Sub Função não existe na tabela oficial do TCE||11"),
            QStringLiteral("ERRO|Nome do Responsável pela Liquidação|O Nome do Responsável pela Liquidação") +
                autorizador,
            QStringLiteral("ERRO|CPF do Responsável pela Liquidação|O CPF do Responsável pela Liquidação") +
                autorizador,
            QStringLiteral("ERRO|Especificação da Liquidação|A Especificação do Empenho: \"16\" com Data de "
                           "liquidação: \"10/03/2014\" é Obrigatorio informar.") +
                liquidacao + QStringLiteral("11"),
            QStringLiteral(
                "ADVERTENCIA|Numero da Liquidação|O Numero da Liquidação do Empenho: \"40\" com Data de "
                "liquidação: \"20/03/2014\" Excedeu o limite de 6 digitos.|O Sistema irá utilizar os "
                "ultimos 6 digitos deste numero, porem pode ocorrer duplicidade de registro. Evite "
                "Utilizar Numero de Lançamentos de Liquidação Maior que 100.|17")}));
}

// A liquidation's invoices of one number, series and access key are one document of their summed
// values; another series is another document. Invoices added to commitment 15's liquidation for
// this test only.
TEST_F(LqdTest, NotasDoMesmoNumeroSomadas) {
    // Three invoices numbered 77 go on the same liquidation: one without a series at 50,00, one
    // with series 3 at 10,00, and one without a series and with a NULL value.
    db->run(QStringLiteral(
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (101, 1, '77', NULL, 50.00);"
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (101, 1, '77', '3', 10.00);"
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (101, 1, '77', NULL, NULL); COMMIT;"));
    // The destructor deletes the rows when the test leaves, even after a failed ASSERT, so the
    // shared database is back as loaded for the next test.
    struct Remove {
        ~Remove() {
            // COALESCE lets the NULL-valued row match 0. The fixture's own invoice 77 of 200,00 is
            // not in the value list, so it stays.
            db->run(
                QStringLiteral("DELETE FROM NOTA WHERE PKEMP = 101 AND NUMSUB = 1 AND NOTA = '77' "
                               "AND COALESCE(VALOR, 0) IN (0, 10, 50); COMMIT;"));
        }
    } remove;
    ANEXO_II_LQD(run());
    const QStringList lines = linhas(QStringLiteral("LQD"));
    EXPECT_EQ(larguraErrada(lines, 357), QStringList());
    const auto nota = [](const char* numero, const char* valor, int linha) {
        return QStringLiteral("12") + kCab1011 + QStringLiteral("01") + QString::fromLatin1(numero) +
               texto("1011", 8) + QStringLiteral("05032014") +
               (linha == 11 ? QStringLiteral("35140311444777000161550010000123451000123456") : kSemChave) +
               QString::fromLatin1(valor) + QString::fromLatin1(valor) + kAlfa + brancos(72) +
               QStringLiteral("%1").arg(linha, 6, 10, QChar(u'0'));
    };
    // 26 lines plus one, because series 3 is a document of its own while the rows without a series
    // merge.
    ASSERT_EQ(lines.size(), 27);
    // The series 3 invoice alone: 10,00.
    EXPECT_EQ(lines[8], nota("0000000077", "0000000010,00", 9));
    // No series: 200 + 50 = 250,00, with the NULL value adding nothing.
    EXPECT_EQ(lines[9], nota("0000000077", "0000000250,00", 10));
    EXPECT_EQ(lines[10], nota("2345678901", "0000000400,00", 11));
    // Index 11 starts the next liquidation, so no further documents were written for this one.
    EXPECT_EQ(lines[11].left(2), QStringLiteral("10"));
}

// A liquidation's documents come in the order of invoice number, series, access key (none first)
// and the invoice's own series, texts compared byte by byte with trailing blanks not counting: "5"
// before "77", series "B" before none ("U"), and "B " one document with "B". Invoices added to
// commitment 15's liquidation for this test only.
TEST_F(LqdTest, DocumentosNaOrdemDasNotas) {
    // A 44-character access key that only one of the inserted invoices carries.
    const QString chave = QStringLiteral("35140311444777000161550010000123451000000001");
    // The inserted invoices are: 77 series B at 7,00; 77 series B at 5,00 with the key; 5 without
    // a series at 3,00; and 77 series "B " at 1,00.
    db->run(
        QStringLiteral(
            "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (101, 1, '77', 'B', 7.00);"
            "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR, NFE_CHAVE_ACESSO) "
            "VALUES (101, 1, '77', 'B', 5.00, '%1');"
            "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (101, 1, '5', NULL, 3.00);"
            "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (101, 1, '77', 'B ', 1.00); COMMIT;")
            .arg(chave));
    // On leaving, deletes the rows with number 5 or series B.
    struct Remove {
        ~Remove() {
            db->run(
                QStringLiteral("DELETE FROM NOTA WHERE PKEMP = 101 AND NUMSUB = 1 "
                               "AND (NOTA = '5' OR SERIE = 'B'); COMMIT;"));
        }
    } remove;
    ANEXO_II_LQD(run());
    const QStringList lines = linhas(QStringLiteral("LQD"));
    EXPECT_EQ(larguraErrada(lines, 357), QStringList());
    const auto nota = [](const char* numero, const QString& chaveNota, const char* valor, int linha) {
        return QStringLiteral("12") + kCab1011 + QStringLiteral("01") + QString::fromLatin1(numero) +
               texto("1011", 8) + QStringLiteral("05032014") + chaveNota + QString::fromLatin1(valor) +
               QString::fromLatin1(valor) + kAlfa + brancos(72) +
               QStringLiteral("%1").arg(linha, 6, 10, QChar(u'0'));
    };
    // 26 lines plus 3: the "B" and "B " invoices merge, and the keyed one stays apart.
    ASSERT_EQ(lines.size(), 29);
    // Expected order: 5 at 3,00; 77 B without a key at 7 + 1 = 8,00; 77 B with the key at 5,00;
    // the fixture's 77 without a series at 200,00; then 2345678901.
    const QStringList esperadas{
        nota("0000000005", kSemChave, "0000000003,00", 9), nota("0000000077", kSemChave, "0000000008,00", 10),
        nota("0000000077", chave, "0000000005,00", 11), nota("0000000077", kSemChave, "0000000200,00", 12),
        nota("2345678901", QStringLiteral("35140311444777000161550010000123451000123456"), "0000000400,00",
             13)};
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(lines[8 + i], esperadas[i]) << "linha " << 9 + i;
    // Index 13 starts the next liquidation.
    EXPECT_EQ(lines[13].left(2), QStringLiteral("10"));
}

// A liquidation is linked to the journal entries of its own key only: 12.1 neither to 12.11 nor to
// 12.10, and 121.1 only to its own; an event that is no liquidation's is left alone.
TEST_F(LqdTest, VinculosDoDiario) {
    // Links are made here with gerarPlanoConta on. The next test, which leaves the option as the
    // fixture sets it, expects none.
    ctx().options.gerarPlanoConta = true;
    // The journal is loaded before LQD is written, so the writer has its events to link.
    registros().loadJournal(run());
    ANEXO_II_LQD(run());
    const QStringList lines = linhas(QStringLiteral("LQD"));
    ASSERT_EQ(lines.size(), 26);
    // A link key is "06" plus record 10's first 76 characters (the type and the 74-character
    // head), padded to 152.
    const auto chave = [](const QString& line) {
        return (QStringLiteral("06") + line.left(76)).leftJustified(152, u' ');
    };
    EXPECT_EQ(registros().Obter_Chave_Arquivo(950), chave(lines[0]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(951), chave(lines[3]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(952), QStringLiteral("00"));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(953), chave(lines[13]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(954), QStringLiteral("00"));
    // Three link records, one per linked event.
    EXPECT_EQ(registros().chaveLnc().CdsChaveLnc().recordCount(), 3);
}

TEST_F(LqdTest, SemPlanoDeContasNenhumVinculo) {
    // The same journal is loaded, but without the option set; no link record is written.
    registros().loadJournal(run());
    ANEXO_II_LQD(run());
    EXPECT_EQ(registros().chaveLnc().CdsChaveLnc().recordCount(), 0);
}

// The free filter keeps the liquidations of the commitments listed, current and carried-over.
TEST_F(LqdTest, FiltroDeEmpenhos) {
    // Keeps commitment 5's current and carried-over liquidations, and commitment 16's.
    ctx().options.filtroEmpenhos = {5, 16};
    ANEXO_II_LQD(run());
    const QStringList lines = linhas(QStringLiteral("LQD"));
    EXPECT_EQ(larguraErrada(lines, 357), QStringList());
    QStringList inicio;
    for (const QString& line : lines)
        inicio << line.left(2) + u' ' + line.mid(48, 6) + u' ' + line.mid(62, 6);
    // Four liquidations with three records each, then the closing line, which is blank at both
    // offsets.
    EXPECT_EQ(inicio,
              (QStringList{"10 000005 000121", "11 000005 000121", "12 000005 000121", "10 000005 001211",
                           "11 000005 001211", "12 000005 001211", "10 000016 010210", "11 000016 010210",
                           "12 000016 010210", "10 000005 001211", "11 000005 001211", "12 000005 001211",
                           QStringLiteral("99 ") + brancos(13)}));
}

TEST_F(LqdTest, MesSemLiquidacoes) {
    // Month 5 has no liquidations.
    mes(5);
    ANEXO_II_LQD(run());
    EXPECT_EQ(linhas(QStringLiteral("LQD")),
              QStringList{QStringLiteral("99") + brancos(349) + QStringLiteral("000001")});
    EXPECT_TRUE(achados().isEmpty());
    // The observer's last row marks the file as FileState::NoInformation.
    EXPECT_EQ(avulsa->observer.rows.last().state, FileState::NoInformation);
}

// Numbers of six characters are written whole; longer ones as their last six, with the warning.
TEST_F(LqdTest, SeisDigitos) {
    struct Caso {
        const char* numero;
        const char* escrito;
        bool advertencia;
    };
    // Numbers of up to six characters are written as they are. 1234567 keeps 234567 and 12345610
    // keeps 345610, and each longer number adds one warning.
    const Caso casos[] = {{"1211", "1211", false},
                          {"123451", "123451", false},
                          {"1234567", "234567", true},
                          {"12345610", "345610", true}};
    for (const Caso& c : casos) {
        // Counts the findings before the call, to see whether this case added one.
        const int antes = static_cast<int>(achados().size());
        EXPECT_EQ(liquidacoes::seisDigitos(run(), QString::fromLatin1(c.numero), QStringLiteral("Campo"),
                                           QStringLiteral("Número ") + QString::fromLatin1(c.numero)),
                  QString::fromLatin1(c.escrito))
            << c.numero;
        EXPECT_EQ(achados().size() > antes, c.advertencia) << c.numero;
    }
    // The field name and the message text passed in become the warning's second and third fields.
    EXPECT_TRUE(achados().last().startsWith(
        QStringLiteral("ADVERTENCIA|Campo|Número 12345610|O Sistema irá utilizar")));
}

TEST(DocumentoFiscal, TipoPeloDoc) {
    struct Caso {
        const char* doc;
        const char* tipo;
    };
    // Only an exact upper-case name maps to a type, and trailing blanks are ignored, so "RECIBO
    // " gives 4. Lower case, a partial name or an empty string gives an empty type.
    const Caso casos[] = {
        {"FOLHA DE PAGAMEN", "5"},
        {"CONTRATO", "4"},
        {"DIÁRIA", "4"},
        {"NOTA FISCAL", "1"},
        {"RECIBO", "4"},
        {"BILHETE PASSAGEM", "2"},
        {"OUTROS", "4"},
        {"RECIBO   ", "4"},
        {"recibo", ""},
        {"NOTA", ""},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(liquidacoes::tipoDocumentoFiscal(QString::fromUtf8(c.doc)), QString::fromLatin1(c.tipo))
            << c.doc;
}

// The creditor's tax id: CPF below 14 digits, CNPJ from 14, as stored (punctuation allowed).
TEST_F(LqdTest, CpfCnpjDoCredor) {
    struct Caso {
        const char* id;
        const char* campo;  // empty: no finding
    };
    // Digits are counted without punctuation: fewer than 14 make a CPF, and 14 or more a CNPJ, the
    // 15-digit one included. A blank id raises the combined finding, and a bad id raises the
    // finding for its kind.
    const Caso casos[] = {
        {"111.444.777-35", ""},
        {"11144477735", ""},
        {"11.444.777/0001-61", ""},
        {"", "CNPJ/CPF do Credor"},
        {"   ", "CNPJ/CPF do Credor"},
        {"123.456.789-00", "CPF do Credor"},
        {"1234", "CPF do Credor"},
        {"11.444.777/0001-62", "CNPJ do Credor"},
        {"111444777000161", "CNPJ do Credor"},
    };
    for (const Caso& c : casos) {
        const int antes = static_cast<int>(achados().size());
        liquidacoes::verificaCredor(run(), QString::fromLatin1(c.id),
                                    QStringLiteral("Caso ") + QString::fromLatin1(c.id),
                                    QStringLiteral("Caminho"));
        const QStringList depois = achados();
        // An empty campo means the id must raise no finding.
        if (QByteArray(c.campo).isEmpty()) {
            EXPECT_EQ(depois.size(), antes) << c.id;
        } else {
            // Each faulty id raises exactly one finding, and its message quotes the description
            // passed in.
            ASSERT_EQ(depois.size(), antes + 1) << c.id;
            EXPECT_TRUE(depois.last().startsWith(QStringLiteral("ERRO|") + QString::fromUtf8(c.campo) + u'|'))
                << c.id;
            EXPECT_TRUE(depois.last().contains(QStringLiteral(". Caso ") + QString::fromLatin1(c.id) + u'.'))
                << c.id;
        }
    }
}

}  // namespace
