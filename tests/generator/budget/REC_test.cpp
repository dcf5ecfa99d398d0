// REC of March 2014 of tests/fixtures/budget/receitas.sql: every record field by field, the
// findings, the journal links and the bank-balance comparison.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Organ 02, unit 05 and rubric.
QString chave(const char* rubrica) {
    return QStringLiteral("0205") + QString::fromLatin1(rubrica);
}
const QString kConta001 = QStringLiteral(
    "001"
    "1234"
    "000000011111"
    "1"
    "01");
const QString kConta104 = QStringLiteral(
    "104"
    "0500"
    "000000022222"
    "2"
    "01");
const QString kCaixa = QStringLiteral(
    "999"
    "9999"
    "999999999999"
    "9"
    "03");

QString reg10(const char* rubrica, const QString& nome, const char* valores, const char* seq) {
    return QStringLiteral("10") + chave(rubrica) + texto(nome, 100) + QString::fromLatin1(valores) +
           QString::fromLatin1(seq);
}
QString reg11(const char* rubrica, const QString& conta, const char* valor, const char* seq) {
    return QStringLiteral("11") + chave(rubrica) + conta + QString::fromLatin1(valor) + brancos(104) +
           QString::fromLatin1(seq);
}
QString reg12(const char* rubrica, const QString& conta, const char* fonte, const char* valor,
              const char* seq) {
    return QStringLiteral("12") + chave(rubrica) + conta + QString::fromLatin1(fonte) +
           QString::fromLatin1(valor) + brancos(98) + QString::fromLatin1(seq);
}

QStringList linhasDeMarco() {
    return {
        // The synthetic rubric: no forecast, 100,00 in March.
        reg10("011120000", QStringLiteral("IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA"),
              "0000000000,00"
              "0000000100,00"
              "0000000100,00",
              "000001"),
        reg11("011120000", kConta001, "0000000100,00", "000002"),
        reg12("011120000", kConta001, "100000", "0000000100,00", "000003"),
        // IPTU: 1.000,00 + 250,50 + 300,00 + 40,00, 1,00 (1 March) and 2,00 (31 March) (discounts) + 60,00
        // in March, 700,00 + 4,00 (28 February, a discount) before it; the discount of 1 April in neither,
        // and the extra ficha's forecast of 1.000,00 not in the forecast.
        reg10("011120200", QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"),
              "0000500000,00"
              "0000001653,50"
              "0000002357,50",
              "000004"),
        // The discounts count in the rubric, not in its account.
        reg11("011120200", kConta001, "0000001250,50", "000005"),
        reg12("011120200", kConta001, "100000", "0000001000,00", "000006"),
        reg12("011120200", kConta001, "102000", "0000000250,50", "000007"),
        reg11("011120200", kConta104, "0000000060,00", "000008"),
        reg12("011120200", kConta104, "000000", "0000000060,00", "000009"),
        reg11("011120200", kCaixa, "0000000300,00", "000010"),
        reg12("011120200", kCaixa, "100000", "0000000300,00", "000011"),
        // "1328": the positive entry here, the negative one under "913280100".
        reg10("013280100", QStringLiteral("RECEITA DE REMUNERAÇÃO DE OUTROS DEPÓSITOS"),
              "0000010000,00"
              "0000000300,00"
              "0000000300,00",
              "000012"),
        reg11("013280100", kConta001, "0000000300,00", "000013"),
        reg12("013280100", kConta001, "100000", "0000000300,00", "000014"),
        reg10("017210102", QStringLiteral("COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS"),
              "0003000000,00"
              "0000002010,00"
              "0000002010,00",
              "000015"),
        reg11("017210102", kConta001, "0000002000,00", "000016"),
        reg12("017210102", kConta001, "100000", "0000002000,00", "000017"),
        reg11("017210102", kConta104, "0000000010,00", "000018"),
        reg12("017210102", kConta104, "177000", "0000000010,00", "000019"),
        // ICMS of February only: no account.
        reg10("017220101", QStringLiteral("COTA-PARTE DO ICMS"),
              "0000050000,00"
              "0000000000,00"
              "0000000900,00",
              "000020"),
        // The rubric the court's table lacks: blanks for its name.
        reg10("019990000", QString(),
              "0000000000,00"
              "0000000050,00"
              "0000000050,00",
              "000021"),
        reg11("019990000", kConta104, "0000000050,00", "000022"),
        reg12("019990000", kConta104, "300000", "0000000050,00", "000023"),
        // The 11-character rubric: its first 10 characters, the last 9 of them in the field (the
        // cut is logged); its annulment is not revenue.
        reg10("421010000", QStringLiteral("TRANSFERÊNCIAS DE CONVÊNIOS DA UNIÃO"),
              "0000001000,00"
              "0000000005,00"
              "0000000005,00",
              "000024"),
        reg11("421010000", kConta001, "0000000005,00", "000025"),
        reg12("421010000", kConta001, "100000", "0000000005,00", "000026"),
        // The deduction: forecast, month and accumulated positive.
        reg10("917210102", QStringLiteral("DEDUÇÃO DE RECEITA PARA A FORMAÇÃO DO FUNDEB - FPM"),
              "0000600000,00"
              "0000000500,00"
              "0000000500,00",
              "000027"),
        reg11("917210102", kConta001, "0000000500,00", "000028"),
        reg12("917210102", kConta001, "100000", "0000000500,00", "000029"),
        // The negative "1328" entry, first seen in the month's revenue.
        reg10("913280100", QStringLiteral("DEDUÇÃO DE RECEITA DE REMUNERAÇÃO DE OUTROS DEPÓSITOS"),
              "0000000000,00"
              "0000000080,00"
              "0000000080,00",
              "000030"),
        reg11("913280100", kConta001, "0000000080,00", "000031"),
        reg12("913280100", kConta001, "100000", "0000000080,00", "000032"),
        QStringLiteral("99") + brancos(152) + QStringLiteral("000033"),
    };
}

class RecTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/receitas.sql")); }
    void SetUp() override {
        copiaPasta(QStringLiteral("tests/fixtures/budget/receitas"), pastas.tabelas());
        EscritorTest::SetUp();
        registros().CriarARQ_FR_Comparativo(run());
    }
    // The comparison's rows: account, source, direction and the REC column.
    QStringList comparativo() {
        QStringList out;
        karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
        for (fr.first(); !fr.eof(); fr.next())
            out << QStringList{fr.asString(QStringLiteral("BANCO")),
                               fr.asString(QStringLiteral("CONTA")),
                               fr.asString(QStringLiteral("TIPOCONTA")),
                               fr.asString(QStringLiteral("FONTERECURSO")),
                               fr.asString(QStringLiteral("TIPO")),
                               fr.asDecimal(QStringLiteral("REC")).toString(2, u',')}
                       .join(u'|');
        out.sort();
        return out;
    }
};

TEST_F(RecTest, ReceitaDoMesCampoACampo) {
    ANEXO_II_REC(run());
    const QStringList lines = linhas(QStringLiteral("REC"));
    EXPECT_EQ(larguraErrada(lines, 160), QStringList());
    const QStringList expected = linhasDeMarco();
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

// Every finding is made before the first line, so all carry line 1; a rubric checked in several
// passes is reported once.
TEST_F(RecTest, AchadosDoMes) {
    ANEXO_II_REC(run());
    const QString tabela =
        QStringLiteral("Configurações - Config. Receitas - Procure o Código de Receita e Altere ");
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral(
                "ADVERTENCIA|Codigo de Dedução|O Nº Lançto de Receita: \"9\" esta sem informar a Ficha de "
                "Dedução.|VORNIS > Receitas > Lançamentos > Campo \"Retenção Referente a Ficha de "
                "Receita\"|1"),
            // On 1 and 31 March; not those of 28 February, 1 April, the extra ficha or entity 2.
            QStringLiteral(
                "ADVERTENCIA|Codigo de Dedução|O Nº Lançto de Receita: \"36\" esta sem informar a Ficha de "
                "Dedução.|VORNIS > Receitas > Lançamentos > Campo \"Retenção Referente a Ficha de "
                "Receita\"|1"),
            QStringLiteral(
                "ADVERTENCIA|Codigo de Dedução|O Nº Lançto de Receita: \"37\" esta sem informar a Ficha de "
                "Dedução.|VORNIS > Receitas > Lançamentos > Campo \"Retenção Referente a Ficha de "
                "Receita\"|1"),
            QStringLiteral(
                "ERRO|Rubrica não Encontrada|O Código da Receita \"19990000\" não foi encontrada na tabela "
                "de Receitas do TCE|") +
                tabela + QStringLiteral("para um válido.|1"),
            QStringLiteral(
                "ERRO|Rubrica não pode aceitar Valor|O Código da Receita \"11120000\" não  pode aceitar "
                "valores por ser uma conta \"Sintética\"|") +
                tabela + QStringLiteral("para uma Conta Analitica.|1"),
            QStringLiteral(
                "ERRO|Código do Grupo da Fonte Recursos|Os códigos das Fontes de Recursos da Conta "
                "\"222222\" precisam ser todos informados.|VORNIS > Conta Corrente > Manutenção|1"),
            QStringLiteral(
                "ERRO|Código da Especificação da Fonte Recursos|O código da Especificação da Fonte de "
                "Recursos  \"77\" não existe na tabela oficial do TCE|Analise as Contas Bancárias e seus "
                "Cód. de Fontes de Recursos. Precisam ser válidos conforme \"SUBANEXO V - "
                "FONTES/DESTINAÇÃO DE RECURSOS\" do Layout.|1"),
            QStringLiteral(
                "ERRO|Código do Grupo da Fonte Recursos|O código do Grupo das Fontes de Recursos \"3\" não "
                "existe na tabela oficial do TCE||1"),
            // Made while writing the 11-character rubric's record 10.
            QStringLiteral(
                "ERRO|Rubrica da Receita|O valor \"2421010000\" não cabe nas 9 posições do campo \"Rubrica "
                "da Receita\" e foi gravado como \"421010000\".|Corrija o valor na origem dos dados: o "
                "leiaute do TCE admite no máximo 9 posições neste campo.|24"),
        }));
}

// Revenue enters its account, a deduction leaves it; the discount is in neither.
TEST_F(RecTest, ComparativoDeSaldos) {
    ANEXO_II_REC(run());
    EXPECT_EQ(comparativo(), (QStringList{
                                 "001|000000011111|1|100000|ENT|3405,00",
                                 "001|000000011111|1|100000|SAI|580,00",
                                 "001|000000011111|1|102000|ENT|250,50",
                                 "104|000000022222|1|177000|ENT|10,00",
                                 "104|000000022222|1|300000|ENT|50,00",
                                 "104|000000022222|1||ENT|60,00",
                                 "999|999999999999|3|100000|ENT|300,00",
                             }));
}

// Each revenue entry of the month points at the record 10 of the rubric holding the first eight
// characters of its ficha's rubric, those received on 1 and 31 March too; February's entries, April's
// and entity 2's point nowhere.
TEST_F(RecTest, VinculosDoDiario) {
    ctx().options.gerarPlanoConta = true;
    registros().loadJournal(run());
    ANEXO_II_REC(run());
    const QStringList lines = linhas(QStringLiteral("REC"));
    ASSERT_EQ(lines.size(), 33);
    const auto vinculo = [](const QString& line) {
        return (QStringLiteral("01") + line.left(15)).leftJustified(152);
    };
    EXPECT_EQ(registros().Obter_Chave_Arquivo(500), vinculo(lines[3]));
    EXPECT_EQ(lines[3].left(15), QStringLiteral("100205011120200"));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(501), vinculo(lines[26]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(502), vinculo(lines[11]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(503), QStringLiteral("00"));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(504), vinculo(lines[3]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(505), vinculo(lines[3]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(506), QStringLiteral("00"));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(507), QStringLiteral("00"));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(508), QStringLiteral("00"));
}

TEST_F(RecTest, SemPlanoDeContasNenhumVinculo) {
    registros().loadJournal(run());
    ANEXO_II_REC(run());
    EXPECT_EQ(registros().Obter_Chave_Arquivo(500), QStringLiteral("00"));
}

// The year to date of every entry up to the month's end, whatever its month: one dated before
// 1 January, IPTU on 31 January and 1 February (the bounds of the first two months read), a
// deduction of January and a negative "1328" entry of February, under the rubric March's own
// negative "1328" entry gives (PARTE 1).
class RecAcumuladoTest : public RecTest {
  protected:
    static void SetUpTestSuite() {
        RecTest::SetUpTestSuite();
        db->run(QStringLiteral(
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO, FICHADEDUZ) "
            "VALUES (30, 1, '2013-12-31', '2013-12-31', 5.00, '11111-1', 1, 'IPTU DE 2013', NULL);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO, FICHADEDUZ) "
            "VALUES (31, 3, '2014-01-20', '2014-01-20', -50.00, '11111-1', 1, 'FUNDEB', 2);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO, FICHADEDUZ) "
            "VALUES (32, 4, '2014-02-18', '2014-02-18', -20.00, '11111-1', 1, 'REMUNERAÇÃO', NULL);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO, FICHADEDUZ) "
            "VALUES (43, 1, '2014-01-31', '2014-01-31', 16.00, '11111-1', 1, 'IPTU', NULL);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO, FICHADEDUZ) "
            "VALUES (44, 1, '2014-02-01', '2014-02-01', 32.00, '11111-1', 1, 'IPTU', NULL);"
            "COMMIT;"));
    }
};

TEST_F(RecAcumuladoTest, AcumuladoDeVariosMeses) {
    ANEXO_II_REC(run());
    const QStringList lines = linhas(QStringLiteral("REC"));
    EXPECT_EQ(larguraErrada(lines, 160), QStringList());
    // Only the accumulated column of these three records differs from March's alone.
    QStringList expected = linhasDeMarco();
    expected[3] =
        reg10("011120200", QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"),
              "0000500000,00"
              "0000001653,50"
              "0000002410,50",
              "000004");
    expected[26] = reg10("917210102", QStringLiteral("DEDUÇÃO DE RECEITA PARA A FORMAÇÃO DO FUNDEB - FPM"),
                         "0000600000,00"
                         "0000000500,00"
                         "0000000550,00",
                         "000027");
    expected[29] = reg10("913280100", QStringLiteral("DEDUÇÃO DE RECEITA DE REMUNERAÇÃO DE OUTROS DEPÓSITOS"),
                         "0000000000,00"
                         "0000000080,00"
                         "0000000100,00",
                         "000030");
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

// A month without revenue up to its end (forecasts only): the closing record alone.
TEST_F(RecTest, MesSemReceita) {
    mes(1);
    ANEXO_II_REC(run());
    EXPECT_EQ(linhas(QStringLiteral("REC")),
              QStringList{QStringLiteral("99") + brancos(152) + QStringLiteral("000001")});
}

}  // namespace
