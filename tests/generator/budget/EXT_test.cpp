// EXT on tests/fixtures/budget/extras.sql: March 2014 field by field (receipts, a discount receipt
// without movements, payments gross and net, an unclassified and a wrongly classified ficha), the
// findings, the three description items, the bank-balance comparison and an empty month.
#include "../EscritorFixture.h"
#include "generator/budget/ExtraWriters.h"
#include "generator/budget/Extras.h"
#include "generator/registries/ComparativoFR.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Organ 02, unit 05 and category of every head.
const QString kReceita = QStringLiteral(
    "02"
    "05"
    "0");
// Same organ and unit as kReceita. The category digit is 1 here and 0 there, which separates
// payment heads from receipt heads.
const QString kDespesa = QStringLiteral(
    "02"
    "05"
    "1");
// The financial unit (the run's, 05) and the account.
const QString kConta1 = QStringLiteral(
    "05"
    "001"
    "1234"
    "000000012345"
    "6"
    "01");
// A second account of the run's unit 05, with a letter as its check digit. Receipt 101 and part of
// payment 1013 move through it. Each account block is 2 + 3 + 4 + 12 + 1 + 2 = 24 characters.
const QString kConta2 = QStringLiteral(
    "05"
    "104"
    "0001"
    "000000000777"
    "X"
    "02");

// The whole suite shares one database built from the extras script. Each test gets its own copy of
// the checks tables.
class ExtTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/extras.sql")); }
    void SetUp() override {
        // The checks fixture tables are copied into the run's tables folder before the base setup
        // runs.
        copiaPasta(QStringLiteral("tests/fixtures/checks/tabelas"), pastas.tabelas());
        EscritorTest::SetUp();
    }
    // Writes EXT for the current run and returns its lines. It fails the test if any line is not
    // 90 wide. Record 10 is 2 + 19 + 50 + 13 + 6, record 11 is 2 + 19 + 24 + 13 + 26 + 6, and
    // record 12 is 2 + 19 + 24 + 6 + 13 + 20 + 6.
    QStringList gera() {
        ANEXO_II_EXT(run());
        const QStringList lines = linhas(QStringLiteral("EXT"));
        EXPECT_EQ(larguraErrada(lines, 90), QStringList());
        return lines;
    }
};

TEST_F(ExtTest, MarcoCampoACampo) {
    // Each head is kReceita or kDespesa plus 14 characters, 19 in all. After the two-character
    // record type, the six-digit number therefore sits at offset 15 and the 50-character
    // description at offset 21.
    const QString r100 = kReceita + QStringLiteral(
                                        "01"
                                        "001"
                                        "002"
                                        "000100");
    const QString r101 = kReceita + QStringLiteral(
                                        "01"
                                        "001"
                                        "002"
                                        "000101");
    const QString r107 = kReceita + QStringLiteral(
                                        "01"
                                        "001"
                                        "002"
                                        "000107");
    const QString r108 = kReceita + QStringLiteral(
                                        "01"
                                        "001"
                                        "002"
                                        "000108");
    // Receipt 102 has its classification fields left blank, and 106 has only its first two filled.
    // Both still get a record 10.
    const QString r102 = kReceita + QStringLiteral(
                                        "  "
                                        "   "
                                        "   "
                                        "000102");
    const QString r106 = kReceita + QStringLiteral(
                                        "01"
                                        "002"
                                        "   "
                                        "000106");
    const QString p1013 = kDespesa + QStringLiteral(
                                         "01"
                                         "001"
                                         "002"
                                         "001013");
    // Payment 1014 is of type 04 and gets only a record 10, with no movement records. The missing
    // record 11 appears among the findings checked in AchadosDeMarco.
    const QString p1014 = kDespesa + QStringLiteral(
                                         "04"
                                         "003"
                                         "002"
                                         "001014");
    const QString p1016 = kDespesa + QStringLiteral(
                                         "  "
                                         "   "
                                         "   "
                                         "001016");
    // Sequence numbers run from 000001 to 000026 without gaps across every record type, and the
    // closing record takes the last one.
    const QStringList expected{
        // Receipts by ficha: 11 (100, 101, and 107 and 108 of 1 and 31 March; not 109 of 28 February,
        // 113 of 1 April, nor 114 of a budget ficha), 12 (the discount, no movements), 15; entity 2's
        // 105 and the carried-over 103 left out.
        QStringLiteral("10") + r100 + texto(QStringLiteral("INSS RETIDO"), 50) +
            QStringLiteral("0000000300,00") + QStringLiteral("000001"),
        QStringLiteral("11") + r100 + kConta1 + QStringLiteral("0000000300,00") + brancos(26) +
            QStringLiteral("000002"),
        QStringLiteral("12") + r100 + kConta1 +
            QStringLiteral("100000"
                           "0000000300,00") +
            brancos(20) + QStringLiteral("000003"),
        QStringLiteral("10") + r101 + texto(QStringLiteral("INSS RETIDO"), 50) +
            QStringLiteral("0000000050,00") + QStringLiteral("000004"),
        QStringLiteral("11") + r101 + kConta2 + QStringLiteral("0000000050,00") + brancos(26) +
            QStringLiteral("000005"),
        QStringLiteral("12") + r101 + kConta2 +
            QStringLiteral("399000"
                           "0000000050,00") +
            brancos(20) + QStringLiteral("000006"),
        QStringLiteral("10") + r107 + texto(QStringLiteral("INSS RETIDO"), 50) +
            QStringLiteral("0000000001,00") + QStringLiteral("000007"),
        QStringLiteral("11") + r107 + kConta1 + QStringLiteral("0000000001,00") + brancos(26) +
            QStringLiteral("000008"),
        QStringLiteral("12") + r107 + kConta1 +
            QStringLiteral("100000"
                           "0000000001,00") +
            brancos(20) + QStringLiteral("000009"),
        QStringLiteral("10") + r108 + texto(QStringLiteral("INSS RETIDO"), 50) +
            QStringLiteral("0000000002,00") + QStringLiteral("000010"),
        QStringLiteral("11") + r108 + kConta1 + QStringLiteral("0000000002,00") + brancos(26) +
            QStringLiteral("000011"),
        QStringLiteral("12") + r108 + kConta1 +
            QStringLiteral("100000"
                           "0000000002,00") +
            brancos(20) + QStringLiteral("000012"),
        QStringLiteral("10") + r102 + brancos(50) +
            QStringLiteral("0000000020,00"
                           "000013"),
        QStringLiteral("10") + r106 + brancos(50) +
            QStringLiteral("0000000008,00"
                           "000014"),
        QStringLiteral("11") + r106 + kConta1 + QStringLiteral("0000000008,00") + brancos(26) +
            QStringLiteral("000015"),
        QStringLiteral("12") + r106 + kConta1 +
            QStringLiteral("100000"
                           "0000000008,00") +
            brancos(20) + QStringLiteral("000016"),
        // Payments: 1013 gross 80 + 20 + 15 + 1 (1 March) + 2 (31 March) (the DESCONTO split, 28
        // February's and 1 April's apart), net by account; the budget ficha's 1021, entity 2's 1022 and
        // the carried-over 1015 left out.
        QStringLiteral("10") + p1013 + texto(QStringLiteral("INSS RETIDO"), 50) +
            QStringLiteral("0000000118,00") + QStringLiteral("000017"),
        QStringLiteral("11") + p1013 + kConta1 + QStringLiteral("0000000081,00") + brancos(26) +
            QStringLiteral("000018"),
        QStringLiteral("12") + p1013 + kConta1 +
            QStringLiteral("100000"
                           "0000000081,00") +
            brancos(20) + QStringLiteral("000019"),
        QStringLiteral("11") + p1013 + kConta2 + QStringLiteral("0000000017,00") + brancos(26) +
            QStringLiteral("000020"),
        QStringLiteral("12") + p1013 + kConta2 +
            QStringLiteral("100000"
                           "0000000017,00") +
            brancos(20) + QStringLiteral("000021"),
        QStringLiteral("10") + p1014 + texto(QStringLiteral("REPASSE"), 50) +
            QStringLiteral("0000000040,00"
                           "000022"),
        QStringLiteral("10") + p1016 + texto(QStringLiteral("OUTROS"), 50) +
            QStringLiteral("0000000007,00"
                           "000023"),
        QStringLiteral("11") + p1016 + kConta1 + QStringLiteral("0000000007,00") + brancos(26) +
            QStringLiteral("000024"),
        QStringLiteral("12") + p1016 + kConta1 +
            QStringLiteral("100000"
                           "0000000007,00") +
            brancos(20) + QStringLiteral("000025"),
        QStringLiteral("99") + brancos(82) + QStringLiteral("000026"),
    };
    // Payment 1013 shows the gross amount and the net movements apart. Record 10 carries 118,00,
    // while its two record 11 lines add up to 81,00 + 17,00 = 98,00.
    const QStringList lines = gera();
    // The count is compared first, with the whole output in the message. That way a shifted line
    // shows in full instead of as a cascade of per-line mismatches.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
    // Each line is then checked on its own. The message gives the 1-based line number, which
    // matches the sequence field.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
}

// Ficha 15's empty description repeats ficha 12's finding but for its path: the log keeps the first.
TEST_F(ExtTest, AchadosDeMarco) {
    // Only the findings are checked here, although gera still verifies the line width.
    gera();
    // These are the screen paths for fichas 12 and 25. Each ends with the file line that raised
    // the finding: 13 is receipt 102's record 10, and 23 is payment 1016's record 10.
    const QString tipo12 =
        QStringLiteral("KARVO > Configurações > Tipo Ficha Extra > Procure por FICHA: \"12\" |13");
    const QString tipo25 =
        QStringLiteral("KARVO > Configurações > Tipo Ficha Extra > Procure por FICHA: \"25\" |23");
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral(
                "ERRO|Código do Grupo da Fonte Recursos|O código do Grupo das Fontes de Recursos \"3\" não "
                "existe na tabela oficial do TCE||6"),
            QStringLiteral(
                "ERRO|Código da Especificação da Fonte Recursos|O código da Especificação da Fonte de "
                "Recursos  \"99\" não existe na tabela oficial do TCE|") +
                extras::resolverFonte() + QStringLiteral("|6"),
            QStringLiteral("ERRO|Tipo do Lançamento Extra|O TIPO do Lançamento Extra não foi informado|") +
                tipo12,
            QStringLiteral(
                "ERRO|SubTipo do Lançamento Extra|O SubTipo do Lançamento Extra não foi informado|") +
                tipo12,
            QStringLiteral(
                "ERRO|Desdobramento de SubTipo|O Desdobramento do SubTipo do Lançamento Extra não foi "
                "informado|") +
                tipo12,
            QStringLiteral(
                "ERRO|Descrição do Desdobramento do Subtipo|A Descrição do Desdobramento de Subtipo do "
                "Lançamento precisa ser informado.|KARVO > Configurações > Tipo de Ficha Extra > Procure "
                "por FICHA: \"12\" |13"),
            QStringLiteral(
                "ERRO|Desdobramento do Subtipo|O Desdobramento de Subtipo do Lançamento não pode ser Zero "
                "quando o Tipo for 1 e o SubTipo for 001,002,003 ou 004|KARVO > Configurações > Tipo de "
                "Ficha Extra > Procure por FICHA: \"15\" |14"),
            QStringLiteral(
                "ERRO|Movimentação Financeira (Reg.11)|Este registro é obrigatória para a Categoria = "
                "\"1\" (Despesa) e Tipo Lançamento = \"01\" (Depósitos e Consignações) ou \"04\" "
                "(Transferências Financeiras). PKEMP/Ficha Extra: 014/23||23"),
            QStringLiteral(
                "ERRO|Tipo do Lançamento Extra|O Códido do TIPO do Lançamento Extra é inválido.|") +
                tipo25,
            QStringLiteral(
                "ERRO|SubTipo do Lançamento Extra|O Códido do SubTipo do Lançamento Extra não pode ser "
                "ZERO.|") +
                tipo25,
            QStringLiteral(
                "ERRO|Desdobramento do Subtipo|O Desdobramento de Subtipo do Lançamento precisa ser Zero.|"
                "KARVO > Configurações > Tipo de Ficha Extra > Procure por FICHA: \"25\" |23"),
        }));
    // Exactly one finding of this run was counted as ignored instead of being added to the list
    // above.
    EXPECT_EQ(run().ErroIgnorado(), 1);
}

// The description of record 10 by the option: the receipt's history or the commitment's text, or
// the ficha's own description (an empty one is then the ficha's finding).
TEST_F(ExtTest, DescricaoPelaOpcao) {
    // Each case gives a description option and the texts expected in receipt 100's and payment
    // 1013's record 10. When the option uses the ficha's own description, it also gives the field
    // of the finding raised for ficha 12's empty one.
    struct Caso {
        int opcao;
        const char* receita100;
        const char* despesa1013;
        const char* campoVazio;
    };
    const Caso casos[] = {
        {1, "RETENÇÃO DO INSS DA FOLHA", "INSS DA FOLHA DE MARÇO", nullptr},
        {2, "INSS RETIDO NA FOLHA", "INSS RETIDO NA FOLHA", "Descrição da Ficha Extra"},
    };
    for (const Caso& c : casos) {
        // SetUp is called again by hand, so each option starts from freshly copied tables. The
        // option is changed only after that call.
        SetUp();
        ctx().options.descrExtra = c.opcao;
        const QStringList lines = gera();
        ASSERT_EQ(lines.size(), 26) << c.opcao;
        EXPECT_EQ(lines[0].mid(21, 50), texto(QString::fromUtf8(c.receita100), 50)) << c.opcao;
        EXPECT_EQ(lines[16].mid(21, 50), texto(QString::fromUtf8(c.despesa1013), 50)) << c.opcao;
        // Only findings about a field that must be filled in are kept, to see whether the empty
        // ficha description was reported.
        QStringList vazios;
        for (const QString& a : achados())
            if (a.contains(QStringLiteral("precisa ser informado")))
                vazios << a;
        if (c.campoVazio)
            EXPECT_EQ(vazios, QStringList{QStringLiteral(
                                  "ERRO|Descrição da Ficha Extra|A Descrição da Ficha Extra do "
                                  "Lançamento precisa ser informado.|VORNIS > Fichas Extras > "
                                  "Procure por FICHA: \"12\" |13")})
                << c.opcao;
        else
            EXPECT_EQ(vazios, QStringList()) << c.opcao;
    }
}

// Receipts enter and payments leave their accounts.
TEST_F(ExtTest, Comparacao) {
    // The comparison dataset is created before EXT is written. The writer's entries and exits then
    // show up in it.
    registros().CriarARQ_FR_Comparativo(run());
    gera();
    karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
    // Locates the row for one account, source and direction under organ 02 and unit 05. It returns
    // that row's EXT amount with two decimals and a comma, or "-" when no row matches.
    const auto valor = [&](const char* banco, const char* agencia, const char* conta, const char* dv,
                           const char* tc, const char* fonte, const char* tipo) {
        if (!fr.locate(
                QStringLiteral("ORGAO;UNIDADE;BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                {"02", "05", banco, agencia, conta, dv, tc, fonte, tipo}))
            return QStringLiteral("-");
        return fr.asDecimal(QStringLiteral("EXT")).toString(2, u',');
    };
    // Four rows: each of the two accounts has entries (ENT) and exits (SAI). Payment 1014, which
    // has no movement, adds none.
    EXPECT_EQ(fr.recordCount(), 4);
    // Account 1 receives 300 + 1 + 2 + 8 = 311,00, from receipts 100, 107, 108 and 106.
    EXPECT_EQ(valor("001", "1234", "000000012345", "6", "1", "100000", "ENT"), QStringLiteral("311,00"));
    // Account 2 receives only receipt 101's 50,00, under that receipt's own source.
    EXPECT_EQ(valor("104", "0001", "000000000777", "X", "2", "399000", "ENT"), QStringLiteral("50,00"));
    // Account 1 pays 81,00 of payment 1013 plus 7,00 of payment 1016, giving 88,00. The net
    // movement amounts are summed here, not 1013's gross 118,00.
    EXPECT_EQ(valor("001", "1234", "000000012345", "6", "1", "100000", "SAI"), QStringLiteral("88,00"));
    EXPECT_EQ(valor("104", "0001", "000000000777", "X", "2", "100000", "SAI"), QStringLiteral("17,00"));
}

// A receipt number of seven digits keeps its last six, the line its width, and the overflow is
// reported once for the entry's three records.
TEST_F(ExtTest, NumeroLongoCortadoEAvisado) {
    // Month 7 of the fixture holds a single entry whose receipt number has seven digits.
    mes(7);
    const QStringList lines = gera();
    // Records 10, 11 and 12 of that one entry, plus the closing record.
    ASSERT_EQ(lines.size(), 4);
    // The number sits at offset 15 in all three records alike, and each shows only its last six
    // digits.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].mid(15, 6), QStringLiteral("234567")) << i;
    EXPECT_EQ(
        achados(),
        QStringList{QStringLiteral(
            "ERRO|Número da Extra Orçamentária|O valor \"1234567\" não cabe nas 6 posições do campo \"Número "
            "da Extra Orçamentária\" e foi gravado como \"234567\".|Corrija o valor na origem dos dados: o "
            "leiaute do TCE admite no máximo 6 posições neste campo.|1")});
}

TEST_F(ExtTest, MesSemExtras) {
    // Month 6 has no extras. Only the closing record is written, with sequence 000001 and 2 + 82 +
    // 6 = 90 characters, and no findings are raised.
    mes(6);
    EXPECT_EQ(gera(), QStringList{QStringLiteral("99") + brancos(82) + QStringLiteral("000001")});
    EXPECT_EQ(achados(), QStringList());
}

// Checks extras::classifica without the writer. Type and subtype come out zero-padded to two and
// three digits, and the breakdown to three digits, or blank when refused.
TEST(ClassificacaoExtra, TipoSubtipoEDesdobramento) {
    struct Caso {
        QVariant tipo, subTipo, desdobramento;
        const char* esperado;  // type, subtype and breakdown written
        const char* mensagem;  // the breakdown's finding, if any
    };
    const QVariant nulo;
    // Type 4 with subtype 3 takes only breakdown 1 or 2. Type 4 with subtype 1, and type 1 with
    // subtypes 1 to 4, refuse zero. Type 1 with subtype 5, or with a blank subtype 0, needs zero.
    // Types 6 and 0 come out blank with no breakdown finding, and an all-null row gives "||" with
    // no finding.
    const Caso casos[] = {
        {4, 3, 2, "04|003|002", nullptr},
        {4, 3, 1, "04|003|001", nullptr},
        {4, 3, 0, "04|003|", "não pode ser Zero quando o Tipo for 4 e o SubTipo for 003"},
        {4, 3, 5, "04|003|", "não pode ser diferente de 001 ou 002 quando o Tipo for 4 e o SubTipo for 003"},
        {4, 1, 0, "04|001|", "não pode ser Zero quando o Tipo for 4 e o SubTipo for 001"},
        {4, 1, 9, "04|001|009", nullptr},
        {1, 4, 0, "01|004|", "não pode ser Zero quando o Tipo for 1 e o SubTipo for 001,002,003 ou 004"},
        {1, 5, 0, "01|005|000", nullptr},
        {1, 5, 1, "01|005|", "precisa ser Zero."},
        {2, 1, 0, "02|001|000", nullptr},
        {5, 1, 0, "05|001|000", nullptr},
        {6, 1, 0, "|001|000", nullptr},
        {0, 1, 0, "|001|000", nullptr},
        {1, 0, 1, "01||", "precisa ser Zero."},
        {nulo, nulo, nulo, "||", nullptr},
    };
    // The database holds only the municipality checks script.
    karvo::test::TestDatabase db({}, {QStringLiteral("checks/municipio.sql")});
    Pastas pastas;
    for (const Caso& c : casos) {
        // A fresh standalone run per case, so the findings read below belong to this case alone.
        RunAvulsa avulsa(db.connection(), pastas);
        const extras::Classificacao r = extras::classifica(avulsa.run(), c.tipo, c.subTipo, c.desdobramento,
                                                           QStringLiteral("9"), extras::textosAex());
        // For example, {4, 3, 5} gives "04|003|": the breakdown is refused and left blank, and a
        // finding is raised.
        const QString linha = r.tipo + u'|' + r.subTipo + u'|' + r.desdobramento;
        EXPECT_EQ(linha, QString::fromLatin1(c.esperado))
            << c.tipo.toString().toStdString() << "/" << c.subTipo.toString().toStdString() << "/"
            << c.desdobramento.toString().toStdString();
        QString desdobramento;
        // Keeps the last breakdown finding of the run. Cases without an expected message require
        // that there is none at all.
        for (const QString& a : avulsa.achados())
            if (a.startsWith(QStringLiteral("ERRO|Desdobramento do Subtipo do Lançamento|")))
                desdobramento = a;
        if (c.mensagem)
            EXPECT_TRUE(
                desdobramento.contains(QString::fromUtf8(c.mensagem)) &&
                desdobramento.endsWith(QStringLiteral("|KARVO > Configurações > Tipo de Ficha > Procure por "
                                                      "FICHA: \"9\" |1")))
                << desdobramento.toStdString();
        else
            EXPECT_EQ(desdobramento, QString()) << c.esperado;
    }
}

}  // namespace
