// PRL: the opinions by a CPF on the procurements homologated in March 2014
// (tests/fixtures/procurement/licitacoes.sql).
#include "LicitacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

QString prl10(const char* processo, const char* data, const char* tipo, const char* cpf, const QString& nome,
              int n) {
    return QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("2014") +
           QString::fromLatin1(processo) + QString::fromLatin1(data) + QString::fromLatin1(tipo) +
           QString::fromLatin1(cpf) + texto(nome, 100) + enderecoEntidade() + QStringLiteral("79100000") +
           QStringLiteral("6733211000") + texto(QStringLiteral("compras2014@vilademo.ms.gov.br"), 80) +
           seq(n);
}

class PrlTest : public LicitacaoTest {};

// The procurement with two winning items gives its one opinion once; the opinion by a CNPJ and the
// opinion of February's procurement are not reported; the e-mail is written as it stands.
TEST_F(PrlTest, PareceresCampoACampo) {
    ANEXO_II_PRL(run());
    const QStringList lines = linhas(QStringLiteral("PRL"));
    EXPECT_EQ(larguraErrada(lines, 338), QStringList());
    EXPECT_EQ(lines,
              (QStringList{
                  prl10("000000000045", "21032014", "4", "66677788899", QStringLiteral("JOANA TÉCNICA"), 1),
                  // Given on 11 February: a day that could be read as a month.
                  prl10("000000000123", "11022014", "3", "55566677720", QStringLiteral("PEDRO JURISTA"), 2),
                  fechamento(330, 3),
              }));
    EXPECT_EQ(achados(), QStringList());
}

TEST_F(PrlTest, TipoDoParecer) {
    const struct {
        const char* parecer;
        const char* tipo;
    } casos[] = {{"T", "1"}, {"E", "2"}, {"J", "3"}, {"X", "4"}};
    for (const auto& caso : casos) {
        db->run(QStringLiteral("UPDATE PARECERLIC SET PARECER = '%1' WHERE NUMLIC = 2; COMMIT;")
                    .arg(QString::fromLatin1(caso.parecer)));
        SetUp();
        ANEXO_II_PRL(run());
        EXPECT_EQ(linhas(QStringLiteral("PRL")).first().mid(30, 1), QString::fromLatin1(caso.tipo))
            << caso.parecer;
    }
}

TEST_F(PrlTest, SemOpcaoSoFechamento) {
    const QStringList lines = semOpcao(&ANEXO_II_PRL, QStringLiteral("PRL"));
    EXPECT_EQ(lines, QStringList{fechamento(330, 1)});
    EXPECT_EQ(larguraErrada(lines, 338), QStringList());
}

}  // namespace
