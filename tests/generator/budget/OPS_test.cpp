// OPS: the payment orders of March 2014 of tests/fixtures/budget/liquidacoes.sql, field by field:
// budget orders (OR) with cheque, cash and letter-cheque movements and retentions, orders of
// carried-over commitments (RE) with the register of corrected liquidations (70, 50 and 30 against
// 100) and with a liquidation of 2013, an extra-budgetary order (EX) with its reported number; orders
// paid and issued on the month's first and last day and just outside it, texts longer than their
// fields, an order on a ficha of no kind; the bank-balance comparison, the journal links, the developer's
// cheque warning, the old budget option, the filter and an empty month.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/OrdensPagamento.h"
#include "platform/db/Statement.h"

#include <QFile>
#include <tuple>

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
const QString kTesoureiro = QStringLiteral("22233344405") + texto(QStringLiteral("ANTONIO TESOUREIRO"), 50);
const QString kAlfa = texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50) + QStringLiteral("2") +
                      QStringLiteral("11444777000161");

// Heads: classification, zeros, commitment, order.
const QString kCab7002 = kFicha1 + kZeros + QStringLiteral("000005") + QStringLiteral("007002");
const QString kCab7004 = kFicha1 + kZeros + QStringLiteral("000005") + QStringLiteral("007004");
const QString kCab7001 = kFicha1 + kZeros + QStringLiteral("000015") + QStringLiteral("007001");
// Commitment 42 of 2013 in court unit 3.
const QString kResto42 = QStringLiteral(
    "0002"
    "02"
    "03"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00");
const QString kCab7006 = kResto42 + kZeros + QStringLiteral("000042") + QStringLiteral("007006");
const QString kCab7003 = QStringLiteral(
                             "0000"
                             "02"
                             "05"
                             "00"
                             "000"
                             "0"
                             "000"
                             "000000"
                             "00") +
                         kZeros + QStringLiteral("000000") + QStringLiteral("007003");

const QString kCab7011 = kFicha1 + kZeros + QStringLiteral("000080") + QStringLiteral("007011");
const QString kCab7012 = kFicha1 + kZeros + QStringLiteral("000080") + QStringLiteral("007012");
const QString kCab7015 = kFicha1 + kZeros + QStringLiteral("000080") + QStringLiteral("007015");
const QString kCab7016 = kFicha1 + kZeros + QStringLiteral("000080") + QStringLiteral("007016");
// Commitment 85 of 31/12/2013, carried-over in the run's unit, classified as ficha 1.
const QString kCab7018 = kFicha1 + kZeros + QStringLiteral("000085") + QStringLiteral("007018");
// The creditor of commitment 80: a name that fills its 50 positions, a company.
const QString kCooperativa = QStringLiteral("COOPERATIVA DOS PRODUTORES RURAIS DE VILA DEMO S/A") +
                             QStringLiteral("2") + QStringLiteral("11222333000181");

// Unit (the run's 05), bank, agency, account, check digit, account class and document number.
QString movimento(const QString& conta, const QString& documento) {
    return QStringLiteral("05") + conta + documento;
}
const QString kBanco = QStringLiteral(
    "001"
    "1234"
    "000000012345"
    "6"
    "01");
const QString kCaixa = QStringLiteral(
    "999"
    "9999"
    "999999999999"
    "9"
    "03");
const QString kVinculada = QStringLiteral(
    "888"
    "8888"
    "000111110200"
    "8"
    "04");

QStringList linhasDeMarco() {
    const QString cheque123 = movimento(kBanco, QStringLiteral("000000000000123"));
    const QString ted = movimento(kBanco, QStringLiteral("000000000000003"));
    const QString caixa = movimento(kCaixa, QStringLiteral("999999999999999"));
    const QString vinculada = movimento(kVinculada, QStringLiteral("000000000005555"));
    const QString cheque125 = movimento(kBanco, QStringLiteral("000000000000125"));
    const QString cheque201 = movimento(kBanco, QStringLiteral("000000000000201"));
    const QString cheque202 = movimento(kBanco, QStringLiteral("000000000000202"));
    const QString cheque205 = movimento(kBanco, QStringLiteral("000000000000205"));
    const QString cheque206 = movimento(kBanco, QStringLiteral("000000000000206"));
    const QString cheque218 = movimento(kBanco, QStringLiteral("000000000000218"));
    return {
        // 7002 (OR): commitment 5's liquidation 11 by cheque 123, which also paid 300,00 of 7001;
        // three retentions: INSS by the extra ficha's type, IRRF by the rubric, one of no listed type.
        QStringLiteral("10") + kCab7002 + QStringLiteral("2") + QStringLiteral("01032014") +
            QStringLiteral("21032014") + QStringLiteral("0000000200,00") +
            texto(QStringLiteral("JOSE INVALIDO"), 50) + QStringLiteral("1") +
            QStringLiteral("00012345678900") + texto(QStringLiteral("PARCELA 11DA CONSULTORIA"), 200) +
            kTesoureiro + QStringLiteral("000000") + QStringLiteral("000001"),
        QStringLiteral("11") + kCab7002 + QStringLiteral("001211") + QStringLiteral("13032014") +
            QStringLiteral("0000000200,00") + QStringLiteral("0000000200,00") + brancos(322) +
            QStringLiteral("000002"),
        QStringLiteral("12") + kCab7002 + cheque123 + QStringLiteral("01") + QStringLiteral("0000000500,00") +
            QStringLiteral("21032014") + QStringLiteral("0000000200,00") + brancos(287) +
            QStringLiteral("000003"),
        QStringLiteral("13") + kCab7002 + cheque123 + QStringLiteral("100000") +
            QStringLiteral("0000000200,00") + brancos(304) + QStringLiteral("000004"),
        QStringLiteral("14") + kCab7002 + QStringLiteral("01") + QStringLiteral("000000") + brancos(50) +
            QStringLiteral("0000000005,00") + brancos(291) + QStringLiteral("000005"),
        QStringLiteral("14") + kCab7002 + QStringLiteral("03") + QStringLiteral("000000") + brancos(50) +
            QStringLiteral("0000000020,00") + brancos(291) + QStringLiteral("000006"),
        QStringLiteral("14") + kCab7002 + QStringLiteral("99") + QStringLiteral("000000") +
            texto(QStringLiteral("DESCONTO EXTRA"), 50) + QStringLiteral("0000000007,50") + brancos(291) +
            QStringLiteral("000007"),
        // 7004 (RE): 100,00 of carried-over commitment 5 tied to the corrected liquidations, newest
        // first: 70,00 whole, 30,00 of the 50,00; the register's number written as stored.
        QStringLiteral("10") + kCab7004 + QStringLiteral("3") + QStringLiteral("10062013") +
            QStringLiteral("24032014") + QStringLiteral("0000000100,00") + kAlfa +
            texto(QStringLiteral("RESTO A PAGAR"), 200) + kTesoureiro + QStringLiteral("000000") +
            QStringLiteral("000008"),
        QStringLiteral("11") + kCab7004 + QStringLiteral("234567") + QStringLiteral("20122013") +
            QStringLiteral("0000000070,00") + QStringLiteral("0000000070,00") + brancos(322) +
            QStringLiteral("000009"),
        QStringLiteral("11") + kCab7004 + QStringLiteral("000012") + QStringLiteral("20112013") +
            QStringLiteral("0000000050,00") + QStringLiteral("0000000030,00") + brancos(322) +
            QStringLiteral("000010"),
        QStringLiteral("12") + kCab7004 + vinculada + QStringLiteral("02") + QStringLiteral("0000000100,00") +
            QStringLiteral("24032014") + QStringLiteral("0000000100,00") + brancos(287) +
            QStringLiteral("000011"),
        QStringLiteral("13") + kCab7004 + vinculada + QStringLiteral("101000") +
            QStringLiteral("0000000100,00") + brancos(304) + QStringLiteral("000012"),
        // 7001 (OR): commitment 15's liquidation, by a letter cheque (the split's key, the order's
        // total), cheque 123 (the cheque's total of the month) and cash (the month's cash total).
        QStringLiteral("10") + kCab7001 + QStringLiteral("2") + QStringLiteral("02032014") +
            QStringLiteral("20032014") + QStringLiteral("0000000450,00") + kAlfa +
            texto(QStringLiteral("PAGAMENTO DA MEDICAO 1"), 200) + kTesoureiro + QStringLiteral("000000") +
            QStringLiteral("000013"),
        QStringLiteral("11") + kCab7001 + QStringLiteral("001011") + QStringLiteral("05032014") +
            QStringLiteral("0000000600,00") + QStringLiteral("0000000450,00") + brancos(322) +
            QStringLiteral("000014"),
        QStringLiteral("12") + kCab7001 + ted + QStringLiteral("01") + QStringLiteral("0000000450,00") +
            QStringLiteral("20032014") + QStringLiteral("0000000050,00") + brancos(287) +
            QStringLiteral("000015"),
        QStringLiteral("13") + kCab7001 + ted + QStringLiteral("100000") + QStringLiteral("0000000050,00") +
            brancos(304) + QStringLiteral("000016"),
        QStringLiteral("12") + kCab7001 + cheque123 + QStringLiteral("01") + QStringLiteral("0000000500,00") +
            QStringLiteral("20032014") + QStringLiteral("0000000300,00") + brancos(287) +
            QStringLiteral("000017"),
        QStringLiteral("13") + kCab7001 + cheque123 + QStringLiteral("100000") +
            QStringLiteral("0000000300,00") + brancos(304) + QStringLiteral("000018"),
        QStringLiteral("12") + kCab7001 + caixa + QStringLiteral("05") + QStringLiteral("0000000140,00") +
            QStringLiteral("20032014") + QStringLiteral("0000000100,00") + brancos(287) +
            QStringLiteral("000019"),
        QStringLiteral("13") + kCab7001 + caixa + QStringLiteral("100000") + QStringLiteral("0000000100,00") +
            brancos(304) + QStringLiteral("000020"),
        // 7006 (RE): a liquidation of 2013 numbered by the commitment's key of that year (9140).
        QStringLiteral("10") + kCab7006 + QStringLiteral("3") + QStringLiteral("01032013") +
            QStringLiteral("26032014") + QStringLiteral("0000000060,00") + kAlfa +
            texto(QStringLiteral("RESTO PROCESSADO"), 200) + kTesoureiro + QStringLiteral("000000") +
            QStringLiteral("000021"),
        QStringLiteral("11") + kCab7006 + QStringLiteral("091401") + QStringLiteral("15122013") +
            QStringLiteral("0000000060,00") + QStringLiteral("0000000060,00") + brancos(322) +
            QStringLiteral("000022"),
        QStringLiteral("12") + kCab7006 + cheque125 + QStringLiteral("01") + QStringLiteral("0000000060,00") +
            QStringLiteral("26032014") + QStringLiteral("0000000060,00") + brancos(287) +
            QStringLiteral("000023"),
        QStringLiteral("13") + kCab7006 + cheque125 + QStringLiteral("100000") +
            QStringLiteral("0000000060,00") + brancos(304) + QStringLiteral("000024"),
        // 7003 (EX): no commitment number, no inscription date, no liquidation; 700 reported as 812.
        QStringLiteral("10") + kCab7003 + QStringLiteral("9") + QStringLiteral("00000000") +
            QStringLiteral("22032014") + QStringLiteral("0000000040,00") + kAlfa +
            texto(QStringLiteral("INSS RETIDO"), 200) + kTesoureiro + QStringLiteral("000812") +
            QStringLiteral("000025"),
        QStringLiteral("12") + kCab7003 + caixa + QStringLiteral("05") + QStringLiteral("0000000140,00") +
            QStringLiteral("22032014") + QStringLiteral("0000000040,00") + brancos(287) +
            QStringLiteral("000026"),
        QStringLiteral("13") + kCab7003 + caixa + QStringLiteral("100000") + QStringLiteral("0000000040,00") +
            brancos(304) + QStringLiteral("000027"),
        // 7011, issued and paid on the month's first day: its description without its line breaks,
        // of its first 255 characters (55 of them breaks), the first 200; the retention of the
        // liquidation it pays (3,00 of type 03).
        QStringLiteral("10") + kCab7011 + QStringLiteral("2") + QStringLiteral("20022014") +
            QStringLiteral("01032014") + QStringLiteral("0000000100,00") + kCooperativa +
            QStringLiteral("ITEM 01ITEM 02ITEM 03ITEM 04ITEM 05ITEM 06ITEM 07ITEM 08ITEM 09ITEM 10"
                           "ITEM 11ITEM 12ITEM 13ITEM 14ITEM 15ITEM 16ITEM 17ITEM 18ITEM 19ITEM 20"
                           "ITEM 21ITEM 22ITEM 23ITEM 24ITEM 25ITEM 26ITEM 27FIM DA LIST") +
            kTesoureiro + QStringLiteral("000000") + QStringLiteral("000028"),
        QStringLiteral("11") + kCab7011 + QStringLiteral("001151") + QStringLiteral("25022014") +
            QStringLiteral("0000000300,00") + QStringLiteral("0000000100,00") + brancos(322) +
            QStringLiteral("000029"),
        QStringLiteral("12") + kCab7011 + cheque201 + QStringLiteral("01") + QStringLiteral("0000000100,00") +
            QStringLiteral("01032014") + QStringLiteral("0000000100,00") + brancos(287) +
            QStringLiteral("000030"),
        QStringLiteral("13") + kCab7011 + cheque201 + QStringLiteral("100000") +
            QStringLiteral("0000000100,00") + brancos(304) + QStringLiteral("000031"),
        QStringLiteral("14") + kCab7011 + QStringLiteral("03") + QStringLiteral("000000") + brancos(50) +
            QStringLiteral("0000000003,00") + brancos(291) + QStringLiteral("000032"),
        // 7012, issued and paid on the month's last day.
        QStringLiteral("10") + kCab7012 + QStringLiteral("2") + QStringLiteral("20022014") +
            QStringLiteral("31032014") + QStringLiteral("0000000060,00") + kCooperativa +
            texto(QStringLiteral("ULTIMO DIA DO MES"), 200) + kTesoureiro + QStringLiteral("000000") +
            QStringLiteral("000033"),
        QStringLiteral("11") + kCab7012 + QStringLiteral("001151") + QStringLiteral("25022014") +
            QStringLiteral("0000000300,00") + QStringLiteral("0000000060,00") + brancos(322) +
            QStringLiteral("000034"),
        QStringLiteral("12") + kCab7012 + cheque202 + QStringLiteral("01") + QStringLiteral("0000000060,00") +
            QStringLiteral("31032014") + QStringLiteral("0000000060,00") + brancos(287) +
            QStringLiteral("000035"),
        QStringLiteral("13") + kCab7012 + cheque202 + QStringLiteral("100000") +
            QStringLiteral("0000000060,00") + brancos(304) + QStringLiteral("000036"),
        QStringLiteral("14") + kCab7012 + QStringLiteral("03") + QStringLiteral("000000") + brancos(50) +
            QStringLiteral("0000000003,00") + brancos(291) + QStringLiteral("000037"),
        // 7015, issued on 28/02: only its payment of 01/03 (the cheque's total of the month), and no
        // retention (those of orders issued in February are February's).
        QStringLiteral("10") + kCab7015 + QStringLiteral("2") + QStringLiteral("20022014") +
            QStringLiteral("01032014") + QStringLiteral("0000000010,00") + kCooperativa +
            texto(QStringLiteral("EMITIDA EM FEVEREIRO"), 200) + kTesoureiro + QStringLiteral("000000") +
            QStringLiteral("000038"),
        QStringLiteral("11") + kCab7015 + QStringLiteral("001151") + QStringLiteral("25022014") +
            QStringLiteral("0000000300,00") + QStringLiteral("0000000010,00") + brancos(322) +
            QStringLiteral("000039"),
        QStringLiteral("12") + kCab7015 + cheque205 + QStringLiteral("01") + QStringLiteral("0000000010,00") +
            QStringLiteral("01032014") + QStringLiteral("0000000010,00") + brancos(287) +
            QStringLiteral("000040"),
        QStringLiteral("13") + kCab7015 + cheque205 + QStringLiteral("100000") +
            QStringLiteral("0000000010,00") + brancos(304) + QStringLiteral("000041"),
        // 7016, issued on 01/04: only its payment of 31/03, and no retention.
        QStringLiteral("10") + kCab7016 + QStringLiteral("2") + QStringLiteral("20022014") +
            QStringLiteral("31032014") + QStringLiteral("0000000010,00") + kCooperativa +
            texto(QStringLiteral("EMITIDA EM ABRIL"), 200) + kTesoureiro + QStringLiteral("000000") +
            QStringLiteral("000042"),
        QStringLiteral("11") + kCab7016 + QStringLiteral("001151") + QStringLiteral("25022014") +
            QStringLiteral("0000000300,00") + QStringLiteral("0000000010,00") + brancos(322) +
            QStringLiteral("000043"),
        QStringLiteral("12") + kCab7016 + cheque206 + QStringLiteral("01") + QStringLiteral("0000000010,00") +
            QStringLiteral("31032014") + QStringLiteral("0000000010,00") + brancos(287) +
            QStringLiteral("000044"),
        QStringLiteral("13") + kCab7016 + cheque206 + QStringLiteral("100000") +
            QStringLiteral("0000000010,00") + brancos(304) + QStringLiteral("000045"),
        // 7018 (RE): a liquidation of 01/01, the exercise's, numbered by the commitment's own key
        // (1551); no corrected liquidations.
        QStringLiteral("10") + kCab7018 + QStringLiteral("3") + QStringLiteral("31122013") +
            QStringLiteral("05032014") + QStringLiteral("0000000025,00") +
            texto(QStringLiteral("MARIA DE SOUZA"), 50) + QStringLiteral("1") +
            QStringLiteral("00011144477735") + texto(QStringLiteral("RESTO DO PRIMEIRO DIA DO ANO"), 200) +
            kTesoureiro + QStringLiteral("000000") + QStringLiteral("000046"),
        QStringLiteral("11") + kCab7018 + QStringLiteral("001551") + QStringLiteral("01012014") +
            QStringLiteral("0000000060,00") + QStringLiteral("0000000025,00") + brancos(322) +
            QStringLiteral("000047"),
        QStringLiteral("12") + kCab7018 + cheque218 + QStringLiteral("01") + QStringLiteral("0000000025,00") +
            QStringLiteral("05032014") + QStringLiteral("0000000025,00") + brancos(287) +
            QStringLiteral("000048"),
        QStringLiteral("13") + kCab7018 + cheque218 + QStringLiteral("100000") +
            QStringLiteral("0000000025,00") + brancos(304) + QStringLiteral("000049"),
        // 7017 pays a commitment on a ficha neither budget, carried-over nor extra-budgetary: none.
        QStringLiteral("99") + brancos(420) + QStringLiteral("000050")};
}

class OpsTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/liquidacoes.sql")); }

    // The comparison's OPS exits of an account (bank, agency, account, check digit, class) and source.
    QString saida(const QVariantList& conta, const QString& fonte) {
        karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
        QVariantList chave{QStringLiteral("02"), QStringLiteral("05")};
        chave << conta << fonte << QStringLiteral("SAI");
        if (!fr.locate(
                QStringLiteral("ORGAO;UNIDADE;BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                chave))
            return QStringLiteral("nenhuma");
        return fr.asDecimal(QStringLiteral("OPS")).toString(2, u',');
    }
};

TEST_F(OpsTest, OrdensDoMesCampoACampo) {
    ANEXO_II_OPS(run());
    const QStringList lines = linhas(QStringLiteral("OPS"));
    EXPECT_EQ(larguraErrada(lines, 428), QStringList());
    const QStringList expected = linhasDeMarco();
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;

    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral("ERRO|CPF do Credor|O CNPJ/CPF do credor precisa ser válido. Nº da Ordem Pagto: "
                           "\"7002\".|VORNIS > Ordem de Pagamento|1"),
            QStringLiteral(
                "ADVERTENCIA|Dotação de 2013|Alguns Empenhos de 2013 podem ocorrer inconsistências "
                "devido a sua validade para este periodo e será necessário parametriza-lo conforme foi "
                "declarado em 2012. Marque a opção nesta tela \"Preservar dotação antiga\" e altere o "
                "parametro. Empenho: \"5\"|Este Sistema > Configurações > Categoria Economica |8"),
            // The register's number is not cut by the writer: the record writer keeps the width.
            QStringLiteral(
                "ERRO|Número da Liquidação|O valor \"1234567\" não cabe nas 6 posições do campo "
                "\"Número da Liquidação\" e foi gravado como \"234567\".|Corrija o valor na origem dos "
                "dados: o leiaute do TCE admite no máximo 6 posições neste campo.|9"),
            QStringLiteral(
                "ADVERTENCIA|Dotação de 2013|Alguns Empenhos de 2013 podem ocorrer inconsistências "
                "devido a sua validade para este periodo e será necessário parametriza-lo conforme foi "
                "declarado em 2012. Marque a opção nesta tela \"Preservar dotação antiga\" e altere o "
                "parametro. Empenho: \"85\"|Este Sistema > Configurações > Categoria Economica |46")}));
}

// Every movement of a budget order leaves its account under its source as an exit of column OPS,
// an account of class 4 under its class's identity; an extra-budgetary order's do not count.
TEST_F(OpsTest, SaidasNoComparativo) {
    ANEXO_II_OPS(run());
    // 610,00 of March's first orders, 180,00 of those of commitment 80 and 25,00 of 85's.
    EXPECT_EQ(saida({"001", "1234", "000000012345", "6", "1"}, QStringLiteral("100000")),
              QStringLiteral("815,00"));
    EXPECT_EQ(saida({"999", "9999", "999999999999", "9", "3"}, QStringLiteral("100000")),
              QStringLiteral("100,00"));
    EXPECT_EQ(saida({"888", "8888", "888888888888", "8", "4"}, QStringLiteral("101000")),
              QStringLiteral("100,00"));
    EXPECT_EQ(registros().comparativo().CdsFR().recordCount(), 3);
}

TEST_F(OpsTest, VinculosDoDiario) {
    ctx().options.gerarPlanoConta = true;
    registros().loadJournal(run());
    ANEXO_II_OPS(run());
    const QStringList lines = linhas(QStringLiteral("OPS"));
    ASSERT_EQ(lines.size(), 50);
    const auto chave = [](const QString& line) {
        return (QStringLiteral("10") + line.left(60)).leftJustified(152, u' ');
    };
    EXPECT_EQ(registros().Obter_Chave_Arquivo(960), chave(lines[12]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(961), chave(lines[24]));
    EXPECT_EQ(registros().chaveLnc().CdsChaveLnc().recordCount(), 2);
}

TEST_F(OpsTest, SemPlanoDeContasNenhumVinculo) {
    registros().loadJournal(run());
    ANEXO_II_OPS(run());
    EXPECT_EQ(registros().chaveLnc().CdsChaveLnc().recordCount(), 0);
}

// A cheque number without digits is reported only on a developer's machine (marker file beside the
// program), before the first order.
TEST_F(OpsTest, ChequeSemNumeroSoComMarcador) {
    ANEXO_II_OPS(run());
    for (const QString& achado : achados())
        EXPECT_FALSE(achado.contains(QStringLiteral("Numero de Documento do Pagamento")));

    QFile marcador(pastas.programa() + QStringLiteral("/teste.crc"));
    ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
    marcador.close();
    SetUp();
    ANEXO_II_OPS(run());
    ASSERT_FALSE(achados().isEmpty());
    EXPECT_EQ(achados().first(),
              QStringLiteral(
                  "ADVERTENCIA|Numero de Documento do Pagamento|A Ordem de Pagamento \"7001\" esta com o "
                  "Numero do Documento inválido (\"TED\") para Tipo de Documento \"CHEQUE\". (Só pode "
                  "conter numeros). O arquivo poderá ser validado, porem se der erros de ordem de "
                  "pagamento, reveja estes pagamentos.|VORNIS > Ordem de Pagamento > Campo Numero do "
                  "Documento|1"));
}

// "Preservar Dotação Antiga": a carried-over commitment of 2013 takes the element of its preserved
// classification when it has one.
TEST_F(OpsTest, DotacaoAntigaPreservada) {
    ctx().options.dotacao2012 = true;
    ANEXO_II_OPS(run());
    const QStringList lines = linhas(QStringLiteral("OPS"));
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines[20].mid(2, 25), QStringLiteral("0002"
                                                   "02"
                                                   "03"
                                                   "04"
                                                   "122"
                                                   "2"
                                                   "002"
                                                   "339030"
                                                   "01"));
    EXPECT_EQ(lines[7].mid(2, 25), kFicha1);  // no preserved element: the carried one
}

TEST_F(OpsTest, FiltroDeEmpenhos) {
    ctx().options.filtroEmpenhos = {5, 16};
    ANEXO_II_OPS(run());
    const QStringList lines = linhas(QStringLiteral("OPS"));
    EXPECT_EQ(larguraErrada(lines, 428), QStringList());
    QStringList inicio;
    for (const QString& line : lines)
        inicio << line.left(2) + u' ' + line.mid(48, 12);
    EXPECT_EQ(inicio, (QStringList{"10 000005007002", "11 000005007002", "12 000005007002", "13 000005007002",
                                   "14 000005007002", "14 000005007002", "14 000005007002", "10 000005007004",
                                   "11 000005007004", "11 000005007004", "12 000005007004", "13 000005007004",
                                   QStringLiteral("99 ") + brancos(12)}));
}

// The codes OPS and AOP share, run by the database on a split (cheque number, key, payment kind)
// paid from an account of a class. A bank payment without cheque number is a document of kind B.
TEST_F(OpsTest, CodigosDosPagamentos) {
    const QString sql =
        QStringLiteral("SELECT ") + ordens::tipoDocumentoSql(QStringLiteral("A"), QStringLiteral("H")) +
        QStringLiteral(", ") + ordens::numeroDocumentoSql(QStringLiteral("A"), QStringLiteral("H")) +
        QStringLiteral(
            " FROM (SELECT CAST(? AS VARCHAR(20)) AS CHEQN, 42 AS ID, CAST(? AS VARCHAR(1)) AS "
            "TIPODOCFINAN FROM RDB$DATABASE) A CROSS JOIN (SELECT CAST(? AS VARCHAR(2)) AS CLASSPI "
            "FROM RDB$DATABASE) H");
    // Cheque, payment kind, account class; document type, number form, number written, value.
    const std::tuple<QVariant, QString, QString, QString, QString, QString, ordens::ValorDocumento> casos[] =
        {
            {QStringLiteral("000123"), "2", "1", "01", "C;000123", "000000000000123",
             ordens::ValorDocumento::Cheque},
            {QStringLiteral("12-3 A"), "2", "2", "01", "C;12-3 A", "000000000000123",
             ordens::ValorDocumento::Cheque},
            {QVariant(), "2", "1", "01", "B;42", "000000000000042", ordens::ValorDocumento::Ordem},
            {QString(), "5", "1", "03", "B;42", "000000000000042", ordens::ValorDocumento::Ordem},
            {QStringLiteral("0"), "6", "4", "02", "B;42", "000000000000042", ordens::ValorDocumento::Ordem},
            {QStringLiteral("ted"), "1", "1", "99", "B;42", "000000000000042", ordens::ValorDocumento::Ordem},
            {QStringLiteral("1234567890123456"), "3", "5", "99", "C;1234567890123456", "234567890123456",
             ordens::ValorDocumento::Cheque},
            {QVariant(), "1", "3", "05", "A;999999999999999", "999999999999999",
             ordens::ValorDocumento::Caixa},
            {QStringLiteral("000123"), "2", "3", "05", "A;999999999999999", "999999999999999",
             ordens::ValorDocumento::Caixa},
            {QStringLiteral("9"), "7", "1", "99", "C;9", "000000000000009", ordens::ValorDocumento::Cheque},
        };
    karvo::db::Transaction tx(run().db(), karvo::db::Transaction::Mode::ReadOnly);
    karvo::db::Statement q(run().db(), sql);
    for (const auto& [cheque, kind, classe, tipo, forma, numero, valor] : casos) {
        q.execute(tx, {cheque, kind, classe});
        ASSERT_TRUE(q.next());
        const QString nrDocumento = q.value(1).toString();
        EXPECT_EQ(q.value(0).toString(), tipo) << cheque.toString().toStdString();
        EXPECT_EQ(nrDocumento, forma) << cheque.toString().toStdString();
        EXPECT_EQ(ordens::numeroDocumento(nrDocumento), numero) << cheque.toString().toStdString();
        EXPECT_EQ(ordens::valorDocumento(classe, nrDocumento), valor) << cheque.toString().toStdString();
        q.close();
    }
}

// The order type by the ficha of the commitment paid, and the retention type by the revenue ficha and
// its extra ficha's type.
TEST_F(OpsTest, TiposDaOrdemEDaRetencao) {
    karvo::db::Transaction tx(run().db(), karvo::db::Transaction::Mode::ReadOnly);
    karvo::db::Statement ordem(run().db(),
                               QStringLiteral("SELECT ") + ordens::tipoOrdemSql(QStringLiteral("B")) +
                                   QStringLiteral(" FROM (SELECT CAST(? AS VARCHAR(1)) AS EXTRA, "
                                                  "CAST(? AS VARCHAR(21)) AS BALCO FROM RDB$DATABASE) B"));
    const std::tuple<QVariant, QString, QString> ordensCasos[] = {
        {QStringLiteral("N"), "321100000", "2"}, {QStringLiteral("N"), "333903900", "2"},
        {QStringLiteral("S"), "321100000", "3"}, {QStringLiteral("S"), "218810000", "9"},
        {QVariant(), "333903900", "8"},
    };
    for (const auto& [extra, balco, tipo] : ordensCasos) {
        ordem.execute(tx, {extra, balco});
        ASSERT_TRUE(ordem.next());
        EXPECT_EQ(ordem.value(0).toString(), tipo) << balco.toStdString();
        ordem.close();
    }

    karvo::db::Statement retencao(
        run().db(),
        QStringLiteral("SELECT ") + ordens::tipoRetencaoSql(QStringLiteral("E"), QStringLiteral("TE")) +
            QStringLiteral(" FROM (SELECT CAST(? AS VARCHAR(20)) AS COD_MS FROM RDB$DATABASE) E CROSS JOIN "
                           "(SELECT CAST(? AS INTEGER) AS CODTIPO, CAST(? AS INTEGER) AS CODSUBTIPO FROM "
                           "RDB$DATABASE) TE"));
    const std::tuple<QVariant, QVariant, QVariant, QString> retencoesCasos[] = {
        {QVariant(), 1, 1, "01"},
        {QVariant(), 1, 2, "04"},
        {QVariant(), 1, 3, "02"},
        {QVariant(), 1, 4, "03"},
        {QStringLiteral("11130501"), QVariant(), QVariant(), "03"},
        {QStringLiteral("11120431"), QVariant(), QVariant(), "02"},
        {QStringLiteral("11120434"), 2, 1, "02"},
        {QStringLiteral("11130501"), 1, 1, "01"},  // the extra ficha's type comes first
        {QStringLiteral("19220000"), 1, 5, "99"},
        {QVariant(), QVariant(), QVariant(), "99"},
    };
    for (const auto& [codMs, codTipo, codSubtipo, tipo] : retencoesCasos) {
        retencao.execute(tx, {codMs, codTipo, codSubtipo});
        ASSERT_TRUE(retencao.next());
        EXPECT_EQ(retencao.value(0).toString(), tipo) << codMs.toString().toStdString();
        retencao.close();
    }
    EXPECT_EQ(ordens::descricaoRetencao(QStringLiteral("99")), QStringLiteral("DESCONTO EXTRA"));
    EXPECT_EQ(ordens::descricaoRetencao(QStringLiteral("01")), QString());
}

// An order of April paid on two days, twice on the later one, of a commitment whose ficha is a
// budget one of ledger 3211 (commitment 41): an order of each kind, budget first, each by day, the
// two payments of one day in one record 10 with their sum; then the payment of 01/04 of the
// fixture's order 7016.
TEST_F(OpsTest, OrdemDeDoisDiasEDeDoisTipos) {
    db->run(QStringLiteral(
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, PRODU, COMP) "
        "VALUES (7010, 7010, 1, '2014-04-10', 55.00, 'DUAS DATAS', 'S'); "
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, "
        "TIPODOCFINAN) VALUES (20, 7010, 130, 1, 41, 1, 'B1', '2014-04-10', 30.00, '000130', '2'); "
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, "
        "TIPODOCFINAN) VALUES (21, 7010, 130, 1, 41, 1, 'B1', '2014-04-10', 20.00, '000130', '2'); "
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, "
        "TIPODOCFINAN) VALUES (22, 7010, 130, 1, 41, 1, 'B1', '2014-04-08', 5.00, '000131', '2'); COMMIT;"));
    struct Limpa {
        ~Limpa() {
            db->run(
                QStringLiteral("DELETE FROM RATEIO_PAGAMENTO WHERE ORDPG = 7010; "
                               "DELETE FROM ORDPAG WHERE ORDPG = 7010; COMMIT;"));
        }
    } limpa;
    mes(4);
    ANEXO_II_OPS(run());
    const QStringList lines = linhas(QStringLiteral("OPS"));
    EXPECT_EQ(larguraErrada(lines, 428), QStringList());
    // Record, commitment and order, order type, inscription and issue dates, value.
    QStringList ordens;
    for (const QString& line : lines)
        if (line.startsWith(u"10"))
            ordens << line.mid(48, 12) + u' ' + line.mid(60, 1) + u' ' + line.mid(61, 8) + u' ' +
                          line.mid(69, 8) + u' ' + line.mid(77, 13);
    EXPECT_EQ(ordens, (QStringList{
                          "000041007010 2 01042013 08042014 0000000005,00",
                          "000041007010 2 01042013 10042014 0000000050,00",
                          "000041007010 2 01042013 08042014 0000000005,00",
                          "000041007010 2 01042013 10042014 0000000050,00",
                          "000080007016 2 20022014 01042014 0000000005,00",
                      }));
    // The run's organ 02; the budget orders in the run's unit 05, the carried-over ones in the
    // commitment's (07).
    QStringList unidades;
    for (const QString& line : lines)
        if (line.startsWith(u"10"))
            unidades << line.mid(6, 4);
    EXPECT_EQ(unidades, (QStringList{"0205", "0205", "0207", "0207", "0205"}));
}

// A cash payment of March whose order is missing from the order register writes nothing and stays
// out of the month's cash total, which the cash movements of 7001 and 7003 still carry as 140,00.
TEST_F(OpsTest, CaixaSemOrdemFicaForaDoTotal) {
    db->run(QStringLiteral(
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, "
        "TIPODOCFINAN) VALUES (30, 7098, 101, 1, 15, 1, 'CX', '2014-03-20', 25.00, NULL, '1'); COMMIT;"));
    struct Limpa {
        ~Limpa() { db->run(QStringLiteral("DELETE FROM RATEIO_PAGAMENTO WHERE ID = 30; COMMIT;")); }
    } limpa;
    ANEXO_II_OPS(run());
    const QStringList lines = linhas(QStringLiteral("OPS"));
    EXPECT_EQ(larguraErrada(lines, 428), QStringList());
    QStringList caixa;
    for (const QString& line : lines)
        // Commitment and order, then the movement (unit, bank "999" of cash, ..., 39 characters),
        // the document type and value.
        if (line.startsWith(u"12") && line.mid(62, 3) == u"999")
            caixa << line.mid(48, 12) + u' ' + line.mid(99, 2) + u' ' + line.mid(101, 13);
    EXPECT_EQ(caixa, (QStringList{"000015007001 05 0000000140,00", "000000007003 05 0000000140,00"}));
    EXPECT_EQ(lines.size(), 50);
}

// A payment of March whose order the register dates in April and whose liquidation (101's third, of
// April) is not among the month's payments: both are found by their keys, and the order is written
// with its liquidation, movement and source like any other.
TEST_F(OpsTest, OrdemEPagamentoForaDoMes) {
    db->run(QStringLiteral(
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, PRODU, COMP) "
        "VALUES (7020, 7020, 1, '2014-04-02', 80.00, 'FORA DO MES', 'S'); "
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, "
        "TIPODOCFINAN) VALUES (40, 7020, 101, 3, 15, 1, 'B1', '2014-03-27', 80.00, '000140', '2'); COMMIT;"));
    struct Limpa {
        ~Limpa() {
            db->run(
                QStringLiteral("DELETE FROM RATEIO_PAGAMENTO WHERE ID = 40; "
                               "DELETE FROM ORDPAG WHERE ORDPG = 7020; COMMIT;"));
        }
    } limpa;
    ANEXO_II_OPS(run());
    const QStringList lines = linhas(QStringLiteral("OPS"));
    EXPECT_EQ(larguraErrada(lines, 428), QStringList());
    const QString cab = kFicha1 + kZeros + QStringLiteral("000015") + QStringLiteral("007020");
    const QString cheque140 = movimento(kBanco, QStringLiteral("000000000000140"));
    QStringList ordem;
    for (const QString& line : lines)
        if (line.mid(48, 12) == u"000015007020")
            ordem << line.left(422);
    EXPECT_EQ(
        ordem,
        (QStringList{
            QStringLiteral("10") + cab + QStringLiteral("2") + QStringLiteral("02032014") +
                QStringLiteral("27032014") + QStringLiteral("0000000080,00") + kAlfa +
                texto(QStringLiteral("FORA DO MES"), 200) + kTesoureiro + QStringLiteral("000000"),
            QStringLiteral("11") + cab + QStringLiteral("001013") + QStringLiteral("02042014") +
                QStringLiteral("0000000100,00") + QStringLiteral("0000000080,00") + brancos(322),
            QStringLiteral("12") + cab + cheque140 + QStringLiteral("01") + QStringLiteral("0000000080,00") +
                QStringLiteral("27032014") + QStringLiteral("0000000080,00") + brancos(287),
            QStringLiteral("13") + cab + cheque140 + QStringLiteral("100000") +
                QStringLiteral("0000000080,00") + brancos(304),
        }));
    EXPECT_EQ(lines.size(), 54);
}

TEST_F(OpsTest, MesSemPagamentos) {
    mes(5);
    ANEXO_II_OPS(run());
    EXPECT_EQ(linhas(QStringLiteral("OPS")),
              QStringList{QStringLiteral("99") + brancos(420) + QStringLiteral("000001")});
    EXPECT_TRUE(achados().isEmpty());
}

}  // namespace
