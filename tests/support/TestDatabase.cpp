#include "TestDatabase.h"

#include "platform/db/Schema.h"
#include "platform/db/Script.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace karvo::test {

QString sourceDir() {
    const QByteArray env = qgetenv("KARVO_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(KARVO_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

QString sourcePath(const QString& relative) { return QDir(sourceDir()).filePath(relative); }

QString serverHost() { return QString::fromLocal8Bit(qgetenv("KARVO_TEST_SERVER")); }

TestDatabase::TestDatabase(const QStringList& extraFolders) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = QDir(m_dir.path()).filePath(QStringLiteral("TEST.FDB"));
    // With KARVO_TEST_SERVER (a host name) the same tests run against a Firebird server, which
    // must reach the temporary folder; the login comes from ISC_USER / ISC_PASSWORD.
    if (!serverHost().isEmpty())
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther);
    QStringList folders{sourcePath(QStringLiteral("db/schema"))};
    for (const QString& f : extraFolders)
        folders << sourcePath(f);
    m_connection = db::createDatabaseFromScripts(params(), folders, false);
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

std::unique_ptr<db::Connection> TestDatabase::attachAnother() const { return db::Connection::attach(params()); }

void TestDatabase::run(const QString& script) { db::runScript(*m_connection, script); }

void TestDatabase::runFixture(const QString& relative) {
    db::runScriptFile(*m_connection, sourcePath(QStringLiteral("tests/fixtures/") + relative));
}

}  // namespace karvo::test
