#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace karvo::test {

// The source tree (for db/ scripts and test fixtures).
QString sourceDir();
// A file under tests/fixtures or another folder of the source tree.
QString sourcePath(const QString& relative);
// The Firebird server the tests run against (KARVO_TEST_SERVER: host or host/port), empty for the
// embedded engine.
QString serverHost();

// A fresh database built from db/schema in a temporary folder of its own, removed afterwards.
// One per test program (see sharedDatabase()) or per test where a test needs a clean one.
class TestDatabase {
  public:
    // extraFolders: more script folders run after the schema (e.g. "db/demo"); fixtures: scripts
    // under tests/fixtures run after them. Both are part of the database copied for later tests.
    explicit TestDatabase(const QStringList& extraFolders = {}, const QStringList& fixtures = {});
    ~TestDatabase();

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    db::ConnectParams params() const;
    db::Connection& connection() { return *m_connection; }
    // Another attachment to the same database (for lock and concurrency tests).
    std::unique_ptr<db::Connection> attachAnother() const;
    // Ends another attachment to this database from this one, as a server restart or the network
    // falling ends it: the other connection still looks open, and its next statement fails.
    void endAttachmentOf(db::Connection& other);
    // Runs a script text or a script file under tests/fixtures.
    void run(const QString& script);
    void runFixture(const QString& relativeToFixtures);

  private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

// Waits until `watcher` (an attachment of its own) sees in the engine's monitoring tables a statement
// of another attachment at work (running, or waiting on a row another transaction holds) whose text
// contains `sqlPart`: what a test waits for before it cancels that statement or lets go of the row.
// Returns false when `over` says first that the work has ended without being seen.
bool waitUntilRunning(db::Connection& watcher, const QString& sqlPart, const std::function<bool()>& over);

}  // namespace karvo::test
