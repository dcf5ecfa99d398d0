// CON on tests/fixtures/contracts/contratos.sql: March 2014 field by field (a contract signed and
// amended in the month, one amended only, records 11, 21, 22 in date order with the running value,
// 23 for a negative addendum), the findings, the codes compared whole and an empty month.
#include "../EscritorFixture.h"
#include "generator/contracts/ContractWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ and unit, contract number, year and the constant 1.
QString chave(const char* numero, const char* ano) {
    // chave("1", "2014") gives "0205", nineteen zeros and "1", then "2014" and "1": 29 characters.
    // The year is taken as given, so "0014" stays "0014".
    return QStringLiteral("0205") + QString::fromLatin1(numero).rightJustified(20, u'0') +
           QString::fromLatin1(ano) + u'1';
}
// Supplier names padded by texto to the 50 columns their field takes; several records below share
// them.
const QString kConstrutora = texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50);
const QString kMaria = texto(QStringLiteral("MARIA DE SOUZA"), 50);

// Loads contratos.sql once for the suite. gera runs the CON writer on the fixture's run and
// returns its lines after checking their width.
class ConTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("contracts/contratos.sql")); }
    QStringList gera() {
        ANEXO_II_CON(run());
        const QStringList lines = linhas(QStringLiteral("CON"));
        // larguraErrada must return nothing, so every line, trailer included, is exactly 939
        // characters.
        EXPECT_EQ(larguraErrada(lines, 939), QStringList());
        return lines;
    }
};

TEST_F(ConTest, MarcoCampoACampo) {
    const QString c1 = chave("1", "2014");
    const QString c2 = chave("2", "2013");
    // Year "0014" is passed as stored; the finding "O Ano do Contrato está Incorreto" for contract
    // 0003 points at this contract's record 10, sequence number 10.
    const QString c3 = chave("3", "0014");
    const QString c4 = chave("4", "2014");
    const QString c8 = chave("8", "2013");
    const QString c9 = chave("9", "2014");
    // Each record ends with its six-digit sequence number, 000001 to 000016, with the 99 trailer
    // last. The running values follow the increases: 100000,00 + 5000,00 = 105000,00, then +
    // 2500,00 = 107500,00.
    const QStringList expected{
        // 0001/2014: signed (on the 1st) and amended in March (type 1); dispensation with ground 03.
        QStringLiteral("10") + c1 +
            QStringLiteral("11444777000161"
                           "01032014"
                           "05032014"
                           "03032014"
                           "31122014"
                           "1") +
            texto(QStringLiteral("PAVIMENTAÇÃO DA RUA A"), 255) + QStringLiteral("0000100000,00") +
            kConstrutora +
            QStringLiteral("2"
                           "10"
                           "03") +
            texto(QStringLiteral("EMERGENCIA"), 250) + texto(QStringLiteral("MENOR PRECO"), 245) +
            QStringLiteral("00000012"
                           "2014"
                           "00000000000000201455"
                           "007"
                           "01"
                           "000001"),
        QStringLiteral("11") + c1 +
            QStringLiteral("01"
                           "0012"
                           "2013") +
            brancos(200) + brancos(692) + QStringLiteral("000002"),
        QStringLiteral("21") + c1 +
            QStringLiteral("0004"
                           "31032014"
                           "0090") +
            brancos(886) + QStringLiteral("000003"),
        // The increases in date order (the month's first and last day), each with the value so far.
        QStringLiteral("22") + c1 +
            QStringLiteral("0001"
                           "01032014"
                           "0000005000,00"
                           "0000000000,00"
                           "0000105000,00") +
            brancos(851) + QStringLiteral("000004"),
        QStringLiteral("22") + c1 +
            QStringLiteral("0002"
                           "31032014"
                           "0000002500,00"
                           "0000000000,00"
                           "0000107500,00") +
            brancos(851) + QStringLiteral("000005"),
        // The rescissions in date order, each with what the contract committed.
        QStringLiteral("23") + c1 +
            QStringLiteral("0007"
                           "01032014"
                           "01032014"
                           "0000000050,00"
                           "0000020000,00") +
            brancos(856) + QStringLiteral("000006"),
        QStringLiteral("23") + c1 +
            QStringLiteral("0003"
                           "31032014"
                           "31032014"
                           "0000001000,00"
                           "0000020000,00") +
            brancos(856) + QStringLiteral("000007"),
        // 0002/2013: only amended in March (type 2); nothing to report of ground, justification, reason.
        QStringLiteral("10") + c2 +
            QStringLiteral("00011144477735"
                           "01062013") +
            brancos(8) +
            QStringLiteral("01062013"
                           "31052014"
                           "2") +
            texto(QStringLiteral("LIMPEZA URBANA"), 255) + QStringLiteral("0000005000,00") + kMaria +
            QStringLiteral("1"
                           "11"
                           "00") +
            brancos(250) + brancos(245) +
            QStringLiteral("00000000"
                           "0000"
                           "00000000000000000000"
                           "000"
                           "00"
                           "000008"),
        QStringLiteral("21") + c2 +
            QStringLiteral("0001"
                           "01032014"
                           "0090") +
            brancos(886) + QStringLiteral("000009"),
        // 0003: modality "1" is no dispensation: ground and texts left out; signed on the 1st, not amended.
        QStringLiteral("10") + c3 +
            QStringLiteral("00011144477735"
                           "01032014"
                           "21032014"
                           "20032014"
                           "30062014"
                           "1") +
            texto(QStringLiteral("MATERIAL"), 255) + QStringLiteral("0000000300,00") + kMaria +
            QStringLiteral("1"
                           "01"
                           "00") +
            brancos(250) + brancos(245) +
            QStringLiteral("00000020"
                           "2014"
                           "00000000000000000000"
                           "012"
                           "02"
                           "000010"),
        QStringLiteral("11") + c3 +
            QStringLiteral("00"
                           "0012"
                           "2013") +
            brancos(200) + brancos(692) + QStringLiteral("000011"),
        // 0004: sub-subject 99 carries the object; signed on the 31st, its apostille is no amendment.
        QStringLiteral("10") + c4 +
            QStringLiteral("11444777000161"
                           "31032014") +
            brancos(24) + QStringLiteral("1") + texto(QStringLiteral("REFORMA DO POSTO"), 255) +
            QStringLiteral("0000000700,00") + kConstrutora +
            QStringLiteral("2"
                           "99"
                           "00") +
            brancos(250) + brancos(245) +
            QStringLiteral("00000000"
                           "0000"
                           "00000000000000000000"
                           "000"
                           "99"
                           "000012"),
        QStringLiteral("11") + c4 +
            QStringLiteral("99"
                           "0007"
                           "2014") +
            texto(QStringLiteral("REFORMA DO POSTO"), 200) + brancos(692) + QStringLiteral("000013"),
        // 0008/2013: amended on the 31st only (type 2); its work and increase are committed only on an
        // extra-budget allocation.
        QStringLiteral("10") + c8 +
            QStringLiteral("00011144477735"
                           "02052013") +
            brancos(8) +
            QStringLiteral("02052013"
                           "31122014"
                           "2") +
            texto(QStringLiteral("CONSERVAÇÃO DE ESTRADAS"), 255) + QStringLiteral("0000001000,00") + kMaria +
            QStringLiteral("1"
                           "08"
                           "00") +
            brancos(250) + brancos(245) +
            QStringLiteral("00000000"
                           "0000"
                           "00000000000000000000"
                           "000"
                           "01"
                           "000014"),
        // 0009: signed on the 31st, not amended.
        QStringLiteral("10") + c9 +
            QStringLiteral("11444777000161"
                           "31032014") +
            brancos(24) + QStringLiteral("1") + texto(QStringLiteral("MATERIAL DE LIMPEZA"), 255) +
            QStringLiteral("0000000050,00") + kConstrutora +
            QStringLiteral("2"
                           "08"
                           "00") +
            brancos(250) + brancos(245) +
            QStringLiteral("00000000"
                           "0000"
                           "00000000000000000000"
                           "000"
                           "00"
                           "000015"),
        QStringLiteral("99") + brancos(931) + QStringLiteral("000016"),
    };
    const QStringList lines = gera();
    // The sizes are compared first, so a count mismatch prints every line; then each line is
    // compared and reported with its 1-based number.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

// The last field of each finding is the sequence number of its record: 8 is contract 0002's record
// 10, 10 and 11 are contract 0003's records 10 and 11, and 12 is contract 0004's record 10.
TEST_F(ConTest, AchadosDeMarco) {
    gera();
    const QString contratos = QStringLiteral("VORNIS > Cadastros Auxiliares > Contratos > ");
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral("ERRO|Fundamento Legal|O Fundamento Legal é Obrigatório. Contrato: \"0002\" |") +
                contratos + QStringLiteral("Campo Fundam. Legal |8"),
            QStringLiteral(
                "ERRO|Justificativa para Contratação|A Justificativa para Contratação é Obrigatório. "
                "Contrato: \"0002\" |") +
                contratos + QStringLiteral("Campo Justificativa para Contratação |8"),
            QStringLiteral(
                "ERRO|Razão da Escolha do Fornecedor|A Razão da Escolha do Fornecedor é Obrigatório. "
                "Contrato: \"0002\" |") +
                contratos + QStringLiteral("Campo Razão da Escolha do Fornecedor |8"),
            QStringLiteral(
                "ERRO|Numero/Ano da Licitação do Contrato|Numero/Ano da Licitação do Contrato é "
                "Obrigatório quando a modalidade da licitação for 10,11 ou 99. Contrato: \"0002\" |VORNIS > "
                "Cadastro Auxiliares > Contratos > Campo Nº Proc. Licit.|8"),
            QStringLiteral(
                "ERRO|Ano do Contrato|O Ano do Contrato está Incorreto. Contrato: \"0003\" |VORNIS > "
                "Cadastro Auxiliares > Contratos > Campo Ano.|10"),
            QStringLiteral(
                "ERRO|Sub Assunto do Contrato|O código do Sub Assunto do contrato não pode ficar em branco. "
                "Contrato: \"0003\" |Módulo VORNIS > Contratos > campo Tipo Contrato Obra|11"),
            QStringLiteral(
                "ERRO|Numero/Ano da Licitação do Contrato|Numero/Ano da Licitação do Contrato é "
                "Obrigatório quando a modalidade da licitação for 10,11 ou 99. Contrato: \"0004\" |VORNIS > "
                "Cadastro Auxiliares > Contratos > Campo Nº Proc. Licit.|12"),
        }));
}

// In May and June the file holds only the 99 trailer, numbered 000001, and still passes the width
// check in gera.
TEST_F(ConTest, MesesSemContratos) {
    for (const int m : {5, 6}) {
        mes(m);
        EXPECT_EQ(gera(), QStringList{QStringLiteral("99") + brancos(931) + QStringLiteral("000001")}) << m;
    }
}

// Each row gives a modality and a legal ground and the four flags contratos::exigencias must
// return for them.
TEST(ExigenciasDoContrato, ModalidadeEFundamento) {
    struct Caso {
        const char* modalidade;
        const char* fundamento;
        bool dispensa, exigeFundamento, justificativa, processo;
    };
    // Modality "10" with no ground requires all four flags. Grounds "01" and "02" leave only
    // dispensa and processo; "1" and "03" add justificativa. Ground "1" is not read as "01",
    // modality "9" does not behave like "99", and "99" asks only for processo.
    const Caso casos[] = {
        {"", "", false, false, false, false},   {"1", "", false, false, false, false},
        {"01", "", false, false, false, false}, {"08", "01", false, false, false, false},
        {"10", "", true, true, true, true},     {"10", "01", true, false, false, true},
        {"10", "02", true, false, false, true}, {"10", "1", true, false, true, true},
        {"10", "03", true, false, true, true},  {"11", "01", true, false, true, true},
        {"11", "", true, true, true, true},     {"99", "", false, false, false, true},
        {"9", "", false, false, false, false},
    };
    // Each failure prints modality/ground, so the failing row is named.
    for (const Caso& c : casos) {
        const contratos::Exigencias e =
            contratos::exigencias(QString::fromLatin1(c.modalidade), QString::fromLatin1(c.fundamento));
        EXPECT_EQ(e.dispensa, c.dispensa) << c.modalidade << "/" << c.fundamento;
        EXPECT_EQ(e.fundamento, c.exigeFundamento) << c.modalidade << "/" << c.fundamento;
        EXPECT_EQ(e.justificativa, c.justificativa) << c.modalidade << "/" << c.fundamento;
        EXPECT_EQ(e.processo, c.processo) << c.modalidade << "/" << c.fundamento;
    }
}

}  // namespace
