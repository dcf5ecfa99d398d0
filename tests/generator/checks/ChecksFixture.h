#pragma once

// What the tests of the checks and validators share: the folders of a run with the court tables
// and the organ-type file copied from tests/fixtures/checks, and a run made ready as the driver
// would (without the driver) for the routines the writers call.
#include "../RecordingObserver.h"
#include "TestDatabase.h"
#include "generator/engine/FileLists.h"
#include "generator/engine/GenerationLog.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/RunHooks.h"
#include "platform/core/Decimal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace karvo::generator::test {

inline const QDateTime kAgora(QDate(2014, 4, 10), QTime(9, 30, 15));

// Copies every file of a folder of the source tree into `target`.
inline void copiaPasta(const QString& source, const QString& target) {
    QDir().mkpath(target);
    const QDir from(karvo::test::sourcePath(source));
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(target).filePath(name));
}

// The folders of one test: the court tables ("tabelas"), the data folder ("dados"), the output
// folder ("saida") and the program's folder ("programa").
struct Pastas {
    QTemporaryDir root;
    QString tabelas() const { return root.filePath(QStringLiteral("tabelas")); }
    QString dados() const { return root.filePath(QStringLiteral("dados")); }
    QString saida() const { return root.filePath(QStringLiteral("saida")); }
    QString programa() const { return root.filePath(QStringLiteral("programa")); }
    explicit Pastas(const QString& tabelasFonte = QStringLiteral("tests/fixtures/checks/tabelas"),
                    const QString& dadosFonte = QStringLiteral("tests/fixtures/checks/dados")) {
        copiaPasta(tabelasFonte, tabelas());
        copiaPasta(dadosFonte, dados());
        QDir().mkpath(saida());
        QDir().mkpath(programa());
    }
};

inline RunEnvironment ambiente(db::Connection& connection, const Pastas& pastas) {
    RunEnvironment env;
    env.connection = &connection;
    env.programFolder = pastas.programa();
    env.dataFolder = pastas.dados();
    env.tableFolder = pastas.tabelas();
    env.login = QStringLiteral("operador");
    env.clock = [] { return kAgora; };
    return env;
}

// A run of the municipality of tests/fixtures/checks/municipio.sql, its context set as the driver
// sets it: monthly, March 2014, entity 1, organ 02 and unit 05 (apart, so that a writer that
// swaps them is seen), accounts by their court fields.
class RunAvulsa {
  public:
    RunAvulsa(db::Connection& connection, const Pastas& pastas, RunHooks hooks = RunHooks())
        : m_hooks(std::move(hooks)) {
        m_log.clear();
        m_run = std::make_unique<GenerationRun>(ambiente(connection, pastas), observer, m_hooks, m_log);
        RunContext& c = m_run->context();
        c.kind = RunKind::Monthly;
        c.codEntidade = 1;
        c.mes = QStringLiteral("03");
        c.exerc = QStringLiteral("2014");
        c.mesAno = QStringLiteral("0314");
        c.dataIni = QDate(2014, 3, 1);
        c.dataFim = QDate(2014, 3, 31);
        c.orgao = QStringLiteral("02");
        c.unidade = QStringLiteral("05");
        c.codMunic = QStringLiteral("9170");
        c.contaTce = QStringLiteral("S");
        c.uf = QStringLiteral("MS");
        c.outputFolder = pastas.saida() + u'/';
        c.pathTXT = pastas.saida() + QStringLiteral("/BALANCETE/");
        c.arqZIP = QStringLiteral("BALANCETE_03");
        c.files = fileList(RunKind::Monthly, true);
        QDir().mkpath(c.pathTXT);
    }

    GenerationRun& run() { return *m_run; }
    RunContext& ctx() { return m_run->context(); }
    RunHooks& hooks() { return m_hooks; }
    const GenerationLog& log() const { return m_log; }
    // The findings as "STATUS|ARQUIVO|DESCRICAO|RESOLVER|REGISTRO".
    QStringList achados() const {
        QStringList lines;
        for (const LogRow& r : m_log.rows())
            lines << QStringList{r.status, r.arquivo, r.descricao, r.resolver, QString::number(r.registro)}
                         .join(u'|');
        return lines;
    }

    RecordingObserver observer;

  private:
    RunHooks m_hooks;
    GenerationLog m_log;
    std::unique_ptr<GenerationRun> m_run;
};

// An amount written as the database writes it ("1234.56").
inline Decimal valor(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// The tests of the routines the writers call: one database of the municipality per test suite,
// and for each test a run in folders of its own, its open file closed after the test.
class MunicipioTest : public ::testing::Test {
  protected:
    static void abreBase(const QStringList& outros = {}) {
        db = new karvo::test::TestDatabase({}, QStringList{QStringLiteral("checks/municipio.sql")} + outros);
    }
    static void SetUpTestSuite() { abreBase(); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override { avulsa = std::make_unique<RunAvulsa>(db->connection(), pastas); }
    void TearDown() override {
        if (avulsa && run().hasOpenFile())
            run().Fechar_Arquivo();
    }
    GenerationRun& run() { return avulsa->run(); }

    static inline karvo::test::TestDatabase* db = nullptr;
    Pastas pastas;
    std::unique_ptr<RunAvulsa> avulsa;
};

}  // namespace karvo::generator::test
