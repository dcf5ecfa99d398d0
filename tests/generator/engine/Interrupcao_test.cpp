// The program asked to end (log-out, shutdown, Ctrl+C) while a run is under way: the run stops at
// once, cancelling the statement under way, takes back what it made (the court files written, the
// archive being built, the folder it created), releases the folder's lock and shows no box, since
// nobody is left to answer one. Once the set is made the run ends as usual, without boxes.
#include "../RunFixture.h"
#include "generator/engine/Zipar.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <atomic>
#include <thread>

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::db::Transaction;

namespace {

using Status = RunOutcome::Status;

// The identification file in an earlier run's archive.
const QByteArray kIdeAnterior = "IDE de uma geração anterior\r\n";

// What asks for the end, as the program's signal watcher does.
void pedeOFim() {
    karvo::encerraAgora();
}

// An observer that asks for the end when the run gets to a given point.
class ObservadorQuePedeOFim : public RecordingObserver {
  public:
    std::function<bool(const FileRow&)> aoTerminarArquivo;
    std::function<bool(int valor, int maximo)> aoProgredir;
    void fileFinished(int row, const FileRow& content) override {
        RecordingObserver::fileFinished(row, content);
        if (aoTerminarArquivo && content.state != FileState::Filling && aoTerminarArquivo(content))
            pedeOFim();
    }
    void totalProgress(int value, int maximum) override {
        if (aoProgredir && aoProgredir(value, maximum))
            pedeOFim();
    }
};

class GeracaoInterrompidaTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        db = new karvo::test::TestDatabase();
        db->runFixture(QStringLiteral("generator/municipio.sql"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void TearDown() override { karvo::esqueceEncerramento(); }

    int runRecords() {
        Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
        return tx.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_PRESTACAO_CONTAS")).toInt();
    }
    QString saida(const QString& name) const { return folders.output() + u'/' + name; }
    QString balancete(const QString& name = QString()) const {
        return saida(QStringLiteral("BALANCETE/") + name);
    }
    // The files of the output folder and of its folders, by their path under it.
    QStringList arquivosDaSaida() const {
        QStringList files;
        QDirIterator it(folders.output(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folders.output()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    static karvo::test::TestDatabase* db;
    Folders folders;
    ObservadorQuePedeOFim observer;
};

karvo::test::TestDatabase* GeracaoInterrompidaTest::db = nullptr;

struct Momento {
    const char* name;
    bool pastaDeOutraGeracao;  // BALANCETE holds an earlier run's archive and a law document
    bool noArquivo;            // the end comes while EOC is written; otherwise once it is closed
};

class EndDuringTheSet : public GeracaoInterrompidaTest, public ::testing::WithParamInterface<Momento> {};

const Momento kMomentos[] = {
    {"WhileAFileIsWritten", false, true},
    {"WhileTheArchiveIsMade", false, false},
    {"WhileAFileIsWrittenInAnEarlierRunsFolder", true, true},
    {"WhileTheArchiveIsMadeInAnEarlierRunsFolder", true, false},
};

TEST_P(EndDuringTheSet, TheRunStopsAndTakesBackWhatItMade) {
    const Momento& m = GetParam();
    if (m.pastaDeOutraGeracao) {
        writeFile(balancete(QStringLiteral("IDE.TXT")), kIdeAnterior);
        ASSERT_TRUE(
            Zipar(balancete(QStringLiteral("BALANCETE_03.zip")), {balancete(QStringLiteral("IDE.TXT"))}));
        QFile::remove(balancete(QStringLiteral("IDE.TXT")));
        writeFile(balancete(QStringLiteral("Lei 7-2014.DOC")), "lei");
    }
    const QStringList antes = arquivosDaSaida();
    const int records = runRecords();
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE"), QStringLiteral("EOC")});
    bool pediu = false;
    if (m.noArquivo) {
        observer.onEvents = [&] {
            if (!pediu && observer.rows.size() == 2) {
                pediu = true;
                pedeOFim();
            }
        };
    } else {
        observer.aoTerminarArquivo = [&](const FileRow& row) {
            pediu = row.arquivo == QStringLiteral("EOC0314.TXT");
            return pediu;
        };
    }

    Driver driver(environment(db->connection(), folders), observer, hooksSemEscritor());
    const RunOutcome outcome = driver.BtnConfirmaClick(request);

    ASSERT_TRUE(pediu) << "the run never got to the point where the end is asked for";
    EXPECT_EQ(outcome.status, Status::Interrupted);
    EXPECT_TRUE(observer.messages.isEmpty()) << observer.messageTexts().join(u'|').toStdString();
    // IDE was written before the end: it goes with the rest. The lock goes, and the folder when
    // this run made it; an earlier run's archive and documents stay as they were.
    EXPECT_EQ(arquivosDaSaida(), antes);
    EXPECT_EQ(QDir(balancete()).exists(), m.pastaDeOutraGeracao);
    if (m.pastaDeOutraGeracao) {
        EXPECT_EQ(zipEntries(balancete(QStringLiteral("BALANCETE_03.zip"))).value(QStringLiteral("IDE.TXT")),
                  kIdeAnterior);
    }
    EXPECT_EQ(runRecords(), records);
    EXPECT_EQ(observer.running, (QList<bool>{true, false}));
    EXPECT_FALSE(driver.isRunning());
}

INSTANTIATE_TEST_SUITE_P(GeracaoInterrompida, EndDuringTheSet, ::testing::ValuesIn(kMomentos),
                         [](const ::testing::TestParamInfo<Momento>& p) {
                             return std::string(p.param.name);
                         });

// The end asked for while a statement of the run waits on a row another user holds: the statement
// is cancelled, the run stops and the connection is usable afterwards. Here the statement is the
// adjustments'; the writers' run on the same connection.
class AjusteQueEspera : public Adjustments {
  public:
    void FazAjustes(GenerationRun& run) override {
        Transaction tx(run.db());
        tx.execute(QStringLiteral("UPDATE CADCLI SET CLNT1 = CLNT1"));
        tx.commit();
    }
};

TEST_F(GeracaoInterrompidaTest, AStatementWaitingOnAnotherUsersRowIsCancelled) {
    karvo::db::Connection& conexao = db->connection();
    const auto limite = conexao.lockWaitLimit();
    // Without the cancel the statement would wait for as long as the other user.
    conexao.setLockWaitLimit(std::chrono::minutes(10));
    const std::unique_ptr<karvo::db::Connection> outro = db->attachAnother();
    auto segura = std::make_unique<Transaction>(*outro);
    segura->execute(QStringLiteral("UPDATE CADCLI SET CLNT1 = CLNT1"));

    std::atomic<bool> terminou{false};
    bool viuAEspera = false;
    std::thread vigia([&] {
        const std::unique_ptr<karvo::db::Connection> observa = db->attachAnother();
        viuAEspera = karvo::test::waitUntilRunning(*observa, QStringLiteral("UPDATE CADCLI"),
                                                   [&] { return terminou.load(); });
        pedeOFim();
    });
    // The run went on waiting when its wait takes a step after the one the end came in: the row is
    // then let go, so that the run and the test end, and the test says so.
    int passosDepoisDoFim = 0;
    bool precisouLiberar = false;
    conexao.setLockWaitHook([&] {
        if (karvo::encerramentoPedido() && ++passosDepoisDoFim == 2) {
            precisouLiberar = true;
            segura->rollback();
        }
    });
    RunHooks hooks = hooksSemEscritor();
    hooks.adjustments = std::make_unique<AjusteQueEspera>();
    Driver driver(environment(conexao, folders), observer, std::move(hooks));
    const RunOutcome outcome = driver.BtnConfirmaClick(monthlyRequest(folders.output()));
    terminou = true;
    vigia.join();
    conexao.setLockWaitHook({});
    segura.reset();
    conexao.setLockWaitLimit(limite);

    EXPECT_TRUE(viuAEspera) << "the statement was never seen waiting";
    EXPECT_FALSE(precisouLiberar) << "the run went on waiting after the end was asked for";
    EXPECT_EQ(outcome.status, Status::Interrupted);
    EXPECT_TRUE(observer.messages.isEmpty()) << observer.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(saida(Driver::folderLockName())));
    karvo::esqueceEncerramento();
    EXPECT_NO_THROW(runRecords()) << "the run's connection answers again";
}

// The end asked for once the set is made (the archive in place): the run finishes as usual, but
// with no box; the run record is written.
TEST_F(GeracaoInterrompidaTest, OnceTheSetIsMadeTheRunEndsWithoutBoxes) {
    bool pediu = false;
    observer.aoProgredir = [&](int valor, int maximo) {
        // The total's last step comes after the archive.
        pediu = pediu || (valor == maximo && !observer.rows.isEmpty());
        return pediu;
    };
    const int records = runRecords();
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE"), QStringLiteral("EOC")});

    Driver driver(environment(db->connection(), folders), observer, hooksSemEscritor());
    const RunOutcome outcome = driver.BtnConfirmaClick(request);

    ASSERT_TRUE(pediu);
    EXPECT_EQ(outcome.status, Status::Completed);
    EXPECT_TRUE(observer.messages.isEmpty()) << observer.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(zipEntries(balancete(QStringLiteral("BALANCETE_03.zip"))).keys(),
              (QStringList{QStringLiteral("EOC0314.TXT"), QStringLiteral("IDE.TXT")}));
    EXPECT_EQ(arquivosDaSaida(), QStringList{QStringLiteral("BALANCETE/BALANCETE_03.zip")});
    EXPECT_EQ(runRecords(), records + 1);
}

}  // namespace
