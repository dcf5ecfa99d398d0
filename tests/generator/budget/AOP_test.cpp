// AOP: the payment orders annulled in March 2014 of tests/fixtures/budget/anulacoes_ordens.sql,
// field by field: a budget payment partly annulled by an annulling order (OR) with its budget and
// extra-budgetary retentions and a seven-character liquidation, carried-over payments annulled whole
// (RE) with the newest corrected liquidation and one annulment naming no liquidation, an
// extra-budgetary cash payment (EX), a 'DA' annulment of a commitment paid by two orders and one
// naming no commitment; the bank-balance comparison, the old budget option and an empty month.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"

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
const QString kExtra = QStringLiteral(
    "0000"
    "02"
    "05"
    "00"
    "000"
    "0"
    "000"
    "000000"
    "00");
// The carried-over commitments keep their court unit 3.
QString resto(const QString& elemento) {
    return QStringLiteral(
               "0002"
               "02"
               "03"
               "04"
               "122"
               "2"
               "002") +
           elemento;
}
const QString kAlfa = texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50) + QStringLiteral("2") +
                      QStringLiteral("11444777000161");
// A name as long as its field.
const QString kPecas = QStringLiteral("COMPANHIA DE PECAS E SERVICOS DE MANUTENCAO VEICUL") +
                       QStringLiteral("2") + QStringLiteral("11444777000161");

// Head: classification, zeros, commitment, order, annulment date and number.
QString cabeca(const QString& classificacao, const char* empenho, const char* ordem, const char* data,
               const char* numero) {
    return classificacao + kZeros + QString::fromLatin1(empenho) + QString::fromLatin1(ordem) +
           QString::fromLatin1(data) + QString::fromLatin1(numero);
}
// Unit, bank, agency (the four digits of "0123-4"), account with check digit, class and document number.
QString movimentoB1(const char* unidade, const char* documento) {
    return QString::fromLatin1(unidade) + QStringLiteral("001") + QStringLiteral("0123") +
           QStringLiteral("0000000123456") + QStringLiteral("01") + QString::fromLatin1(documento);
}
// The run's unit, then the cash account.
const QString kCaixa = QStringLiteral(
    "05"
    "999"
    "9999"
    "0999999999999"
    "03"
    "999999999999999");

QString seq(int n) {
    return QString::number(n).rightJustified(6, u'0');
}

QStringList linhasDeMarco(const QString& elemento31, const QString& elemento32) {
    QStringList l;
    // 8004 (EX): commitment 000000, the extra item's key as number, no record 11, paid in cash.
    const QString ex = cabeca(kExtra, "000000", "008004", "26032014", "002");
    l << QStringLiteral("10") + ex + QStringLiteral("9") + QStringLiteral("00000000") +
             QStringLiteral("12032014") + QStringLiteral("0000000040,00") + QStringLiteral("0000000040,00") +
             kAlfa + texto(QStringLiteral("INSS RETIDO"), 200) + QStringLiteral("000700") + seq(1);
    l << QStringLiteral("12") + ex + kCaixa + QStringLiteral("05") + QStringLiteral("0000000040,00") +
             QStringLiteral("12032014") + QStringLiteral("0000000040,00") + brancos(239) + seq(2);
    l << QStringLiteral("13") + ex + kCaixa + QStringLiteral("100000") + QStringLiteral("0000000040,00") +
             brancos(256) + seq(3);
    int n = 4;
    // 8003 (RE) annulled whole by 8103, in court unit 03 (before the run's 05 in the key order), by
    // cheque 500 of the order's 300,00.
    const QString mov500 = movimentoB1("03", "000000000000500");
    struct Resto {
        const char* empenho;
        const char* inscricao;
        QString elemento;
        QString liquidacao;  // empty: the annulment names no liquidation
    };
    const QList<Resto> restos{
        // The newest corrected liquidation replaces number, date and value.
        {"000031", "10052013", elemento31,
         QStringLiteral("000013") + QStringLiteral("20122013") + QStringLiteral("0000000040,00")},
        {"000032", "10052015", elemento32, QString()},
        {"000033", "10052016", QStringLiteral("33903900"),
         QStringLiteral("003031") + QStringLiteral("14032014") + QStringLiteral("0000000100,00")}};
    for (const Resto& r : restos) {
        const QString re = cabeca(resto(r.elemento), r.empenho, "008003", "28032014", "002");
        l << QStringLiteral("10") + re + QStringLiteral("3") + QString::fromLatin1(r.inscricao) +
                 QStringLiteral("15032014") + QStringLiteral("0000000100,00") +
                 QStringLiteral("0000000100,00") + kAlfa + texto(QStringLiteral("RESTOS A PAGAR"), 200) +
                 QStringLiteral("000000") + seq(n++);
        if (!r.liquidacao.isEmpty())
            l << QStringLiteral("11") + re + r.liquidacao + brancos(287) + seq(n++);
        l << QStringLiteral("12") + re + mov500 + QStringLiteral("01") + QStringLiteral("0000000300,00") +
                 QStringLiteral("15032014") + QStringLiteral("0000000100,00") + brancos(239) + seq(n++);
        l << QStringLiteral("13") + re + mov500 + QStringLiteral("100000") + QStringLiteral("0000000100,00") +
                 brancos(256) + seq(n++);
    }
    // Commitment 17 annulled by 80,00 ('DA'): one record 10 per order that paid it, each with the
    // whole value; the money back in B1 by the annulling commitment's split 53.
    const QList<std::tuple<const char*, const char*, const char*>> ordens{
        {"008005", "20022014", "0000000150,00"}, {"008006", "05032014", "0000000250,00"}};
    for (const auto& [ordem, emissao, valor] : ordens) {
        const QString da = cabeca(kFicha1, "000017", ordem, "27032014", "001");
        const QString mov = movimentoB1("05", "000000000000053");
        l << QStringLiteral("10") + da + QStringLiteral("2") + QStringLiteral("10022014") +
                 QString::fromLatin1(emissao) + QString::fromLatin1(valor) + QStringLiteral("0000000080,00") +
                 kPecas + brancos(200) + QStringLiteral("000000") + seq(n++);
        l << QStringLiteral("11") + da + QStringLiteral("001051") + QStringLiteral("15022014") +
                 QStringLiteral("0000000080,00") + brancos(287) + seq(n++);
        l << QStringLiteral("12") + da + mov + QStringLiteral("99") + QString::fromLatin1(valor) +
                 QStringLiteral("27032014") + QStringLiteral("0000000080,00") + brancos(239) + seq(n++);
        l << QStringLiteral("13") + da + mov + QStringLiteral("100000") + QStringLiteral("0000000080,00") +
                 brancos(256) + seq(n++);
    }
    // 8001 (OR) annulled by 200,00 of order 8101, its text with its leading blanks: liquidation 1234567
    // as its last six digits; the document is the annulled order's split 11; the budget retention
    // (10,00) went back with the movement; the INSS retention is a record 14.
    const QString ord = cabeca(kFicha1, "000020", "008001", "25032014", "008");
    const QString mov11 = movimentoB1("05", "000000000000011");
    l << QStringLiteral("10") + ord + QStringLiteral("2") + QStringLiteral("02032014") +
             QStringLiteral("10032014") + QStringLiteral("0000000500,00") + QStringLiteral("0000000200,00") +
             kAlfa + texto(QStringLiteral("  PAGAMENTO DO SERVICO"), 200) + QStringLiteral("000000") +
             seq(n++);
    l << QStringLiteral("11") + ord + QStringLiteral("234567") + QStringLiteral("05032014") +
             QStringLiteral("0000000200,00") + brancos(287) + seq(n++);
    l << QStringLiteral("12") + ord + mov11 + QStringLiteral("99") + QStringLiteral("0000000500,00") +
             QStringLiteral("25032014") + QStringLiteral("0000000210,00") + brancos(239) + seq(n++);
    l << QStringLiteral("13") + ord + mov11 + QStringLiteral("100000") + QStringLiteral("0000000210,00") +
             brancos(256) + seq(n++);
    l << QStringLiteral("14") + ord + QStringLiteral("01") + QStringLiteral("0000000015,00") +
             QStringLiteral("000000") + brancos(293) + seq(n++);
    // 8007 (OR) annulled on the month's first and last days (not on 28/02 nor 01/04); the creditor's
    // name as long as its field, the order's text cut to its field.
    const QString textoPecas = QStringLiteral(
        "PAGAMENTO DE PECAS PARA A MANUTENCAO DA FROTA DE VEICULOS DA SECRETARIA MUNICIPAL DE "
        "ADMINISTRACAO, CONFORME NOTAS FISCAIS APRESENTADAS PELO FORNECEDOR E ATESTADAS PELO SETOR DE "
        "TRANSPORTES DO MUNICIP");
    const QList<std::tuple<const char*, const char*, const char*, const char*>> anulacoes{
        {"01032014", "002", "0000000001,00", "000000000000061"},
        {"31032014", "003", "0000000002,00", "000000000000061"}};
    for (const auto& [data, numero, valor, documento] : anulacoes) {
        const QString cab = cabeca(kFicha1, "000021", "008007", data, numero);
        const QString mov = movimentoB1("05", documento);
        l << QStringLiteral("10") + cab + QStringLiteral("2") + QStringLiteral("03022014") +
                 QStringLiteral("05022014") + QStringLiteral("0000000100,00") + QString::fromLatin1(valor) +
                 kPecas + textoPecas + QStringLiteral("000000") + seq(n++);
        l << QStringLiteral("11") + cab + QStringLiteral("001081") + QStringLiteral("03022014") +
                 QString::fromLatin1(valor) + brancos(287) + seq(n++);
        l << QStringLiteral("12") + cab + mov + QStringLiteral("99") + QStringLiteral("0000000100,00") +
                 QString::fromLatin1(data) + QString::fromLatin1(valor) + brancos(239) + seq(n++);
        l << QStringLiteral("13") + cab + mov + QStringLiteral("100000") + QString::fromLatin1(valor) +
                 brancos(256) + seq(n++);
    }
    l << QStringLiteral("99") + brancos(383) + seq(n);
    return l;
}

class AopTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/anulacoes_ordens.sql")); }

    // The comparison's AOP entries of an account (bank, agency, account, check digit, class) and source.
    QString entrada(const QVariantList& conta, const QString& fonte) {
        karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
        QVariantList chave{QStringLiteral("02"), QStringLiteral("05")};
        chave << conta << fonte << QStringLiteral("ENT");
        if (!fr.locate(
                QStringLiteral("ORGAO;UNIDADE;BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                chave))
            return QStringLiteral("nenhuma");
        return fr.asDecimal(QStringLiteral("AOP")).toString(2, u',');
    }
    void confere(const QStringList& expected) {
        const QStringList lines = linhas(QStringLiteral("AOP"));
        EXPECT_EQ(larguraErrada(lines, 391), QStringList());
        ASSERT_EQ(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    }
};

TEST_F(AopTest, AnulacoesDoMesCampoACampo) {
    ANEXO_II_AOP(run());
    confere(linhasDeMarco(QStringLiteral("33903900"), QStringLiteral("33903900")));
    // Nothing is written while the month is read: the findings are of line 1.
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral("ADVERTENCIA|Numero da Liquidação|O Numero da Liquidação da Ordem Pagto: "
                           "\"8001\" Excedeu o limite de 6 digitos.|O Sistema irá utilizar os ultimos 6 "
                           "digitos deste numero, porem pode ocorrer duplicidade de registro. Evite "
                           "Utilizar Numero de Lançamentos de Liquidação Maior que 100.|1"),
            QStringLiteral("ADVERTENCIA|Empenho Anulado|A anulação do Empenho \"18\" não informa o empenho "
                           "anulado e não foi enviada.|VORNIS > Empenho > Anulação|1"),
            // The 'DA' rows of the month's first and last days; not those of 28/02 and 01/04.
            QStringLiteral("ADVERTENCIA|Empenho Anulado|A anulação do Empenho \"22\" não informa o empenho "
                           "anulado e não foi enviada.|VORNIS > Empenho > Anulação|1"),
            QStringLiteral("ADVERTENCIA|Empenho Anulado|A anulação do Empenho \"23\" não informa o empenho "
                           "anulado e não foi enviada.|VORNIS > Empenho > Anulação|1")}));
}

// Money back in the accounts: the OR annulment with its budget retention (210,00), the carried-over
// ones (300,00), the 'DA' annulment once (80,00), not once per order, and 8007's of the month's first
// and last days (3,00); the extra-budgetary cash annulment does not count.
TEST_F(AopTest, EntradasNoComparativo) {
    ANEXO_II_AOP(run());
    EXPECT_EQ(entrada({"001", "0123", "000000012345", "6", "1"}, QStringLiteral("100000")),
              QStringLiteral("593,00"));
    EXPECT_EQ(entrada({"999", "9999", "999999999999", "9", "3"}, QStringLiteral("100000")),
              QStringLiteral("nenhuma"));
}

// "Preservar Dotação Antiga": carried-over commitments up to 2015 take their old category.
TEST_F(AopTest, DotacaoAntigaPreservada) {
    ctx().options.dotacao2012 = true;
    ANEXO_II_AOP(run());
    confere(linhasDeMarco(QStringLiteral("33903001"), QStringLiteral("33903001")));
}

TEST_F(AopTest, MesSemAnulacoes) {
    mes(5);
    ANEXO_II_AOP(run());
    confere({QStringLiteral("99") + brancos(383) + QStringLiteral("000001")});
    EXPECT_EQ(achados(), QStringList());
}

}  // namespace
