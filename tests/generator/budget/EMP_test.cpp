// EMP: the commitments of March 2014 of tests/fixtures/budget/empenhos.sql, field by field, with
// their findings, the free filter, the journal links and the months without commitments.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Positions 3 to 33: classification block and commitment number.
const QString kChave15 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000015");
// Commitment 16 is the only key with a classification block of its own. Its function 99 and
// sub-function 999 are the codes that AchadosDoMes expects to be reported as absent from the
// official table.
const QString kChave16 = QStringLiteral(
    "0003"
    "02"
    "05"
    "99"
    "999"
    "1"
    "005"
    "449051"
    "01"
    "000016");
// Keys 17, 18 and 19 repeat key 15's first 25 positions and differ only in the six-digit
// commitment number. The June test reuses this block through kChave17.left(25).
const QString kChave17 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000017");
const QString kChave18 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000018");
const QString kChave19 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000019");
// The creditor names fill the 50-position creditor field, and kJoao is the 50-position name of the
// person responsible for the commitment. Commitment 16 writes eleven zeros and 50 blanks there
// instead.
const QString kConstrutora = texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50);
const QString kMaria = texto(QStringLiteral("MARIA DE SOUZA"), 50);
const QString kJoao = texto(QStringLiteral("JOÃO DA SILVA"), 50);

QStringList linhasDeMarco() {
    return {
        // 15: waiver (10) by contract C001, ground 03; 1.000,00 + the reinforcements of 20/03 and
        // 31/03 (250,50 + 4,00), not that of 01/04.
        QStringLiteral("10") + kChave15 + QStringLiteral("10") + QStringLiteral("03") +
            texto(QStringLiteral("EMERGENCIA"), 250) + texto(QStringLiteral("MENOR PRECO"), 245) +
            QStringLiteral("00000012") + QStringLiteral("2014") + QStringLiteral("00000000000002014/55") +
            QStringLiteral("007") + QStringLiteral("01") + QStringLiteral("01") + QStringLiteral("05032014") +
            QStringLiteral("0000001254,50") + kConstrutora + QStringLiteral("2") +
            QStringLiteral("11444777000161") + texto(QStringLiteral("AQUISIÇÃO DE MATERIALPARA OBRA"), 255) +
            QStringLiteral("11144477735") + kJoao + QStringLiteral("000001"),
        QStringLiteral("11") + kChave15 + QStringLiteral("100000") + QStringLiteral("0000001254,50") +
            brancos(921) + QStringLiteral("000002"),
        QStringLiteral("12") + kChave15 + QStringLiteral("07") + QStringLiteral("0012") +
            QStringLiteral("2013") + QStringLiteral("0000001254,50") + brancos(917) +
            QStringLiteral("000003"),
        // 16: unenforceability (11) without contract; 500,00 + 30,00; works code of five digits.
        QStringLiteral("10") + kChave16 + QStringLiteral("11") + QStringLiteral("01") +
            texto(QStringLiteral("NAO INFORMADO"), 250) + texto(QStringLiteral("NAO INFORMADO"), 245) +
            QStringLiteral("00000000") + QStringLiteral("0000") + QStringLiteral("00000000000002014123") +
            QStringLiteral("001") + QStringLiteral("99") + QStringLiteral("01") + QStringLiteral("10032014") +
            QStringLiteral("0000000530,00") + kMaria + QStringLiteral("1") +
            QStringLiteral("00011144477735") + texto(QStringLiteral("SERVICOS TECNICOS"), 255) +
            QStringLiteral("00000000000") + brancos(50) + QStringLiteral("000004"),
        QStringLiteral("11") + kChave16 + QStringLiteral("102001") + QStringLiteral("0000000530,00") +
            brancos(921) + QStringLiteral("000005"),
        QStringLiteral("12") + kChave16 + QStringLiteral("00") + QStringLiteral("0000") +
            QStringLiteral("2014") + QStringLiteral("0000000530,00") + brancos(917) +
            QStringLiteral("000006"),
        // 17: auction (13): no ground, justification nor reason whatever contract C002 holds.
        QStringLiteral("10") + kChave17 + QStringLiteral("13") + QStringLiteral("00") + brancos(250) +
            brancos(245) + QStringLiteral("00000034") + QStringLiteral("2013") +
            QStringLiteral("00000000000000000000") + QStringLiteral("012") + QStringLiteral("99") +
            QStringLiteral("01") + QStringLiteral("12032014") + QStringLiteral("0000000080,00") + kMaria +
            QStringLiteral("1") + QStringLiteral("00011144477735") + texto(QStringLiteral("PAPEL A4"), 255) +
            QStringLiteral("11144477735") + kJoao + QStringLiteral("000007"),
        QStringLiteral("11") + kChave17 + QStringLiteral("100000") + QStringLiteral("0000000080,00") +
            brancos(921) + QStringLiteral("000008"),
        // 18, on the month's last day: competition with works (08); works 8 belongs to entity 2 only.
        QStringLiteral("10") + kChave18 + QStringLiteral("08") + QStringLiteral("00") + brancos(250) +
            brancos(245) + QStringLiteral("00000000") + QStringLiteral("0000") +
            QStringLiteral("00000000000000000000") + QStringLiteral("001") + QStringLiteral("99") +
            QStringLiteral("01") + QStringLiteral("31032014") + QStringLiteral("0000000010,00") +
            kConstrutora + QStringLiteral("2") + QStringLiteral("11444777000161") +
            texto(QStringLiteral("CONSULTORIA"), 255) + QStringLiteral("11144477735") + kJoao +
            QStringLiteral("000009"),
        QStringLiteral("11") + kChave18 + QStringLiteral("100000") + QStringLiteral("0000000010,00") +
            brancos(921) + QStringLiteral("000010"),
        QStringLiteral("12") + kChave18 + QStringLiteral("00") + QStringLiteral("0000") +
            QStringLiteral("2011") + QStringLiteral("0000000010,00") + brancos(917) +
            QStringLiteral("000011"),
        // 19, on the month's first day (9 of 28/02 is February's): other, not applicable (00); the
        // creditor's name fills its 50 positions; the description cut to its first 200 characters.
        QStringLiteral("10") + kChave19 + QStringLiteral("00") + QStringLiteral("00") + brancos(250) +
            brancos(245) + QStringLiteral("00000000") + QStringLiteral("0000") +
            QStringLiteral("00000000000000000000") + QStringLiteral("001") + QStringLiteral("99") +
            QStringLiteral("01") + QStringLiteral("01032014") + QStringLiteral("0000000123,45") +
            QStringLiteral("COOPERATIVA DOS PRODUTORES RURAIS DE VILA DEMO S/A") + QStringLiteral("2") +
            QStringLiteral("11222333000181") +
            texto(
                QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE E DE LIMPEZA PARA AS ESCOLAS MUNICIPAIS "
                               "DA ZONA RURAL, CONFORME PEDIDO DA SECRETARIA DE EDUCACAO, COM ENTREGA "
                               "PARCELADA AO LONGO DO EXERCICIO E PAGAMENTO APOS AS EN"),
                255) +
            QStringLiteral("11144477735") + kJoao + QStringLiteral("000012"),
        QStringLiteral("11") + kChave19 + QStringLiteral("100000") + QStringLiteral("0000000123,45") +
            brancos(921) + QStringLiteral("000013"),
        QStringLiteral("99") + brancos(971) + QStringLiteral("000014")};
}

// All tests of the suite share the database loaded once from the fixture script. Rows one test
// commits stay visible to the tests that run after it.
class EmpTest : public EscritorTest {
  protected:
    // Google Test calls SetUpTestSuite once, before the suite's first test. The script is
    // therefore not reloaded between tests.
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/empenhos.sql")); }
};

// Runs the EMP writer for the default month and compares the output with linhasDeMarco line by
// line. Each failure names its line from 1, so a mismatch points straight at one record.
TEST_F(EmpTest, CompromissosDoMesCampoACampo) {
    ANEXO_II_EMP(run());
    const QStringList lines = linhas(QStringLiteral("EMP"));
    // An empty list means no line differs from the 979 positions of the record layout. It is
    // checked before content so that a width fault shows on its own.
    EXPECT_EQ(larguraErrada(lines, 979), QStringList());
    const QStringList expected = linhasDeMarco();
    // ASSERT rather than EXPECT stops the test before the loop can index past the end of a shorter
    // output.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

TEST_F(EmpTest, AchadosDoMes) {
    ANEXO_II_EMP(run());
    // The shared suffix of the two findings on 16's responsible person. Its record 10 carries
    // zeros for the CPF and blanks for the name.
    const QString unidade = QStringLiteral(" é Obrigatório. Unidade: PREFEITURA MUNICIPAL DE VILA DEMO|");
    const QString autorizador =
        QStringLiteral("VORNIS > Cadastros Auxiliares > Autorizador de Despesa por Unidade Orçamentária |4");
    const QString obras = QStringLiteral("VORNIS > Cadastros Auxiliares > 15 - Cadastro de Obras|");
    // The order of the list is part of the expectation. The findings must come out in this
    // sequence, not merely as this set.
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral("ERRO|Código Função|O código 99 de Função não existe na tabela oficial do TCE||4"),
            QStringLiteral(
                "ERRO|Código Sub Função|O código 999 de Sub Função não existe na tabela oficial do TCE||4"),
            QStringLiteral(
                "ERRO|Numero e Ano da Licitação|Número do Procedimento Licitatório do Empenho: \"16\"  "
                "não foi informado para esta modalidade. (Modalidade: \"11 - Inexigibilidade de "
                "Licitação\") |VORNIS > Cadastros Auxiliares > Contratos > Campo Nº Proc. Licitatório |4"),
            QStringLiteral("ERRO|Nome do Responsável pelo Empenho|O Nome do Responsável pelo Empenho 16") +
                unidade + autorizador,
            QStringLiteral("ERRO|CPF do Responsável pelo Empenho|O CPF do Responsável pelo Empenho 16") +
                unidade + autorizador,
            // The field caption is kept to the log's 50 characters.
            QStringLiteral(
                "ERRO|Código de Detalhamento das Fontes/Destinação de Re|O código de Detalhamento da "
                "Fonte de Recursos  \"102001 - (001)\" não existe na tabela oficial do TCE|Analise as "
                "Despesas Orçamentárias e seus Cód. de Fontes de Recursos. Precisam ser válidos "
                "conforme \"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout.|4"),
            QStringLiteral(
                "ERRO|Código da Obra|O Código da Obra não pode conter mais que 4 Digitos. Empenho: "
                "\"16\" - Obra: 12345|") +
                obras + QStringLiteral("6"),
            QStringLiteral(
                "ERRO|Código da Obra|O Código da Obra não existe no Cadastro de Obras. Empenho: \"18\" "
                "- Obra: 8|") +
                obras + QStringLiteral("11")}));
    // The last row the observer received carries the run's final status, whose count must agree
    // with the eight findings above.
    EXPECT_EQ(avulsa->observer.rows.last().status, QStringLiteral("8 REGISTROS COM ERROS!"));
}

// With the filter set to 16 and 18, only those commitments' records are written, still with their
// records 12. The trailer is kept.
TEST_F(EmpTest, FiltroDeEmpenhos) {
    ctx().options.filtroEmpenhos = {16, 18};
    ANEXO_II_EMP(run());
    const QStringList lines = linhas(QStringLiteral("EMP"));
    EXPECT_EQ(larguraErrada(lines, 979), QStringList());
    QStringList inicio;
    for (const QString& line : lines)
        inicio << line.left(2) + u' ' + line.mid(27, 6);
    EXPECT_EQ(inicio, (QStringList{"10 000016", "11 000016", "12 000016", "10 000018", "11 000018",
                                   "12 000018", QStringLiteral("99 ") + brancos(6)}));
}

// The journal has to be loaded into registros before the EMP run, since the links are asked of
// registros afterwards. gerarPlanoConta is set so that links are recorded at all.
TEST_F(EmpTest, VinculosDoDiario) {
    ctx().options.gerarPlanoConta = true;
    registros().loadJournal(run());
    ANEXO_II_EMP(run());
    const QStringList lines = linhas(QStringLiteral("EMP"));
    ASSERT_FALSE(lines.isEmpty());
    // The commitment entry of 15 points at its record 10; the other event and April's do not.
    EXPECT_EQ(registros().Obter_Chave_Arquivo(900),
              (QStringLiteral("04") + QStringLiteral("10") + kChave15).leftJustified(152, u' '));
    // For 901 and 903 the lookup gives 00, the same value the next test expects when no link is
    // recorded.
    EXPECT_EQ(registros().Obter_Chave_Arquivo(901), QStringLiteral("00"));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(903), QStringLiteral("00"));
}

// The same sequence as VinculosDoDiario but with gerarPlanoConta not set. The entry that was
// linked there gives 00 here.
TEST_F(EmpTest, SemPlanoDeContasNenhumVinculo) {
    registros().loadJournal(run());
    ANEXO_II_EMP(run());
    EXPECT_EQ(registros().Obter_Chave_Arquivo(900), QStringLiteral("00"));
}

// The key is formatted once per commitment: an organ code too long for its field is reported once
// per commitment, against its record 10, though records 11 and 12 repeat it. The log keeps the
// first report; the other four commitments' are counted as duplicates.
TEST_F(EmpTest, ChaveLongaRelatadaUmaVezPorEmpenho) {
    // A three-digit organ code does not fit the two-position organ field. The run writes its last
    // two digits instead of failing.
    ctx().orgao = QStringLiteral("123");
    ANEXO_II_EMP(run());
    const QStringList lines = linhas(QStringLiteral("EMP"));
    EXPECT_EQ(larguraErrada(lines, 979), QStringList());
    ASSERT_EQ(lines.size(), 14);
    // Every line but the trailer carries the cut value in positions 6 and 7, including the records
    // 11 and 12 that reuse the commitment's key.
    for (int i = 0; i < lines.size() - 1; ++i)
        EXPECT_EQ(lines[i].mid(6, 2), QStringLiteral("23")) << "linha " << i + 1;
    QStringList orgao;
    // Findings on other fields, such as the March findings of AchadosDoMes, are filtered out. Only
    // the organ reports are compared.
    for (const QString& achado : achados())
        if (achado.startsWith(QStringLiteral("ERRO|Código do Órgão|")))
            orgao << achado;
    const QString achado = QStringLiteral(
        "ERRO|Código do Órgão|O valor \"123\" não cabe nas 2 posições do campo \"Código do Órgão\" e foi "
        "gravado como \"23\".|Corrija o valor na origem dos dados: o leiaute do TCE admite no máximo 2 "
        "posições neste campo.|");
    EXPECT_EQ(orgao, QStringList{achado + u'1'});
    EXPECT_EQ(run().ErroIgnorado(), 4);
}

// A month without commitments, and a month whose only movement of a commitment is a reinforcement.
TEST_F(EmpTest, MesesSemEmpenhos) {
    // May has no commitments. April holds only a reinforcement of 15, which does not make a record
    // of its own. Both months give a file holding just the trailer, numbered 000001, and a file
    // state of NoInformation.
    for (const int m : {5, 4}) {
        mes(m);
        ANEXO_II_EMP(run());
        const QStringList lines = linhas(QStringLiteral("EMP"));
        EXPECT_EQ(lines, QStringList{QStringLiteral("99") + brancos(971) + QStringLiteral("000001")}) << m;
        EXPECT_EQ(avulsa->observer.rows.last().state, FileState::NoInformation);
    }
}

// June, entered out of order: commitment 41 first, then a reinforcement of 40, then 40 itself. The
// file lists 40 before 41, with the reinforcement in 40's value; 41's contract is written "C001 ",
// which the database takes for C001 (trailing blanks do not count when texts are compared).
TEST_F(EmpTest, OrdemDoNumeroNaoDoLancamento) {
    // Adds three June rows. Row 1002 is a reinforcement (REFORCO 'S') of row 1003 through PKEMPA.
    // All three are committed so that the writer's own queries see them.
    db->run(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, REFORCO, CONTRATO, LICIT, PRODU) "
        "  VALUES (1001, 41, 1, 10, '2014-06-02', 10.00, 'N', 'C001 ', 'DISPENSA', 'LANCADO PRIMEIRO');"
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, REFORCO, PRODU, PKEMPA) "
        "  VALUES (1002, 40, 1, 20, '2014-06-03', 5.25, 'S', 'REFORCO', 1003);"
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, REFORCO, LICIT, PRODU) "
        "  VALUES (1003, 40, 1, 20, '2014-06-01', 20.00, 'N', 'PREGÃO PRESENCIAL', 'LANCADO DEPOIS');"
        "COMMIT;"));
    mes(6);
    // Record 10 of 40 shows 20,00 plus the reinforcement's 5,25 = 25,25 and its own date of 01/06,
    // not the reinforcement's. The reinforcement gets no line, so the sequence runs 1 to 5.
    // Neither commitment has a record 12.
    ANEXO_II_EMP(run());
    const QStringList lines = linhas(QStringLiteral("EMP"));
    EXPECT_EQ(larguraErrada(lines, 979), QStringList());
    const QString chave40 = kChave17.left(25) + QStringLiteral("000040");
    const QString chave41 = kChave17.left(25) + QStringLiteral("000041");
    // 41 takes contract C001's data, so its fields match commitment 15's contract fields. 40 has
    // no contract, so its modality 13 comes from the licitation text PREGÃO PRESENCIAL, as in the
    // table of the next test.
    const QStringList expected{
        QStringLiteral("10") + chave40 + QStringLiteral("13") + QStringLiteral("00") + brancos(250) +
            brancos(245) + QStringLiteral("00000000") + QStringLiteral("0000") +
            QStringLiteral("00000000000000000000") + QStringLiteral("001") + QStringLiteral("99") +
            QStringLiteral("01") + QStringLiteral("01062014") + QStringLiteral("0000000025,25") + kMaria +
            QStringLiteral("1") + QStringLiteral("00011144477735") +
            texto(QStringLiteral("LANCADO DEPOIS"), 255) + QStringLiteral("11144477735") + kJoao +
            QStringLiteral("000001"),
        QStringLiteral("11") + chave40 + QStringLiteral("100000") + QStringLiteral("0000000025,25") +
            brancos(921) + QStringLiteral("000002"),
        QStringLiteral("10") + chave41 + QStringLiteral("10") + QStringLiteral("03") +
            texto(QStringLiteral("EMERGENCIA"), 250) + texto(QStringLiteral("MENOR PRECO"), 245) +
            QStringLiteral("00000012") + QStringLiteral("2014") + QStringLiteral("00000000000002014/55") +
            QStringLiteral("007") + QStringLiteral("01") + QStringLiteral("01") + QStringLiteral("02062014") +
            QStringLiteral("0000000010,00") + kConstrutora + QStringLiteral("2") +
            QStringLiteral("11444777000161") + texto(QStringLiteral("LANCADO PRIMEIRO"), 255) +
            QStringLiteral("11144477735") + kJoao + QStringLiteral("000003"),
        QStringLiteral("11") + chave41 + QStringLiteral("100000") + QStringLiteral("0000000010,00") +
            brancos(921) + QStringLiteral("000004"),
        QStringLiteral("99") + brancos(971) + QStringLiteral("000005")};
    // Checks the line count before comparing line by line, for the same reason as in
    // CompromissosDoMesCampoACampo.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

// A non-null contract value decides the modality as it stands, e.g. 06 wins over DISPENSA. Only a
// null QVariant falls back to the licitation text. Text with a suffix maps like its bare form. The
// works flag splits CONCORRENCIA into 08 or 07, and unmatched or empty text gives 99.
TEST(ModalidadeLicitacao, PorContratoOuPorLicitacao) {
    struct Caso {
        QVariant contrato;
        const char* licit;
        bool obra;
        const char* esperado;
    };
    // The last case passes an empty but non-null contract. It expects an empty modality, not the
    // 10 that DISPENSA gives when the contract is null.
    const Caso casos[] = {
        {QStringLiteral("06"), "DISPENSA", false, "06"},
        {QVariant(), "DISPENSA", false, "10"},
        {QVariant(), "DISPENSA (ART. 24)", false, "10"},
        {QVariant(), "INEXIGIBILIDADE", false, "11"},
        {QVariant(), "INEXIGIBILIDADE (ART. 25)", false, "11"},
        {QVariant(), "LICITAÇÃO", false, "13"},
        {QVariant(), "MAT / SERV - CONCORRENCIA", true, "08"},
        {QVariant(), "MAT / SERV - CONCORRENCIA", false, "07"},
        {QVariant(), "MAT / SERV - CONVITE", false, "03"},
        {QVariant(), "MAT / SERV - TOMADA", false, "05"},
        {QVariant(), "OBRA CONVITE", false, "04"},
        {QVariant(), "OBRA TOMADA", false, "06"},
        {QVariant(), "OUTRO NÃO APLICÁVEL", false, "00"},
        {QVariant(), "PREGÃO ELETRÔNICO", false, "13"},
        {QVariant(), "PREGÃO PRESENCIAL", false, "13"},
        {QVariant(), "CONVITE", false, "99"},
        {QVariant(), "", false, "99"},
        {QStringLiteral(""), "DISPENSA", false, ""},
    };
    // The licitation text is streamed into the failure message, so a failing case can be
    // identified.
    for (const Caso& c : casos)
        EXPECT_EQ(empenhos::modalidadeLicitacao(c.contrato, QString::fromUtf8(c.licit), c.obra),
                  QString::fromLatin1(c.esperado))
            << c.licit;
}

// Both 01 and 1 give 2, so leading zeros do not change the result. The code 02, a null value and
// the non-numeric PJ all give 1.
TEST(TipoCredor, PessoaJuridicaPeloCodigo) {
    EXPECT_EQ(empenhos::tipoCredor(QStringLiteral("01")), QStringLiteral("2"));
    EXPECT_EQ(empenhos::tipoCredor(QStringLiteral("1")), QStringLiteral("2"));
    EXPECT_EQ(empenhos::tipoCredor(QStringLiteral("02")), QStringLiteral("1"));
    EXPECT_EQ(empenhos::tipoCredor(QVariant()), QStringLiteral("1"));
    EXPECT_EQ(empenhos::tipoCredor(QStringLiteral("PJ")), QStringLiteral("1"));
}

}  // namespace
