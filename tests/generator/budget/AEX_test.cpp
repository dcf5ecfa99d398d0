// AEX on tests/fixtures/budget/extras.sql: March 2014 field by field through the four passes
// (annulled receipt, transfer receipts with and without their link, transfer payment, payment),
// the comparison in the reverse direction of EXT, the origin check of May and an empty month.
#include "../EscritorFixture.h"
#include "generator/budget/ExtraWriters.h"
#include "generator/registries/ComparativoFR.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's unit, then bank, agency, account, check digit and class.
const QString kConta1 = QStringLiteral(
    "05"
    "001"
    "1234"
    "000000012345"
    "6"
    "01");
const QString kConta2 = QStringLiteral(
    "05"
    "104"
    "0001"
    "000000000777"
    "X"
    "02");

class AexTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/extras.sql")); }
    void SetUp() override {
        copiaPasta(QStringLiteral("tests/fixtures/checks/tabelas"), pastas.tabelas());
        EscritorTest::SetUp();
    }
    QStringList gera() {
        ANEXO_II_AEX(run());
        const QStringList lines = linhas(QStringLiteral("AEX"));
        EXPECT_EQ(larguraErrada(lines, 78), QStringList());
        return lines;
    }
};

TEST_F(AexTest, MarcoCampoACampo) {
    // The run's organ and unit, category, type, subtype, breakdown, number and date of each annulment.
    const QString a110 = QStringLiteral(
        "0205"
        "0"
        "01"
        "001"
        "002"
        "000100"
        "20032014");
    // On 1 and 31 March (28 February's and 1 April's left out).
    const QString a121 = QStringLiteral(
        "0205"
        "0"
        "01"
        "001"
        "002"
        "000107"
        "01032014");
    const QString a122 = QStringLiteral(
        "0205"
        "0"
        "01"
        "001"
        "002"
        "000108"
        "31032014");
    const QString a111 = QStringLiteral(
        "0205"
        "0"
        "04"
        "003"
        "002"
        "000095"
        "21032014");
    const QString a112 = QStringLiteral(
        "0205"
        "0"
        "04"
        "003"
        "002"
        "000000"
        "22032014");
    const QString a1020 = QStringLiteral(
        "0205"
        "1"
        "04"
        "003"
        "002"
        "001014"
        "16032014");
    const QString a1013 = QStringLiteral(
        "0205"
        "1"
        "01"
        "001"
        "002"
        "001013"
        "07032014");
    const QString a1023 = QStringLiteral(
        "0205"
        "1"
        "01"
        "001"
        "002"
        "001023"
        "01032014");
    const QString a1024 = QStringLiteral(
        "0205"
        "1"
        "01"
        "001"
        "002"
        "001024"
        "31032014");
    QStringList expected;
    int seq = 0;
    const auto n = [&] { return QString::number(++seq).rightJustified(6, u'0'); };
    const auto anulacao = [&](const QString& cabecalho, const QString& conta, const char* valor) {
        const QString v = QString::fromLatin1(valor);
        expected << QStringLiteral("10") + cabecalho + v + brancos(30) + n();
        expected << QStringLiteral("11") + cabecalho + conta + v + brancos(6) + n();
        expected << QStringLiteral("12") + cabecalho + conta + QStringLiteral("100000") + v + n();
    };
    // Not the annulments of a budget ficha, of entity 2 or of carried-over commitments.
    anulacao(a110, kConta1, "0000000100,00");
    anulacao(a121, kConta1, "0000000001,00");
    anulacao(a122, kConta1, "0000000002,00");
    anulacao(a111, kConta1, "0000000060,00");
    anulacao(a112, kConta1, "0000000010,00");
    anulacao(a1020, kConta1, "0000000030,00");
    anulacao(a1013, kConta2, "0000000015,00");
    anulacao(a1023, kConta1, "0000000001,00");
    anulacao(a1024, kConta1, "0000000002,00");
    expected << QStringLiteral("99") + brancos(70) + n();

    const QStringList lines = gera();
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    EXPECT_EQ(achados(), QStringList());
}

// Annulled receipts leave and annulled payments enter their accounts.
TEST_F(AexTest, ComparacaoAoContrarioDoExt) {
    registros().CriarARQ_FR_Comparativo(run());
    gera();
    karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
    const auto valor = [&](const char* banco, const char* agencia, const char* conta, const char* dv,
                           const char* tc, const char* tipo) {
        if (!fr.locate(
                QStringLiteral("ORGAO;UNIDADE;BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                {"02", "05", banco, agencia, conta, dv, tc, "100000", tipo}))
            return QStringLiteral("-");
        return fr.asDecimal(QStringLiteral("AEX")).toString(2, u',');
    };
    EXPECT_EQ(fr.recordCount(), 3);
    EXPECT_EQ(valor("001", "1234", "000000012345", "6", "1", "SAI"), QStringLiteral("173,00"));
    EXPECT_EQ(valor("001", "1234", "000000012345", "6", "1", "ENT"), QStringLiteral("33,00"));
    EXPECT_EQ(valor("104", "0001", "000000000777", "X", "2", "ENT"), QStringLiteral("15,00"));
}

// A negative extra receipt that names no receipt it annuls: one finding on line 0 and no file.
TEST_F(AexTest, EstornoSemOrigem) {
    mes(5);
    ANEXO_II_AEX(run());
    EXPECT_FALSE(QFile::exists(ctx().pathTXT + QStringLiteral("AEX0514.TXT")));
    EXPECT_FALSE(run().hasOpenFile());
    EXPECT_EQ(achados(),
              QStringList{QStringLiteral("ERRO|AEX|Não identificado origem do estorno de receita extra|O "
                                         "Estorno de Receita Extra, Lançamento nro: 120 deve ser realizado "
                                         "através da opção Estorno|0")});
    EXPECT_EQ(run().closedFiles(), QStringList());
}

TEST_F(AexTest, MesSemAnulacoes) {
    mes(6);
    EXPECT_EQ(gera(), QStringList{QStringLiteral("99") + brancos(70) + QStringLiteral("000001")});
}

}  // namespace
