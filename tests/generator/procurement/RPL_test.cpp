// RPL: the committee members of the procurements homologated in March 2014
// (tests/fixtures/procurement/licitacoes.sql).
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Process, committee kind, role, CPF, act number and date, name; then the entity's address.
QString rpl20(const char* processo, const char* tipo, const char* atribuicao, const char* cpf,
              const char* ato, const char* data, const QString& nome, int n) {
    // Fields are concatenated with no separators, so every record's width comes from the fixed
    // field sizes; seq(n) ends the line with its sequence number, matching fechamento's count.
    return QStringLiteral("20") + QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("2014") +
           QString::fromLatin1(processo) + QString::fromLatin1(tipo) + QString::fromLatin1(atribuicao) +
           QString::fromLatin1(cpf) + QStringLiteral("1") + QString::fromLatin1(ato) +
           QString::fromLatin1(data) + brancos(16) + texto(nome, 80) + brancos(50) + QStringLiteral("0") +
           enderecoEntidade() + QStringLiteral("79100000") + QStringLiteral("6733211000") +
           texto(QStringLiteral("compras2014@vilademo.ms.gov.br"), 80) + brancos(2) + seq(n);
}

class RplTest : public LicitacaoTest {};

TEST_F(RplTest, MembrosDasComissoesCampoACampo) {
    ANEXO_II_RPL(run());
    const QStringList lines = linhas(QStringLiteral("RPL"));
    // Six committee members plus one closing line.
    ASSERT_EQ(lines.size(), 7);
    // larguraErrada answers the lines that are not 393 wide, so an empty list means all six member
    // lines are.
    EXPECT_EQ(larguraErrada(lines.mid(0, 6), 393), QStringList());
    EXPECT_EQ(lines.last().size(), 397);
    const QStringList expected{
        rpl20("000000000045", "2", "4", "00033344455566", "8", "01022014",
              QStringLiteral("EDUARDO SECRETÁRIO"), 1),
        rpl20("000000000050", "2", "5", "00044455566677", "9", "01032014",
              QStringLiteral("FÁBIO RESPONSÁVEL"), 2),
        // Committee of kind 'E'; the posts 'PREGOEIRO', 'Membro', 'Presidente' and 'Assessor'.
        rpl20("000000000123", "1", "6", "00012345678909", "5", "02012014", QStringLiteral("ANA PREGOEIRA"),
              3),
        rpl20("000000000123", "1", "2", "00098765432100", "5", "02012014", QStringLiteral("BRUNO APOIO"), 4),
        rpl20("000000000123", "1", "3", "00011122233396", "5", "02012014", QStringLiteral("CARLA CHEFE"), 5),
        rpl20("000000000123", "1", "2", "00022233344405", "5", "02012014", QStringLiteral("DANIEL ASSESSOR"),
              6),
        fechamento(389, 7),
    };
    // Compared line by line so a failure names its 1-based line.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    EXPECT_EQ(achados(), QStringList());
}

// Every post of the register, in either letter case.
TEST_F(RplTest, AtribuicaoPeloCargoEmQualquerCaixa) {
    const struct {
        const char* cargo;
        const char* atribuicao;
    } casos[] = {
        {"LEILOEIRO", "1"},  {"Leiloeiro", "1"},          {"MEMBRO", "2"},    {"PRESIDENTE", "3"},
        {"Secretario", "4"}, {"SERVIDOR DESIGNADO", "5"}, {"pregoeiro", "6"}, {"Assessor", "2"},
    };
    // Offset 23 is the role field: "20"+"02"+"05"+"2014" take 10 characters and the 12-digit
    // process plus the 1-digit kind reach 23. For example, "pregoeiro" must put "6" there.
    for (const auto& caso : casos) {
        // Committed so the generator's own reads see the new post.
        db->run(QStringLiteral("UPDATE MEMBROS SET CARGO = '%1' WHERE CODCOMISS = 2; COMMIT;")
                    .arg(QString::fromLatin1(caso.cargo)));
        // Repeats the fixture's setup so each run starts as the first did.
        SetUp();
        ANEXO_II_RPL(run());
        EXPECT_EQ(linhas(QStringLiteral("RPL")).first().mid(23, 1), QString::fromLatin1(caso.atribuicao))
            << caso.cargo;
    }
    // The update was committed, so committee 2 gets its 'SECRETARIO' post back, which the
    // field-by-field test expects as role "4".
    db->run(QStringLiteral("UPDATE MEMBROS SET CARGO = 'SECRETARIO' WHERE CODCOMISS = 2; COMMIT;"));
}

TEST_F(RplTest, SemOpcaoFechamentoDe397) {
    // Without the option only the closing line is written, so its sequence is 1.
    EXPECT_EQ(semOpcao(&ANEXO_II_RPL, QStringLiteral("RPL")), QStringList{fechamento(389, 1)});
}

}  // namespace
