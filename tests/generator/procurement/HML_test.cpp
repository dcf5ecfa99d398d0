// HML: the winners of the procurements homologated in March 2014
// (tests/fixtures/procurement/licitacoes.sql), each followed by its item's homologations.
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ and unit, the exercise and the process number.
QString chave(const char* processo) {
    // This key puts the exercise before the process: 02, 05, 2014, then 12 digits, 20 characters
    // in all.
    return QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("2014") +
           QString::fromLatin1(processo);
}

// A winner's record 10 is 329 characters: 2 + 20 + 1 + 14 + 4 (bundle) + 4 (item) + 250 + 13
// (quantity) + 2 (unit) + 13 (value) + 6. Bundle and item sit at 0-based offset 37.
QString hml10(const char* processo, const char* tipo, const char* documento, const char* lote,
              const char* item, const char* descricao, const char* quantidade, const char* unidade,
              const char* valor, int n) {
    return QStringLiteral("10") + chave(processo) + QString::fromLatin1(tipo) +
           QString::fromLatin1(documento) + QString::fromLatin1(lote) + QString::fromLatin1(item) +
           texto(QString::fromUtf8(descricao), 250) + QString::fromLatin1(quantidade) +
           QString::fromLatin1(unidade) + QString::fromLatin1(valor) + seq(n);
}

// A homologation record 30 is also 329 characters: 2 + 20 + 1 + 14 + 8 (date) + 8 + 270 blanks +
// 6. Its date sits at offset 37, the same place as record 10's bundle and item.
QString hml30(const char* processo, const char* tipo, const char* documento, const char* data, int n) {
    return QStringLiteral("30") + chave(processo) + QString::fromLatin1(tipo) +
           QString::fromLatin1(documento) + QString::fromLatin1(data) + brancos(8) + brancos(270) + seq(n);
}

// HmlTest only renames LicitacaoTest, so grouping is '1' unless a test calls agrupamento.
class HmlTest : public LicitacaoTest {};

// Item 1 of 000045/14 has no group number and two winners: each winner's record 10 is followed by
// the homologation of both.
TEST_F(HmlTest, VencedoresEHomologacoesCampoACampo) {
    ANEXO_II_HML(run());
    const QStringList lines = linhas(QStringLiteral("HML"));
    // Every line, closing included (2 + 321 + 6), must be 329 characters.
    EXPECT_EQ(larguraErrada(lines, 329), QStringList());
    // With grouping, the item numbers are the grouped ones: process 50 writes bundle 0003 item
    // 0004, and process 123 writes items 0005 and 0006.
    const QStringList expected{
        hml10("000000000045", "2", "11444777000161", "0001", "0000", "SERVIÇO DE MANUTENÇÃO", "0000000001,00",
              "01", "0000002500,00", 1),
        hml30("000000000045", "2", "11444777000161", "25032014", 2),
        hml30("000000000045", "2", "04252011000110", "25032014", 3),
        hml10("000000000045", "2", "04252011000110", "0001", "0000", "SERVIÇO DE MANUTENÇÃO", "0000000001,00",
              "01", "0000002400,00", 4),
        hml30("000000000045", "2", "11444777000161", "25032014", 5),
        hml30("000000000045", "2", "04252011000110", "25032014", 6),
        hml10("000000000050", "3", "00000000000040", "0003", "0004", "SERVIÇO DE MANUTENÇÃO", "0000000002,00",
              "01", "0000000300,00", 7),
        hml30("000000000050", "3", "00000000000040", "28032014", 8),
        hml10("000000000051", "1", "00011144477735", "0001", "0007", "CANETA AZUL", "0000000010,00", "01",
              "0000000030,00", 9),
        hml30("000000000051", "1", "00011144477735", "31032014", 10),
        hml10("000000000123", "2", "11444777000161", "0002", "0005", "CANETA AZUL", "0000000100,00", "01",
              "0000000240,00", 11),
        hml30("000000000123", "2", "11444777000161", "01032014", 12),
        hml10("000000000123", "2", "11444777000161", "0001", "0006", "PAPEL A4", "0000000010,00", "05",
              "0000000230,00", 13),
        hml30("000000000123", "2", "11444777000161", "01032014", 14),
        fechamento(321, 15),
    };
    // Asserting the size first keeps lines[i] in range; the loop then names the first differing
    // line.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    EXPECT_EQ(achados(), QStringList());
}

// Without grouping the items keep the final result's numbers, and each item's homologation is
// found by that same number.
TEST_F(HmlTest, SemAgrupamentoHomologacaoPeloMesmoItem) {
    // "'2'" sets AGRUPACAO to 2, while the empty string deletes PARAMCOPRAS' only row. Both must
    // give the same ungrouped numbering.
    for (const QString& valor : {QStringLiteral("'2'"), QString()}) {
        // SetUp first puts back grouping '1', so agrupamento below sets the only value this pass
        // sees.
        SetUp();
        agrupamento(valor);
        ANEXO_II_HML(run());
        const QStringList lines = linhas(QStringLiteral("HML"));
        EXPECT_EQ(larguraErrada(lines, 329), QStringList());
        QStringList tipos;
        for (const QString& line : lines)
            tipos << line.left(2) + u' ' + line.mid(37, 8);
        // Without grouping, items are renumbered from their final result. Process 50's 00030004
        // becomes 00030001, and process 123's 00020005 and 00010006 become 00020001 and 00010002.
        EXPECT_EQ(tipos, (QStringList{"10 00010001", "30 25032014", "30 25032014", "10 00010001",
                                      "30 25032014", "30 25032014", "10 00030001", "30 28032014",
                                      "10 00010001", "30 31032014", "10 00020001", "30 01032014",
                                      "10 00010002", "30 01032014", QStringLiteral("99 ") + brancos(8)}))
            << valor.toStdString();
    }
}

TEST_F(HmlTest, SemOpcaoSoFechamento) {
    const QStringList lines = semOpcao(&ANEXO_II_HML, QStringLiteral("HML"));
    // With the option unticked, only the closing record remains, numbered 1.
    EXPECT_EQ(lines, QStringList{fechamento(321, 1)});
    EXPECT_EQ(larguraErrada(lines, 329), QStringList());
}

}  // namespace
