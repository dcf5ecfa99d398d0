// A termination signal (log-out, shutdown, Ctrl+C) ends the program's event loop in every state of
// the connection: before the first connect, after a failed one (the Firebird client, loaded by the
// attempt, catches the signal too) and while connected, where the database stays usable for the
// program's own way out. The signal is raised inside the test program, whose handler only asks the
// loop to end.
#include "../ShellTestSupport.h"
#include "platform/core/Encerramento.h"
#include "platform/report/Document.h"
#include "platform/report/Errors.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ui/Application.h"
#include "shell/ui/FrmPrincipalMS8.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <csignal>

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

class Termination : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installApplicationIdentity();
        // As the program does when it starts, before anything loads the Firebird client.
        watchTerminationSignals();
    }
    // The signals of one test do not stop the reports of the next.
    void TearDown() override { esqueceEncerramento(); }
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
    database.run(
        QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('TESTE', '2014');"
                       "INSERT INTO VERSAO (NROSCRIPT) VALUES (7350);"));
    folder.useDatabase(database);
    folder.writeTool(std::array<quint16, 4>{8, 0, 0, 157});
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

}  // namespace
