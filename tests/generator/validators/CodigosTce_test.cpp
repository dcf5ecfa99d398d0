// The code lookups the writers share: the court's tables (read once per run), the detail and bank
// codes as the files write them, the bank-account identity of each class, the organ check, the
// source-of-funds code of an account and the warning on old commitments.
#include "../QtPrinters.h"
#include "../checks/ChecksFixture.h"
#include "generator/validators/ContaCorrente.h"
#include "generator/validators/TabelasTce.h"
#include "generator/validators/Validadores.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using CodigosTest = MunicipioTest;

// Each detail code, as an account stores it, must be accepted or refused by ValidarDetalhamentoFR
// according to the three-digit code the file writes, not according to the raw text. So "1" and
// "01" are refused, "50", "050" and "0050" are all accepted, and an empty detail is accepted.
TEST(CodigosTce, DetalhamentoComoOArquivoGrava) {
    struct Caso {
        const char* codigo;
        bool aceito;
    };
    // The same value appears in several spellings ("50", "050", "0050") to show that leading zeros
    // never change the verdict, while "18" is refused even with two digits.
    const Caso casos[] = {{"1", false},  // written 001, not a court detail (it occurs inside '501' as text)
                          {"01", false},  {"50", true},  {"050", true}, {"", true},  // an empty detail is 000
                          {"0050", true}, {"501", true}, {"18", false}, {"000", true}};
    // The code is streamed with each expectation so that a failing case names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarDetalhamentoFR(QString::fromLatin1(c.codigo)), c.aceito) << c.codigo;
}

TEST(CodigosTce, BancoEspecificacaoEGrupoComoOArquivoGrava) {
    // codigoBanco left-pads a short bank code with zeros to three digits, so "1" becomes "001".
    EXPECT_EQ(codigosTce::codigoBanco(QStringLiteral("1")), QStringLiteral("001"));
    EXPECT_EQ(codigosTce::codigoBanco(QStringLiteral("23")), QStringLiteral("023"));
    // A code longer than three digits keeps only its first three: "7561" becomes "756".
    EXPECT_EQ(codigosTce::codigoBanco(QStringLiteral("7561")), QStringLiteral("756"));
    // bancoAceito looks up the code exactly as given, so only the padded form of a court bank is
    // accepted.
    EXPECT_TRUE(codigosTce::bancoAceito(QStringLiteral("001")));
    EXPECT_FALSE(codigosTce::bancoAceito(QStringLiteral("023")));  // "23" occurs inside '233' as text
    // The unpadded "1" is refused even though "001" is accepted, so callers must pad with
    // codigoBanco before asking.
    EXPECT_FALSE(codigosTce::bancoAceito(QStringLiteral("1")));
    // codigoEspecificacao pads a one-digit code to two digits but leaves a three-digit code such
    // as "001" as it is.
    EXPECT_EQ(codigosTce::codigoEspecificacao(QStringLiteral("1")), QStringLiteral("01"));
    EXPECT_EQ(codigosTce::codigoEspecificacao(QStringLiteral("001")), QStringLiteral("001"));
    EXPECT_TRUE(codigosTce::especificacaoFonteAceita(QStringLiteral("01")));
    EXPECT_FALSE(codigosTce::especificacaoFonteAceita(QStringLiteral("06")));
    // grupoFonteAceito takes a single group code: "2" is accepted and "3" is not.
    EXPECT_TRUE(codigosTce::grupoFonteAceito(QStringLiteral("2")));
    EXPECT_FALSE(codigosTce::grupoFonteAceito(QStringLiteral("3")));
    // A separator alone, or an empty string, is never a group, so no list text can pass as a code.
    EXPECT_FALSE(codigosTce::grupoFonteAceito(QStringLiteral(",")));
    EXPECT_FALSE(codigosTce::grupoFonteAceito(QString()));
}

// natureza turns a plain revenue code into the dotted key the tables use. An eight-digit
// "17210102" splits 4.2.2 into "1721.01.02". A nine-digit code keeps five digits in its first
// group. The ten-digit "1112020000" drops its last two zeros and gives the same form as
// "11120200".
TEST(CodigosTce, ChaveDaNaturezaDeReceita) {
    EXPECT_EQ(TabelasTce::natureza(QStringLiteral("17210102")), QStringLiteral("1721.01.02"));
    EXPECT_EQ(TabelasTce::natureza(QStringLiteral("911120200")), QStringLiteral("91112.02.00"));
    EXPECT_EQ(TabelasTce::natureza(QStringLiteral("1112020000")), QStringLiteral("1112.02.00"));
}

// --- bank-account identity ---------------------------------------------------------------

struct CasoConta {
    // Name of the case, shown when one of its expectations fails.
    const char* nome;
    // Class code exactly as the account stores it, blanks and separators included.
    const char* classe;
    // Bank, agency and account follow as raw strings; the account may carry a dash before its
    // check digit.
    const char* banco;
    const char* agencia;
    const char* conta;
    // The identity VerificaTipoContaCorrente must return for these inputs.
    IdentidadeConta esperada;
    // An empty list means the account must pass without any finding.
    QStringList campos;  // ARQUIVO of each finding, in order
};

// Every account runs in its own RunAvulsa, so findings never carry over from one case to the next.
// For a bank account, "12345-6" splits into the account "000000012345" (left-padded to twelve
// digits) and the check digit "6". "123456" without a dash gives the same pair, since its last
// digit is taken as the check digit.
TEST_F(CodigosTest, IdentidadeDaContaPorClasse) {
    // The arguments follow the order class, bank, agency, account, check digit, as the cases read
    // them.
    const auto id = [](const char* t, const char* b, const char* a, const char* c, const char* d) {
        return IdentidadeConta{QString::fromLatin1(t), QString::fromLatin1(b), QString::fromLatin1(a),
                               QString::fromLatin1(c), QString::fromLatin1(d)};
    };
    // These are the ARQUIVO values a finding carries, one for each faulty field.
    const QString banco = QStringLiteral("Codigo do Banco");
    const QString agencia = QStringLiteral("Codigo da Agencia");
    const QString conta = QStringLiteral("Codigo da Conta Corrente");
    // "banco 1" is padded to "001" and passes silently, while "banco 23" becomes "023" and is
    // reported. Missing agency and account come back as "0000" and twelve zeros, with an empty
    // check digit, and are reported agency first. Classes 4 and 5 keep the account text unpadded.
    const CasoConta casos[] = {
        {"caixa", "3", "999", "9999", "999999999999", id("3", "999", "9999", "999999999999", "9"), {}},
        {"banco", "1", "001", "1234", "12345-6", id("1", "001", "1234", "000000012345", "6"), {}},
        {"campos do TCE", "1", "001", "1234", "123456", id("1", "001", "1234", "000000012345", "6"), {}},
        {"banco 756", "2", "756", "3001", "3333-3", id("2", "756", "3001", "000000003333", "3"), {}},
        {"banco 1", "1", "1", "1234", "12345-6", id("1", "001", "1234", "000000012345", "6"), {}},
        {"banco 000", "1", "000", "1234", "12345-6", id("1", "000", "1234", "000000012345", "6"), {banco}},
        {"banco 002", "1", "002", "1234", "12345-6", id("1", "002", "1234", "000000012345", "6"), {banco}},
        {"banco 23", "1", "23", "1234", "12345-6", id("1", "023", "1234", "000000012345", "6"), {banco}},
        {"sem agência e conta",
         "2",
         "104",
         "",
         "",
         id("2", "104", "0000", "000000000000", ""),
         {agencia, conta}},
        {"vinculada 4", "4", "888", "8888", "1112201", id("4", "888", "8888", "1112201", "8"), {}},
        {"vinculada 5", "5", "777", "7777", "1112202", id("5", "777", "7777", "1112202", "7"), {}},
        {"classe 01", "01", "002", "", "12345-6", id("01", "002", "0000", "000000012345", "6"), {agencia}},
        // A class is one of the codes, not a piece of the text "1,2": "," is no bank account.
        {"classe vírgula", ",", "002", "1234", "12345-6", id(",", "002", "1234", "000000012345", "6"), {}},
    };
    for (const CasoConta& c : casos) {
        RunAvulsa r(db->connection(), pastas);
        // The second argument is the company; it appears in the messages as "Empresa".
        const IdentidadeConta got = VerificaTipoContaCorrente(
            r.run(), QString::fromLatin1(c.classe), QStringLiteral("1"), QString::fromLatin1(c.banco),
            QString::fromLatin1(c.agencia), QString::fromLatin1(c.conta));
        EXPECT_EQ(got, c.esperada) << c.nome;
        QStringList campos;
        // Only the field of each finding is compared here, in the order the findings were logged.
        for (const LogRow& row : r.log().rows())
            campos << row.arquivo;
        EXPECT_EQ(campos, c.campos) << c.nome;
        // Every finding these accounts produce must be an error, never a warning.
        for (const LogRow& row : r.log().rows())
            EXPECT_EQ(row.status, GenerationLog::kErro) << c.nome;
    }
}

// All four calls share the fixture's run, so achados lists their findings in call order. For bank
// "000" the message shows the account as given ("12345-6"). For "002" and "23" it shows the padded
// account and the bank as stored. The last call, with an empty agency and the account "X", yields
// two findings for company "2".
TEST_F(CodigosTest, MensagensDoBanco) {
    VerificaTipoContaCorrente(run(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("000"),
                              QStringLiteral("1234"), QStringLiteral("12345-6"));
    VerificaTipoContaCorrente(run(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("002"),
                              QStringLiteral("1234"), QStringLiteral("54321-0"));
    // "23" is written "023", which is no court bank; the message shows the bank as the account has it.
    VerificaTipoContaCorrente(run(), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("23"),
                              QStringLiteral("1234"), QStringLiteral("777-7"));
    VerificaTipoContaCorrente(run(), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("104"),
                              QStringLiteral(""), QStringLiteral("X"));
    EXPECT_EQ(avulsa->achados(),
              (QStringList{
                  QStringLiteral(
                      "ERRO|Codigo do Banco|O Codigo do Banco da Conta Corrente \"12345-6\" da Empresa \"1\" "
                      "deve ser válido quando a classificação da conta for diferente de 3,4,5|VORNIS > Conta "
                      "Corrente > Manutenção > Campo Banco = 12345-6|1"),
                  QStringLiteral(
                      "ERRO|Codigo do Banco|O Codigo do Banco (002) da Conta Corrente \"000000054321\" da "
                      "Empresa \"1\" não consta na tabela de Códigos de Instituições Bancárias disponível "
                      "no site do Tribunal|VORNIS > Conta Corrente > Manutenção > Campo Banco|1"),
                  QStringLiteral(
                      "ERRO|Codigo do Banco|O Codigo do Banco (23) da Conta Corrente \"000000000777\" da "
                      "Empresa \"1\" não consta na tabela de Códigos de Instituições Bancárias disponível "
                      "no site do Tribunal|VORNIS > Conta Corrente > Manutenção > Campo Banco|1"),
                  QStringLiteral(
                      "ERRO|Codigo da Agencia|O Codigo da Agencia da Conta Corrente \"X\" da Empresa \"2\" "
                      "não foi informado|VORNIS > Conta Corrente > Manutenção > Campo Agencia = X|1"),
                  QStringLiteral(
                      "ERRO|Codigo da Conta Corrente|Existe algum Codigo de Conta Corrente da Empresa \"2\" "
                      "que não foi informado|VORNIS > Conta Corrente > Manutenção > Campo Conta = X|1")}));
}

// An account without a class gets nothing of the account before it.
TEST_F(CodigosTest, ContaSemClasseNaoHerdaAContaAnterior) {
    // A valid class-1 account is checked first, so any state kept between calls would show up in
    // the next result.
    const IdentidadeConta anterior =
        VerificaTipoContaCorrente(run(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("001"),
                                  QStringLiteral("1234"), QStringLiteral("12345-6"));
    EXPECT_EQ(anterior.banco, QStringLiteral("001"));
    // A class of blanks counts as missing, and the result must be a default identity with none of
    // bank "001" from the call before.
    const IdentidadeConta semClasse =
        VerificaTipoContaCorrente(run(), QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("104"),
                                  QStringLiteral("0001"), QStringLiteral("54321-0"));
    EXPECT_EQ(semClasse, IdentidadeConta{});
    // The missing class is the only finding, and the bank, agency and account of this call are not
    // checked at all.
    EXPECT_EQ(
        avulsa->achados(),
        QStringList{QStringLiteral(
            "ERRO|Tipo de Conta Corrente|O Tipo da Conta Corrente \"54321-0\" da Empresa \"1\" não foi "
            "informado|VORNIS > Conta Corrente > Manutenção > Campo Classificação das Contas Correntes|1")});
}

// The account columns a writer selects, read from the database with and without the court fields.
TEST_F(CodigosTest, ColunasDaContaNaConsulta) {
    // PreparaSQL_ContaCorrente sits between two selected columns, so its fragment must bring its
    // own separating commas. contaTce chooses whether the court fields are read, and both choices
    // must yield the same identities for the fixture's accounts.
    const auto contas = [&](const QString& contaTce) {
        // A read-only transaction is enough, since the statement only selects.
        karvo::db::Transaction tx(db->connection(), karvo::db::Transaction::Mode::ReadOnly);
        karvo::db::Statement st(db->connection(),
                                QStringLiteral("SELECT H.EMPRESA, ") +
                                    PreparaSQL_ContaCorrente(QStringLiteral("H"), contaTce) +
                                    QStringLiteral(" H.CONTA FROM DESCON H ORDER BY H.CONTA"));
        st.execute(tx);
        QStringList linhas;
        RunAvulsa r(db->connection(), pastas);
        while (st.next()) {
            // The columns are looked up by name, so the fragment must supply TIPOCONTA, BANCO,
            // AGENCIA and CONTACORRENTE; the company is column 0.
            const IdentidadeConta c = VerificaTipoContaCorrente(
                r.run(), st.value(st.columnIndex(u"TIPOCONTA")).toString(), st.value(0).toString(),
                st.value(st.columnIndex(u"BANCO")).toString(),
                st.value(st.columnIndex(u"AGENCIA")).toString(),
                st.value(st.columnIndex(u"CONTACORRENTE")).toString());
            // Each line reads CONTA|banco|agencia|contaCor|digVerif|tipoConta, compared in account
            // order.
            linhas << QStringList{st.value(st.columnIndex(u"CONTA")).toString(),
                                  c.banco,
                                  c.agencia,
                                  c.contaCor,
                                  c.digVerif,
                                  c.tipoConta}
                          .join(u'|');
        }
        // None of the fixture accounts may produce a finding; if one does, the failure prints
        // every finding.
        EXPECT_TRUE(r.log().isEmpty()) << r.achados().join(u'\n').toStdString();
        return linhas;
    };
    // With "S", the accounts of classes 1 and 2 come out padded, and the cash account of class 3
    // keeps its nines.
    EXPECT_EQ(contas(QStringLiteral("S")), (QStringList{QStringLiteral("1111-1|001|1234|000000001111|1|1"),
                                                        QStringLiteral("2222-2|104|0001|000000002222|2|1"),
                                                        QStringLiteral("3333-3|756|3001|000000003333|3|2"),
                                                        QStringLiteral("CAIXA|999|9999|999999999999|9|3")}));
    // "N" must give exactly the lines of "S".
    EXPECT_EQ(contas(QStringLiteral("N")), (QStringList{QStringLiteral("1111-1|001|1234|000000001111|1|1"),
                                                        QStringLiteral("2222-2|104|0001|000000002222|2|1"),
                                                        QStringLiteral("3333-3|756|3001|000000003333|3|2"),
                                                        QStringLiteral("CAIXA|999|9999|999999999999|9|3")}));
    // An alias that is not a plain name is refused with std::invalid_argument before any SQL text
    // is returned.
    EXPECT_THROW(PreparaSQL_ContaCorrente(QStringLiteral("H; DROP"), QStringLiteral("S")),
                 std::invalid_argument);
}

// --- court tables ------------------------------------------------------------------------

TEST_F(CodigosTest, ValidaCamposArquivos) {
    // tabelasTce gives the tables of this run; each table is read at its first lookup.
    TabelasTce& t = tabelasTce(run());
    struct Caso {
        const char* valor;
        const char* tipo;
        bool esperado;
    };
    // Kinds F, FC and SF accept a value only as written in the table, so "04" passes and "4" does
    // not. Kind D accepts anything, even empty. An unknown kind, or a known one in lower case, is
    // refused.
    const Caso casos[] = {{"00", "F", true},    {"50", "F", true},   {"03", "F", false},
                          {"0", "F", false},    {"04", "FC", true},  {"4", "FC", false},
                          {"12", "FC", true},   {"301", "SF", true}, {"31", "SF", false},
                          {"999", "SF", false}, {"", "D", true},     {"qualquer", "D", true},
                          {"04", "X", false},   {"04", "fc", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(t.Valida_Campos_Arquivos(QString::fromLatin1(c.valor), QString::fromLatin1(c.tipo)),
                  c.esperado)
            << c.valor << " " << c.tipo;
}

// A table is read at its first use in a run and kept for the run; the next run reads it again.
TEST_F(CodigosTest, TabelaLidaUmaVezPorExecucao) {
    // The first lookup of kind FC reads the function table into the run.
    EXPECT_TRUE(tabelasTce(run()).Valida_Campos_Arquivos(QStringLiteral("10"), QStringLiteral("FC")));
    // With its file gone, the same run must still answer from what it kept.
    ASSERT_TRUE(QFile::remove(QDir(pastas.tabelas()).filePath(QStringLiteral("MS_Funcao.xml"))));
    EXPECT_TRUE(tabelasTce(run()).Valida_Campos_Arquivos(QStringLiteral("12"), QStringLiteral("FC")));

    // The next run takes over the hooks of the first but none of its tables, so it reads the files
    // again.
    RunAvulsa proxima(db->connection(), pastas, std::move(avulsa->hooks()));
    try {
        tabelasTce(proxima.run()).Valida_Campos_Arquivos(QStringLiteral("12"), QStringLiteral("FC"));
        FAIL() << "a missing table must end the run";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("MS_Funcao.xml"))) << e.text().toStdString();
    }
    // Kind "D" reads nothing.
    EXPECT_TRUE(tabelasTce(proxima.run()).Valida_Campos_Arquivos(QString(), QStringLiteral("D")));
}

// A source found in the first table needs nothing more. "02" passes although the second table's
// file is gone, while "50" is not in the first table, so reading the second throws.
TEST_F(CodigosTest, FonteDaSegundaTabelaSoQuandoPrecisa) {
    ASSERT_TRUE(QFile::remove(
        QDir(pastas.tabelas()).filePath(QStringLiteral("MS_fonte_recursos_indireta_fundos.xml"))));
    EXPECT_TRUE(tabelasTce(run()).Valida_Campos_Arquivos(QStringLiteral("02"), QStringLiteral("F")));
    EXPECT_THROW(tabelasTce(run()).Valida_Campos_Arquivos(QStringLiteral("50"), QStringLiteral("F")),
                 RunError);
}

// rubricaReceita finds a revenue heading by its plain eight-digit code and tells an analytic
// heading from a synthetic one.
TEST_F(CodigosTest, RubricaDeReceita) {
    TabelasTce& t = tabelasTce(run());
    const auto analitica = t.rubricaReceita(QStringLiteral("11120200"));
    ASSERT_TRUE(analitica);
    EXPECT_FALSE(analitica->sintetica());
    EXPECT_EQ(analitica->especificacao,
              QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"));
    const auto sintetica = t.rubricaReceita(QStringLiteral("11120000"));
    ASSERT_TRUE(sintetica);
    EXPECT_TRUE(sintetica->sintetica());
    EXPECT_EQ(sintetica->especificacao, QStringLiteral("IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA"));
    // A seven-digit code matches no heading and gives an empty result.
    EXPECT_FALSE(t.rubricaReceita(QStringLiteral("1112020")));
}

// combinacoesFonte answers on the dotted key from natureza.
TEST_F(CodigosTest, CombinacoesDaNatureza) {
    TabelasTce& t = tabelasTce(run());
    // The combination table must exist before combinations are asked for.
    ASSERT_TRUE(t.existeValidaFonteRec());
    // A known nature gives its combinations in table order; here there are two, and the second has
    // group "2".
    const QList<CombinacaoFonte>* iptu = t.combinacoesFonte(QStringLiteral("1112.02.00"));
    ASSERT_TRUE(iptu);
    ASSERT_EQ(iptu->size(), 2);
    EXPECT_EQ(iptu->at(1).fonGrupo, QStringLiteral("2"));
    // A nature that is listed but has no combination gives an empty list rather than null.
    const QList<CombinacaoFonte>* vazia = t.combinacoesFonte(QStringLiteral("1722.01.01"));
    ASSERT_TRUE(vazia);
    EXPECT_TRUE(vazia->isEmpty());
    // A nature that is not listed gives null, so callers can tell "none allowed" from "unknown".
    EXPECT_FALSE(t.combinacoesFonte(QStringLiteral("1112.01.00")));
}

// --- organ check -------------------------------------------------------------------------

TEST_F(CodigosTest, BuscaOrgao) {
    struct Caso {
        const char* orgao;
        const char* tipo;
        QStringList achados;
    };
    // This finding is logged when the organ is empty, before the type is compared.
    const QString vazioOrgao = QStringLiteral(
        "ERRO|Código do Órgão|O código do órgão da Entidade \"1\" não pode ser vazio|KARVO > Configurações > "
        "Entidade "
        "> Campo Órgão |1");
    // This builds the type-mismatch finding from the type given and the type the file has for the
    // organ; an organ missing from the file leaves the second value empty.
    const auto difere = [](const char* informado, const char* certo) {
        return QStringLiteral(
                   "ERRO|Tipo da Unidade Orçamentária|O Tipo da Unidade Orçamentária da Entidade \"1\" esta "
                   "diferente dos relacionados pelo TCE (Informado: \"%1\" - o Certo: \"%2\").|KARVO > "
                   "Configurações > Entidade > Campo Código do Orgão|1")
            .arg(QString::fromLatin1(informado), QString::fromLatin1(certo));
    };
    // Organ "1" with type "1" passes, and "01"/"01" passes too, since the codes compare as
    // numbers. Organ "9" is not in the file. An empty organ gives two findings, and an empty type
    // gives only its own.
    const Caso casos[] = {
        {"1", "1", {}},    // organ 1 of this municipality (another municipality gives it type 5)
        {"01", "01", {}},  // the codes are numbers
        {"3", "10", {}},
        {"2", "1", {difere("1", "2")}},
        {"9", "1", {difere("1", "")}},  // not in the file
        {"", "1", {vazioOrgao, difere("1", "")}},
        {"1",
         "",
         {QStringLiteral(
             "ERRO|Tipo da Unidade Orçamentária|O Tipo da Unidade Orçamentária da entidade \"1\" não pode "
             "ser vazio|KARVO > Configurações > Entidade > Campo Órgão |1")}},
    };
    // Each case gets a fresh run, so achados holds only that case's findings.
    for (const Caso& c : casos) {
        RunAvulsa r(db->connection(), pastas);
        // BuscaOrgao returns the type it was given in every case, whatever it logs.
        EXPECT_EQ(tabelasTce(r.run()).BuscaOrgao(r.run(), QStringLiteral("1"), QString::fromLatin1(c.orgao),
                                                 QString::fromLatin1(c.tipo)),
                  QString::fromLatin1(c.tipo));
        EXPECT_EQ(r.achados(), c.achados) << c.orgao << "/" << c.tipo;
    }
}

// --- sources of funds and old commitments -------------------------------------------------

TEST_F(CodigosTest, CodigoDaFonteDeRecursoDaConta) {
    // The two codes given for account "1111-1" yield a single invalid-code finding, and a code of
    // blanks counts as empty rather than invalid.
    VerificaFonteRecurso(run(), QStringLiteral("12345"), QStringLiteral("1111-1"));
    VerificaFonteRecurso(run(), QStringLiteral("100000"), QStringLiteral("1111-1"));
    VerificaFonteRecurso(run(), QStringLiteral("   "), QStringLiteral("CAIXA"));
    EXPECT_EQ(
        avulsa->achados(),
        (QStringList{
            QStringLiteral("ERRO|Códigos da Fonte de Recurso|O código da Fonte de Recurso é inválido. "
                           "Conta: \"1111-1\" |VORNIS > Conta Corrente > Manutenção > Fonte de Recurso |1"),
            QStringLiteral("ERRO|Códigos da Fonte de Recurso|O código da Fonte de Recurso não pode ser "
                           "vazio. Conta: \"CAIXA\" |VORNIS > Conta Corrente > Manutenção > Fonte de "
                           "Recurso |1")}));
}

// Ficha 90 gets two commitments: number 12 dated 2013 with CATEC_ANT2 empty, and number 13 dated
// 2012 with both old categories set.
TEST_F(CodigosTest, DotacaoDeEmpenhoAntigo) {
    db->run(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, FONGRUPO, FONCODIGO, VINGRUPO) VALUES (90, 1, "
        "'321110000', '1', "
        "'00', '000');\n"
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CATEC_ANT, CATEC_ANT2) VALUES (901, 12, 90, "
        "'2013-05-02', 100, '3.3.90.30', NULL);\n"
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CATEC_ANT, CATEC_ANT2) VALUES (902, 13, 90, "
        "'2012-05-02', 100, '3.3.90.30', '3.3.90.30.00');\n"
        "COMMIT;\n"));
    // VerificaDotacao is passed the commitment number and the label shown in the warning.
    VerificaDotacao(run(), 12, QStringLiteral("12/2013"));
    VerificaDotacao(run(), 13, QStringLiteral("13/2012"));
    // A commitment that is not in the database is warned about too.
    VerificaDotacao(run(), 77, QStringLiteral("77/2013"));  // not found: warned too
    const QString aviso = QStringLiteral(
        "ADVERTENCIA|Dotação de 2013|Alguns Empenhos de 2013 podem ocorrer inconsistências devido a sua "
        "validade "
        "para este periodo e será necessário parametriza-lo conforme foi declarado em 2012. Marque a opção "
        "nesta "
        "tela \"Preservar dotação antiga\" e altere o parametro. Empenho: \"%1\"|Este Sistema > "
        "Configurações > "
        "Categoria Economica |1");
    // Commitment 13/2012 draws no warning; only 12/2013 and the missing 77/2013 do, in call order.
    EXPECT_EQ(avulsa->achados(),
              (QStringList{aviso.arg(QStringLiteral("12/2013")), aviso.arg(QStringLiteral("77/2013"))}));
    // The rows are removed and committed so that later tests on the same database do not see them.
    db->run(QStringLiteral(
        "DELETE FROM DESPES WHERE PKEMP IN (901, 902);\nDELETE FROM DESDIS WHERE FICHA = 90;\nCOMMIT;\n"));
}

}  // namespace
