#pragma once

// A test database copied from a model built once per test program: the schema and a fixture are
// run once, and each test gets a fresh file copy of the result, which is much quicker than running
// the schema scripts again for every case.
#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Script.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace karvo::generator::test {

class BancoCopiado {
  public:
    // `fixture`: the script under tests/fixtures that the model holds besides the schema.
    explicit BancoCopiado(const QString& fixture) {
        if (!qEnvironmentVariableIsEmpty("KARVO_TEST_SERVER")) {
            // A server cannot be handed a file copied here: the database is built afresh.
            m_proprio = std::make_unique<karvo::test::TestDatabase>();
            m_proprio->runFixture(fixture);
            m_connection = &m_proprio->connection();
            return;
        }
        if (!m_dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        m_params.database = QDir(m_dir.path()).filePath(QStringLiteral("COPIA.FDB"));
        if (!QFile::copy(modelo(fixture), m_params.database))
            throw std::runtime_error("cannot copy the model database");
        QFile(m_params.database).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_copia = db::Connection::attach(m_params);
        m_connection = m_copia.get();
    }
    ~BancoCopiado() {
        if (!m_copia)
            return;
        try {
            m_copia->dropDatabase();
        } catch (...) {
            // The temporary folder goes away anyway.
        }
    }
    BancoCopiado(const BancoCopiado&) = delete;
    BancoCopiado& operator=(const BancoCopiado&) = delete;

    db::Connection& connection() { return *m_connection; }
    void run(const QString& script) { db::runScript(*m_connection, script); }
    void runFixture(const QString& relative) {
        db::runScriptFile(*m_connection,
                          karvo::test::sourcePath(QStringLiteral("tests/fixtures/") + relative));
    }

  private:
    // The model's file, built on first use. Only its copy outlives the building database, so that
    // nothing of the engine is left to release at the program's exit.
    static QString modelo(const QString& fixture) {
        static QTemporaryDir pasta;
        static QHash<QString, QString> modelos;
        QString& arquivo = modelos[fixture];
        if (arquivo.isEmpty()) {
            karvo::test::TestDatabase db;
            db.runFixture(fixture);
            db.connection().detach();
            const QString copia =
                QDir(pasta.path()).filePath(QStringLiteral("MODELO%1.FDB").arg(modelos.size()));
            if (!QFile::copy(db.path(), copia))
                throw std::runtime_error("cannot copy the model database");
            arquivo = copia;
        }
        return arquivo;
    }

    QTemporaryDir m_dir;
    db::ConnectParams m_params;
    std::unique_ptr<karvo::test::TestDatabase> m_proprio;
    std::unique_ptr<db::Connection> m_copia;
    db::Connection* m_connection = nullptr;
};

}  // namespace karvo::generator::test
