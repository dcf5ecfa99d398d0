// ARE of March 2014 of tests/fixtures/budget/receitas.sql: the annulments field by field, the
// finding on a rubric without description, the comparison, and the same lines under a locale whose
// decimal mark is ".".
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"

#include <QLocale>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ and unit, then the rubric.
QString chave(const char* rubrica) {
    return QStringLiteral("0205") + QString::fromLatin1(rubrica);
}
const QString kConta001 = QStringLiteral(
    "001"
    "1234"
    "000000011111"
    "1"
    "01");
const QString kCaixa = QStringLiteral(
    "999"
    "9999"
    "999999999999"
    "9"
    "03");

QStringList linhasDeMarco() {
    return {
        // IPTU: 100,00 + 1,00 (1 March) + 2,00 (31 March) of March 2014 and 5,00 of March 2013 (the
        // year is not asked); not 28 February's, 1 April's, the extra ficha's or entity 2's.
        QStringLiteral("10") + chave("011120200") + QStringLiteral("0000000108,00") +
            texto(QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"), 255) +
            QStringLiteral("000001"),
        QStringLiteral("11") + chave("011120200") + kConta001 + QStringLiteral("0000000108,00") +
            brancos(233) + QStringLiteral("000002"),
        QStringLiteral("12") + chave("011120200") + kConta001 + QStringLiteral("100000") +
            QStringLiteral("0000000108,00") + brancos(227) + QStringLiteral("000003"),
        // FPM, from the cash.
        QStringLiteral("10") + chave("017210102") + QStringLiteral("0000000030,00") +
            texto(QStringLiteral("COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS"), 255) +
            QStringLiteral("000004"),
        QStringLiteral("11") + chave("017210102") + kCaixa + QStringLiteral("0000000030,00") + brancos(233) +
            QStringLiteral("000005"),
        QStringLiteral("12") + chave("017210102") + kCaixa + QStringLiteral("100000") +
            QStringLiteral("0000000030,00") + brancos(227) + QStringLiteral("000006"),
        // The rubric the court's table lacks: no description.
        QStringLiteral("10") + chave("019990000") + QStringLiteral("0000000020,00") + brancos(255) +
            QStringLiteral("000007"),
        QStringLiteral("11") + chave("019990000") + kConta001 + QStringLiteral("0000000020,00") +
            brancos(233) + QStringLiteral("000008"),
        QStringLiteral("12") + chave("019990000") + kConta001 + QStringLiteral("100000") +
            QStringLiteral("0000000020,00") + brancos(227) + QStringLiteral("000009"),
        // The 11-character rubric: the last 9 digits of its first 10 characters.
        QStringLiteral("10") + chave("421010000") + QStringLiteral("0000000003,00") +
            texto(QStringLiteral("TRANSFERÊNCIAS DE CONVÊNIOS DA UNIÃO"), 255) + QStringLiteral("000010"),
        QStringLiteral("11") + chave("421010000") + kConta001 + QStringLiteral("0000000003,00") +
            brancos(233) + QStringLiteral("000011"),
        QStringLiteral("12") + chave("421010000") + kConta001 + QStringLiteral("100000") +
            QStringLiteral("0000000003,00") + brancos(227) + QStringLiteral("000012"),
        QStringLiteral("99") + brancos(281) + QStringLiteral("000013"),
    };
}

class AreTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/receitas.sql")); }
    void SetUp() override {
        copiaPasta(QStringLiteral("tests/fixtures/budget/receitas"), pastas.tabelas());
        EscritorTest::SetUp();
        registros().CriarARQ_FR_Comparativo(run());
    }
    void verificaLinhas() {
        const QStringList lines = linhas(QStringLiteral("ARE"));
        EXPECT_EQ(larguraErrada(lines, 289), QStringList());
        const QStringList expected = linhasDeMarco();
        ASSERT_EQ(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    }
};

TEST_F(AreTest, AnulacoesDoMesCampoACampo) {
    ANEXO_II_ARE(run());
    verificaLinhas();
    EXPECT_EQ(achados(),
              QStringList{QStringLiteral(
                  "ERRO|Especificação|A especificação da receita é de preenchimento obrigatório||7")});
}

TEST_F(AreTest, MesmasLinhasComPontoDecimal) {
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ANEXO_II_ARE(run());
    QLocale::setDefault(anterior);
    verificaLinhas();
}

// Every annulment leaves its account.
TEST_F(AreTest, ComparativoDeSaldos) {
    ANEXO_II_ARE(run());
    QStringList out;
    karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
    for (fr.first(); !fr.eof(); fr.next())
        out << QStringList{fr.asString(QStringLiteral("BANCO")), fr.asString(QStringLiteral("FONTERECURSO")),
                           fr.asString(QStringLiteral("TIPO")),
                           fr.asDecimal(QStringLiteral("ARE")).toString(2, u',')}
                   .join(u'|');
    out.sort();
    EXPECT_EQ(out, (QStringList{"001|100000|SAI|131,00", "999|100000|SAI|30,00"}));
}

// January (February has an annulment on its last day).
TEST_F(AreTest, MesSemAnulacoes) {
    mes(1);
    ANEXO_II_ARE(run());
    EXPECT_EQ(linhas(QStringLiteral("ARE")),
              QStringList{QStringLiteral("99") + brancos(281) + QStringLiteral("000001")});
}

}  // namespace
