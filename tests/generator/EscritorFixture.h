#pragma once

// A writer test: one database per test program built from a fixture, and per test a run made
// ready as the driver makes it (monthly, March 2014, entity 1, organ 02 and unit 05) with the real
// cross-file registries and the court tables of tests/fixtures/budget/tabelas.
#include "LinhasTribunal.h"
#include "checks/ChecksFixture.h"
#include "generator/registries/Registros.h"

#include <gtest/gtest.h>

namespace karvo::generator::test {

class EscritorTest : public ::testing::Test {
  protected:
    // Each test program names its fixture.
    static void abreBase(const QString& fixture) {
        db = new karvo::test::TestDatabase();
        db->runFixture(fixture);
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        RunHooks hooks;
        hooks.registries = std::make_unique<Registros>();
        avulsa = std::make_unique<RunAvulsa>(db->connection(), pastas, std::move(hooks));
        registros().startGeneration(run());
    }

    GenerationRun& run() { return avulsa->run(); }
    RunContext& ctx() { return avulsa->ctx(); }
    Registros& registros() { return static_cast<Registros&>(run().registries()); }
    // The month of the run ("01" to "12" of 2014).
    void mes(int m) {
        ctx().mes = QString::number(m).rightJustified(2, u'0');
        ctx().mesAno = ctx().mes + QStringLiteral("14");
        ctx().dataIni = QDate(2014, m, 1);
        ctx().dataFim = QDate(2014, m, ctx().dataIni.daysInMonth());
    }
    // The lines of the run's file of a code.
    QStringList linhas(const QString& code) {
        return linhasTribunal(ctx().pathTXT + run().nomeArquivo(code) + QStringLiteral(".TXT"));
    }
    // The findings as "STATUS|ARQUIVO|DESCRICAO|RESOLVER|REGISTRO".
    QStringList achados() const { return avulsa->achados(); }

    static karvo::test::TestDatabase* db;
    Pastas pastas{QStringLiteral("tests/fixtures/budget/tabelas"),
                  QStringLiteral("tests/fixtures/budget/tabelas")};
    std::unique_ptr<RunAvulsa> avulsa;
};

inline karvo::test::TestDatabase* EscritorTest::db = nullptr;

}  // namespace karvo::generator::test
