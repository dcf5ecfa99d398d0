// HBL: the bidders of the procurements homologated in March 2014
// (tests/fixtures/procurement/licitacoes.sql), with their registrations and certificates.
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Each of INSS, FGTS and CNDT takes 31 characters (number 15, issue date 8, validity date 8), so a
// supplier without any certificate gets three of these.
const QString kSemCertidao = QStringLiteral("000000000000000") + brancos(16);

// Assembles a record 10 of 909 characters. Its widths trace as 10 (type, organ, unit, exercise) +
// 12 + 1 + 14 + 100 + 500 + 100 + 46 (registrations) + 15 + 2 + 93 (certificates) + 8 + 2 + 6 =
// 909.
QString hbl10(const char* processo, const char* tipo, const char* documento, const char* nome,
              const QString& registros, const char* inscricao, const char* uf, const QString& certidoes,
              int n) {
    return QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("2014") +
           QString::fromLatin1(processo) + QString::fromLatin1(tipo) + QString::fromLatin1(documento) +
           texto(QString::fromUtf8(nome), 100) + brancos(500) + texto(QStringLiteral("0"), 100) + registros +
           QString::fromLatin1(inscricao) + QString::fromLatin1(uf) + certidoes + brancos(8) +
           QStringLiteral("2") + QStringLiteral("2") + seq(n);
}

// Supplier 10: trade registration 55 of 10/05/2010, no CVM registration; INSS 1000 (the lower of
// two), FGTS 3000, CNDT 4000.
QString alfa(const char* processo, int n) {
    // Registrations are the trade date and number, then the CVM date (blank) and number (zeros).
    // Certificates follow in INSS, FGTS, CNDT order, each as number, issue date and validity date.
    return hbl10(processo, "2", "11444777000161", "PAPELARIA ALFA LTDA",
                 QStringLiteral("10052010") + QStringLiteral("000000000000055") + brancos(8) +
                     QStringLiteral("000000000000000"),
                 "000000283456789", "MS",
                 QStringLiteral("000000000001000") + QStringLiteral("02012014") + QStringLiteral("02072014") +
                     QStringLiteral("000000000003000") + QStringLiteral("03012014") +
                     QStringLiteral("03042014") + QStringLiteral("000000000004000") +
                     QStringLiteral("04012014") + QStringLiteral("30062014"),
                 n);
}

// Supplier 20: a person without any certificate nor state registration.
QString maria(const char* processo, int n) {
    // Kind 1 with an 11-digit CPF left-padded to 14. The state registration is all zeros.
    return hbl10(
        processo, "1", "00011144477735", "MARIA DE SOUZA",
        brancos(8) + QStringLiteral("000000000000000") + brancos(8) + QStringLiteral("000000000000000"),
        "000000000000000", "MS", kSemCertidao + kSemCertidao + kSemCertidao, n);
}

// HblTest only renames LicitacaoTest; each test starts from its ticked, grouping '1' state.
class HblTest : public LicitacaoTest {};

TEST_F(HblTest, ParticipantesCampoACampo) {
    ANEXO_II_HBL(run());
    const QStringList lines = linhas(QStringLiteral("HBL"));
    // Seven bidder records plus the closing record; asserting this keeps lines[i] in range in the
    // loop below.
    ASSERT_EQ(lines.size(), 8);
    // Only the first seven lines are 909 wide. The closing record is 2 + 903 + 6 = 911.
    EXPECT_EQ(larguraErrada(lines.mid(0, 7), 909), QStringList());
    EXPECT_EQ(lines.last().size(), 911);
    // Neither registration is present: blank dates and zero numbers, 46 characters in all.
    const QString semRegistro =
        brancos(8) + QStringLiteral("000000000000000") + brancos(8) + QStringLiteral("000000000000000");
    const QStringList expected{
        alfa("000000000045", 1),
        maria("000000000045", 2),
        hbl10("000000000045", "2", "04252011000110", "CONSTRUTORA BETA LTDA", semRegistro, "000000281112223",
              "MT", kSemCertidao + kSemCertidao + kSemCertidao, 3),
        // Neither CPF nor CNPJ: kind 3 with the supplier's code; FGTS 200, the lower of two.
        hbl10("000000000050", "3", "00000000000040", "OFICINA GAMA", semRegistro, "000000000000000", "MS",
              kSemCertidao + QStringLiteral("000000000000200") + QStringLiteral("02022014") +
                  QStringLiteral("02052014") + kSemCertidao,
              4),
        maria("000000000051", 5),
        alfa("000000000123", 6),
        maria("000000000123", 7),
        fechamento(903, 8),
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    // Every bidder's fields are present or deliberately empty, so the run must report no finding.
    EXPECT_EQ(achados(), QStringList());
}

TEST_F(HblTest, SemOpcaoFechamentoDe911) {
    // HBL's closing record stays 911 wide even when no bidder is written.
    EXPECT_EQ(semOpcao(&ANEXO_II_HBL, QStringLiteral("HBL")), QStringList{fechamento(903, 1)});
}

}  // namespace
