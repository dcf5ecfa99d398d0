// ABL: the procurements homologated in March 2014 (tests/fixtures/procurement/licitacoes.sql), each
// with the winning quotations of its price research.
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ and unit, the exercise and the process number.
QString chave(const char* processo) {
    // 2 + 2 + 4 + 12 = 20 characters. In every record the bundle therefore starts at offset 22
    // (type plus key), and mid(6, 16) reads year and process.
    return QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("2014") +
           QString::fromLatin1(processo);
}

// Modality to nature of the object; the object; then the regime "0", invited bidders to payment.
QString abl10(const char* processo, const QString& abertura, const QString& objeto, const QString& depois,
              int n) {
    // The opening part is 46 characters wide (modality 1, number 10, a flag, four 8-character
    // dates and two 1-character flags). Missing dates are 8 blanks. The object is 500 characters
    // and the part after the regime is 458. 2 + 20 + 46 + 500 + 1 + 458 + 1 = 1028, and the
    // sequence fills the line to the 1034 that larguraErrada is given.
    return QStringLiteral("10") + chave(processo) + abertura + objeto + QStringLiteral("0") + depois +
           QStringLiteral("2") + seq(n);
}

// Only process 000000000123 has price-research records, so the key is fixed to it. The widths 2 +
// 20 + 4 + 4 + 8 + 250 + 13 + 13 + 2 + 13 + 699 = 1028 leave the sequence to reach 1034. The value
// after the unit is always zero here.
QString abl11(const char* lote, const char* item, const char* data, const char* descricao, const char* valor,
              const char* quantidade, const char* unidade, int n) {
    return QStringLiteral("11") + chave("000000000123") + QString::fromLatin1(lote) +
           QString::fromLatin1(item) + QString::fromLatin1(data) + texto(QString::fromUtf8(descricao), 250) +
           QString::fromLatin1(valor) + QString::fromLatin1(quantidade) + QString::fromLatin1(unidade) +
           QStringLiteral("0000000000,00") + brancos(699) + seq(n);
}

// Like abl11 but without the research date, quantity, unit and the zero value. 2 + 20 + 4 + 4 +
// 250 + 13 + 735 = 1028, again 1034 with the sequence.
QString abl12(const char* lote, const char* item, const char* descricao, const char* valor, int n) {
    return QStringLiteral("12") + chave("000000000123") + QString::fromLatin1(lote) +
           QString::fromLatin1(item) + texto(QString::fromUtf8(descricao), 250) + QString::fromLatin1(valor) +
           brancos(735) + seq(n);
}

class AblTest : public LicitacaoTest {};

TEST_F(AblTest, LicitacoesHomologadasNoMesCampoACampo) {
    ANEXO_II_ABL(run());
    const QStringList lines = linhas(QStringLiteral("ABL"));
    // An empty list means that no line of the file differs from 1034 characters.
    EXPECT_EQ(larguraErrada(lines, 1034), QStringList());
    // The four records 10 come in process order: 45, 50, 51, 123. The research records of 123
    // follow, item by item. Each research date (10/01, then 11/01) gives a record 11 and then a
    // record 12. The quantity changes between the researches (100 then 50, 10 then 5), but the
    // value of the record 12 does not. The sequence runs 1 to 12 without a gap, and the closing
    // line is 13.
    const QStringList expected{
        // 000045/14: invitation of works to three suppliers, no publication, term of 90 days.
        abl10("000000000045",
              QStringLiteral("1") + QStringLiteral("0000000003") + QStringLiteral("2") +
                  QStringLiteral("03032014") + QStringLiteral("03032014") + brancos(8) +
                  QStringLiteral("20032014") + QStringLiteral("0") + QStringLiteral("2"),
              texto(QStringLiteral("REFORMA DA PRAÇA"), 500),
              QStringLiteral("003") + brancos(250) + QStringLiteral("1") + QStringLiteral("0090") +
                  brancos(100) + brancos(100),
              1),
        // 000050/14: waiver, published on 29/03, no term.
        abl10("000000000050",
              QStringLiteral("0") + QStringLiteral("0000000012") + QStringLiteral("1") +
                  QStringLiteral("05032014") + QStringLiteral("05032014") + QStringLiteral("29032014") +
                  brancos(8) + QStringLiteral("0") + QStringLiteral("1"),
              texto(QStringLiteral("MANUTENÇÃO DE VEÍCULOS"), 500),
              QStringLiteral("000") + brancos(250) + QStringLiteral("1") + QStringLiteral("0000") +
                  brancos(100) + brancos(100),
              2),
        // 000051/14: unenforceability, no publication.
        abl10("000000000051",
              QStringLiteral("0") + QStringLiteral("0000000013") + QStringLiteral("1") +
                  QStringLiteral("06032014") + QStringLiteral("06032014") + brancos(8) + brancos(8) +
                  QStringLiteral("0") + QStringLiteral("2"),
              texto(QStringLiteral("CANETAS DE UM SÓ FORNECEDOR, ") + QString(240, u'A'), 500),
              QStringLiteral("000") + brancos(250) + QStringLiteral("1") + QStringLiteral("0000") +
                  brancos(100) + brancos(100),
              3),
        // 000123/14: reverse auction with price registration, opened in January; the earliest of
        // its three publications is 18/01; term of 12 months.
        abl10("000000000123",
              QStringLiteral("5") + QStringLiteral("0000000007") + QStringLiteral("1") +
                  QStringLiteral("15012014") + QStringLiteral("15012014") + QStringLiteral("18012014") +
                  QStringLiteral("07022014") + QStringLiteral("0") + QStringLiteral("1"),
              texto(QStringLiteral("AQUISIÇÃO DE MATERIAL DE EXPEDIENTE"), 500),
              QStringLiteral("000") + brancos(250) + QStringLiteral("2") + QStringLiteral("0012") +
                  texto(QStringLiteral("PAGAMENTO EM 30 DIAS"), 100) + brancos(100),
              4),
        // Bundle 0002 item 5 and bundle 1 item 6, each in both researches.
        abl11("0002", "0005", "10012014", "CANETA AZUL", "0000000002,50", "0000000100,00", "01", 5),
        abl12("0002", "0005", "CANETA AZUL", "0000000002,50", 6),
        abl11("0002", "0005", "11012014", "CANETA AZUL", "0000000002,50", "0000000050,00", "01", 7),
        abl12("0002", "0005", "CANETA AZUL", "0000000002,50", 8),
        abl11("0001", "0006", "10012014", "PAPEL A4", "0000000025,00", "0000000010,00", "05", 9),
        abl12("0001", "0006", "PAPEL A4", "0000000025,00", 10),
        abl11("0001", "0006", "11012014", "PAPEL A4", "0000000025,00", "0000000005,00", "05", 11),
        abl12("0001", "0006", "PAPEL A4", "0000000025,00", 12),
        fechamento(1026, 13),
    };
    // The size check comes before the loop, so a short file stops here instead of indexing past
    // its end. Each mismatch then reports its 1-based line number.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

TEST_F(AblTest, PublicacaoAusenteRegistrada) {
    ANEXO_II_ABL(run());
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral("ERRO|dtPublicacaoEditalDO|Licitação: 000045 - Data de publicação do edital no "
                           "Diário Oficial em branco|Incluir dado da Licitacao: 000045 em Configurações > "
                           "Publicações Lic. |1"),
            QStringLiteral("ERRO|dtPublicacaoEditalDO|Licitação: 000051 - Data de publicação do edital no "
                           "Diário Oficial em branco|Incluir dado da Licitacao: 000051 em Configurações > "
                           "Publicações Lic. |3"),
        }));
}

// Bundle and item of the records 11 and 12: by group number while PARAMCOPRAS says so (a null
// counts as "1"), else by the final result's item.
TEST_F(AblTest, NumeracaoDosItens) {
    // Each case passes an SQL literal to agrupamento. "'1'" and "NULL" expect bundle and item
    // 0002/0005 and 0001/0006. "'2'" and the empty case expect 0002/0001 and 0001/0002.
    const struct {
        const char* agrupacao;
        QStringList itens;
    } casos[] = {
        {"'1'",
         {"00020005", "00020005", "00020005", "00020005", "00010006", "00010006", "00010006", "00010006"}},
        {"NULL",
         {"00020005", "00020005", "00020005", "00020005", "00010006", "00010006", "00010006", "00010006"}},
        {"'2'",
         {"00020001", "00020001", "00020001", "00020001", "00010002", "00010002", "00010002", "00010002"}},
        {"",
         {"00020001", "00020001", "00020001", "00020001", "00010002", "00010002", "00010002", "00010002"}},
    };
    for (const auto& caso : casos) {
        // SetUp runs again before each case, because gtest calls it only once for the test and the
        // four cases share that one test.
        SetUp();
        agrupamento(QString::fromLatin1(caso.agrupacao));
        ANEXO_II_ABL(run());
        const QStringList lines = linhas(QStringLiteral("ABL"));
        ASSERT_EQ(lines.size(), 13) << caso.agrupacao;
        QStringList itens;
        // Indexes 4 to 11 are the eight records 11 and 12 between the four records 10 and the
        // closing line. mid(22, 8) reads the 4-character bundle and 4-character item that follow
        // the type and the 20-character key.
        for (int i = 4; i < 12; ++i)
            itens << lines[i].mid(22, 8);
        EXPECT_EQ(itens, caso.itens) << caso.agrupacao;
    }
}

TEST_F(AblTest, HomologadaEmOutroMesNaoSeRepete) {
    // With mes(2) the file should hold one record 10 and the closing line. The expected key
    // 2014000000000010 names process 10, not any of March's four.
    mes(2);
    ANEXO_II_ABL(run());
    EXPECT_EQ(linhas(QStringLiteral("ABL")).size(), 2);
    EXPECT_EQ(linhas(QStringLiteral("ABL")).first().mid(6, 16), QStringLiteral("2014000000000010"));
}

TEST_F(AblTest, SemOpcaoSoFechamento) {
    // The expected file is only the closing line with sequence 1, still 1034 characters wide.
    const QStringList lines = semOpcao(&ANEXO_II_ABL, QStringLiteral("ABL"));
    EXPECT_EQ(lines, QStringList{fechamento(1026, 1)});
    EXPECT_EQ(larguraErrada(lines, 1034), QStringList());
}

}  // namespace
