// The error explanations: the application-wide handler's rules, Tratar_Erro's rules, and real
// Firebird errors (a key violation, a dropped connection, a deadlock, an unknown table and column).
#include "shell/ErrorExplanations.h"
#include "ShellTestSupport.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSetError.h"
#include "shell/BaseDados.h"
#include "shell/ShellErrors.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::shell;
using Icon = Explanation::Icon;

namespace {

// Passed as the last argument of every explainException call. The structure-error texts quote it
// where they say where the table definitions can be downloaded.
const QString kSite = QStringLiteral("www.suporte.example");

// ---------------------------------------------------------------- AppException rules

struct HandlerRow {
    // The row's name becomes the gtest parameter name, so it must be unique in the suite and
    // contain only letters, digits and underscores.
    const char* name;
    ErrorFamily family;
    QString message;
    QString caption;
    QString text;
    // The defaults, an Information icon and no reconnect, let most rows give only the caption and
    // the text.
    Icon icon = Icon::Information;
    bool reconnect = false;
};

class HandlerTable : public ::testing::TestWithParam<HandlerRow> {};

// connectionLost is always false here, so the reconnect flag in the network rows comes from the
// message text alone.
TEST_P(HandlerTable, ExplainsTheError) {
    const HandlerRow& row = GetParam();
    const HandlerOutcome out = explainException(row.family, row.message, false, kSite);
    ASSERT_TRUE(out.box);
    EXPECT_EQ(out.box->text, row.text);
    EXPECT_EQ(out.box->caption, row.caption);
    EXPECT_EQ(out.box->icon, row.icon);
    EXPECT_EQ(out.reconnect, row.reconnect);
}

// Short aliases that keep the table rows compact: A is the ordinary caption and E is the caption
// used for structure errors.
const QString A = QStringLiteral("Atenção");
const QString E = QStringLiteral("ERRO DE ESTRUTURA");
const ErrorFamily D = ErrorFamily::DataAccess;
const ErrorFamily O = ErrorFamily::Other;

// Points to notice in the rows below. The exact "Key violation" gets a Warning with a fixed text,
// while the longer message is quoted in full. A network failure asks for a reconnect in either
// family. A DataAccess message that no rule knows is shown unchanged, while an Other message gets
// the "O seguinte erro ocorreu" prefix. "Field" alone is shorter than the text the field rules
// cut, and it passes through untouched.
INSTANTIATE_TEST_SUITE_P(
    AppException, HandlerTable,
    ::testing::Values(
        HandlerRow{"field_not_found", D, "CdsAux: Field 'NOME' not found", E,
                   QStringLiteral(
                       "O Campo \"NOME\" não foi encontrado na tabela CdsAux!! \rAtualize a estrutura dos "
                       "arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base "
                       "de Dados\" !!!\r\rCaso a atualização não resolver o problema, atualize a "
                       "\"Definição das tabelas\"-\"MELDRA\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela "
                       "internet no site \"www.suporte.example\" - \"Downloads\".")},
        HandlerRow{"field_type_changed", D,
                   "Type mismatch for field 'VALOR', expecting: Float actual: String. Field "
                   "'VALOR' is not of the expected type",
                   E,
                   QStringLiteral(
                       "O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos "
                       "arquivos!!!\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base "
                       "de Dados\" - \"Correção da Estrutura\"!!!\r\rCaso a atualização não resolver o "
                       "problema, atualize a \"Definição das tabelas\" pela internet no site "
                       "\"www.suporte.example\" - \"Downloads\".")},
        HandlerRow{"key_violation_exactly", D, "Key violation", A,
                   QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
                   Icon::Warning},
        HandlerRow{"key_violation_longer", D, "Key violation.\nPK_X", A,
                   QStringLiteral(
                       "Violação de chave primária! Código já existe! Verifique! \rKey violation.\nPK_X")},
        HandlerRow{"master_has_details", D, "Master has detail records. Cannot delete or modify.", A,
                   QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                  "cadastro(s).\r\rVerifique e tente novamente...")},
        HandlerRow{"must_have_a_value", D, "Field 'NOME' must have a value", A,
                   QStringLiteral("O Campo 'NOME' deve ser preenchido!!")},
        HandlerRow{"invalid_date", D, "'31/02/2014' is not a valid date", A,
                   QStringLiteral("Data inválida, favor redigitá-la.")},
        HandlerRow{"value_out_of_range", D,
                   "'150' is not a valid value for field 'PERC'. The allowed range is 0 to 100.", A,
                   QStringLiteral(
                       "O Valor Informado de: <'150'%> é Inválido!!  O Valor do Campo  <PERC>  deve estar "
                       "entre  <0>  e  <100.%>")},
        HandlerRow{"closed_dataset", D, "Cannot perform this operation on a closed dataset", A,
                   QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")},
        HandlerRow{"dataset_message_as_it_is", D, "O valor não cabe no campo NOME.", A,
                   QStringLiteral("O valor não cabe no campo NOME.")},
        HandlerRow{
            "network_failure_reconnects", O,
            "Unable to complete network request to host \"servidor\".\nFailed to establish a connection.", A,
            QStringLiteral(
                "FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDescrição do problema: \rUnable to complete "
                "network request to host \"servidor\".\nFailed to establish a connection."),
            Icon::Information, true},
        HandlerRow{"network_failure_of_a_dataset_reconnects", D, "Unable to complete network request", A,
                   QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDescrição do problema: \rUnable to "
                                  "complete network request"),
                   Icon::Information, true},
        HandlerRow{
            "conversion_error", ErrorFamily::Conversion, "'x1' is not a valid integer value", A,
            QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                           "permitida! O seguinte Erro Ocorreu:'x1' is not a valid integer value")},
        HandlerRow{"other_error", O, "arithmetic exception", A,
                   QStringLiteral("O seguinte erro ocorreu...\rErro:arithmetic exception")},
        HandlerRow{"short_message_never_breaks_the_cuts", D, "Field", A, QStringLiteral("Field")}),
    [](const ::testing::TestParamInfo<HandlerRow>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- Tratar_Erro rules

DatabaseLookups noDatabase() {
    // Has neither a settings nor a lock callback, which stands for a database that cannot be read.
    // Rules that need those values then fall back to the general box.
    return {};
}

// A message that matches no rule gives a single Error box captioned "Erro". The message follows
// "Ocorreram Problemas..." after a carriage return.
TEST(TratarErro, UnrecognisedMessage) {
    const auto boxes = explainDatabaseError(QStringLiteral("algo deu errado"), noDatabase());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0), (Explanation{Icon::Error, "Erro", "Ocorreram Problemas...\ralgo deu errado"}));
}

TEST(TratarErro, ForeignKeyNamesTheConstraint) {
    const QString msg =
        QStringLiteral("violation of FOREIGN KEY constraint \"FK_CLIENTE\" on table \"PEDIDO\"");
    const auto boxes = explainDatabaseError(msg, noDatabase());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text,
              QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está "
                             "tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de "
                             "chave estrangeira:\nFK_CLIENTE\""));
}

TEST(TratarErro, PrimaryAndForeignKeyShowTwoBoxes) {
    // A message that names both a PK_ and an FK_ constraint yields two boxes, with the foreign key
    // first. The primary-key box ends with the whole message in upper case, which is why "and"
    // becomes "AND".
    const auto boxes = explainDatabaseError(QStringLiteral("PK_A and FK_B\""), noDatabase());
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.at(0).text.contains(QStringLiteral("Erro de chave estrangeira:\nFK_B\"")));
    EXPECT_EQ(boxes.at(1).text,
              QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA "
                             "Operação será cancelada.\rPK_A AND FK_B\""));
}

TEST(TratarErro, DeadlockAsksToTryAgainAndDoesNotEndTheProgram) {
    // The deadlock box is a Warning captioned "Atenção" and asks the user to try again. It never
    // says the program will be ended, and it ends with the engine's message under "Descrição do
    // problema:".
    const QString msg = QStringLiteral("deadlock\nupdate conflicts with concurrent update");
    const auto boxes = explainDatabaseError(msg, noDatabase());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.at(0).icon, Icon::Warning);
    EXPECT_TRUE(boxes.at(0).text.contains(QStringLiteral("tente novamente!")));
    EXPECT_FALSE(boxes.at(0).text.contains(QStringLiteral("finalizado")));
    EXPECT_TRUE(boxes.at(0).text.endsWith(QStringLiteral("Descrição do problema: \r") + msg));
}

TEST(TratarErro, CheckAgainstAnnulledValue) {
    // The box ends with " Checagem:" followed by the message from VALOR_MENOR_ANULADO onward. The
    // leading "exception 5" line is left out.
    const auto boxes =
        explainDatabaseError(QStringLiteral("exception 5\nVALOR_MENOR_ANULADO\nvalor 10"), noDatabase());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).text.endsWith(QStringLiteral(" Checagem:\nVALOR_MENOR_ANULADO\nvalor 10")));
}

TEST(TratarErro, DetailKeyNeedsTheSettings) {
    const QString msg = QStringLiteral("UNQ1_DESCON_DETALHE_RECEIT_DESCON_DETALHE_DESCSUB_SUBORD");
    DatabaseLookups lookups;
    // The same unique-key name gives the detailing explanation when the second setting is "N".
    // With "S" it gives only the general box, as the two cases show.
    lookups.settings = [] { return DatabaseLookups::Settings{"S", "N"}; };
    auto boxes = explainDatabaseError(msg, lookups);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).text.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
    lookups.settings = [] { return DatabaseLookups::Settings{"S", "S"}; };
    boxes = explainDatabaseError(msg, lookups);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text, QStringLiteral("Ocorreram Problemas...\r") + msg);
}

TEST(TratarErro, LockedDatabase) {
    const QString msg = QStringLiteral("exception 1\nOperação não permitida, banco de dados bloqueado!");
    DatabaseLookups lookups;
    // With the lock flag "S", the box names the responsible user and their message, then ends with
    // "Erro:" and the full engine text. With "N", the engine text is shown alone.
    lookups.lock = [] { return DatabaseLookups::Lock{"S", "MARIA", "Fechamento do mês"}; };
    auto boxes = explainDatabaseError(msg, lookups);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text,
              QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                             "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                             "bloqueio: MARIA\rMensagem do usuário: Fechamento do mês\r\rErro:") +
                  msg);
    lookups.lock = [] { return DatabaseLookups::Lock{"N", "", ""}; };
    boxes = explainDatabaseError(msg, lookups);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text, msg);
    // The database cannot be read: the general box.
    boxes = explainDatabaseError(msg, noDatabase());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text, QStringLiteral("Ocorreram Problemas...\r") + msg);
}

// ---------------------------------------------------------------- real Firebird errors

class RealErrors : public ::testing::Test {
  protected:
    void SetUp() override {
        // The CADCLI row marks the database as locked, with a user and a message. CTA_PAG_DESCO is
        // stored with spaces around S, which LookupsReadTheDatabaseThroughASecondAttachment
        // expects to come back as "S". The existing VORNIS/CTA_PAG_DESCO pair is what KeyViolation
        // inserts a second time.
        database.run(
            QStringLiteral("INSERT INTO CADCLI (CLNT1, BLOQBANCO, BLOQNOME, BLOQMSG) "
                           "VALUES ('TESTE', 'S', 'JOSÉ', 'Backup');"
                           "INSERT INTO CONFIG_GALM (MODULO, PARAMETRO, VALOR) VALUES ('VORNIS', "
                           "'RECEITA_DETALHE', 'N');"
                           "INSERT INTO CONFIG_GALM (MODULO, PARAMETRO, VALOR) VALUES ('VORNIS', "
                           "'CTA_PAG_DESCO', ' S ');"));
        folder.useDatabase(database);
    }

    // Runs f and turns whatever it throws into a CaughtError through describeException. If nothing
    // is thrown, it records a non-fatal failure and returns an empty CaughtError, so the test goes
    // on and then fails on its own checks.
    template <class F>
    CaughtError caught(F f) {
        try {
            f();
        } catch (...) {
            return describeException(std::current_exception());
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    test::TestDatabase database;
    test::ProgramFolder folder;
};

// Firebird's duplicate key arrives in the Other family with uniqueViolation set. The database
// rules turn it into the primary-key box, while the application-wide handler alone gives only the
// generic text and no reconnect.
TEST_F(RealErrors, KeyViolation) {
    TDM dm;
    const CaughtError e = caught([&] {
        dm.Conexao().execute(
            QStringLiteral("INSERT INTO CONFIG_GALM (MODULO, PARAMETRO) VALUES ('VORNIS', "
                           "'CTA_PAG_DESCO')"));
    });
    EXPECT_EQ(e.family, ErrorFamily::Other);
    EXPECT_TRUE(e.uniqueViolation);
    EXPECT_TRUE(e.message.contains(QStringLiteral("PK_CONFIG_GALM")));
    const auto boxes = explainDatabaseError(e.message, e.uniqueViolation, dm.ErrorLookups());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text,
              QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA "
                             "Operação será cancelada.\r") +
                  e.message.toUpper());
    const HandlerOutcome out = explainException(e.family, e.message, e.connectionLost, kSite);
    EXPECT_EQ(out.box->text, QStringLiteral("O seguinte erro ocorreu...\rErro:") + e.message);
    EXPECT_FALSE(out.reconnect);
}

TEST_F(RealErrors, UniqueViolationWithoutTheConstraintPrefix) {
    // The inline PRIMARY KEY gets a constraint name from the engine rather than a PK_ one, so the
    // primary-key box must come from the uniqueViolation flag. The GRANT lets the program's login
    // write to a table created by the test's login.
    database.run(
        QStringLiteral("CREATE TABLE TESTE_UNICO (ID INTEGER NOT NULL PRIMARY KEY);"
                       "GRANT ALL ON TESTE_UNICO TO PUBLIC;"
                       "INSERT INTO TESTE_UNICO VALUES (1);"));
    TDM dm;
    const CaughtError e =
        caught([&] { dm.Conexao().execute(QStringLiteral("INSERT INTO TESTE_UNICO VALUES (1)")); });
    ASSERT_TRUE(e.uniqueViolation);
    const auto boxes = explainDatabaseError(e.message, e.uniqueViolation, dm.ErrorLookups());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).text.contains(QStringLiteral("Violação de Chave Primária!")));
}

TEST_F(RealErrors, DroppedConnectionAsksForAReconnect) {
    TDM dm;
    // Dropped in the middle of a read (dropped while idle, the read would attach anew).
    db::Transaction tr(dm.Conexao(), db::Transaction::Mode::ReadOnly);
    const QVariant id = tr.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    database.connection().execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"),
                                  {id});
    const CaughtError e = caught([&] { tr.scalar(QStringLiteral("SELECT CLNT1 FROM CADCLI")); });
    EXPECT_TRUE(e.connectionLost);
    const HandlerOutcome out = explainException(e.family, e.message, e.connectionLost, kSite);
    ASSERT_TRUE(out.box);
    // Portuguese first, the engine's words under their heading.
    EXPECT_EQ(out.box->text,
              QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDescrição do problema: \r") + e.message);
    // connectionLost alone, passed into explainException, makes the handler ask for the reconnect.
    EXPECT_TRUE(out.reconnect);
}

// A second copy of the program on the same local database: the other copy (here the engine's own
// tool, in a process of its own) holds the file; the box says so in Portuguese.
TEST(SecondCopy, DatabaseOpenedByAnotherCopyIsExplained) {
    // Against a server, a second attach to the same file succeeds, so the case only exists with
    // the local engine.
    if (!test::serverHost().isEmpty())
        GTEST_SKIP() << "only the local engine keeps a file for one program";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("OUTRA.FDB"));
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    ASSERT_TRUE(other.waitForStarted()) << "isql-fb (firebird3.0-utils) is needed";
    // It keeps the file open while it waits for its next command, until it is ended below.
    other.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n"
                               "SELECT 'PRONTO' FROM RDB$DATABASE;\n")
                    .arg(file)
                    .toUtf8());
    // Waiting for the PRONTO line ensures the file has been created and is held before the attach
    // is tried. waitForReadyRead(-1) has no time limit, and the loop also ends if the read fails.
    QByteArray said;
    while (!said.contains("PRONTO") && other.waitForReadyRead(-1))
        said += other.readAll();
    ASSERT_TRUE(said.contains("PRONTO")) << said.toStdString();

    // Only the file name is set, so this is a local attach to the file the other process holds.
    db::ConnectParams params;
    params.database = file;
    CaughtError e;
    try {
        db::Connection::attach(params);
        ADD_FAILURE() << "the second copy attached";
    } catch (...) {
        e = describeException(std::current_exception());
    }
    // The isql process is ended before the checks, so a failed assertion does not leave it
    // running.
    other.kill();
    other.waitForFinished();
    const HandlerOutcome out = explainException(e.family, e.message, e.connectionLost, kSite);
    ASSERT_TRUE(out.box);
    EXPECT_EQ(out.box->text,
              QStringLiteral("A base de dados \"%1\" já está aberta por outra cópia do programa neste "
                             "computador.\r\rSem um servidor Firebird, só uma cópia do programa pode usar a "
                             "base de dados de cada vez: feche a outra cópia e abra o programa novamente.")
                  .arg(file))
        << e.message.toStdString();
    EXPECT_FALSE(out.reconnect);
}

TEST_F(RealErrors, UnknownTableAndColumnNameTheObject) {
    TDM dm;
    // An unknown table gets the structure caption and its name quoted in the text.
    CaughtError e = caught([&] { dm.Conexao().execute(QStringLiteral("SELECT * FROM TABELA_SUMIDA")); });
    HandlerOutcome out = explainException(e.family, e.message, e.connectionLost, kSite);
    EXPECT_TRUE(
        out.box->text.startsWith(QStringLiteral("A Tabela \"TABELA_SUMIDA\" não foi encontrada no banco de "
                                                "dados !! ")))
        << out.box->text.toStdString();
    EXPECT_EQ(out.box->caption, QStringLiteral("ERRO DE ESTRUTURA"));

    // The same CaughtError is reused for the missing column. The application-wide box names the
    // column, and the database rules give the "Campo não encontrado na Tabela" box.
    e = caught([&] { dm.Conexao().execute(QStringLiteral("SELECT CAMPO_SUMIDO FROM CADCLI")); });
    out = explainException(e.family, e.message, e.connectionLost, kSite);
    EXPECT_TRUE(
        out.box->text.startsWith(QStringLiteral("O Campo \"CAMPO_SUMIDO\" não foi encontrado na tabela !! ")))
        << out.box->text.toStdString();
    const auto boxes = explainDatabaseError(e.message, dm.ErrorLookups());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).text.startsWith(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela")));
}

// A table read with "SELECT *" that lacks a field the program asks for: the database structure is
// older than the program.
TEST_F(RealErrors, FieldMissingFromAReadTableAsksForTheStructureUpdate) {
    TDM dm;
    dataset::DataSet& aux = dm.CdsAux();
    aux.setCommandText(QStringLiteral("SELECT * FROM CADCLI"));
    aux.open();
    // The missing field is reported by the dataset, not by the engine, and so falls in the
    // DataAccess family. Compared with the field_not_found row, the text has no table name between
    // "na tabela" and "!!".
    const CaughtError e = caught([&] { aux.asString(QStringLiteral("CAMPO_NOVO")); });
    EXPECT_EQ(e.family, ErrorFamily::DataAccess);
    const HandlerOutcome out = explainException(e.family, e.message, e.connectionLost, kSite);
    ASSERT_TRUE(out.box);
    EXPECT_EQ(out.box->caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_EQ(
        out.box->text,
        QStringLiteral("O Campo \"CAMPO_NOVO\" não foi encontrado na tabela !! \rAtualize a estrutura dos "
                       "arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base "
                       "de Dados\" !!!\r\rCaso a atualização não resolver o problema, atualize a "
                       "\"Definição das tabelas\"-\"MELDRA\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela "
                       "internet no site \"www.suporte.example\" - \"Downloads\"."));
    EXPECT_FALSE(out.reconnect);
}

TEST_F(RealErrors, LookupsReadTheDatabaseThroughASecondAttachment) {
    TDM dm;
    // The settings and the lock are read through a second attachment. Both read ' S ' back as "S".
    const DatabaseLookups lookups = dm.ErrorLookups();
    const auto settings = lookups.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->receitaDetalhe, QStringLiteral("N"));
    EXPECT_EQ(settings->ctaPagDesco, QStringLiteral("S"));
    const auto lock = lookups.lock();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->bloqBanco, QStringLiteral("S"));
    EXPECT_EQ(lock->bloqNome, QStringLiteral("JOSÉ"));

    // Without a database, the look-ups answer nothing.
    folder.writeIni({"Ano=1999", "SO_Servidor=LINUX", "Caminho_Base_Dados=" + folder.path() + "nada/"});
    EXPECT_FALSE(lookups.settings());
    EXPECT_FALSE(lookups.lock());
}

TEST(DescribeException, Families) {
    // Wrapping each value in an exception_ptr lets describeException see it the way it sees a
    // caught exception.
    auto family = [](auto error) { return describeException(std::make_exception_ptr(error)); };
    EXPECT_EQ(family(dataset::DataSetError(QStringLiteral("x"))).family, ErrorFamily::DataAccess);
    EXPECT_EQ(family(ConversionError(QStringLiteral("x"))).family, ErrorFamily::Conversion);
    // DirectoryError stays in the Other family, with a Portuguese sentence placed before the path.
    const CaughtError dir = family(DirectoryError(QStringLiteral("/x/RTM/")));
    EXPECT_EQ(dir.family, ErrorFamily::Other);
    EXPECT_EQ(dir.message, QStringLiteral("Não é possível criar o diretório: /x/RTM/"));

    // A developer's text never reaches the user: a fault of the program gets the Portuguese text.
    for (const CaughtError& internal :
         {family(std::runtime_error("boom")), family(std::logic_error("no court file is open")),
          family(std::out_of_range("CdsAux1..7"))}) {
        // A standard library exception is marked internal, and its developer text is replaced by
        // internalErrorText.
        EXPECT_TRUE(internal.internal);
        EXPECT_EQ(internal.message, internalErrorText());
    }
    // Exceptions that carry a text for the user keep it, whatever their library.
    const CaughtError overflow = family(karvo::DecimalOverflow());
    // DecimalOverflow and InvalidValue keep their own user text. InvalidValue is also classed as a
    // conversion error.
    EXPECT_FALSE(overflow.internal);
    EXPECT_TRUE(overflow.message.startsWith(QStringLiteral("Um valor calculado ultrapassa")));
    const CaughtError invalid = family(karvo::InvalidValue(QStringLiteral("valor \"x\" não é data")));
    EXPECT_EQ(invalid.family, ErrorFamily::Conversion);
    EXPECT_EQ(invalid.message, QStringLiteral("valor \"x\" não é data"));
}

}  // namespace
