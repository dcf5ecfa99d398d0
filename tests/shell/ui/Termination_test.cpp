// A termination signal (log-out, shutdown, Ctrl+C) ends the program's event loop in every state of
// the connection: before the first connect, after a failed one (the Firebird client, loaded by the
// attempt, catches the signal too) and while connected, where the database stays usable for the
// program's own way out. The signal is raised inside the test program, whose handler only asks the
// loop to end. A way out whose work never lets go still ends the process, at its last limit: that
// program runs in a process of its own (this test program started again) and gets a real SIGTERM.
// The threads a signal starts serve that signal only: started late, after a test went on, they leave
// the test program alone.
#include "../ShellTestSupport.h"
#include "ProgramaHospede.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Database.h"
#include "platform/report/Document.h"
#include "platform/report/Errors.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ui/Application.h"
#include "shell/ui/FrmPrincipalMS8.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <thread>

using namespace karvo;
using namespace karvo::shell;
using namespace karvo::shell::ui;
using karvo::ui::MessageBox;

namespace {

bool clientLibraryLoaded() {
    void* handle = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// The work of the threads that the next signal starts, taken instead of started: the test runs it
// when and where it wants.
class TrabalhoDoFim {
  public:
    TrabalhoDoFim() {
        setEndingThreadStarter([this](EndingThread qual, std::function<void()> trabalho) {
            const std::lock_guard lock(m_mutex);
            m_trabalhos[qual] = std::move(trabalho);
            m_chegou.notify_all();
        });
    }
    ~TrabalhoDoFim() { setEndingThreadStarter({}); }
    TrabalhoDoFim(const TrabalhoDoFim&) = delete;
    TrabalhoDoFim& operator=(const TrabalhoDoFim&) = delete;

    // Until the signal gave the work of its three threads; false when it never did.
    bool espera() {
        std::unique_lock lock(m_mutex);
        return m_chegou.wait_for(lock, test::kHung, [this] { return m_trabalhos.size() == 3; });
    }
    std::function<void()> operator[](EndingThread qual) {
        const std::lock_guard lock(m_mutex);
        return m_trabalhos[qual];
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_chegou;
    std::map<EndingThread, std::function<void()>> m_trabalhos;
};

class Termination : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installApplicationIdentity();
        // As the program does when it starts, before anything loads the Firebird client.
        watchTerminationSignals();
    }
    // The signals of one test do not stop the reports of the next.
    void TearDown() override { esqueceEncerramento(); }
    // The program folder on `database`, with the entity TESTE, up to date for the program.
    void usaBaseDoTeste(test::TestDatabase& database) {
        database.run(
            QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('TESTE', '2014');"
                           "INSERT INTO VERSAO (NROSCRIPT) VALUES (7350);"));
        folder.useDatabase(database);
        folder.writeTool(std::array<quint16, 4>{8, 0, 0, 157});
    }
    test::ProgramFolder folder;
    MessageBox::Recorder boxes;
};

TEST_F(Termination, BeforeTheFirstConnect) {
    ASSERT_FALSE(clientLibraryLoaded());
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    EXPECT_EQ(test::loopStatusAfterSignal(SIGTERM), 0);
    EXPECT_EQ(test::loopStatusAfterSignal(SIGINT), 0);
}

TEST_F(Termination, AfterAFailedConnect) {
    folder.writeIni({"Ano=2013", "SO_Servidor=LINUX", "Caminho_Base_Dados=" + folder.path() + "nada/"});
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    ASSERT_FALSE(dm.Connected());
    ASSERT_FALSE(boxes.texts().isEmpty());
    ASSERT_TRUE(clientLibraryLoaded());
    EXPECT_EQ(test::loopStatusAfterSignal(SIGTERM), 0);
}

TEST_F(Termination, WhileConnected) {
    test::TestDatabase database;
    usaBaseDoTeste(database);
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    ASSERT_TRUE(dm.Connected());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(test::loopStatusAfterSignal(SIGTERM), 0);
    // The engine did not stop under the program: the data module still reads and closes.
    EXPECT_EQ(dm.Cliente().CLNT1, QStringLiteral("TESTE"));
    dm.Close();
}

// The work under way keeps the server for the let-go time after a signal: the program's connection is
// not lost and still reads. Only after it are the attachments through a server abandoned. The
// abandon's work runs on this thread, which reads at the first step of its wait.
TEST_F(Termination, ThroughAServerTheConnectionStillReadsUntilTheLetGoTimeIsOver) {
    if (test::serverHost().isEmpty())
        GTEST_SKIP() << "needs a Firebird server: runs with KARVO_TEST_SERVER set";
    test::TestDatabase database;
    usaBaseDoTeste(database);
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    ASSERT_TRUE(dm.Connected());
    TrabalhoDoFim trabalho;
    EXPECT_EQ(test::loopStatusAfterSignal(SIGTERM), 0);
    ASSERT_TRUE(trabalho.espera()) << "the signal started no way out";

    // The others as the program has them, on threads of their own.
    std::thread ultimaSaida(trabalho[EndingThread::LastExit]);
    std::thread acoes(trabalho[EndingThread::Actions]);
    const std::thread::id aqui = std::this_thread::get_id();
    bool esperou = false;
    bool perdidaNaEspera = true;
    QString lidoNaEspera;
    setEndingWaitHook([&] {
        if (std::this_thread::get_id() != aqui || esperou)
            return;
        esperou = true;
        perdidaNaEspera = dm.Conexao().isLost();
        try {
            lidoNaEspera = dm.Cliente().CLNT1;
        } catch (const std::exception& e) {
            lidoNaEspera = QString::fromUtf8(e.what());
        }
    });
    trabalho[EndingThread::Abandon]();
    setEndingWaitHook({});

    EXPECT_TRUE(esperou) << "the attachments were abandoned with no time to let go";
    EXPECT_FALSE(perdidaNaEspera);
    EXPECT_EQ(lidoNaEspera, QStringLiteral("TESTE"));
    EXPECT_TRUE(dm.Conexao().isLost()) << "the attachment through the server was not abandoned";
    EXPECT_THROW(dm.Cliente(), db::Error);
    esqueceEncerramento();
    ultimaSaida.join();
    acoes.join();
}

// A print keeps the main thread from its event loop while it lays out pages: the signal still reaches
// it (the report stops at its next band) and the loop then ends the program.
TEST_F(Termination, ABusyPrintStopsAndTheProgramEnds) {
    report::Report r(QStringLiteral("Longo"));
    r.detail().height = 5;
    r.detail().add<report::Label>(QStringLiteral("linha"), QRectF(0, 0, 40, 4))->text = QStringLiteral("x");
    bool endAsked = false;
    r.detail().beforePrint = [&endAsked](report::BandEvent&) {
        endAsked = test::raiseAndAwaitTheEnd(SIGTERM);
    };
    r.summary().height = 5;
    r.summary().add<report::Label>(QStringLiteral("fim"), QRectF(0, 0, 40, 4))->text = QStringLiteral("fim");
    EXPECT_THROW(r.run(), report::InterruptedError);
    EXPECT_TRUE(endAsked) << "the signal never asked for the end";
    EXPECT_EQ(test::runLoop(), 0);
    esqueceEncerramento();
}

// On a busy machine the threads a signal starts may start only after the test that raised it went
// on: they leave that end alone, and nothing ends the test program under the tests that follow.
TEST_F(Termination, TheWaysOutOfAForgottenSignalStartedLateLeaveTheProgramRunning) {
    TrabalhoDoFim trabalho;
    EXPECT_EQ(test::loopStatusAfterSignal(SIGTERM), 0);
    ASSERT_TRUE(trabalho.espera()) << "the signal started no way out";
    esqueceEncerramento();

    // Late, on this thread, each to its end: the actions first, as when their thread starts last.
    for (const EndingThread qual : {EndingThread::Actions, EndingThread::Abandon, EndingThread::LastExit})
        trabalho[qual]();

    EXPECT_FALSE(encerramentoPedido()) << "a way out asked for the end again";
}

// What the program's process says once its action on the end is registered.
const QByteArray kAcaoRegistrada = "ACAO REGISTRADA";

// The program's side. Not run on its own (disabled): the test below starts it. Its action on the end
// never returns (as one waiting on a worker that a server which stopped answering holds), and its way
// out waits for that action, as a window's does when it goes away.
TEST(SaidaPresaHospede, DISABLED_AcaoQueNuncaVolta) {
    watchTerminationSignals();
    std::atomic<bool> naAcao{false};
    std::promise<void> nunca;
    const std::shared_future<void> solta = nunca.get_future().share();
    {
        const AoEncerrar presa([&naAcao, solta] {
            naAcao = true;
            solta.wait();
        });
        std::printf("%s\n", kAcaoRegistrada.constData());
        std::fflush(stdout);
        const int status = QCoreApplication::exec();
        std::printf("%s %d\n", test::kLacoEncerrado.constData(), status);
        std::fflush(stdout);
        // Until the action is under way, so that the registration's end waits on it. A bound only so
        // that the process ends should the test be gone.
        QElapsedTimer espera;
        espera.start();
        while (!naAcao && espera.elapsed() < test::ProgramaHospede::kTravado)
            QThread::msleep(1);
    }
    ADD_FAILURE() << "the action on the end never ran";
}

TEST(SaidaPresa, AnActionOnTheEndThatNeverReturnsStillEndsTheProcess) {
    test::ProgramaHospede programa;
    ASSERT_TRUE(programa.inicia(QStringLiteral(__FILE__), QStringLiteral("SaidaPresaHospede.*"),
                                QProcessEnvironment::systemEnvironment()));
    ASSERT_TRUE(programa.esperaPor(kAcaoRegistrada)) << programa.saida().toStdString();

    const bool terminou = programa.encerra(SIGTERM);
    const std::string saida = programa.saida().toStdString();

    ASSERT_TRUE(terminou) << "the program hung after SIGTERM\n" << saida;
    // The loop ended as asked; the process, held by the action, ended at the last limit.
    EXPECT_TRUE(programa.saida().contains(test::kLacoEncerrado + " 0")) << saida;
    EXPECT_EQ(programa.processo().exitStatus(), QProcess::NormalExit) << saida;
    EXPECT_EQ(programa.processo().exitCode(), EXIT_FAILURE) << saida;
}

// A signal for a guest that has ended reaches no other process: once it has ended, its process id is
// 0, which names the test's own process group (under ctest, ctest and every test beside it).
std::atomic<int> g_sinaisDoGrupo{0};

TEST(ProgramaHospedeFim, DISABLED_TerminaLogo) {}

TEST(ProgramaHospede, EndingAGuestThatHasEndedSignalsNoProcessGroup) {
    // SIGURG, which processes ignore unless they ask for it: no test beside this one stops should it
    // go to the group. A signal a process sends to its own group reaches it before kill returns.
    struct sigaction conta = {};
    conta.sa_handler = [](int) { ++g_sinaisDoGrupo; };
    sigemptyset(&conta.sa_mask);
    struct sigaction antes = {};
    ASSERT_EQ(::sigaction(SIGURG, &conta, &antes), 0);
    test::ProgramaHospede programa;
    ASSERT_TRUE(programa.inicia(QStringLiteral(__FILE__), QStringLiteral("ProgramaHospedeFim.*"),
                                QProcessEnvironment::systemEnvironment()));
    ASSERT_TRUE(programa.encerra(0)) << programa.saida().toStdString();
    ASSERT_EQ(programa.processo().state(), QProcess::NotRunning);

    EXPECT_TRUE(programa.encerra(SIGURG));

    ::sigaction(SIGURG, &antes, nullptr);
    EXPECT_EQ(g_sinaisDoGrupo.load(), 0) << "the signal went to the test's own process group";
}

}  // namespace
