// IDE, planning and monthly: findings and the files without a row.
#include "../RunFixture.h"
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificationWriters.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// SetUp builds a new database for each test, so the DELETE and UPDATE statements of one test never
// reach another.
class IdeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db = std::make_unique<karvo::test::TestDatabase>();
        db->runFixture(QStringLiteral("generator/municipio.sql"));
        env = environment(db->connection(), folders);
    }
    // The context is filled before startFileList(1) is called. Planning leaves mes empty, so
    // mesAno becomes "14" there and "0314" in the monthly run.
    std::unique_ptr<GenerationRun> makeRun(RunKind kind) {
        auto run = std::make_unique<GenerationRun>(env, observer, hooks, log);
        RunContext& ctx = run->context();
        ctx.kind = kind;
        ctx.codEntidade = 1;
        ctx.exerc = QStringLiteral("2014");
        ctx.mes = kind == RunKind::Monthly ? QStringLiteral("03") : QString();
        ctx.mesAno = ctx.mes + QStringLiteral("14");
        ctx.codMunic = QStringLiteral("9170");
        ctx.pathTXT = folders.output() + u'/';
        ctx.files = fileList(kind, true);
        run->startFileList(1);
        return run;
    }
    // IDE.TXT is read straight from the output folder, where pathTXT points.
    QByteArray ide() const { return readFile(folders.output() + QStringLiteral("/IDE.TXT")); }

    std::unique_ptr<karvo::test::TestDatabase> db;
    Folders folders;
    RunEnvironment env;
    RecordingObserver observer;
    RunHooks hooks;
    // The log is held by the fixture, so a test can inspect it after the writer returns.
    GenerationLog log;
};

// Municipality 9170, the organ type of entity 1 (TIPO_TCE 1), exercise, month, the day of the run.
TEST_F(IdeTest, MonthlyRecordFieldByField) {
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_IDE(*run);
    // Type 10, municipality 4, organ type 2, exercise 4, month 2, run date 8 and sequence 6 make
    // 28 positions, followed by CRLF.
    EXPECT_EQ(ide(), QByteArray("10"
                                "9170"
                                "01"
                                "2014"
                                "03"
                                "10042014"
                                "000001"
                                "\r\n"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(IdeTest, MonthlyWithoutMunicipalityCodeIsLoggedAndStillWritten) {
    auto run = makeRun(RunKind::Monthly);
    // An empty municipality code is written as "0000", and exactly one log row names the field.
    run->context().codMunic.clear();
    ANEXO_II_IDE(*run);
    EXPECT_EQ(ide(), QByteArray("10"
                                "0000"
                                "01"
                                "2014"
                                "03"
                                "10042014"
                                "000001"
                                "\r\n"));
    ASSERT_EQ(log.size(), 1);
    const LogRow row = log.rows().first();
    EXPECT_EQ(row.tipoArquivo, QStringLiteral("IDE.TXT"));
    EXPECT_EQ(row.arquivo, QStringLiteral("Código do Municipio"));
    EXPECT_EQ(row.descricao, QStringLiteral("O código do municipio não pode ser vazio"));
    EXPECT_EQ(row.resolver, QStringLiteral("KARVO > Configurações > Municipio > Campo Municipio"));
    EXPECT_EQ(row.registro, 1);
    // The observer row counts the lines that have errors, here the single record.
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("1 REGISTROS COM ERROS!"));
}

TEST_F(IdeTest, MonthlyForAnUnknownEntityIsEmpty) {
    auto run = makeRun(RunKind::Monthly);
    // For an entity with no row, the file is still created but is empty, and the line count
    // reported is "0".
    run->context().codEntidade = 99;
    ANEXO_II_IDE(*run);
    EXPECT_TRUE(QFile::exists(folders.output() + QStringLiteral("/IDE.TXT")));
    EXPECT_EQ(ide(), QByteArray());
    EXPECT_EQ(observer.rows[0].linhas, QStringLiteral("0"));
}

TEST_F(IdeTest, PlanningWithoutPlanIsEmpty) {
    // Without any plan the planning IDE is empty, and the empty result is not logged as an error.
    db->run(QStringLiteral("DELETE FROM PPA_CADASTRO;"));
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_IDE(*run);
    EXPECT_EQ(ide(), QByteArray());
    EXPECT_TRUE(log.isEmpty());
}

// Of several new plans the one that starts first, then the one of the lowest code, whatever order the
// rows were stored in; a guidelines law and a plan amendment that start earlier are no new plan.
TEST_F(IdeTest, PlanningReadsTheSamePlanWhateverTheStorageOrder) {
    const QStringList planos{
        QStringLiteral("(7, 'PPA', 2018, 2021, 'NV')"),  // starts later
        QStringLiteral("(5, 'PPA', 2014, 2019, 'NV')"),  // starts the same year, higher code
        QStringLiteral("(3, 'PPA', 2014, 2017, 'NV')"),
        QStringLiteral("(2, 'LDO', 2010, 2013, 'NV')"),  // not a plan
        QStringLiteral("(1, 'PPA', 2010, 2013, 'AL')"),  // an amendment
    };
    // The rows are stored once in the given order and once reversed, so the chosen plan cannot
    // depend on storage order.
    const QList<QStringList> ordens{planos, QStringList(planos.rbegin(), planos.rend())};
    for (const QStringList& ordem : ordens) {
        // Names the order of the failing pass by its first row.
        SCOPED_TRACE(ordem.first().toStdString());
        QString sql = QStringLiteral("DELETE FROM PPA_CADASTRO;\n");
        for (const QString& plano : ordem)
            sql += QStringLiteral(
                       "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM, TIPO_LANC) VALUES ") +
                   plano + QStringLiteral(";\n");
        db->run(sql + QStringLiteral("COMMIT;"));
        auto run = makeRun(RunKind::Planning);
        ANEXO_I_IDE(*run);
        // Type 40: plan 3 wins over 5 by the lower code at the same start year. The line is
        // 2+4+4+4+4+8+6 = 32.
        EXPECT_EQ(ide(), QByteArray("40"
                                    "9170"
                                    "2014"
                                    "2014"
                                    "2017"
                                    "10042014"
                                    "000001"
                                    "\r\n"));
    }
}

TEST_F(IdeTest, PlanningWithoutYearsIsLogged) {
    // Clearing COD_MUNIC and MEXER turns both fields into "0000" and logs two rows, in the order
    // the fields are written.
    db->run(QStringLiteral("UPDATE CADCLI SET COD_MUNIC = NULL, MEXER = NULL;"));
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_IDE(*run);
    EXPECT_EQ(ide(), QByteArray("40"
                                "0000"
                                "0000"
                                "2014"
                                "2017"
                                "10042014"
                                "000001"
                                "\r\n"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.rows()[0].arquivo, QStringLiteral("Código do Municipio"));
    EXPECT_EQ(log.rows()[1].arquivo, QStringLiteral("Ano Referência LOA"));
    EXPECT_EQ(log.rows()[1].descricao, QStringLiteral("O ano de referência LOA não pode ser vazio"));
    EXPECT_EQ(log.rows()[1].resolver, QStringLiteral("Módulo Orçamento > Parâmetros > Orçamentário"));
}

}  // namespace
