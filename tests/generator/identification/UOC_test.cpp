// UOC of both sets: the monthly units with their responsible persons (records 10 to 14) and the
// planning units with plan actions.
#include "IdentificationFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using UocTest = IdentificationTest;

// This gives the 6-digit zero-padded line number that ends each record. For example, 7 gives
// "000007".
QString seq(int n) {
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The head of a person record of the run's organ 01 and unit 05: type, organ, unit, CPF, 1 March 2014.
QString cabeca(const char* tipo, const char* cpf) {
    // The head is type(2) + organ(2) + unit(2) + CPF(11) + start date(8) = 25 characters. The
    // start date is always the run's first day of March 2014.
    return QString::fromLatin1(tipo) + QStringLiteral("01") + QStringLiteral("05") +
           QString::fromLatin1(cpf) + QStringLiteral("01032014");
}

// The unit record is 2 + 2 + 2 + 50 + 2 + 326 blanks = 384, and with the sequence it reaches the
// file's width of 390.
const QString kUnidade = QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("05") +
                         s(QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL"), 50) +
                         QStringLiteral("01") +  // consolidation number (COD_TCE)
                         QString(326, u' ');
// After the 25-character head come one digit, the end date, name, role, address, district, city,
// UF, CEP, phone, e-mail, "06" and 58 blanks, which totals 384.
const QString kGestor = cabeca("11", "11144477735") + QStringLiteral("2") + QStringLiteral("31032014") +
                        s(QStringLiteral("JOÃO DA SILVA"), 50) + s(QStringLiteral("PREFEITO MUNICIPAL"), 50) +
                        s(QStringLiteral("RUA DAS PALMEIRAS,250"), 50) + s(QStringLiteral("CENTRO"), 20) +
                        s(QStringLiteral("SERRA AZUL"), 20) + QStringLiteral("MS") +
                        QStringLiteral("79000000") + QStringLiteral("0673321000") +
                        s(QStringLiteral("prefeito@serraazul.ms.gov.br"), 80) + QStringLiteral("06") +
                        QString(58, u' ');
// This shares type 11 and the layout of the record above. It differs in the digit after the head
// and in the person's data.
const QString kOrdenador =
    cabeca("11", "22233344405") + QStringLiteral("3") + QStringLiteral("31032014") +
    s(QStringLiteral("MARIA DE SOUZA"), 50) + s(QStringLiteral("SECRETÁRIA DE FINANÇAS"), 50) +
    s(QStringLiteral("AVENIDA BRASIL,10"), 50) + s(QStringLiteral("JARDIM"), 20) +
    s(QStringLiteral("SERRA AZUL"), 20) + QStringLiteral("MS") + QStringLiteral("79000100") +
    QStringLiteral("6733210001") + s(QStringLiteral("financas@serraazul.ms.gov.br"), 80) +
    QStringLiteral("06") + QString(58, u' ');
// The total is 384. The CRC is the 11 characters after the name. The outsourced firm's CNPJ starts
// at offset 98, which the missing-CNPJ test reads.
const QString kContador = cabeca("12", "55566677720") + QStringLiteral("31032014") +
                          s(QStringLiteral("PEDRO ALVES"), 50) + QStringLiteral("MS-012345/O") +  // CRC, 11
                          QStringLiteral("MS") + QStringLiteral("04") +  // CRC state, outsourced firm
                          QStringLiteral("44555666000181") +
                          s(QStringLiteral("CONTABILIDADE SERRA LTDA"), 80) +
                          s(QStringLiteral("RUA XV,1500"), 50) + s(QStringLiteral("CENTRO"), 20) +
                          s(QStringLiteral("SERRA AZUL"), 20) + QStringLiteral("MS") +
                          QStringLiteral("79000200") + QStringLiteral("6733210002") +
                          s(QStringLiteral("contador@serraazul.ms.gov.br"), 80) + QStringLiteral("06");
// This is type 13 with no role or registration fields, so 109 trailing blanks keep the width at
// 384.
const QString kControle = cabeca("13", "33322211169") + QStringLiteral("31032014") +
                          s(QStringLiteral("LÚCIA FERREIRA"), 50) + s(QStringLiteral("RUA SETE,45"), 50) +
                          s(QStringLiteral("VILA NOVA"), 20) + s(QStringLiteral("SERRA AZUL"), 20) +
                          QStringLiteral("MS") + QStringLiteral("79000300") + QStringLiteral("6733210003") +
                          s(QStringLiteral("controle@serraazul.ms.gov.br"), 80) + QStringLiteral("06") +
                          QString(109, u' ');
// The registration field is 8 wide, so oab must be exactly 8 characters for the line to reach 384.
// A 10-character stored value shows up here cut to its first 8.
QString juridico(const QString& oab) {
    return cabeca("14", "44455566619") + QStringLiteral("31032014") + s(QStringLiteral("RICARDO GOMES"), 50) +
           oab + QStringLiteral("MS") + QStringLiteral("01") +     // state of the registration, appointment
           QStringLiteral("00000000000000") + QString(80, u' ') +  // no outsourced firm
           s(QStringLiteral("RUA DOS IPÊS,12"), 50) + s(QStringLiteral("CENTRO"), 20) +
           s(QStringLiteral("SERRA AZUL"), 20) + QStringLiteral("MS") + QStringLiteral("79000400") +
           QStringLiteral("6733210004") + s(QStringLiteral("juridico@serraazul.ms.gov.br"), 80) +
           QString(5, u' ');
}

const QString kCadastro = QStringLiteral("KARVO > Cadastro > Responsáveis");

TEST_F(UocTest, MonthlyUnitAndItsPersonsFieldByField) {
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_UOC(*run);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390),
              (QStringList{kUnidade + seq(1), kGestor + seq(2), kOrdenador + seq(3), kContador + seq(4),
                           kControle + seq(5), juridico(QStringLiteral("12345678")) + seq(6),
                           closingRecord(390, 7)}));
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
}

TEST_F(UocTest, TwoAccountantsOfTheSameStartAreADuplicate) {
    // This inserts a second CONTADOR for entity 1. The test then relies on its start date matching
    // the fixture's accountant, because changing that date alone removes the finding.
    db->run(QStringLiteral(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, DATA_INICIO, DATA_FIM, TIPO_RELAT, CRC, "
        "UF_CRC, "
        "PROVIMENTO, ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, ESTADO, EMAIL) VALUES (1, 6, 'ANA LIMA', "
        "'123.456.789-09', '2013-01-01', '2016-12-31', 'CONTADOR', '1234', 'MS', 'CARGO EFETIVO', 'RUA A', "
        "'1', "
        "'CENTRO', '79000000', 'SERRA AZUL', 'MS', 'ana@serraazul.ms.gov.br'); COMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_UOC(*run);
    const QStringList l = lines(QStringLiteral("UOC0314.TXT"), 390);
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[3], kContador + seq(4));
    // The first 17 characters are type, organ, unit and the CPF with punctuation removed.
    EXPECT_EQ(l[4].left(17), QStringLiteral("12"
                                            "01"
                                            "05"
                                            "12345678909"));
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Registro Duplicado|Existe mais de 1 CONTADOR cadastrado. "
                                         "Empresa: 1|KARVO > Cadastro > Responsáveis > Procure por "
                                         "CONTADOR.|5")});

    // Another start date: two records and no finding.
    log.clear();
    // With another start date, the same two accountants are no longer a duplicate. Both are still
    // written, and nothing is logged.
    db->run(QStringLiteral("UPDATE RESPONSAVEIS SET DATA_INICIO = '2014-02-01' WHERE CODIGO = 6; COMMIT;"));
    auto again = makeRun(RunKind::Monthly);
    ANEXO_II_UOC(*again);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390).size(), 8);
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
}

TEST_F(UocTest, OutsourcedAccountantWithoutCnpjIsZerosAndAnError) {
    db->run(QStringLiteral("UPDATE RESPONSAVEIS SET CNPJ_EMPRESA_TERC = NULL WHERE CODIGO = 2; COMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_UOC(*run);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390).value(3).mid(98, 14),
              QStringLiteral("00000000000000"));
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("CNPJ da Empresa Terceirizada|CNPJ da empresa terceirizada do "
                                         "contador com preenchimento obrigatório. Código da "
                                         "Empresa/Responsável: 1/2|KARVO > Cadastro > Responsáveis > "
                                         "Procure por Contador > Campo CNPJ da Empresa Terceirizada.|4")});
}

TEST_F(UocTest, LegalRegistrationWithLettersIsWrittenAndLogged) {
    // A ten-character registration with letters is written cut to its first eight, "MS1234A9", and
    // is logged once for non-digit characters.
    db->run(QStringLiteral("UPDATE RESPONSAVEIS SET CRC = 'MS1234A9XY' WHERE CODIGO = 4; COMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_UOC(*run);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390).value(5),
              juridico(QStringLiteral("MS1234A9")) + seq(6));
    EXPECT_EQ(findings(), QStringList{QStringLiteral(
                              "Numero do CRC|Numero do CRC do SETOR JURIDICO com caracteres inválidos "
                              "(Necessário somente Numeros). Código da Empresa/Responsável: 1/4|KARVO > "
                              "Cadastro > Responsáveis > Procure por SETOR JURIDICO > Numero do CRC.|6")});
}

struct CasoPessoa {
    const char* nome;
    const char* sql;  // run on the fixture's persons, put back before the next case
    // These are the expected findings, in log order. Each ends with the record line of the person
    // involved: expense authoriser 3, accountant 4, internal control 5, legal sector 6.
    QStringList achados;
};

// The checks of the persons, each alone; the record is written whatever they find.
TEST_F(UocTest, PersonChecks) {
    // This is the shared middle of every internal-control finding: row code 3 and the menu path,
    // before the field-specific tail.
    const QString ci = QStringLiteral(
        " Código da Empresa/Responsável: 1/3|KARVO > Cadastro > Responsáveis > Procure "
        "por CONTROLE INTERNO");
    // The cases show the following. A single blank e-mail counts as empty. A CPF with a changed
    // check digit is invalid. An unrecognised PROVIMENTO is reported as an empty role status. A
    // registration whose first eight characters are blanks counts as empty although a digit
    // follows. An outsourced legal sector needs a firm CNPJ.
    const CasoPessoa casos[] = {
        {"CpfVazio",
         "UPDATE RESPONSAVEIS SET CPF = NULL WHERE CODIGO = 3",
         {QStringLiteral("CPF|CPF do CONTROLE INTERNO esta sem preenchimento.") + ci +
          QStringLiteral(" > CPF.|5")}},
        {"CpfInvalido",
         "UPDATE RESPONSAVEIS SET CPF = '333.222.111-60' WHERE CODIGO = 3",
         {QStringLiteral("CPF|CPF do CONTROLE INTERNO esta inválido.") + ci + QStringLiteral(" > CPF.|5")}},
        {"Email",
         "UPDATE RESPONSAVEIS SET EMAIL = ' ' WHERE CODIGO = 3",
         {QStringLiteral("E-Mail|E-Mail do CONTROLE INTERNO esta sem preenchimento.") + ci +
          QStringLiteral(" > E-Mail.|5")}},
        {"Endereco",
         "UPDATE RESPONSAVEIS SET ENDERECO = NULL WHERE CODIGO = 3",
         {QStringLiteral("Endereço|Endereço do CONTROLE INTERNO esta sem preenchimento.") + ci +
          QStringLiteral(" > Endereço.|5")}},
        {"Numero",
         "UPDATE RESPONSAVEIS SET NUMERO = NULL WHERE CODIGO = 3",
         {QStringLiteral("Nº do Endereço|Nº do Endereço do CONTROLE INTERNO esta sem preenchimento.") + ci +
          QStringLiteral(" > Numero do Endereço.|5")}},
        {"Bairro",
         "UPDATE RESPONSAVEIS SET BAIRRO = NULL WHERE CODIGO = 3",
         {QStringLiteral("Bairro|Bairro do CONTROLE INTERNO esta sem preenchimento.") + ci +
          QStringLiteral(" > Bairro.|5")}},
        {"Municipio",
         "UPDATE RESPONSAVEIS SET MUNICIPIO = NULL WHERE CODIGO = 3",
         {QStringLiteral("Municipio|Municipio do CONTROLE INTERNO esta sem preenchimento.") + ci +
          QStringLiteral(" > Municipio.|5")}},
        {"Estado",
         "UPDATE RESPONSAVEIS SET ESTADO = NULL WHERE CODIGO = 3",
         {QStringLiteral("Estado|Estado do CONTROLE INTERNO esta sem preenchimento.") + ci +
          QStringLiteral(" > Estado do Municipio.|5")}},
        {"DataDoOrdenador",
         "UPDATE RESPONSAVEIS SET DATA_FIM = NULL WHERE CODIGO = 5",
         {QStringLiteral(
             "Data Inicio/Fim de Mandato|A Data Inicio ou Fim de Mandato do GESTOR ou ORDENADOR de "
             "Despesa esta sem preenchimento. Código da Empresa/Responsável: 1/5|KARVO > Cadastro > "
             "Responsáveis > Procure por Gestor ou Ordenador > Campo Data Inicio ou Fim de Mandato.|3")}},
        {"DataDoContador",
         "UPDATE RESPONSAVEIS SET DATA_INICIO = NULL WHERE CODIGO = 2",
         {QStringLiteral(
             "Data Inicio/Fim de Mandato|A Data Inicio ou Fim de Mandato do Contador esta sem "
             "preenchimento. Código da Empresa/Responsável: 1/2|KARVO > Cadastro > Responsáveis > "
             "Procure por Contador > Campo Data Inicio ou Fim de Mandato.|4")}},
        {"ContadorSemCrc",
         "UPDATE RESPONSAVEIS SET CRC = NULL, UF_CRC = NULL, PROVIMENTO = 'OUTRO' WHERE CODIGO = 2",
         {QStringLiteral(
              "Numero do CRC|Numero do CRC do CONTADOR esta sem preenchimento. Código da "
              "Empresa/Responsável: 1/2|KARVO > Cadastro > Responsáveis > Procure por CONTADOR > Numero "
              "do CRC.|4"),
          QStringLiteral(
              "UF do CRC|UF do CRC do CONTADOR esta sem preenchimento. Código da Empresa/Responsável: "
              "1/2|KARVO > Cadastro > Responsáveis > Procure por CONTADOR > UF do CRC.|4"),
          QStringLiteral("Situação do Cargo|Situação do Cargo do CONTADOR esta sem preenchimento. Código da "
                         "Empresa/Responsável: 1/2|KARVO > Cadastro > Responsáveis > Procure por CONTADOR > "
                         "Situação do Cargo.|4")}},
        {"DataDoControle",
         "UPDATE RESPONSAVEIS SET DATA_FIM = NULL WHERE CODIGO = 3",
         {QStringLiteral(
             "Data Inicio/Fim de Mandato|A Data Inicio ou Fim de Mandato do Controle Interno esta sem "
             "preenchimento. Código da Empresa/Responsável: 1/3|KARVO > Cadastro > Responsáveis > "
             "Procure por Controle Interno > Campo Data Inicio ou Fim de Mandato.|5")}},
        {"JuridicoSemRegistro",
         "UPDATE RESPONSAVEIS SET DATA_FIM = NULL, CRC = '        9', UF_CRC = '', "
         "PROVIMENTO = 'TERC. PESSOA JURIDIC' WHERE CODIGO = 4",
         {QStringLiteral(
              "Data Inicio/Fim de Mandato|A Data Inicio ou Fim de Mandato do Setor Juridico esta sem "
              "preenchimento. Código da Empresa/Responsável: 1/4|KARVO > Cadastro > Responsáveis > "
              "Procure por Setor Juridico > Campo Data Inicio ou Fim de Mandato.|6"),
          QStringLiteral(
              "Numero do CRC|Numero do CRC do SETOR JURIDICO esta sem preenchimento. Código da "
              "Empresa/Responsável: 1/4|KARVO > Cadastro > Responsáveis > Procure por SETOR JURIDICO > "
              "Numero do CRC.|6"),
          QStringLiteral(
              "UF do CRC|UF do CRC do SETOR JURIDICO esta sem preenchimento. Código da "
              "Empresa/Responsável: 1/4|KARVO > Cadastro > Responsáveis > Procure por SETOR JURIDICO > UF "
              "do CRC.|6"),
          QStringLiteral(
              "CNPJ da Empresa Terceirizada|CNPJ da empresa terceirizada do Setor Juridico com "
              "preenchimento obrigatório. Código da Empresa/Responsável: 1/4|KARVO > Cadastro > "
              "Responsáveis > Procure por Setor Juridico > Campo CNPJ da Empresa Terceirizada.|6")}},
    };
    for (const CasoPessoa& c : casos) {
        SCOPED_TRACE(c.nome);
        // The persons are reloaded before each case, so one case's update cannot add findings to
        // the next.
        restoreResponsaveis();
        log.clear();
        // Each case's SQL is a single statement without a terminator, so ";" and COMMIT are
        // appended here.
        db->run(QString::fromLatin1(c.sql) + QStringLiteral(";\nCOMMIT;"));
        auto run = makeRun(RunKind::Monthly);
        ANEXO_II_UOC(*run);
        EXPECT_EQ(findings(), c.achados);
        const QStringList l = lines(QStringLiteral("UOC0314.TXT"), 390);
        // Every case still yields the unit, five persons and the closing record.
        EXPECT_EQ(l.size(), 7);
        // The person's dates are the month's whatever the stored ones.
        for (int i = 1; i < 6 && i < l.size(); ++i)
            EXPECT_EQ(l[i].mid(17, 8), QStringLiteral("01032014"));
    }
}

TEST_F(UocTest, MissingRoleIsCountedOnceOverSeveralUnits) {
    // A registered organ/unit change adds the unit under its old codes 03/02.
    db->run(
        QStringLiteral("DELETE FROM RESPONSAVEIS WHERE CODIGO = 2;\n"
                       "INSERT INTO ZOZAV_ALT_ORGAO (EMPRESA, ORGAO_ORI, UNID_ORI, ORGAO_DEST, UNID_DEST) "
                       "VALUES (1, 3, 2, 1, 1);\nCOMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_UOC(*run);
    const QStringList l = lines(QStringLiteral("UOC0314.TXT"), 390);
    // The first unit has four persons, and the second unit under 03/02 repeats them. That makes 1
    // + 4 + 1 + 4 + the closing record = 11 lines.
    ASSERT_EQ(l.size(), 11);
    EXPECT_EQ(l[0], kUnidade + seq(1));
    EXPECT_EQ(l[5].left(6), QStringLiteral("100302"));
    EXPECT_EQ(l[6].left(6), QStringLiteral("110302"));
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Contador|Responsavel Contador não foi cadastrado.Empresa: "
                                         "1|") +
                          kCadastro + QStringLiteral("|6")});
    // The second unit's repeat of the same finding shows only in the log's duplicate count.
    EXPECT_EQ(log.duplicates(), 1);
}

// Without plan actions only the registered changes give units; the inclusion law counts by the
// date of the law, on or before the exercise's first day.
TEST_F(UocTest, UnitsOfChangesAndOfAnInclusionLaw) {
    // Without plan actions for entity 1, the only unit comes from the registered change of 03/12
    // onto 01/01.
    db->run(
        QStringLiteral("DELETE FROM PPA_ACOES WHERE EMPRESA = 1;\n"
                       "INSERT INTO ZOZAV_ALT_ORGAO (EMPRESA, ORGAO_ORI, UNID_ORI, ORGAO_DEST, UNID_DEST) "
                       "VALUES (1, 3, 12, 1, 1);\nCOMMIT;"));
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_UOC(*run);
    // The unit is written under the old codes 03 and 12, with the entity's own name and
    // consolidation number.
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390).value(0),
              QStringLiteral("10") + QStringLiteral("03") + QStringLiteral("12") +
                  s(QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL"), 50) + QStringLiteral("01") +
                  QString(326, u' ') + seq(1));

    log.clear();
    auto instituto = makeRun(RunKind::Monthly);
    // Entity 4 gets its unit through its inclusion law, because its law date is not after the
    // exercise's first day.
    instituto->context().codEntidade = 4;
    instituto->context().orgao = QStringLiteral("04");
    instituto->context().unidade = QStringLiteral("03");
    ANEXO_II_UOC(*instituto);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390),
              (QStringList{QStringLiteral("10") + QStringLiteral("04") + QStringLiteral("03") +
                               // the name cut to its 50 characters
                               QStringLiteral("INSTITUTO DE PREVIDÊNCIA SOCIAL DOS SERVIDORES PÚB") +
                               QStringLiteral("04") + QString(326, u' ') + seq(1),
                           closingRecord(390, 2)}));
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Responsaveis|Nenhum Responsavel foi cadastrado. Empresa: "
                                         "4|") +
                          kCadastro + QStringLiteral("|2")});

    // A law of 2 January: the institute has no unit.
    db->run(QStringLiteral("UPDATE PPA_CADASTRO SET DTLEI = '2014-01-02' WHERE CODLEI = 6; COMMIT;"));
    log.clear();
    auto depois = makeRun(RunKind::Monthly);
    depois->context().codEntidade = 4;
    depois->context().orgao = QStringLiteral("04");
    depois->context().unidade = QStringLiteral("03");
    ANEXO_II_UOC(*depois);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390), QStringList{closingRecord(390, 1)});
}

// Entity 3 has no plan actions, so without the option only the closing record is written, and one
// finding points at menu PPA/LDO.
TEST_F(UocTest, NoUnitOnlyTheClosingRecordUnlessTheOptionIsTicked) {
    auto run = makeRun(RunKind::Monthly);
    run->context().codEntidade = 3;
    run->context().orgao = QStringLiteral("03");
    run->context().unidade = QStringLiteral("00");
    ANEXO_II_UOC(*run);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390), QStringList{closingRecord(390, 1)});
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Unidades Orçamentárias|Nenhuma Unidade orçamentária foi "
                                         "Encontrada com cadastro de PPA/LDO. |PPA/LDO > Programas PPA e "
                                         "LDO|1")});

    // "Gerar UOC sem constar no Planejamento": the entity with the run's codes (unit 00 logged).
    log.clear();
    auto ticked = makeRun(RunKind::Monthly);
    ticked->context().codEntidade = 3;
    ticked->context().orgao = QStringLiteral("03");
    ticked->context().unidade = QStringLiteral("00");
    // With gerarUoc set, the entity is written with the run's own organ and unit codes. Unit 00 is
    // then logged as the first finding.
    ticked->context().options.gerarUoc = true;
    ANEXO_II_UOC(*ticked);
    EXPECT_EQ(lines(QStringLiteral("UOC0314.TXT"), 390).value(0),
              QStringLiteral("10") + QStringLiteral("03") + QStringLiteral("00") +
                  s(QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"), 50) + QStringLiteral("03") +
                  QString(326, u' ') + seq(1));
    EXPECT_EQ(findings().value(0),
              QStringLiteral("Código da Unidade|O código da unidade não pode ser igual a zero. "
                             "|Corrigir em Configurações > Unidade Orçamentária. Orgão: 03|1"));
}

// ---- planning ------------------------------------------------------------------------------

const QString kPlanPrefeitura = QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("01") +
                                s(QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL"), 50) +
                                QStringLiteral("01");
// Planning lines are type + organ + unit + name(50) + consolidation(2) = 58, plus the 6-digit
// sequence, which makes 64.
const QString kPlanCamara = QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("01") +
                            s(QStringLiteral("CÂMARA MUNICIPAL DE SERRA AZUL"), 50) + QStringLiteral("02");

// Planning writes only units with plan actions. The institute's inclusion law starts on 2 January,
// so the institute is absent at first.
TEST_F(UocTest, PlanningUnitsWithPlanActions) {
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_UOC(*run);
    // The inclusion law of the institute starts on 2 January: its unit is not reported.
    EXPECT_EQ(lines(QStringLiteral("UOC2014.TXT"), 64),
              (QStringList{kPlanPrefeitura + seq(1), kPlanCamara + seq(2), closingRecord(64, 3)}));
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();

    db->run(QStringLiteral("UPDATE PPA_CADASTRO SET DTINIALT = '2014-01-01' WHERE CODLEI = 6; COMMIT;"));
    auto again = makeRun(RunKind::Planning);
    ANEXO_I_UOC(*again);
    EXPECT_EQ(lines(QStringLiteral("UOC2014.TXT"), 64).value(2),
              QStringLiteral("10") + QStringLiteral("04") + QStringLiteral("03") +
                  QStringLiteral("INSTITUTO DE PREVIDÊNCIA SOCIAL DOS SERVIDORES PÚB") +
                  QStringLiteral("04") + seq(3));
}

TEST_F(UocTest, PlanningDuplicateOrganAndUnitZero) {
    // Organ 3 takes code 1, which duplicates organ 1. The chamber's unit becomes 0.
    db->run(
        QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 1 WHERE EMPRESA = 3;\n"
                       "UPDATE TABEMPRESA SET COD_UNID = 0 WHERE EMPRESA = 2;\nCOMMIT;"));
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_UOC(*run);
    EXPECT_EQ(lines(QStringLiteral("UOC2014.TXT"), 64).value(1),
              QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("00") +
                  s(QStringLiteral("CÂMARA MUNICIPAL DE SERRA AZUL"), 50) + QStringLiteral("02") + seq(2));
    EXPECT_EQ(
        findings(),
        (QStringList{QStringLiteral("Código do Órgão|Existe código de órgão Duplicado entre as "
                                    "Entidades.|KARVO > Configurações > Entidade > Campo Órgão |1"),
                     QStringLiteral("Código da Unidade|O código da unidade não pode ser igual a zero. "
                                    "|Corrigir em Configurações > Unidade Orçamentária. Orgão: 2, Unidade: "
                                    "CÂMARA MUNICIPAL DE SERRA AZUL|2")}));
}

}  // namespace
