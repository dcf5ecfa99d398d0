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

TestDatabase::TestDatabase(const QStringList& extraFolders) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = QDir(m_dir.path()).filePath(QStringLiteral("TEST.FDB"));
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
    p.database = m_path;
    return p;
}

std::unique_ptr<db::Connection> TestDatabase::attachAnother() const { return db::Connection::attach(params()); }

void TestDatabase::run(const QString& script) { db::runScript(*m_connection, script); }

void TestDatabase::runFixture(const QString& relative) {
    db::runScriptFile(*m_connection, sourcePath(QStringLiteral("tests/fixtures/") + relative));
}

}  // namespace karvo::test
