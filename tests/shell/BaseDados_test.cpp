// The data module: connecting through the INI file, the client record, the entity lists, the
// transaction slots and a dropped connection.
#include "shell/BaseDados.h"
#include "ShellTestSupport.h"
#include "shell/ShellErrors.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace karvo;
using namespace karvo::shell;

namespace {

// Against a server (KARVO_TEST_SERVER) the installation names it and the test run's login (see
// ProgramFolder::useDatabase): the program's own login is no user of a server made for the tests.
QString login() {
    return test::serverHost().isEmpty() ? QStringLiteral("JWDGALM8")
                                        : qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
}
QString location(const QString& file) {
    return test::serverHost().isEmpty() ? file : test::serverHost() + u':' + file;
}

class DataModule : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        database = new test::TestDatabase;
        database->run(QStringLiteral(
            "INSERT INTO CADCLI (CLNT1, ENDERE, CGC, MEXER, EMPRESA, COD_MUNIC, CONTATCE) "
            "VALUES ('PREFEITURA DE TESTE', 'RUA A, 1', '11.222.333/0001-81', '2014', 1, 12, 'S');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, CODAUDESP) VALUES (1, 'ZULU', 'N', 10);"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, CODAUDESP) VALUES (2, 'ALFA', 'N', 20);"));
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }
    void SetUp() override { folder.useDatabase(*database); }

    // Ends the data module's attachment from another one, as a server restart would.
    void dropAttachment(TDM& dm) {
        db::Transaction tr(dm.Conexao(), db::Transaction::Mode::ReadOnly);
        const QVariant id = tr.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        tr.commit();
        database->connection().execute(
            QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    }

    static test::TestDatabase* database;
    test::ProgramFolder folder;
};

test::TestDatabase* DataModule::database = nullptr;

TEST_F(DataModule, ConnectsToTheYearsDatabaseWithTheProgramsLogin) {
    TDM dm;
    EXPECT_EQ(TDM::instance(), &dm);
    EXPECT_FALSE(dm.Connected());
    db::Transaction tr(dm.Conexao(), db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(tr.scalar(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(), login());
    tr.commit();
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.ExercicioAtual, QStringLiteral("2014"));
    EXPECT_EQ(dm.DataBase().database, location(folder.path() + QStringLiteral("data/ARQ2014/GALM2014.FDB")));
}

TEST_F(DataModule, ReadsTheClientRecord) {
    TDM dm;
    const ClientRecord c = dm.Cliente();
    EXPECT_TRUE(c.found);
    EXPECT_EQ(c.CLNT1, QStringLiteral("PREFEITURA DE TESTE"));
    EXPECT_EQ(c.ENDERE, QStringLiteral("RUA A, 1"));
    EXPECT_EQ(c.CGC, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.MEXER, QStringLiteral("2014"));
    EXPECT_EQ(c.EMPRESA, 1);
    EXPECT_EQ(c.COD_MUNIC.toInt(), 12);
    EXPECT_EQ(c.CONTATCE, QStringLiteral("S"));
    EXPECT_EQ(c.value(QStringLiteral("clnt1")).toString(), QStringLiteral("PREFEITURA DE TESTE"));
}

TEST_F(DataModule, ListsTheEntitiesByCodeAndByName) {
    TDM dm;
    const QList<EntityRecord> byCode = dm.Entidades();
    ASSERT_EQ(byCode.size(), 2);
    EXPECT_EQ(byCode.at(0).EMPRESA, 1);
    EXPECT_EQ(byCode.at(0).NOME, QStringLiteral("ZULU"));
    EXPECT_EQ(byCode.at(0).CODAUDESP.toInt(), 10);
    const QList<EntityRecord> byName = dm.EmpresasPorNome();
    ASSERT_EQ(byName.size(), 2);
    EXPECT_EQ(byName.at(0).NOME, QStringLiteral("ALFA"));
}

TEST_F(DataModule, ExerciseYearIsRefreshedAtEveryConnect) {
    TDM dm;
    dm.Open();
    EXPECT_EQ(dm.ExercicioAtual, QStringLiteral("2014"));
    folder.useDatabase(*database, QStringLiteral("2015"));
    dm.Reconnect();
    EXPECT_EQ(dm.ExercicioAtual, QStringLiteral("2015"));
    EXPECT_EQ(dm.DataBase().database, location(folder.path() + QStringLiteral("data/ARQ2015/GALM2015.FDB")));
}

TEST_F(DataModule, ClientLibraryThatCannotBeLoadedStopsTheConnect) {
    folder.useDatabase(*database, QStringLiteral("2014"), {QStringLiteral("DLL=/nao/existe/libfbclient.so")});
    TDM dm;
    try {
        dm.Open();
        FAIL() << "connected without a client library";
    } catch (const ClientLibraryMissing& e) {
        EXPECT_EQ(e.library(), QStringLiteral("/nao/existe/libfbclient.so"));
    }
    EXPECT_FALSE(dm.Connected());
}

TEST_F(DataModule, MissingDatabaseIsADatabaseError) {
    folder.writeIni({"Ano=2013", "SO_Servidor=LINUX", "Caminho_Base_Dados=" + folder.path() + "data/"});
    TDM dm;
    EXPECT_THROW(dm.Open(), db::Error);
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(dm.ExercicioAtual, QStringLiteral("2013"));
}

// Dropped in the middle of some work, the work fails as a lost connection (the error handler then
// reconnects); dropped while the program stood idle, the next read attaches anew by itself. Either
// way the connection object stays the same, so the windows that keep it and the datasets read on
// through it; what another window had under way when the handler reconnected is ended, not left
// dangling.
TEST_F(DataModule, DroppedConnectionIsReportedAndReconnectWorks) {
    TDM dm;
    db::Connection& before = dm.Conexao();
    {
        db::Transaction tr(before, db::Transaction::Mode::ReadOnly);
        dropAttachment(dm);
        try {
            tr.scalar(QStringLiteral("SELECT CLNT1 FROM CADCLI"));
            FAIL() << "the dropped attachment still answered";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
        }
    }
    dm.CdsEmpresa().open();
    dm.CdsEmpresa().close();
    dropAttachment(dm);
    EXPECT_EQ(dm.Cliente().CLNT1, QStringLiteral("PREFEITURA DE TESTE"));
    EXPECT_EQ(&dm.Conexao(), &before);
    dm.CdsEmpresa().open();
    EXPECT_EQ(dm.CdsEmpresa().recordCount(), 2);
    dm.CdsEmpresa().close();

    db::Transaction other(before, db::Transaction::Mode::ReadOnly);
    dm.Reconnect();
    EXPECT_EQ(&dm.Conexao(), &before);
    EXPECT_FALSE(other.isActive());
    EXPECT_THROW(other.commit(), db::Error);
    {
        db::Transaction tr(before, db::Transaction::Mode::ReadOnly);
        EXPECT_EQ(tr.scalar(QStringLiteral("SELECT CLNT1 FROM CADCLI")).toString(),
                  QStringLiteral("PREFEITURA DE TESTE"));
        tr.commit();
    }
    dm.CdsEmpresa().open();
    EXPECT_EQ(dm.CdsEmpresa().recordCount(), 2);
    dm.CdsEmpresa().close();

    // Closed, it is opened again in place too.
    dm.Close();
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(&dm.Conexao(), &before);
    EXPECT_EQ(dm.Cliente().CLNT1, QStringLiteral("PREFEITURA DE TESTE"));
}

// Before a unit of work (a run, a save, a report) the connection is asked whether it still answers:
// a live one is kept, one whose attachment was ended while the program stood idle (a server restart)
// attaches anew in place, so that the first statement of the work does not fail on it and a window
// that took the connection before reads on through it.
TEST_F(DataModule, ALiveConnectionIsKeptAndADroppedOneAttachedAnewInPlaceBeforeTheWork) {
    TDM dm;
    db::Connection& antes = dm.ConexaoViva();  // connects when closed
    EXPECT_EQ(&dm.ConexaoViva(), &antes);
    database->endAttachmentOf(antes);
    db::Connection& depois = dm.ConexaoViva();
    EXPECT_EQ(&depois, &antes);
    EXPECT_TRUE(antes.isAlive());
    EXPECT_EQ(&dm.Conexao(), &depois);
    EXPECT_EQ(dm.Cliente().CLNT1, QStringLiteral("PREFEITURA DE TESTE"));

    // A save's transaction starts on a live connection too.
    database->endAttachmentOf(depois);
    dm.StartTransaction(dm.TD);
    dm.Transaction(dm.TD).execute(QStringLiteral("UPDATE CADCLI SET CLNT2 = 'VIVA'"));
    dm.Commit(dm.TD);
    EXPECT_EQ(dm.Cliente().value(QStringLiteral("CLNT2")).toString(), QStringLiteral("VIVA"));
    database->run(QStringLiteral("UPDATE CADCLI SET CLNT2 = NULL;"));
}

TEST_F(DataModule, TransactionSlots) {
    TDM dm;
    EXPECT_FALSE(dm.InTransaction(dm.TD));
    dm.StartTransaction(dm.TD);
    EXPECT_TRUE(dm.InTransaction(dm.TD));
    EXPECT_FALSE(dm.InTransaction(dm.TD2));
    EXPECT_THROW(dm.StartTransaction(dm.TD), ShellError);
    dm.Transaction(dm.TD).execute(QStringLiteral("UPDATE CADCLI SET CLNT2 = 'NOVO'"));
    dm.Rollback(dm.TD);
    EXPECT_FALSE(dm.InTransaction(dm.TD));
    EXPECT_THROW(dm.Transaction(dm.TD), ShellError);

    dm.StartTransaction(dm.TD2);
    dm.Transaction(dm.TD2).execute(QStringLiteral("UPDATE CADCLI SET CLNT2 = 'NOVO'"));
    dm.Commit(dm.TD2);
    EXPECT_EQ(dm.Cliente().value(QStringLiteral("CLNT2")).toString(), QStringLiteral("NOVO"));
    database->run(QStringLiteral("UPDATE CADCLI SET CLNT2 = NULL;"));
}

TEST_F(DataModule, RollbackAfterADroppedConnectionDoesNotThrow) {
    TDM dm;
    dm.StartTransaction(dm.TD);
    dropAttachment(dm);
    EXPECT_NO_THROW(dm.Rollback(dm.TD));
    EXPECT_FALSE(dm.InTransaction(dm.TD));
}

TEST_F(DataModule, ScratchDatasetReadsWithParameters) {
    TDM dm;
    dataset::DataSet& q = dm.CdsAux();
    q.close();
    q.setCommandText(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE CODAUDESP = :COD"));
    q.setParam(QStringLiteral("COD"), 20);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.asString(QStringLiteral("NOME")), QStringLiteral("ALFA"));
    q.close();
    dm.CdsCliente().open();
    EXPECT_EQ(dm.CdsCliente().asString(QStringLiteral("CLNT1")), QStringLiteral("PREFEITURA DE TESTE"));
    EXPECT_EQ(dm.CdsCliente().asString(QStringLiteral("MEXER")), QStringLiteral("2014"));
    dm.CdsCliente().close();
    EXPECT_EQ(dm.CdsNomesArquivos().field(QStringLiteral("Endereco")).size, 100);
}

TEST_F(DataModule, DatasetsFollowAReconnect) {
    TDM dm;
    dm.CdsEmpresa().open();
    EXPECT_EQ(dm.CdsEmpresa().asString(QStringLiteral("NOME")), QStringLiteral("ALFA"));
    dm.CdsEmpresa().close();
    dropAttachment(dm);
    dm.Reconnect();
    dm.CdsEmpresa().open();
    EXPECT_EQ(dm.CdsEmpresa().recordCount(), 2);
    dm.CdsEmpresa().close();
}

TEST_F(DataModule, RunRecordGetsItsKeyFromTheDatabase) {
    TDM dm;
    dataset::DataSet& log = dm.CDSLOGKARVO();
    log.open();
    EXPECT_EQ(log.recordCount(), 0);
    log.append();
    log.setValue(QStringLiteral("ID"), 0);
    log.setValue(QStringLiteral("MODULO"), QStringLiteral("KARVO"));
    log.setValue(QStringLiteral("EXERCICIO"), 2014);
    log.post();
    db::Transaction tr(dm.Conexao());
    const dataset::ApplyResult r = log.applyUpdates(tr);
    ASSERT_EQ(r.failed, 0) << (r.failures.empty() ? "" : r.failures.front().error.text().toStdString());
    tr.commit();
    EXPECT_GT(log.asInt(QStringLiteral("ID")), 0);
    log.close();
    database->run(QStringLiteral("DELETE FROM LOG_PRESTACAO_CONTAS;"));
}

TEST_F(DataModule, EntitySaveBehindAnotherUsersLockKeepsEventsRunningThenIsALockConflict) {
    TDM dm;
    db::Connection& c = dm.Conexao();
    EXPECT_EQ(c.lockWaitLimit(), db::Connection::kDefaultLockWaitLimit);
    auto other = database->attachAnother();
    db::Transaction holder(*other);
    holder.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1"));

    // A timer stands for the window's painting: it can only fire while the wait runs events. The
    // wait then gives up at the end of its next step, however slow the machine: the paint lowers
    // the limit.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        c.setLockWaitLimit(std::chrono::milliseconds(0));
    });
    ticker.start(50);

    dataset::DataSet& entidade = dm.CdsEntidade();
    entidade.open();
    ASSERT_TRUE(entidade.locate(QStringLiteral("EMPRESA"), {1}));
    entidade.edit();
    entidade.setValue(QStringLiteral("NOME"), QStringLiteral("ZULU NOVO"));
    entidade.post();
    db::Transaction tr(c);
    const dataset::ApplyResult r = entidade.applyUpdates(tr);
    ASSERT_EQ(r.failed, 1);
    EXPECT_TRUE(r.failures.front().error.isLockConflict()) << r.failures.front().error.text().toStdString();
    EXPECT_GE(ticks, 1);  // a timer fires at most once per pass of the events, one pass per step
    tr.rollback();
    holder.rollback();
    entidade.close();
}

TEST_F(DataModule, SecondAttachmentReadsTheSameDatabase) {
    TDM dm;
    auto second = dm.AttachSecond();
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(second->params().user, login());
}

}  // namespace
