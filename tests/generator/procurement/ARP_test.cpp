// ARP: the price-registration procurement homologated in March 2014
// (tests/fixtures/procurement/licitacoes.sql): one adhesion per price research, each followed by the
// winning quotations of the whole procurement.
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ and unit, the adhesion and its date.
QString chave(const char* adesao) {
    // 2 + 2 + 4 + 8 = 16 characters: organ 02, unit 05, the 4-character adhesion and the adhesion
    // date 12/03/2014.
    return QStringLiteral("02") + QStringLiteral("05") + QString::fromLatin1(adesao) +
           QStringLiteral("12032014");
}

// The fields before the modality "2" take 2 + 16 + 100 + 4 + 14 = 136 characters, which is why
// ModalidadeEDescontoDeTabela reads offset 136. The validity runs from 12/03/2014 to 12/03/2015.
// The last "1" before the sequence sits at 680 - 6 - 1 = 673.
QString arp10(const char* adesao, int n) {
    return QStringLiteral("10") + chave(adesao) +
           texto(QStringLiteral("PREFEITURA MUNICIPAL DE VILA DEMO"), 100) + QStringLiteral("2014") +
           QStringLiteral("00000000000123") + QStringLiteral("2") + QStringLiteral("0000000007") +
           QStringLiteral("12032014") + QStringLiteral("12032015") + QStringLiteral("1") +
           QStringLiteral("18012014") + texto(QStringLiteral("AQUISIÇÃO DE MATERIAL DE EXPEDIENTE"), 250) +
           QStringLiteral("00000000000") + brancos(50) + enderecoEntidade() + QStringLiteral("79100000") +
           QStringLiteral("6733211000") + texto(QStringLiteral("compras2014@vilademo.ms.gov.br"), 80) +
           QStringLiteral("1") + seq(n);
}

// 2 + 16 + 4 + 4 + 8 + 250 + 13 + 13 + 2 + 362 = 674, plus six characters of sequence, gives the
// 680 the file is checked against.
QString arp11(const char* adesao, const char* lote, const char* item, const char* data, const char* descricao,
              const char* valor, const char* quantidade, const char* unidade, int n) {
    return QStringLiteral("11") + chave(adesao) + QString::fromLatin1(lote) + QString::fromLatin1(item) +
           QString::fromLatin1(data) + texto(QString::fromUtf8(descricao), 250) + QString::fromLatin1(valor) +
           QString::fromLatin1(quantidade) + QString::fromLatin1(unidade) + brancos(362) + seq(n);
}

class ArpTest : public LicitacaoTest {};

TEST_F(ArpTest, AdesoesEPesquisaCampoACampo) {
    ANEXO_II_ARP(run());
    const QStringList lines = linhas(QStringLiteral("ARP"));
    EXPECT_EQ(larguraErrada(lines, 680), QStringList());
    QStringList expected;
    int n = 0;
    // Each adhesion writes its record 10 and then the same four quotations, so n advances by 5.
    // The sequence runs 1 to 10, and the closing line takes 11.
    for (const char* adesao : {"0012", "0013"}) {
        expected << arp10(adesao, n + 1)
                 << arp11(adesao, "0002", "0005", "10012014", "CANETA AZUL", "0000000002,45", "0000000100,00",
                          "01", n + 2)
                 << arp11(adesao, "0002", "0005", "11012014", "CANETA AZUL", "0000000002,40", "0000000050,00",
                          "01", n + 3)
                 << arp11(adesao, "0001", "0006", "10012014", "PAPEL A4", "0000000024,00", "0000000010,00",
                          "05", n + 4)
                 << arp11(adesao, "0001", "0006", "11012014", "PAPEL A4", "0000000023,50", "0000000005,00",
                          "05", n + 5);
        n += 5;
    }
    expected << fechamento(672, 11);
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    // A complete adhesion produces no findings at all.
    EXPECT_EQ(achados(), QStringList());
}

// Modality "1" for anything but a reverse auction; table discount "2" without "Desconto".
TEST_F(ArpTest, ModalidadeEDescontoDeTabela) {
    // A concorrência is not a reverse auction, so the modality must become "1". The lowercase
    // "desconto" is still expected to give the "2" of a table without "Desconto".
    db->run(
        QStringLiteral("UPDATE CADLIC SET LICIT = 'MAT / SERV - CONCORRENCIA', DISCR7 = 'desconto' "
                       "WHERE NUMLIC = 1; COMMIT;"));
    ANEXO_II_ARP(run());
    db->run(
        QStringLiteral("UPDATE CADLIC SET LICIT = 'PREGÃO PRESENCIAL', DISCR7 = 'Desconto sobre a tabela' "
                       "WHERE NUMLIC = 1; COMMIT;"));
    const QStringList lines = linhas(QStringLiteral("ARP"));
    ASSERT_EQ(lines.size(), 11);
    // Offset 136 is the modality field, the "2" of arp10 in the base data.
    EXPECT_EQ(lines[0].mid(136, 1), QStringLiteral("1"));
    // Offset 673 is the field just before the 6-character sequence, the final "1" of arp10 in the
    // base data.
    EXPECT_EQ(lines[0].mid(673, 1), QStringLiteral("2"));
}

TEST_F(ArpTest, SemOpcaoSoFechamento) {
    // Without the option, the file holds only the closing line with sequence 1, still checked at
    // 680 characters.
    const QStringList lines = semOpcao(&ANEXO_II_ARP, QStringLiteral("ARP"));
    EXPECT_EQ(lines, QStringList{fechamento(672, 1)});
    EXPECT_EQ(larguraErrada(lines, 680), QStringList());
}

}  // namespace
