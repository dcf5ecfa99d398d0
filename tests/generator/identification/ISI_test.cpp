// ISI of both sets: the supplier identity of TCEMSPARAM.INI and the version; nothing built in.
#include "IdentificationFixture.h"
#include "shell/FileVersion.h"
#include "shell/FornecedorSistema.h"
#include "shell/GeraKarvoSettings.h"

#include <QDir>

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::shell::FalhaFornecedor;
using karvo::shell::FornecedorSistema;
using karvo::shell::GeraKarvoSettings;

namespace {

using IsiTest = IdentificationTest;

// The version field: the digits of major, minor, release and build.
QString versao() {
    return s(karvo::shell::GetBuildInfo().remove(u'.'), 10);
}

// The supplier section of the demo's data folder; with `chave`, that key given `valor` (an empty
// valor removes the key).
QByteArray secaoDemo(const QString& chave = {}, const QString& valor = {}) {
    // The file comes from the source tree, is decoded from Windows-1252 and is split on CR LF, so
    // that single key lines can be edited. It is encoded back on return, so the copy written for
    // the test keeps the same encoding and line endings as the source.
    QStringList linhas = karvo::cp1252::decode(
                             readFile(karvo::test::sourcePath(QStringLiteral("db/demo/data/TCEMSPARAM.INI"))))
                             .split(QStringLiteral("\r\n"));
    // The loop walks backwards so that removeAt does not shift lines that have not been visited
    // yet. Every line holding the key is edited, not only the first. With an empty chave, nothing
    // matches and the section comes back unchanged.
    for (int i = linhas.size() - 1; i >= 0; --i)
        if (!chave.isEmpty() && linhas[i].startsWith(chave + u'=')) {
            // An empty valor drops the whole line instead of writing "KEY=", so the key is truly
            // absent. The "não foi informada" cases depend on this.
            if (valor.isEmpty())
                linhas.removeAt(i);
            else
                linhas[i] = chave + u'=' + valor;
        }
    // The lines are joined with CR LF again. Because the split and join are symmetric, a trailing
    // CR LF in the source survives as an empty last element.
    return karvo::cp1252::encode(linhas.join(QStringLiteral("\r\n")));
}

// Positions 1 to 528 with the demo's supplier, as its section gives it.
QString registroDemo() {
    // The field widths are 2, 14, 1, 100, 50, 20, 20, 2, 8, 10, 80, 11, 50, 100, 50 and 10, which
    // sum to 528. The razão social therefore starts at offset 17, which the planning test relies
    // on.
    return QStringLiteral("10") + QStringLiteral("12345678000195") + QStringLiteral("2") +
           s(QStringLiteral("KARVO SISTEMAS DE GESTÃO PÚBLICA LTDA"), 100) +
           s(QStringLiteral("AVENIDA AFONSO PENA, 1500"), 50) + s(QStringLiteral("CENTRO"), 20) +
           s(QStringLiteral("CAMPO GRANDE"), 20) + QStringLiteral("MS") + QStringLiteral("79002000") +
           QStringLiteral("6733210000") + s(QStringLiteral("suporte@karvo.com.br"), 80) +
           QStringLiteral("52998224725") + s(QStringLiteral("CARLOS EDUARDO MENDES"), 50) +
           s(QStringLiteral("carlos.mendes@karvo.com.br"), 100) + s(QStringLiteral("KARVO"), 50) + versao();
}

TEST_F(IsiTest, MonthlyRecordFieldByField) {
    // This checks the helper's own width first, so a wrong sum shows up here instead of as a diff
    // over the whole line.
    ASSERT_EQ(registroDemo().size(), 528);
    writeFile(folders.data() + QStringLiteral("/TCEMSPARAM.INI"), secaoDemo());
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_ISI(*run);
    EXPECT_EQ(lines(QStringLiteral("ISI0314.TXT"), 638),
              (QStringList{registroDemo() + QStringLiteral("0") + QString(100, u' ') + QStringLiteral("1") +
                               QStringLiteral("1") + QStringLiteral("1") + QStringLiteral("000001"),
                           closingRecord(638, 2)}));
    // A complete, valid section must produce no finding at all.
    EXPECT_TRUE(log.isEmpty());
}

// The installation's section is read whatever else the file holds; the driver's saving of its
// options keeps it.
TEST_F(IsiTest, PlanningRecordFromTheSettingsFileEndsAfterTheVersion) {
    // Another section comes before the supplier section, and RAZAO_SOCIAL is changed. This shows
    // that the value is looked up by section and not by position in the file.
    writeFile(folders.data() + QStringLiteral("/TCEMSPARAM.INI"),
              "[ZOZAV]\r\nCAMINHO=/tmp/\r\n" +
                  secaoDemo(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("INFORMÁTICA PANTANAL LTDA")));
    // The options are loaded and saved back into the same data folder before the run. The
    // assertion stops the test if saving fails, because the run would then read a file the test
    // did not mean to check.
    GeraKarvoSettings options = GeraKarvoSettings::load(folders.data());
    options.comboTipo = 0;
    ASSERT_TRUE(options.save(folders.data()));

    auto run = makeRun(RunKind::Planning);
    ANEXO_I_ISI(*run);
    // The planning line is the same 528 positions followed directly by the 6-digit sequence, which
    // makes 534. Only the razão social, at offset 17 with width 100, differs from the demo.
    QString esperado = registroDemo();
    esperado.replace(17, 100, s(QStringLiteral("INFORMÁTICA PANTANAL LTDA"), 100));
    EXPECT_EQ(lines(QStringLiteral("ISI2014.TXT"), 534),
              (QStringList{esperado + QStringLiteral("000001"), closingRecord(534, 2)}));
    EXPECT_TRUE(log.isEmpty());
}

// A value missing or out of its form: no record (nothing put in its place), and an error that
// names the file, the section and the key.
struct Falha {
    // This is the key name as written in the section. It is also the word the expected description
    // and resolution quote.
    const char* chave;
    const char* valor;  // empty: the key is left out
    // This is the reason text placed after the key and file in the description. The code appends
    // the final period.
    const char* motivo;
};

class IsiFalhaTest : public IsiTest, public ::testing::WithParamInterface<Falha> {};

TEST_P(IsiFalhaTest, NoRecordAndTheKeyNamed) {
    // Each parameter edits exactly one key of the demo section, so any other key that fails would
    // show up as a second log row.
    const Falha& f = GetParam();
    writeFile(folders.data() + QStringLiteral("/TCEMSPARAM.INI"),
              secaoDemo(QString::fromLatin1(f.chave), QString::fromUtf8(f.valor)));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_ISI(*run);
    EXPECT_EQ(lines(QStringLiteral("ISI0314.TXT"), 638), QStringList{closingRecord(638, 1)});
    // The file path appears in native separators, because the messages embed it in that form.
    const QString ini = QDir::toNativeSeparators(folders.data() + QStringLiteral("/TCEMSPARAM.INI"));
    const QString chave = QString::fromLatin1(f.chave);
    // Exactly one row is expected, since one broken key must not cause errors for the others.
    ASSERT_EQ(log.rows().size(), 1);
    const LogRow r = log.rows().constFirst();
    EXPECT_EQ(r.status, QStringLiteral("ERRO"));
    EXPECT_EQ(r.tipoArquivo, QStringLiteral("ISI0314.TXT"));
    EXPECT_EQ(r.arquivo, QStringLiteral("Fornecedor do Sistema"));
    // The description has the form "A chave KEY da seção [FORNECEDOR_SISTEMA] do arquivo PATH
    // REASON." and the resolution repeats the key and the path.
    EXPECT_EQ(r.descricao, QStringLiteral("A chave ") + chave +
                               QStringLiteral(" da seção [FORNECEDOR_SISTEMA] do arquivo ") + ini + u' ' +
                               QString::fromUtf8(f.motivo) + u'.');
    EXPECT_EQ(r.resolver, QStringLiteral("Informe a chave ") + chave +
                              QStringLiteral(" na seção [FORNECEDOR_SISTEMA] do arquivo ") + ini +
                              QStringLiteral(" com os dados da empresa fornecedora do sistema."));
}

// The cases cover an absent key, a changed last check digit, punctuation, an all-zero CNPJ, a CPF
// whose last digit differs from the demo's, badly formed CEP, phone, UF and e-mail values, and
// text longer than its record width. Unlike the organ file, an over-long value here is an error
// and is not cut.
INSTANTIATE_TEST_SUITE_P(
    Chaves, IsiFalhaTest,
    ::testing::Values(
        Falha{"CNPJ", "", "não foi informada"},
        Falha{"CNPJ", "12345678000196",
              "não é um CNPJ válido: 14 dígitos, sem pontuação, com os dígitos "
              "verificadores corretos (valor \"12345678000196\")"},
        Falha{"CNPJ", "12.345.678/0001-95",
              "não é um CNPJ válido: 14 dígitos, sem pontuação, com os dígitos "
              "verificadores corretos (valor \"12.345.678/0001-95\")"},
        Falha{"CNPJ", "00000000000000",
              "não é um CNPJ válido: 14 dígitos, sem pontuação, com os dígitos "
              "verificadores corretos (valor \"00000000000000\")"},
        Falha{"CPF_RESPONSAVEL", "52998224724",
              "não é um CPF válido: 11 dígitos, sem pontuação, com os "
              "dígitos verificadores corretos (valor \"52998224724\")"},
        Falha{"CPF_RESPONSAVEL", "", "não foi informada"},
        Falha{"CEP", "79.002-000", "não é um CEP válido: 8 dígitos, sem pontuação (valor \"79.002-000\")"},
        Falha{"CEP", "7900200", "não é um CEP válido: 8 dígitos, sem pontuação (valor \"7900200\")"},
        Falha{"FONE", "33210000",
              "não é um telefone válido: 10 dígitos, o DDD primeiro, sem pontuação "
              "(valor \"33210000\")"},
        Falha{"UF", "Mato Grosso do Sul",
              "não é uma UF válida: 2 letras maiúsculas (valor \"Mato Grosso do Sul\")"},
        Falha{"EMAIL", "suporte.karvo.com.br",
              "não é um endereço de e-mail válido (valor \"suporte.karvo.com.br\")"},
        Falha{"EMAIL_RESPONSAVEL", "carlos@", "não é um endereço de e-mail válido (valor \"carlos@\")"},
        Falha{"RAZAO_SOCIAL", "", "não foi informada"},
        Falha{"BAIRRO", "JARDIM DOS ESTADOS DE MATO GROSSO", "tem mais de 20 caracteres"},
        Falha{"NOME_RESPONSAVEL", "ANA MARIA DE OLIVEIRA SANTOS DA CONCEIÇÃO FERREIRA LIMA",
              "tem mais de 50 caracteres"},
        Falha{"SISTEMA", "", "não foi informada"}));

// Without the section every key is missing: thirteen errors and no record in either file.
TEST_F(IsiTest, WithoutTheSectionBothFilesHaveNoRecord) {
    // No INI file is written in the data folder here, so the supplier section is absent.
    auto mensal = makeRun(RunKind::Monthly);
    ANEXO_II_ISI(*mensal);
    EXPECT_EQ(lines(QStringLiteral("ISI0314.TXT"), 638), QStringList{closingRecord(638, 1)});
    QStringList chaves;
    for (const LogRow& r : log.rows()) {
        EXPECT_EQ(r.tipoArquivo, QStringLiteral("ISI0314.TXT"));
        EXPECT_TRUE(r.descricao.endsWith(QStringLiteral(" não foi informada."))) << r.descricao.toStdString();
        // The third space-separated word of "A chave KEY da seção ..." is the key. The expected
        // list therefore checks one error per key, in the record's field order.
        chaves << r.descricao.section(u' ', 2, 2);
    }
    EXPECT_EQ(chaves,
              (QStringList{"CNPJ", "RAZAO_SOCIAL", "ENDERECO", "BAIRRO", "CIDADE", "UF", "CEP", "FONE",
                           "EMAIL", "CPF_RESPONSAVEL", "NOME_RESPONSAVEL", "EMAIL_RESPONSAVEL", "SISTEMA"}));
    auto planejamento = makeRun(RunKind::Planning);
    ANEXO_I_ISI(*planejamento);
    EXPECT_EQ(lines(QStringLiteral("ISI2014.TXT"), 534), QStringList{closingRecord(534, 1)});
}

// The reader other code shares: the values as the section holds them, nothing in place of a
// missing one.
TEST_F(IsiTest, TheReaderGivesTheSectionAsItStands) {
    // Before any file exists, the reader yields empty values and does not fill in defaults.
    EXPECT_EQ(FornecedorSistema::load(folders.data()).cnpj, QString());
    // An empty valor removes BAIRRO from the otherwise complete demo section.
    writeFile(folders.data() + QStringLiteral("/TCEMSPARAM.INI"), secaoDemo(QStringLiteral("BAIRRO"), {}));
    const FornecedorSistema f = FornecedorSistema::load(folders.data());
    EXPECT_EQ(f.razaoSocial, QStringLiteral("KARVO SISTEMAS DE GESTÃO PÚBLICA LTDA"));
    EXPECT_EQ(f.bairro, QString());
    // falhas reports only the missing key, with the same reason text the generator logs.
    EXPECT_EQ(f.falhas(),
              (QList<FalhaFornecedor>{{QStringLiteral("BAIRRO"), QStringLiteral("não foi informada")}}));
}

}  // namespace
