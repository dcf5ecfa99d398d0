// ORGAO.TXT of both sets: the monthly organ with its manager, the planning list of organs.
#include "IdentificationFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using OrgaoTest = IdentificationTest;

// This is the resolution text of every manager finding, which the expected findings concatenate.
const QString kGestor = QStringLiteral("KARVO > Configurações > Responsáveis > Procure por Gestor.");

// The monthly record of the fixture's manager with the mandate dates given.
QString registroGestor(const QString& inicio, const QString& fim,
                       const QString& seq = QStringLiteral("000001")) {
    // The widths are 2, 2, 11, 8, 8, 50, 2, 14, 50, 50, 50, 20, 20, 2, 8, 10, 100 and 6, which sum
    // to 413. The organ type sits at offset 81, the entity's CNPJ at 83 and the phone at 297.
    return QStringLiteral("10") + QStringLiteral("01") +  // organ of the run
           QStringLiteral("11144477735") +                // manager's CPF without dots and dash
           inicio + fim +                                 // the month of the run, not the stored dates
           s(QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL"), 50) + QStringLiteral("01") +  // organ type
           QStringLiteral("11222333000181") +  // entity's CNPJ
           s(QStringLiteral("JOÃO DA SILVA"), 50) + s(QStringLiteral("PREFEITO MUNICIPAL"), 50) +
           s(QStringLiteral("RUA DAS PALMEIRAS,250"), 50) + s(QStringLiteral("CENTRO"), 20) +
           s(QStringLiteral("SERRA AZUL"), 20) + QStringLiteral("MS") + QStringLiteral("79000000") +
           QStringLiteral("0673321000") +  // 67 and 3321-000: nine digits, one zero in front
           s(QStringLiteral("prefeito@serraazul.ms.gov.br"), 100) + seq;
}

// With a manager present and complete, the file holds the record and the closing record, and the
// observer marks it as Success.
TEST_F(OrgaoTest, MonthlyManagerRecordFieldByField) {
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_ORGAO(*run);
    const QStringList l = lines(QStringLiteral("ORGAO.TXT"), 413);
    EXPECT_EQ(l, (QStringList{registroGestor(QStringLiteral("01032014"), QStringLiteral("31032014")),
                              closingRecord(413, 2)}));
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
    // rows[0] is the only file started by makeRun's startFileList(1).
    EXPECT_EQ(observer.rows[0].state, FileState::Success);
}

// The mandate dates follow the run's month and year. February 2016 is a leap month, so the end
// date is the 29th.
TEST_F(OrgaoTest, MandateOfFebruaryInALeapYear) {
    auto run = makeRun(RunKind::Monthly);
    run->context().mes = QStringLiteral("02");
    run->context().exerc = QStringLiteral("2016");
    ANEXO_II_ORGAO(*run);
    EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 413).value(0),
              registroGestor(QStringLiteral("01022016"), QStringLiteral("29022016")));
}

TEST_F(OrgaoTest, EmptyEndOfMandateIsZerosAndAnError) {
    db->run(QStringLiteral("UPDATE RESPONSAVEIS SET DATA_FIM = NULL WHERE CODIGO = 1; COMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_ORGAO(*run);
    EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 413).value(0),
              registroGestor(QStringLiteral("01032014"), QStringLiteral("00000000")));
    // Findings are compared in the form "field|description|what to do|line" produced by the
    // fixture.
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Data Fim de Mandato|A Data Fim de Mandato do GESTOR esta sem "
                                         "preenchimento. Empresa/Orgão: 1/01|") +
                          kGestor + QStringLiteral("|1")});
    EXPECT_EQ(log.rows()[0].status, QStringLiteral("ERRO"));
    EXPECT_EQ(log.rows()[0].tipoArquivo, QStringLiteral("ORGAO.TXT"));
}

struct CasoTelefone {
    const char* nome;
    const char* ddd;
    const char* fone;
    // This holds the ten characters expected at record positions 298 to 307, which is mid(297,
    // 10).
    const char* escrito;  // positions 298 to 307
};

// The phone is the digits of the area code and the number run together, ten of them (the
// fixture's nine-digit one is zero-padded); no phone is ten zeros.
TEST_F(OrgaoTest, ManagerPhoneIsTenDigits) {
    // Digits are kept and joined. Examples: "67" and "3321-123" give the nine digits 673321123,
    // padded to "0673321123". "67" and "99321-1234" give eleven digits, of which the last ten
    // "7993211234" are kept. Empty values give ten zeros.
    const CasoTelefone casos[] = {
        {"ComHifen", "67", "3321-123", "0673321123"},
        {"OitoDigitos", "67", "33211234", "6733211234"},
        {"DddEntreParenteses", "(67)", "3321-1234", "6733211234"},
        {"NoveDigitosFicamOsUltimosDez", "67", "99321-1234", "7993211234"},
        {"Vazio", "", "", "0000000000"},
    };
    // Every case overwrites both columns of the same row, so an earlier case cannot leak into a
    // later one without a restore.
    for (const CasoTelefone& c : casos) {
        SCOPED_TRACE(c.nome);
        db->run(
            QStringLiteral("UPDATE RESPONSAVEIS SET DDDFONE = '%1', FONE = '%2' WHERE CODIGO = 1; COMMIT;")
                .arg(QString::fromLatin1(c.ddd), QString::fromLatin1(c.fone)));
        auto run = makeRun(RunKind::Monthly);
        ANEXO_II_ORGAO(*run);
        EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 413).value(0).mid(297, 10),
                  QString::fromLatin1(c.escrito));
    }
}

// A value wider than its field keeps its last digits, the fields after it stay in place, and the
// error names the field as the layout calls it; two such fields of a line in their order.
TEST_F(OrgaoTest, ValuesWiderThanTheirFieldsAreCutAndNamed) {
    // The CPF is stored with 12 digits and the CNPJ with 15, one more than each field holds.
    db->run(
        QStringLiteral("UPDATE RESPONSAVEIS SET CPF = '111444777350' WHERE CODIGO = 1;\n"
                       "UPDATE TABEMPRESA SET CGC = '911222333000181' WHERE EMPRESA = 1;\nCOMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_ORGAO(*run);
    QString esperado = registroGestor(QStringLiteral("01032014"), QStringLiteral("31032014"));
    // The CPF field is offset 4, width 11, and keeps the last 11 digits. The CNPJ's last 14 digits
    // equal the fixture's own, so the expected line needs no change there.
    esperado.replace(4, 11, QStringLiteral("11444777350"));  // the last 11 of 12 digits
    EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 413).value(0), esperado);
    EXPECT_EQ(
        findings(),
        (QStringList{QStringLiteral("CPF do Gestor|O valor \"111444777350\" não cabe nas 11 posições do "
                                    "campo \"CPF do Gestor\" e foi gravado como \"11444777350\".|Corrija "
                                    "o valor na origem dos dados: o leiaute do TCE admite no máximo 11 "
                                    "posições neste campo.|1"),
                     QStringLiteral("CNPJ do Órgão|O valor \"911222333000181\" não cabe nas 14 posições "
                                    "do campo \"CNPJ do Órgão\" e foi gravado como \"11222333000181\".|"
                                    "Corrija o valor na origem dos dados: o leiaute do TCE admite no máximo "
                                    "14 posições neste campo.|1")}));
}

struct CampoGestor {
    const char* coluna;
    // This is the SQL literal the column is reset to after its case, so that later cases start
    // from the fixture's row.
    const char* original;  // the fixture's value, put back after the case
    const char* arquivo;
    const char* descricao;
};

// Each empty field of the manager is one error; the record is written all the same.
TEST_F(OrgaoTest, EachEmptyManagerFieldIsAnError) {
    const CampoGestor casos[] = {
        {"ENDERECO", "'RUA DAS PALMEIRAS'", "Logradouro Residêncial",
         "O Logradouro Residêncial do GESTOR esta sem preenchimento."},
        {"BAIRRO", "'CENTRO'", "Bairro Residêncial",
         "O Bairro Residêncial do GESTOR esta sem preenchimento."},
        {"CEP", "'79000000'", "CEP Residêncial", "O CEP Residêncial do GESTOR esta sem preenchimento."},
        {"MUNICIPIO", "'SERRA AZUL'", "Cidade Residêncial",
         "A Cidade Residêncial do GESTOR esta sem preenchimento."},
        {"ESTADO", "'MS'", "UF Residêncial", "O Estado Residêncial do GESTOR esta sem preenchimento."},
        {"CPF", "'111.444.777-35'", "CPF do Gestor", "O CPF do GESTOR esta sem preenchimento."},
        {"CARGO", "'PREFEITO MUNICIPAL'", "Cargo do Gestor", "O Cargo do GESTOR esta sem preenchimento."},
        {"DATA_INICIO", "'2013-01-01'", "Data Inicio de Mandato",
         "A Data Inicio de Mandato do GESTOR esta sem preenchimento."},
    };
    // The log is cleared per case because the comparison expects exactly the one finding of this
    // column.
    for (const CampoGestor& c : casos) {
        SCOPED_TRACE(c.coluna);
        log.clear();
        // Date columns become NULL, and text columns become two blanks, so the test shows that
        // blank-only text counts as empty.
        const QString blank = QString::fromLatin1(c.coluna).startsWith(u"DATA") ? QStringLiteral("NULL")
                                                                                : QStringLiteral("'  '");
        db->run(QStringLiteral("UPDATE RESPONSAVEIS SET %1 = %2 WHERE CODIGO = 1; COMMIT;")
                    .arg(QString::fromLatin1(c.coluna), blank));
        auto run = makeRun(RunKind::Monthly);
        ANEXO_II_ORGAO(*run);
        EXPECT_EQ(findings(),
                  QStringList{QString::fromUtf8(c.arquivo) + u'|' + QString::fromUtf8(c.descricao) +
                              QStringLiteral(" Empresa/Orgão: 1/01|") + kGestor + QStringLiteral("|1")});
        // The record is still written despite the error, so the file has two lines.
        EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 413).size(), 2);
        // The column is put back here rather than through restoreResponsaveis, so only the one row
        // is touched.
        db->run(QStringLiteral("UPDATE RESPONSAVEIS SET %1 = %2 WHERE CODIGO = 1; COMMIT;")
                    .arg(QString::fromLatin1(c.coluna), QString::fromLatin1(c.original)));
    }
}

// Entity 2 with organ 02 has no manager row, so only the closing record is written and the
// observer reports NoInformation.
TEST_F(OrgaoTest, WithoutManagerOnlyTheClosingRecord) {
    auto run = makeRun(RunKind::Monthly);
    run->context().codEntidade = 2;
    run->context().orgao = QStringLiteral("02");
    ANEXO_II_ORGAO(*run);
    EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 413), QStringList{closingRecord(413, 1)});
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Responsaveis|Nenhum Responsavel Gestor foi cadastrado. "
                                         "Empresa/Orgão: 2/02|KARVO > Configurações > Responsáveis|1")});
    EXPECT_EQ(observer.rows[0].state, FileState::NoInformation);
}

// Entity 99 is not registered. The result is one finding and a file holding only the closing
// record.
TEST_F(OrgaoTest, UnknownEntityIsLogged) {
    auto run = makeRun(RunKind::Monthly);
    run->context().codEntidade = 99;
    ANEXO_II_ORGAO(*run);
    EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 413), QStringList{closingRecord(413, 1)});
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Orgão da Entidade|Não existe cadastro de Orgão da entidade "
                                         "99|KARVO > Configurações > Entidade |1")});
}

// The entity's own organ type is written, and its difference with the organ-type file logged.
TEST_F(OrgaoTest, EntityWithoutCnpjAndWithAnotherOrganType) {
    // TIPO_TCE 5 differs from the organ-type file's type 1 for organ 01. The entity's own "05" is
    // written at offset 81, and the mismatch is logged.
    db->run(QStringLiteral("UPDATE TABEMPRESA SET CGC = NULL, TIPO_TCE = 5 WHERE EMPRESA = 1; COMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_ORGAO(*run);
    const QString linha = lines(QStringLiteral("ORGAO.TXT"), 413).value(0);
    EXPECT_EQ(linha.mid(81, 2), QStringLiteral("05"));
    // A NULL CGC is written as fourteen zeros at offset 83, and an error names the entity.
    EXPECT_EQ(linha.mid(83, 14), QStringLiteral("00000000000000"));
    EXPECT_EQ(findings(),
              (QStringList{
                  QStringLiteral("Tipo da Unidade Orçamentária|O Tipo da Unidade Orçamentária da Entidade "
                                 "\"1\" esta diferente dos relacionados pelo TCE (Informado: \"5\" - o "
                                 "Certo: \"1\").|KARVO > Configurações > Entidade > Campo Código do Orgão|1"),
                  QStringLiteral("CNPJ da Entidade|O número do CNPJ da entidade PREFEITURA MUNICIPAL DE "
                                 "SERRA AZUL não pode ser vazio|KARVO > Configurações > Entidade > Aba "
                                 "Dados Entidade > Campo CNPJ |1")}));
}

// ---- planning ------------------------------------------------------------------------------

TEST_F(OrgaoTest, PlanningListsTheOrgansNotExtinctBeforeTheExercise) {
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_ORGAO(*run);
    EXPECT_EQ(lines(QStringLiteral("ORGAO.TXT"), 23),
              (QStringList{// type, organ, manager's CPF, organ type, line
                           QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("11144477735") +
                               QStringLiteral("01") + QStringLiteral("000001"),
                           QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("12345678909") +
                               QStringLiteral("02") + QStringLiteral("000002"),
                           // extinct on 1 January 2014: still reported; organ 3 (on 31/12/2013) is not
                           QStringLiteral("10") + QStringLiteral("04") + QStringLiteral("77788899941") +
                               QStringLiteral("04") + QStringLiteral("000003"),
                           closingRecord(23, 4)}));
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
}

// The extinct organ 3 takes organ code 1: it is not listed, but the code is held twice.
TEST_F(OrgaoTest, PlanningDuplicateOrganIsOneErrorAndAnEmptyCpfAnother) {
    // Organ 3 is given code 1, which duplicates organ 1's code. Entity 4's CPF becomes punctuation
    // only, which counts as empty.
    db->run(
        QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 1 WHERE EMPRESA = 3;\n"
                       "UPDATE TABEMPRESA SET CPF_AUTORID = '..-' WHERE EMPRESA = 4;\nCOMMIT;"));
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_ORGAO(*run);
    const QStringList l = lines(QStringLiteral("ORGAO.TXT"), 23);
    // Neither error drops a record: there are three organs plus the closing record, as without the
    // changes.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[2], QStringLiteral("10") + QStringLiteral("04") + QStringLiteral("00000000000") +
                        QStringLiteral("04") + QStringLiteral("000003"));
    EXPECT_EQ(
        findings(),
        (QStringList{QStringLiteral("Código do Órgão|Existe código de órgão Duplicado entre as "
                                    "Entidades.|KARVO > Configurações > Entidade > Campo Órgão |1"),
                     QStringLiteral("CPF do Gestor|O número do CPF do gestor da entidade INSTITUTO DE "
                                    "PREVIDÊNCIA SOCIAL DOS SERVIDORES PÚBLICOS DE SERRA AZUL não pode ser "
                                    "vazio|KARVO > Configurações > "
                                    "Entidade > Aba Autoridade > Campo CPF |3")}));
}

}  // namespace
