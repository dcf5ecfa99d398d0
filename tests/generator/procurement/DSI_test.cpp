// DSI: the waiver and the unenforceability homologated in March 2014
// (tests/fixtures/procurement/licitacoes.sql).
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// A certificate takes 31 characters: a 15-digit number, then issue and validity dates of 8 each,
// as in record 14's FGTS 000000000000200/02022014/02052014. A missing certificate keeps the width
// with 15 zeros and 16 blanks.
const QString kSemCertidao = QStringLiteral("000000000000000") + brancos(16);

// The run's organ and unit, process number, exercise and kind.
QString chave(const char* processo, const char* tipo) {
    // The key is 13 characters: organ 02 (2), unit 05 (2), process (4), exercise 2014 (4) and kind
    // (1, "1" waiver or "2" unenforceability). For example, chave("0012", "1") gives
    // "020500122014" + "1".
    return QStringLiteral("02") + QStringLiteral("05") + QString::fromLatin1(processo) +
           QStringLiteral("2014") + QString::fromLatin1(tipo);
}

// Builds one record 13, the budget allocation, from fixed classification codes around a
// 6-character resource and a 13-character value. The widths trace as 2 + 13 + 2 + 3 + 3 + 1 + 3 +
// 6 + 2 + 6 + 13 = 54, then + 978 blanks + 6 of sequence = 1038.
QString dotacao(const char* processo, const char* tipo, const char* valor, int n) {
    return QStringLiteral("13") + chave(processo, tipo) + QStringLiteral("04") + QStringLiteral("122") +
           QStringLiteral("002") + QStringLiteral("2") + QStringLiteral("001") + QStringLiteral("339030") +
           QStringLiteral("00") + texto(QStringLiteral("100"), 6) + QString::fromLatin1(valor) +
           brancos(978) + seq(n);
}

// DsiTest only renames LicitacaoTest, so each test starts with the option ticked and grouping '1'.
class DsiTest : public LicitacaoTest {};

TEST_F(DsiTest, DispensaEInexigibilidadeCampoACampo) {
    ANEXO_II_DSI(run());
    const QStringList lines = linhas(QStringLiteral("DSI"));
    // Every DSI record, closing included, must be 1038 characters. Record 10 shows it: 15 (type
    // and key) + 8 + 1 + 250 × 4 text fields + 8 (publication date) + 6 = 1038.
    EXPECT_EQ(larguraErrada(lines, 1038), QStringList());
    // The text fields are cut to exactly 250 characters. "VEÍCULOS PARADOS, " is 18 characters
    // plus 232 B's, and "MENOR PREÇO, " is 13 plus 237 C's. The unenforceability has no
    // publication, so it gets 8 blank date characters and 250 blank vehicle characters instead.
    const QStringList expected{
        // Waiver 12: published on 29/03; its committee's member; bundle 0003 item 4 researched; an
        // allocation whose quantity is 0; supplier 40, contracted (record 14), with the lower of its
        // FGTS.
        QStringLiteral("10") + chave("0012", "1") + QStringLiteral("05032014") + QStringLiteral("1") +
            texto(QStringLiteral("MANUTENÇÃO DE VEÍCULOS"), 250) +
            // justification and reason cut to their 250 characters
            QStringLiteral("VEÍCULOS PARADOS, ") + QString(232, u'B') + QStringLiteral("MENOR PREÇO, ") +
            QString(237, u'C') + QStringLiteral("29032014") +
            texto(QStringLiteral("DIÁRIO OFICIAL DO MUNICÍPIO"), 250) + seq(1),
        QStringLiteral("11") + chave("0012", "1") + QStringLiteral("1") + QStringLiteral("44455566677") +
            texto(QStringLiteral("FÁBIO RESPONSÁVEL"), 100) + enderecoEntidade() +
            QStringLiteral("79100-00") + QStringLiteral("6733211000") +
            texto(QStringLiteral("compras2014@vilademo.ms.gov.br"), 80) + brancos(715) + seq(2),
        QStringLiteral("12") + chave("0012", "1") + QStringLiteral("0003") + QStringLiteral("0004") +
            texto(QStringLiteral("SERVIÇO DE MANUTENÇÃO"), 250) + QStringLiteral("0000000150,00") +
            brancos(746) + seq(3),
        dotacao("0012", "1", "0000000300,00", 4),
        QStringLiteral("14") + chave("0012", "1") + QStringLiteral("3") + QStringLiteral("00000000000040") +
            QStringLiteral("0003") + QStringLiteral("0004") + texto(QStringLiteral("OFICINA GAMA"), 100) +
            brancos(15) + QStringLiteral("MS") + kSemCertidao + QStringLiteral("000000000000200") +
            QStringLiteral("02022014") + QStringLiteral("02052014") + kSemCertidao +
            QStringLiteral("0000000002,00") + QStringLiteral("0000000300,00") + brancos(758) + seq(5),
        // Unenforceability 13 by public call: no publication, no committee; bundle 1 (none given)
        // item 7; supplier 20 accredited (record 15) on the homologation date, without certificates.
        QStringLiteral("10") + chave("0013", "2") + QStringLiteral("06032014") + QStringLiteral("2") +
            QStringLiteral("CANETAS DE UM SÓ FORNECEDOR, ") + QString(221, u'A') +  // the object cut to 250
            texto(QStringLiteral("CHAMADA PÚBLICA"), 250) + texto(QStringLiteral("ÚNICO CREDENCIADO"), 250) +
            brancos(8) + brancos(250) + seq(6),
        QStringLiteral("12") + chave("0013", "2") + QStringLiteral("0001") + QStringLiteral("0007") +
            texto(QStringLiteral("CANETA AZUL"), 250) + QStringLiteral("0000000003,00") + brancos(746) +
            seq(7),
        dotacao("0013", "2", "0000000030,00", 8),
        QStringLiteral("15") + chave("0013", "2") + QStringLiteral("1") + QStringLiteral("00011144477735") +
            QStringLiteral("31032014") + QStringLiteral("0001") + QStringLiteral("0007") +
            texto(QStringLiteral("MARIA DE SOUZA"), 100) + brancos(15) + QStringLiteral("MS") + kSemCertidao +
            kSemCertidao + kSemCertidao + brancos(776) + seq(9),
        fechamento(1030, 10),
    };
    // The sizes are asserted first so that lines[i] in the loop below never runs past the end.
    // ASSERT stops the test when the counts differ.
    ASSERT_EQ(lines.size(), expected.size());
    // Lines are compared one by one, with the 1-based number matching seq, so a failure points at
    // a single record instead of dumping both 10-line lists.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

// The missing publication is reported on the line after the process's record 10.
TEST_F(DsiTest, PublicacaoAusenteRegistrada) {
    ANEXO_II_DSI(run());
    EXPECT_EQ(achados(),
              QStringList{QStringLiteral(
                  "ERRO|dtPublicacaoTermoRatificacao|Modalidade: 13 - Data de Publicação do Termo de "
                  "Ratificação da Dispensa/Inexigibilidade no D.O em branco|Completar Modalidade: 13 em "
                  "VORNIS > Licitações > Fases da Licitação > Publicações |7")});
}

TEST_F(DsiTest, SemOpcaoSoFechamento) {
    // With the option unticked, only the closing record is written. It is 2 + 1030 blanks +
    // "000001" = 1038 wide, like every other record.
    const QStringList lines = semOpcao(&ANEXO_II_DSI, QStringLiteral("DSI"));
    EXPECT_EQ(lines, QStringList{fechamento(1030, 1)});
    EXPECT_EQ(larguraErrada(lines, 1038), QStringList());
}

}  // namespace
