// ALQ: the annulments of liquidations of March 2014 of tests/fixtures/budget/liquidacoes.sql, field
// by field, one of each kind: by an annulling commitment (DA), ordinary (OR: one with a note of its
// own and the court's number and series, one taking the receipt of the liquidation annulled) and of
// a carried-over commitment (RE); the month's first and last day and the exercise's first day; their
// findings, journal links, the filter and an empty month.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

const QString kZeros = QString(21, u'0');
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
// Commitment 41 of 2013: 01.031.0001.2001, 3.1.90.11.00, court unit 7.
const QString kResto41 = QStringLiteral(
    "0001"
    "02"
    "07"
    "01"
    "031"
    "2"
    "001"
    "319011"
    "00");
const QString kAlfa = QStringLiteral("11444777000161") + QStringLiteral("2") +
                      QStringLiteral("000000281234567") + QStringLiteral("000000000001234") +
                      QStringLiteral("79000100") + QStringLiteral("MS") +
                      texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50);
const QString kMaria = QStringLiteral("00011144477735") + QStringLiteral("1") + QString(15, u'0') +
                       QString(15, u'0') + QStringLiteral("79002970") + QStringLiteral("MS") +
                       texto(QStringLiteral("MARIA DE SOUZA"), 50);
const QString kJose = QStringLiteral("00012345678900") + QStringLiteral("1") + QString(15, u'0') +
                      QString(15, u'0') + QStringLiteral("00000000") + brancos(2) +
                      texto(QStringLiteral("JOSE INVALIDO"), 50);

// Heads: classification, zeros, commitment and date, liquidation and date, annulment and date.
const QString kCabDa = kFicha1 + kZeros + QStringLiteral("000017") + QStringLiteral("10022014") +
                       QStringLiteral("001051") + QStringLiteral("15022014") + QStringLiteral("001061") +
                       QStringLiteral("26032014");
const QString kCab1011 = kFicha1 + kZeros + QStringLiteral("000015") + QStringLiteral("02032014") +
                         QStringLiteral("001011") + QStringLiteral("05032014") + QStringLiteral("001011") +
                         QStringLiteral("25032014");
const QString kCab10210 = kFicha2 + kZeros + QStringLiteral("000016") + QStringLiteral("03032014") +
                          QStringLiteral("010210") + QStringLiteral("10032014") + QStringLiteral("010210") +
                          QStringLiteral("27032014");
const QString kCabDa19 = kFicha1 + kZeros + QStringLiteral("000019") + QStringLiteral("01012014") +
                         QStringLiteral("001091") + QStringLiteral("01012014") + QStringLiteral("001101") +
                         QStringLiteral("15032014");
const QString kCabDa21 = kFicha1 + kZeros + QStringLiteral("000021") + QStringLiteral("02012014") +
                         QStringLiteral("001161") + QStringLiteral("31122014") + QStringLiteral("001171") +
                         QStringLiteral("18032014");
const QString kCab1081 = kFicha1 + kZeros + QStringLiteral("000018") + QStringLiteral("20122013") +
                         QStringLiteral("001081") + QStringLiteral("01012014") + QStringLiteral("001081") +
                         QStringLiteral("01032014");
const QString kCab1085 = kFicha1 + kZeros + QStringLiteral("000018") + QStringLiteral("20122013") +
                         QStringLiteral("001085") + QStringLiteral("10022014") + QStringLiteral("001085") +
                         QStringLiteral("31032014");
const QString kCab10810 = kFicha1 + kZeros + QStringLiteral("000018") + QStringLiteral("20122013") +
                          QStringLiteral("010810") + QStringLiteral("31122014") + QStringLiteral("010810") +
                          QStringLiteral("20032014");
const QString kCabResto = kResto41 + kZeros + QStringLiteral("000041") + QStringLiteral("01042013") +
                          QStringLiteral("001301") + QStringLiteral("20022014") + QStringLiteral("001301") +
                          QStringLiteral("28032014");

class AlqTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/liquidacoes.sql")); }
};

TEST_F(AlqTest, AnulacoesDoMesCampoACampo) {
    ANEXO_II_ALQ(run());
    const QStringList lines = linhas(QStringLiteral("ALQ"));
    EXPECT_EQ(larguraErrada(lines, 242), QStringList());
    const QStringList expected{
        // DA: commitment 106 returns 80,00 of commitment 17's liquidation 1 (key 105); its receipt has
        // no number nor series, nor has the row it is taken from.
        QStringLiteral("10") + kCabDa + QStringLiteral("1") + QStringLiteral("0000000400,00") +
            QStringLiteral("0000000080,00") + brancos(119) + QStringLiteral("000001"),
        QStringLiteral("11") + kCabDa + QStringLiteral("100000") + QStringLiteral("0000000400,00") +
            QStringLiteral("0000000080,00") + brancos(114) + QStringLiteral("000002"),
        QStringLiteral("12") + kCabDa + QStringLiteral("04") + QStringLiteral("0000000000") + texto("U", 8) +
            QStringLiteral("15022014") + QStringLiteral("0000000080,00") + kMaria + QStringLiteral("000003"),
        // DA: commitment 110 returns 8,00 of commitment 19's liquidation of 01/01, the exercise's first
        // day (112 returns a liquidation of 31/12/2013: not listed).
        QStringLiteral("10") + kCabDa19 + QStringLiteral("1") + QStringLiteral("0000000040,00") +
            QStringLiteral("0000000008,00") + brancos(119) + QStringLiteral("000004"),
        QStringLiteral("11") + kCabDa19 + QStringLiteral("100000") + QStringLiteral("0000000040,00") +
            QStringLiteral("0000000008,00") + brancos(114) + QStringLiteral("000005"),
        QStringLiteral("12") + kCabDa19 + QStringLiteral("04") + QStringLiteral("0000000000") +
            texto("U", 8) + QStringLiteral("01012014") + QStringLiteral("0000000008,00") + kMaria +
            QStringLiteral("000006"),
        // DA: commitment 117 returns 2,00 of commitment 21's liquidation of 31/12, the exercise's last
        // day.
        QStringLiteral("10") + kCabDa21 + QStringLiteral("1") + QStringLiteral("0000000010,00") +
            QStringLiteral("0000000002,00") + brancos(119) + QStringLiteral("000007"),
        QStringLiteral("11") + kCabDa21 + QStringLiteral("100000") + QStringLiteral("0000000010,00") +
            QStringLiteral("0000000002,00") + brancos(114) + QStringLiteral("000008"),
        QStringLiteral("12") + kCabDa21 + QStringLiteral("04") + QStringLiteral("0000000000") +
            texto("U", 8) + QStringLiteral("31122014") + QStringLiteral("0000000002,00") + kMaria +
            QStringLiteral("000009"),
        // OR: 100,00 of commitment 15's invoice, with a note of the annulment and the court's number.
        QStringLiteral("10") + kCab1011 + QStringLiteral("1") + QStringLiteral("0000000600,00") +
            QStringLiteral("0000000100,00") + brancos(119) + QStringLiteral("000010"),
        QStringLiteral("11") + kCab1011 + QStringLiteral("100000") + QStringLiteral("0000000600,00") +
            QStringLiteral("0000000100,00") + brancos(114) + QStringLiteral("000011"),
        QStringLiteral("12") + kCab1011 + QStringLiteral("01") + QStringLiteral("0000003344") +
            texto("A1", 8) + QStringLiteral("05032014") + QStringLiteral("0000000100,00") + kAlfa +
            QStringLiteral("000012"),
        // OR: 50,00 of commitment 16's receipt, whose number and series it takes.
        QStringLiteral("10") + kCab10210 + QStringLiteral("1") + QStringLiteral("0000000250,00") +
            QStringLiteral("0000000050,00") + brancos(119) + QStringLiteral("000013"),
        QStringLiteral("11") + kCab10210 + QStringLiteral("102001") + QStringLiteral("0000000250,00") +
            QStringLiteral("0000000050,00") + brancos(114) + QStringLiteral("000014"),
        QStringLiteral("12") + kCab10210 + QStringLiteral("04") + QStringLiteral("1400000007") +
            texto("R7", 8) + QStringLiteral("10032014") + QStringLiteral("0000000050,00") + kMaria +
            QStringLiteral("000015"),
        // OR: commitment 18's liquidation of 01/01 annulled on the month's first day (10,00), one of
        // February on its last day (4,00); that of 31/12/2013, annulled on 31/03, and the annulments
        // of 28/02 and 01/04 are not listed.
        QStringLiteral("10") + kCab1081 + QStringLiteral("1") + QStringLiteral("0000000050,00") +
            QStringLiteral("0000000010,00") + brancos(119) + QStringLiteral("000016"),
        QStringLiteral("11") + kCab1081 + QStringLiteral("100000") + QStringLiteral("0000000050,00") +
            QStringLiteral("0000000010,00") + brancos(114) + QStringLiteral("000017"),
        QStringLiteral("12") + kCab1081 + QStringLiteral("04") + QStringLiteral("0000000011") +
            texto("R11", 8) + QStringLiteral("01012014") + QStringLiteral("0000000010,00") + kMaria +
            QStringLiteral("000018"),
        QStringLiteral("10") + kCab1085 + QStringLiteral("1") + QStringLiteral("0000000020,00") +
            QStringLiteral("0000000004,00") + brancos(119) + QStringLiteral("000019"),
        QStringLiteral("11") + kCab1085 + QStringLiteral("100000") + QStringLiteral("0000000020,00") +
            QStringLiteral("0000000004,00") + brancos(114) + QStringLiteral("000020"),
        QStringLiteral("12") + kCab1085 + QStringLiteral("04") + QStringLiteral("0000000015") +
            texto("R15", 8) + QStringLiteral("10022014") + QStringLiteral("0000000004,00") + kMaria +
            QStringLiteral("000021"),
        // OR: commitment 18's liquidation of 31/12, the exercise's last day, annulled on 20/03.
        QStringLiteral("10") + kCab10810 + QStringLiteral("1") + QStringLiteral("0000000007,00") +
            QStringLiteral("0000000001,00") + brancos(119) + QStringLiteral("000022"),
        QStringLiteral("11") + kCab10810 + QStringLiteral("100000") + QStringLiteral("0000000007,00") +
            QStringLiteral("0000000001,00") + brancos(114) + QStringLiteral("000023"),
        QStringLiteral("12") + kCab10810 + QStringLiteral("04") + QStringLiteral("0000000019") +
            texto("R19", 8) + QStringLiteral("31122014") + QStringLiteral("0000000001,00") + kMaria +
            QStringLiteral("000024"),
        // RE: 120,00 of carried-over commitment 41, liquidated in February; the annulment's own value
        // stands for the liquidated one of its source.
        QStringLiteral("10") + kCabResto + QStringLiteral("2") + QStringLiteral("0000000500,00") +
            QStringLiteral("0000000120,00") + brancos(119) + QStringLiteral("000025"),
        QStringLiteral("11") + kCabResto + QStringLiteral("200000") + QStringLiteral("0000000120,00") +
            QStringLiteral("0000000120,00") + brancos(114) + QStringLiteral("000026"),
        QStringLiteral("12") + kCabResto + QStringLiteral("01") + QStringLiteral("0000000000") + brancos(8) +
            QStringLiteral("20022014") + QStringLiteral("0000000120,00") + kJose + QStringLiteral("000027"),
        QStringLiteral("99") + brancos(234) + QStringLiteral("000028")};
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;

    const QString credor = QStringLiteral(
        " Credor/Fornecedor: \"123.456.789-00 - JOSE INVALIDO\".|VORNIS > Cadastros Auxiliares > "
        "Fornecedores|27");
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral(
                "ERRO|Código Função|O código 99 de Função não existe na tabela oficial do TCE||13"),
            QStringLiteral(
                "ERRO|Código Sub Função|O código 999 de Sub Função não existe na tabela oficial do TCE||13"),
            QStringLiteral("ERRO|UF do Credor|A UF do Credor precisa ser Informado.") + credor,
            QStringLiteral("ERRO|CEP do Credor|O CEP do Credor precisa ser Informado.") + credor}));
}

// An annulment is linked to the journal entries of the events 3.R... that hold the liquidation it
// annuls (101.1 of 3.R.005 and of 3.R.099, which LQD leaves unlinked; 105.1 of the DA row).
TEST_F(AlqTest, VinculosDoDiario) {
    ctx().options.gerarPlanoConta = true;
    registros().loadJournal(run());
    ANEXO_II_ALQ(run());
    const QStringList lines = linhas(QStringLiteral("ALQ"));
    ASSERT_EQ(lines.size(), 28);
    const auto chave = [](const QString& line) {
        return (QStringLiteral("07") + line.left(90)).leftJustified(152, u' ');
    };
    EXPECT_EQ(registros().Obter_Chave_Arquivo(955), chave(lines[9]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(956), chave(lines[0]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(954), chave(lines[9]));
    // Neither the liquidations of commitment 12 nor the orders.
    EXPECT_EQ(registros().Obter_Chave_Arquivo(950), QStringLiteral("00"));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(960), QStringLiteral("00"));
    EXPECT_EQ(registros().chaveLnc().CdsChaveLnc().recordCount(), 3);
}

TEST_F(AlqTest, SemPlanoDeContasNenhumVinculo) {
    registros().loadJournal(run());
    ANEXO_II_ALQ(run());
    EXPECT_EQ(registros().chaveLnc().CdsChaveLnc().recordCount(), 0);
}

TEST_F(AlqTest, FiltroDeEmpenhos) {
    ctx().options.filtroEmpenhos = {16, 41};
    ANEXO_II_ALQ(run());
    const QStringList lines = linhas(QStringLiteral("ALQ"));
    EXPECT_EQ(larguraErrada(lines, 242), QStringList());
    QStringList inicio;
    for (const QString& line : lines)
        inicio << line.left(2) + u' ' + line.mid(48, 6);
    EXPECT_EQ(inicio, (QStringList{"10 000016", "11 000016", "12 000016", "10 000041", "11 000041",
                                   "12 000041", QStringLiteral("99 ") + brancos(6)}));
}

TEST_F(AlqTest, MesSemAnulacoes) {
    mes(5);
    ANEXO_II_ALQ(run());
    EXPECT_EQ(linhas(QStringLiteral("ALQ")),
              QStringList{QStringLiteral("99") + brancos(234) + QStringLiteral("000001")});
    EXPECT_TRUE(achados().isEmpty());
}

}  // namespace
