// A planning run and a monthly run on the demo municipality (db/demo), with the program's own
// checks, adjustments, analysis and registries and the demo's court files in the data folder (see
// Folders): the subfolder, the archive (this run's files and the law documents only), the files
// left in the folder, LOG_ERROS.XML and the run record.
#include "../DemoRequest.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

struct RunRecordRow {
    int count = 0;
    QVariant empresa, exercicio, mesRef;
};

class DemoRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { db = new karvo::test::TestDatabase({QStringLiteral("db/demo")}); }
    // The demo's data folder carries its software supplier, as the demo's installation writes it.
    void SetUp() override {
        QFile::copy(karvo::test::sourcePath(QStringLiteral("db/demo/data/TCEMSPARAM.INI")),
                    folders.data() + QStringLiteral("/TCEMSPARAM.INI"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    RunRecordRow runRecord(const QString& obs) {
        karvo::db::Transaction tx(db->connection(), karvo::db::Transaction::Mode::ReadOnly);
        karvo::db::Statement s(db->connection(),
                               QStringLiteral("SELECT EMPRESA, EXERCICIO, MES_REF, MODULO, ESTADO "
                                              "FROM LOG_PRESTACAO_CONTAS WHERE OBS = ? AND LOGIN = ?"));
        s.execute(tx, {obs, QStringLiteral("operador")});
        RunRecordRow r;
        while (s.next()) {
            ++r.count;
            r.empresa = s.value(0);
            r.exercicio = s.value(1);
            r.mesRef = s.value(2);
            EXPECT_EQ(s.value(3).toString(), QStringLiteral("KARVO"));
            EXPECT_EQ(s.value(4).toString(), QStringLiteral("MS"));
        }
        return r;
    }

    // Runs `request` with a leftover of another run and a law document in `subfolder`, and checks
    // what the run leaves behind. Returns the archive's entries.
    QMap<QString, QByteArray> runAndCheck(const RunRequest& request, const QString& subfolder,
                                          const QString& zipName) {
        const QString folder = folders.output() + u'/' + subfolder + u'/';
        writeFile(folder + QStringLiteral("ANTIGO0214.TXT"), "de outra geração\r\n");
        writeFile(folder + QStringLiteral("Lei 12.doc"), "texto da lei");
        Driver driver(environment(db->connection(), folders), observer, RunHooks::standard());
        const RunOutcome outcome = driver.BtnConfirmaClick(request);
        EXPECT_EQ(outcome.status, RunOutcome::Status::Completed)
            << observer.messageTexts().join(u'|').toStdString();
        if (outcome.status != RunOutcome::Status::Completed)
            return {};

        QStringList expected{QStringLiteral("Lei 12.doc")};
        for (const QString& path : driver.lastRun()->closedFiles()) {
            EXPECT_EQ(QFileInfo(path).absolutePath() + u'/', folder);
            expected << QFileInfo(path).fileName();
            EXPECT_FALSE(QFile::exists(path)) << "archived, so removed: " << path.toStdString();
        }
        expected.sort();
        const auto entries = zipEntries(folder + zipName);
        EXPECT_EQ(entries.keys(), expected);
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("ANTIGO0214.TXT")));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Lei 12.doc")));

        // Every court line ends with CR LF and has the width of the other lines of its file (the
        // two procurement files whose closing record is longer aside).
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (!it.key().endsWith(QStringLiteral(".TXT")) || it.key().startsWith(QStringLiteral("RPL")) ||
                it.key().startsWith(QStringLiteral("HBL")))
                continue;
            const QList<QByteArray> lines = it.value().split('\n');
            EXPECT_TRUE(lines.last().isEmpty()) << it.key().toStdString();
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                EXPECT_TRUE(lines[i].endsWith('\r')) << it.key().toStdString() << " line " << i + 1;
                EXPECT_EQ(lines[i].size(), lines[0].size()) << it.key().toStdString() << " line " << i + 1;
            }
        }

        for (const LogRow& row : driver.log().rows()) {
            if (row.status == u"ERRO")
                errosDoLog << row.tipoArquivo + QStringLiteral(": ") + row.descricao;
        }
        const QString log = folders.program() + QStringLiteral("/LOG_ERROS.XML");
        EXPECT_EQ(QFile::exists(log), !driver.log().isEmpty());
        if (QFile::exists(log)) {
            karvo::dataset::DataSet saved;
            saved.loadFromFile(log);
            EXPECT_EQ(saved.recordCount(), driver.log().size());
        }
        return entries;
    }

    void runMonthOf(int entidade, const QByteArray& tipo);

    QStringList errosDoLog;  // the errors of the last run's log

    static karvo::test::TestDatabase* db;
    Folders folders;
    RecordingObserver observer;
};

karvo::test::TestDatabase* DemoRunTest::db = nullptr;

TEST_F(DemoRunTest, PlanningRun) {
    const auto entries = runAndCheck(planningRequest(folders.output()), QStringLiteral("PPA_LDO_LOA"),
                                     QStringLiteral("PPA_LDO_LOA.zip"));
    for (const char* name :
         {"IDE.TXT", "ORGAO.TXT", "ISI2014.TXT", "UOC2014.TXT", "LPP2014.TXT", "PRO2014.TXT", "AMP2014.TXT",
          "LDO2014.TXT", "LOC2014.TXT", "REC2014.TXT", "DSP2014.TXT"})
        EXPECT_TRUE(entries.contains(QLatin1String(name))) << name;
    const QByteArray ide = idePlanejamento("0012");
    ASSERT_EQ(ide.size(), 32 + 2);
    EXPECT_EQ(entries.value(QStringLiteral("IDE.TXT")), ide);
    const RunRecordRow r =
        runRecord(QStringLiteral("TIPOBAL: ; Arquivos Gerados: SUBANEXO I - PPA - LDO - LOA;"));
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.empresa.toInt(), 1);
    EXPECT_EQ(r.exercicio.toInt(), 2014);
    EXPECT_TRUE(r.mesRef.isNull());
}

// March of an entity (the city hall and the chamber each have their journal closed) runs to the end
// without an error. tipo: the entity's organ type, in the identification line.
void DemoRunTest::runMonthOf(int entidade, const QByteArray& tipo) {
    const RunRequest request = demoMonthlyRequest(folders.output(), entidade);
    const auto entries =
        runAndCheck(request, QStringLiteral("BALANCETE"), QStringLiteral("BALANCETE_03.zip"));
    for (const char* name : {"IDE.TXT", "ORGAO.TXT", "ISI0314.TXT", "UOC0314.TXT", "CTB0314.TXT"})
        EXPECT_TRUE(entries.contains(QLatin1String(name))) << name;
    const QByteArray ide =
        "10"
        "0012" +
        tipo +
        "2014"
        "03"
        "10042014"
        "000001"
        "\r\n";
    ASSERT_EQ(ide.size(), 28 + 2);
    EXPECT_EQ(entries.value(QStringLiteral("IDE.TXT")), ide);
    EXPECT_EQ(errosDoLog, QStringList());
    ASSERT_FALSE(observer.messages.isEmpty());
    EXPECT_NE(observer.messages.last().caption, QStringLiteral("ERRO"))
        << observer.messageTexts().join(u'|').toStdString();
    const RunRecordRow r = runRecord(QStringLiteral("TIPOBAL: ") + request.entityText +
                                     QStringLiteral("; Arquivos Gerados: SUBANEXO II - BALANCETES;"));
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.empresa.toInt(), entidade);
    EXPECT_EQ(r.exercicio.toInt(), 2014);
    EXPECT_EQ(r.mesRef.toInt(), 3);
}

TEST_F(DemoRunTest, MonthlyRunOfTheCityHall) {
    runMonthOf(kDemoPrefeitura, "01");
}

TEST_F(DemoRunTest, MonthlyRunOfTheChamber) {
    runMonthOf(kDemoCamara, "02");
}

}  // namespace
