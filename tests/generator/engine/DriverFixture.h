/*
 * Shared setup for the driver's tests. The database is built once per suite from
 * generator/municipio.sql and deleted after its last test. Each test gets its own Folders, a
 * RecordingObserver and a Driver on them, built with hooksSemEscritor(). The constants hold the
 * exact bytes that the fixture municipality's runs must write. The helpers read
 * LOG_PRESTACAO_CONTAS in read-only transactions and build paths in the BALANCETE subfolder or
 * beside the program. A subclass that replaces `driver` must do so after calling
 * DriverTest::SetUp, because that call builds the default one.
 */
#pragma once

// What the driver's tests share: the fixture municipality's database, a driver on it, the run
// record a run leaves and the folders it writes in.
#include "../RunFixture.h"
#include "generator/registries/Registros.h"
#include "platform/db/Statement.h"
#include "shell/GeraKarvoSettings.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>
#include <QLockFile>
#include <QSysInfo>
#include <chrono>

#include <QDir>
#include <QFile>

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::db::Statement;
using karvo::db::Transaction;
using karvo::shell::GeraKarvoSettings;

namespace {

using Status = RunOutcome::Status;
using Focus = RunOutcome::Focus;

// The identification lines of the fixture's municipality.
const QByteArray kIdeMensal = ideMensal("9170");
const QByteArray kIdePlanejamento = idePlanejamento("9170");

// The closing record alone of EOC (77 characters): the fixture has no commitments.
const QByteArray kEocSemMovimento = "99" + QByteArray(69, ' ') + "000001\r\n";

// One row of LOG_PRESTACAO_CONTAS, in the column order of lastRunRecord's SELECT; every field
// stays a null QVariant when the table has no rows.
struct RunRecord {
    QVariant empresa, login, data, exercicio, mesRef, estado, obs, modulo;
};

class DriverTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        db = new karvo::test::TestDatabase();
        db->runFixture(QStringLiteral("generator/municipio.sql"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        // The widths are checked here first: 28 or 32 characters plus CR LF for the identification
        // lines, and 2 + 69 + 6 = 77 plus CR LF for the EOC closing record. A wrong constant then
        // fails here rather than as a byte diff in every test.
        ASSERT_EQ(kIdeMensal.size(), 28 + 2);
        ASSERT_EQ(kIdePlanejamento.size(), 32 + 2);
        ASSERT_EQ(kEocSemMovimento.size(), 77 + 2);
        driver =
            std::make_unique<Driver>(environment(db->connection(), folders), observer, hooksSemEscritor());
    }

    int runRecords() {
        Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
        return tx.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_PRESTACAO_CONTAS")).toInt();
    }
    // Only the newest row is read, chosen by FIRST 1 with ORDER BY ID DESC, so the caller sees the
    // record of the run it just made.
    RunRecord lastRunRecord() {
        Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
        Statement s(
            db->connection(),
            QStringLiteral("SELECT FIRST 1 EMPRESA, LOGIN, DATA, EXERCICIO, MES_REF, ESTADO, OBS, MODULO "
                           "FROM LOG_PRESTACAO_CONTAS ORDER BY ID DESC"));
        s.execute(tx);
        RunRecord r;
        if (s.next())
            r = {s.value(0), s.value(1), s.value(2), s.value(3),
                 s.value(4), s.value(5), s.value(6), s.value(7)};
        return r;
    }
    // With no name, the result is the subfolder path itself ending in '/', which the tests pass to
    // QDir(...).exists() to see whether the run created the folder.
    QString balancete(const QString& name = QString()) const {
        return folders.output() + QStringLiteral("/BALANCETE/") + name;
    }
    QString besideProgram(const QString& name) const { return folders.program() + u'/' + name; }

    static karvo::test::TestDatabase* db;
    Folders folders;
    RecordingObserver observer;
    std::unique_ptr<Driver> driver;
};

karvo::test::TestDatabase* DriverTest::db = nullptr;

// ---- the court's order ----------------------------------------------------------------------

}  // namespace
