// COB: the works register of entity 1 of tests/fixtures/budget/empenhos.sql field by field with its
// findings (among them the quantity longer than its five positions), texts longer than their fields,
// and an entity without works.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Shares one base for every test in the suite, loaded from the budget fixture of commitments and
// works.
class CobTest : public EscritorTest {
  protected:
    // Runs once before the suite's tests, so every test here reads the same opened base.
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/empenhos.sql")); }
};

// Writes COB for the run's entity and checks each line against the expected text, then checks the
// whole list of findings.
TEST_F(CobTest, ObrasDaEntidadeCampoACampo) {
    ANEXO_II_COB(run());
    const QStringList lines = linhas(QStringLiteral("COB"));
    // Every line must be 324 wide: for a record, 2+2+2+4+4 of head, 100 description, 8+8
    // coordinates, 2 unit, 5 quantity, 100 address, 20 district, 50 inspector, 11 CPF and 6
    // sequence add up to 324; the trailer is 2+316+6.
    EXPECT_EQ(larguraErrada(lines, 324), QStringList());
    // Four works records with sequences 000001 to 000004, then the trailer numbered 000005; a
    // missing or extra work moves every later sequence.
    const QStringList expected{
        // Unit of measure "1": accepted (01 is listed) but written as it is.
        QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("0012") +
            QStringLiteral("2013") + texto(QStringLiteral("PAVIMENTACAO DA RUA A"), 100) +
            QStringLiteral("20273000") + QStringLiteral("54370000") + QStringLiteral("1 ") +
            QStringLiteral("01501") + texto(QStringLiteral("RUA A, S/N"), 100) +
            texto(QStringLiteral("CENTRO"), 20) + texto(QStringLiteral("CARLOS PEREIRA"), 50) +
            QStringLiteral("11144477735") + QStringLiteral("000001"),
        // Code 12345 (its last four digits), longitude of nine digits (its first eight), quantity
        // 123456 (its first five), no address, district nor inspector.
        QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("2345") +
            QStringLiteral("2014") + texto(QStringLiteral("ESCOLA MUNICIPAL"), 100) +
            QStringLiteral("02027300") + QStringLiteral("54370000") + QStringLiteral("08") +
            QStringLiteral("12345") + brancos(100) + brancos(20) + brancos(50) +
            QStringLiteral("00000000000") + QStringLiteral("000002"),
        QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("0007") +
            QStringLiteral("2014") + texto(QStringLiteral("POSTO DE SAUDE"), 100) +
            QStringLiteral("20280000") + QStringLiteral("54380000") + QStringLiteral("  ") +
            QStringLiteral("00000") + texto(QStringLiteral("AVENIDA B, 100"), 100) +
            texto(QStringLiteral("JARDIM"), 20) + texto(QStringLiteral("ANA LIMA"), 50) +
            QStringLiteral("12345678900") + QStringLiteral("000003"),
        // The description cut to its 100 positions, the address to its first 100 characters, the
        // district to its first 20, the inspector's name to its first 50.
        QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("05") + QStringLiteral("0009") +
            QStringLiteral("2014") +
            QStringLiteral("CONSTRUCAO DA QUADRA POLIESPORTIVA COBERTA DA ESCOLA MUNICIPAL RURAL DO "
                           "DISTRITO DE SANTA LUZIA, ETA") +
            QStringLiteral("20290000") + QStringLiteral("54390000") + QStringLiteral("99") +
            QStringLiteral("00010") +
            QStringLiteral("RODOVIA MUNICIPAL VD-010, KM 12, ENTRADA A DIREITA APOS A PONTE DO RIBEIRAO, AO "
                           "LADO DA ESCOLA RURAL") +
            QStringLiteral("DISTRITO DE SANTA LU") +
            QStringLiteral("FRANCISCO DE ASSIS NASCIMENTO DOS SANTOS ALBUQUERQ") +
            QStringLiteral("52998224725") + QStringLiteral("000004"),
        QStringLiteral("99") + brancos(316) + QStringLiteral("000005")};
    // Stops the test on a size mismatch, before the loop can index past the end of lines.
    ASSERT_EQ(lines.size(), expected.size());
    // Tags each failure with its 1-based line number, matching the sequence written at the end of
    // that line.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;

    // Menu path that most findings point to for correcting the work.
    const QString obras = QStringLiteral("VORNIS > Cadastros Auxiliares > 15 - Cadastro de Obras");
    // The trailing space is part of the expected text and must stay for the comparison to match.
    const QString fiscais =
        QStringLiteral("VORNIS > Cadastros Auxiliares > 15 - Cadastro de Fiscais de Obra ");
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral(
                "ERRO|Código da Obra|O Código da Obra não pode conter mais que 4 Digitos. Obra: 12345|") +
                obras + QStringLiteral("|2"),
            QStringLiteral("ERRO|Endereço da Obra|O Endereço da Obra não pode ser vazio. Obra: 12345|") +
                obras + QStringLiteral("|2"),
            QStringLiteral("ERRO|Bairro da Obra|O Bairro da Obra não pode ser vazio. Obra: 12345|") + obras +
                QStringLiteral("|2"),
            QStringLiteral(
                "ERRO|Fiscal de Obra|O Fiscal de Obra precisa ser cadastrado para a Obra: 12345|") +
                obras + QStringLiteral(" > Edite a Obra > Botão \"Fiscais\" |2"),
            QStringLiteral("ERRO|Unidade de Medida|A Unidade de Medida da Obra é Inválida. Obra: 12345|") +
                obras + QStringLiteral("|2"),
            QStringLiteral(
                "ERRO|Quantidade da Obra|A Quantidade da Obra não pode conter mais que 5 Digitos. Obra: "
                "12345 - Quantidade: 123456|") +
                obras + QStringLiteral("|2"),
            QStringLiteral("ERRO|CPF do Fiscal de Obra|O CPF do Fiscal de Obra é inválido. Obra: 7|") +
                fiscais + QStringLiteral("|3"),
            QStringLiteral(
                "ERRO|Unidade de Medida|A Unidade de Medida da Obra não pode ser vazio. Obra: 7|") +
                obras + QStringLiteral("|3")}));
}

// An entity whose works register is empty still gets a COB file with just the trailer.
TEST_F(CobTest, EntidadeSemObras) {
    // Set before run() so the writer reads entity 3 instead of entity 1.
    ctx().codEntidade = 3;
    ANEXO_II_COB(run());
    // The trailer alone, numbered 000001 since no record comes before it.
    EXPECT_EQ(linhas(QStringLiteral("COB")),
              QStringList{QStringLiteral("99") + brancos(316) + QStringLiteral("000001")});
    // The last state reported to the observer marks the file as having no information.
    EXPECT_EQ(avulsa->observer.rows.last().state, FileState::NoInformation);
}

}  // namespace
