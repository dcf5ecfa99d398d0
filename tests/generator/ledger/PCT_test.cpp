// PCT: the court chart of tests/fixtures/ledger/plano.sql, field by field.
#include "LedgerFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Record 12 of the city hall (unit type 01): account, indicator, parent, level, title, nature,
// type, court account, court indicator and line.
QString conta12(const char* codigo, const char* indicador, const QString& superior, const char* nivel,
                const char* titulo, const char* natureza, const char* tipo, const char* pcasp,
                const char* indicadorPcasp, const char* seq) {
    return QStringLiteral("12") + QStringLiteral("01") + QString::fromUtf8(codigo) + kZeros21 +
           QString::fromUtf8(indicador) + superior + QString::fromUtf8(nivel) +
           texto(QString::fromUtf8(titulo), 100) + QString::fromUtf8(natureza) + QString::fromUtf8(tipo) +
           QString::fromUtf8(pcasp) + QString::fromUtf8(indicadorPcasp) + QString::fromUtf8(seq);
}

QString nivel11(const char* nivel, const char* digitos, const char* seq) {
    return QStringLiteral("11") + QStringLiteral("01") + QString::fromUtf8(nivel) +
           QString::fromUtf8(digitos) + brancos(171) + QString::fromUtf8(seq);
}

QString superior(const char* codigo) {
    return QString::fromUtf8(codigo) + kZeros21;
}

class PctTest : public LedgerTest {};

TEST_F(PctTest, PlanoDeMarcoNivelANivel) {
    ctx().options.gerarPlanoConta = true;
    ANEXO_II_PCT(run());
    const QStringList lines = linhas(QStringLiteral("PCT"));
    EXPECT_EQ(larguraErrada(lines, 185), QStringList());
    const QString zeros30 = QStringLiteral("000000000000000000000000000000");
    const QStringList expected{
        QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("2") + brancos(174) +
            QStringLiteral("000001"),
        nivel11("01", "01", "000002"),
        conta12("100000000", "0", zeros30, "01", "ATIVO", "D", "S", "100000000", "0", "000003"),
        nivel11("02", "01", "000004"),
        // Without nature: the nature of 111000000, the first account below it in code order.
        conta12("110000000", "0", superior("100000000"), "02", "ATIVO CIRCULANTE", "C", "S", "110000000", "0",
                "000005"),
        // 120000000 has no nature and nothing below it: not written.
        nivel11("03", "01", "000006"),
        conta12("111000000", "1", superior("110000000"), "03", "CAIXA E EQUIVALENTES DE CAIXA", "C", "S",
                "111000000", "1", "000007"),
        conta12("112000000", "2", superior("110000000"), "03", "CRÉDITOS A CURTO PRAZO", "D", "S",
                "112000000", "2", "000008"),
        nivel11("04", "01", "000009"),
        // Indicator "X": "0" in both fields.
        conta12("111100000", "0", superior("111000000"), "04", "CAIXA E EQUIVALENTES EM MOEDA NACIONAL", "D",
                "S", "111100000", "0", "000010"),
        nivel11("05", "01", "000011"),
        conta12("111110000", "0", superior("111100000"), "05", "CAIXA E EQUIVALENTES - CONSOLIDAÇÃO", "D",
                "S", "111110000", "0", "000012"),
        nivel11("06", "02", "000013"),
        // The court account "1.1.1.1.1.01.00" without its dots.
        conta12("111110100", "0", superior("111110000"), "06", "CAIXA", "D", "S", "111110100", "0", "000014"),
        nivel11("07", "02", "000015"),
        conta12("111110101", "0", superior("111110100"), "07", "CAIXA DA TESOURARIA", "D", "A", "111110101",
                "0", "000016"),
        QStringLiteral("99") + brancos(177) + QStringLiteral("000017")};
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    EXPECT_EQ(achados(), QStringList());
}

// From April the account sent from April is in the chart, at level 2 after 110000000.
TEST_F(PctTest, ContaEnviadaAPartirDeAbril) {
    ctx().options.gerarPlanoConta = true;
    mes(4);
    ANEXO_II_PCT(run());
    const QStringList lines = linhas(QStringLiteral("PCT"));
    EXPECT_EQ(larguraErrada(lines, 185), QStringList());
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[5], conta12("140000000", "0", superior("100000000"), "02",
                                "CONTA ENVIADA A PARTIR DE ABRIL", "D", "A", "140000000", "0", "000006"));
}

// Unticked, or without the entity's row, the file holds only its closing record.
TEST_F(PctTest, SoEncerramento) {
    struct Caso {
        bool plano;
        int entidade;
    };
    for (const Caso c : {Caso{false, 1}, Caso{true, 9}}) {
        ctx().options.gerarPlanoConta = c.plano;
        ctx().codEntidade = c.entidade;
        ANEXO_II_PCT(run());
        EXPECT_EQ(linhas(QStringLiteral("PCT")),
                  QStringList{QStringLiteral("99") + brancos(177) + QStringLiteral("000001")})
            << c.plano << ' ' << c.entidade;
    }
}

// A unit type that differs from the organ-type file is reported and written as the database has it.
TEST_F(PctTest, TipoDaUnidadeDiferenteDoTce) {
    ctx().options.gerarPlanoConta = true;
    ctx().codEntidade = 2;
    db->run(QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE = 5 WHERE EMPRESA = 2; COMMIT;"));
    ANEXO_II_PCT(run());
    db->run(QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE = 2 WHERE EMPRESA = 2; COMMIT;"));
    const QStringList lines = linhas(QStringLiteral("PCT"));
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], QStringLiteral("10") + QStringLiteral("05") + QStringLiteral("2") + brancos(174) +
                            QStringLiteral("000001"));
    EXPECT_EQ(lines[1].left(4), QStringLiteral("1105"));
    EXPECT_EQ(
        achados(),
        QStringList{QStringLiteral(
            "ERRO|Tipo da Unidade Orçamentária|O Tipo da Unidade Orçamentária da Entidade \"2\" esta "
            "diferente dos relacionados pelo TCE (Informado: \"5\" - o Certo: \"2\").|KARVO > Configurações "
            "> Entidade > Campo Código do Orgão|1")});
}

}  // namespace
