#include "TestDatabase.h"

#include "platform/db/Schema.h"
#include "platform/db/Script.h"

#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace karvo::test {

QString sourceDir() {
    const QByteArray env = qgetenv("KARVO_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(KARVO_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

QString sourcePath(const QString& relative) {
    return QDir(sourceDir()).filePath(relative);
}

QString serverHost() {
    return QString::fromLocal8Bit(qgetenv("KARVO_TEST_SERVER"));
}

namespace {

QString fixturePath(const QString& relative) {
    return sourcePath(QStringLiteral("tests/fixtures/") + relative);
}

// Building a database from the scripts takes seconds; a copy of a detached database file takes
// milliseconds. The first test program to need a given set of scripts builds it once and leaves
// a copy, named after the scripts' names and contents, for the others.
QString templateFolder() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("karvo-test-databases-%1").arg(getuid()));
}

void addFile(QCryptographicHash& hash, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.toStdString());
    hash.addData(QFileInfo(file).fileName().toUtf8());
    hash.addData(f.readAll());
}

QString templateName(const QStringList& folders, const QStringList& fixtures) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& folder : folders) {
        for (const QString& file : db::scriptFiles(folder))
            addFile(hash, file);
        hash.addData("|");
    }
    for (const QString& fixture : fixtures) {
        hash.addData(fixture.toUtf8());
        addFile(hash, fixturePath(fixture));
    }
    return QString::fromLatin1(hash.result().toHex().left(32)) + QStringLiteral(".fdb");
}

// Publishes a copy of the database file under the template's name, atomically: a program that
// starts meanwhile either finds the whole file or none.
void publishTemplate(const QString& database, const QString& target) {
    QDir().mkpath(QFileInfo(target).path());
    const QString partial = target + u'.' + QUuid::createUuid().toString(QUuid::Id128);
    if (!QFile::copy(database, partial))
        return;  // only a lost speed-up
    if (!QFile::rename(partial, target))
        QFile::remove(partial);  // another program published it first
}

}  // namespace

TestDatabase::TestDatabase(const QStringList& extraFolders, const QStringList& fixtures) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = QDir(m_dir.path()).filePath(QStringLiteral("TEST.FDB"));
    // With KARVO_TEST_SERVER (host or host/port) the same tests run against a Firebird server, which
    // runs as a user of its own: it must reach the temporary folder and the database file. The file
    // is built (or copied) with the embedded engine as here, then attached through the server; the
    // login comes from ISC_USER / ISC_PASSWORD.
    const bool server = !serverHost().isEmpty();
    if (server)
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther);
    const auto ready = [&] {
        QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (server)
            mode |= QFileDevice::ReadOther | QFileDevice::WriteOther;
        QFile::setPermissions(m_path, mode);
        m_connection = db::Connection::attach(params());
    };
    QStringList folders{sourcePath(QStringLiteral("db/schema"))};
    for (const QString& f : extraFolders)
        folders << sourcePath(f);
    const QString cached = QDir(templateFolder()).filePath(templateName(folders, fixtures));
    if (QFile::copy(cached, m_path)) {
        ready();
        return;
    }
    db::ConnectParams local;
    local.database = m_path;
    m_connection = db::createDatabaseFromScripts(local, folders, false);
    for (const QString& fixture : fixtures)
        runFixture(fixture);
    m_connection->detach();
    publishTemplate(m_path, cached);
    ready();
}

TestDatabase::~TestDatabase() {
    if (m_connection && m_connection->isOpen()) {
        try {
            m_connection->dropDatabase();
        } catch (...) {
            // The temporary folder goes away anyway.
        }
    }
}

db::ConnectParams TestDatabase::params() const {
    db::ConnectParams p;
    p.database = serverHost().isEmpty() ? m_path : serverHost() + u':' + m_path;
    return p;
}

std::unique_ptr<db::Connection> TestDatabase::attachAnother() const {
    return db::Connection::attach(params());
}

void TestDatabase::endAttachmentOf(db::Connection& other) {
    QVariant id;
    {
        db::Transaction tx(other, db::Transaction::Mode::ReadOnly);
        id = tx.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        tx.commit();
    }
    m_connection->execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
}

void TestDatabase::run(const QString& script) {
    db::runScript(*m_connection, script);
}

void TestDatabase::runFixture(const QString& relative) {
    db::runScriptFile(*m_connection, fixturePath(relative));
}

bool waitUntilRunning(db::Connection& watcher, const QString& sqlPart, const std::function<bool()>& over) {
    for (;;) {
        {
            db::Transaction tx(watcher, db::Transaction::Mode::ReadOnly);
            if (tx.scalar(
                      QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                                     "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING ?"),
                      {sqlPart})
                    .toInt() > 0)
                return true;
        }
        if (over())
            return false;
        // The next look at the engine's state; the order comes from what it shows.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace karvo::test
