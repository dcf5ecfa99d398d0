// JGL: the price map and judgement date of the procurements homologated in March 2014
// (tests/fixtures/procurement/licitacoes.sql).
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ and unit, the exercise and the process number.
QString chave(const char* processo) {
    return QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("2014") +
           QString::fromLatin1(processo);
}

// Document, bundle, item, description, unit price, quantity and unit of one priced bid.
QString jgl10(const char* processo, const char* tipo, const char* documento, const char* lote,
              const char* item, const char* descricao, const char* preco, const char* quantidade,
              const char* unidade, int n) {
    return QStringLiteral("10") + chave(processo) + QString::fromLatin1(tipo) +
           QString::fromLatin1(documento) + QString::fromLatin1(lote) + QString::fromLatin1(item) +
           texto(QString::fromUtf8(descricao), 250) + QString::fromLatin1(preco) +
           QString::fromLatin1(quantidade) + QString::fromLatin1(unidade) + seq(n);
}

QString jgl30(const char* processo, const QString& data, int n) {
    return QStringLiteral("30") + chave(processo) + data + QStringLiteral("2") + QStringLiteral("2") +
           brancos(291) + seq(n);
}

class JglTest : public LicitacaoTest {};

// Each procurement's bids, the losing ones included, closed by its judgement date; the bid of
// price zero is not in the map.
TEST_F(JglTest, MapaDePrecosEJulgamentoCampoACampo) {
    ANEXO_II_JGL(run());
    const QStringList lines = linhas(QStringLiteral("JGL"));
    EXPECT_EQ(larguraErrada(lines, 329), QStringList());
    const QStringList expected{
        jgl10("000000000045", "2", "11444777000161", "0001", "0000", "SERVIÇO DE MANUTENÇÃO", "0000002500,00",
              "0000000001,00", "01", 1),
        jgl10("000000000045", "2", "04252011000110", "0001", "0000", "SERVIÇO DE MANUTENÇÃO", "0000002400,00",
              "0000000001,00", "01", 2),
        jgl30("000000000045", QStringLiteral("20032014"), 3),
        jgl10("000000000050", "3", "00000000000040", "0003", "0004", "SERVIÇO DE MANUTENÇÃO", "0000000150,00",
              "0000000002,00", "01", 4),
        jgl30("000000000050", brancos(8), 5),
        jgl10("000000000051", "1", "00011144477735", "0001", "0007", "CANETA AZUL", "0000000003,00",
              "0000000010,00", "01", 6),
        jgl30("000000000051", brancos(8), 7),
        jgl10("000000000123", "2", "11444777000161", "0002", "0005", "CANETA AZUL", "0000000002,40",
              "0000000100,00", "01", 8),
        jgl10("000000000123", "1", "00011144477735", "0002", "0005", "CANETA AZUL", "0000000002,60",
              "0000000100,00", "01", 9),
        jgl10("000000000123", "2", "11444777000161", "0001", "0006", "PAPEL A4", "0000000023,00",
              "0000000010,00", "05", 10),
        // Judged on 7 February: a day that could be read as a month.
        jgl30("000000000123", QStringLiteral("07022014"), 11),
        fechamento(321, 12),
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    EXPECT_EQ(achados(), QStringList());
}

TEST_F(JglTest, SemProcedimentosNoMes) {
    mes(5);
    ANEXO_II_JGL(run());
    EXPECT_EQ(linhas(QStringLiteral("JGL")), QStringList{fechamento(321, 1)});
}

TEST_F(JglTest, SemOpcaoSoFechamento) {
    const QStringList lines = semOpcao(&ANEXO_II_JGL, QStringLiteral("JGL"));
    EXPECT_EQ(lines, QStringList{fechamento(321, 1)});
    EXPECT_EQ(larguraErrada(lines, 329), QStringList());
}

}  // namespace
