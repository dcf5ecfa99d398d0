// A planning run and a monthly run on the demo municipality (db/demo), with the demo's court files
// in the data folder (see Folders).
#include "RunFixture.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// One demo database is shared by the whole suite: it is built in SetUpTestSuite and deleted in
// TearDownTestSuite. Each test gets its own Folders and RecordingObserver.
class DemoRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { db = new karvo::test::TestDatabase({QStringLiteral("db/demo")}); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // Counts the run-log rows in LOG_PRESTACAO_CONTAS with the given OBS for the login "operador",
    // read in a read-only transaction. Each run below is expected to leave exactly one.
    int runRecords(const QString& obs) {
        karvo::db::Transaction tx(db->connection(), karvo::db::Transaction::Mode::ReadOnly);
        return tx
            .scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_PRESTACAO_CONTAS WHERE OBS = ? AND LOGIN = ?"),
                    {obs, QStringLiteral("operador")})
            .toInt();
    }

    static karvo::test::TestDatabase* db;
    Folders folders;
    RecordingObserver observer;
};

karvo::test::TestDatabase* DemoRunTest::db = nullptr;

TEST_F(DemoRunTest, PlanningRun) {
    Driver driver(environment(db->connection(), folders), observer, RunHooks());
    // The observer's messages are joined into the failure text, so a run that does not complete
    // shows what it told the user.
    ASSERT_EQ(driver.BtnConfirmaClick(planningRequest(folders.output())).status,
              RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();
    const QString folder = folders.output() + QStringLiteral("/PPA_LDO_LOA/");
    // The IDE.TXT inside the zip must match these bytes exactly, split here into its fields and
    // ending in CR LF. The next check requires that no loose IDE.TXT is left beside the zip.
    EXPECT_EQ(zipEntries(folder + QStringLiteral("PPA_LDO_LOA.zip")).value(QStringLiteral("IDE.TXT")),
              QByteArray("40"
                         "0012"
                         "2014"
                         "2014"
                         "2017"
                         "10042014"
                         "000001"
                         "\r\n"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("IDE.TXT")));
    EXPECT_TRUE(QFile::exists(folders.program() + QStringLiteral("/LOG_ERROS.XML")));
    EXPECT_EQ(runRecords(QStringLiteral("TIPOBAL: ; Arquivos Gerados: SUBANEXO I - PPA - LDO - LOA;")), 1);
}

TEST_F(DemoRunTest, MonthlyRun) {
    Driver driver(environment(db->connection(), folders), observer, RunHooks());
    RunRequest request = monthlyRequest(folders.output());
    // Only the monthly request sets entityItem. The run log's OBS then carries that text after
    // "TIPOBAL:", where the planning run leaves it empty.
    request.entityItem = QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VALE DO SOL");
    ASSERT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();
    const QString folder = folders.output() + QStringLiteral("/BALANCETE/");
    EXPECT_EQ(zipEntries(folder + QStringLiteral("BALANCETE_03.zip")).value(QStringLiteral("IDE.TXT")),
              QByteArray("10"
                         "0012"
                         "01"
                         "2014"
                         "03"
                         "10042014"
                         "000001"
                         "\r\n"));
    EXPECT_TRUE(QFile::exists(folders.program() + QStringLiteral("/LOG_ERROS.XML")));
    EXPECT_EQ(
        runRecords(QStringLiteral("TIPOBAL: 0001 - PREFEITURA MUNICIPAL DE VALE DO SOL; Arquivos Gerados: "
                                  "SUBANEXO II - BALANCETES;")),
        1);
}

}  // namespace
