// The program asked to end (log-out, shutdown, Ctrl+C) while the month analysis runs: it ends within
// moments, removing its lock from the output folder and leaving no folder of the run. The program's
// side runs in a process of its own (this test program started again on the host test below), with
// the generation window set up as main() sets it up, and gets a real SIGTERM.
#include "../RunFixture.h"
#include "ProgramaHospede.h"
#include "generator/analysis/AnaliseMensal.h"
#include "generator/ui/UAnalise.h"
#include "generator/ui/UGeraKarvo.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/ui/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// What the test gives the program's process: the folders of the run (output, program and data
// under one root, as Folders makes them) and the database.
const char* const kPastaDoHospede = "KARVO_TESTE_HOSPEDE_PASTA";
const char* const kBaseDoHospede = "KARVO_TESTE_HOSPEDE_BASE";
// The lines the program's process writes when the analysis has started and when its loop has ended.
const QByteArray kAnaliseIniciada = "ANALISE INICIADA";

// The program's side. Not run on its own (disabled): the test below starts it with the variables.
TEST(GeracaoEncerradaHospede, DISABLED_ConfirmaEEsperaOFimDoPrograma) {
    const QString raiz = qEnvironmentVariable(kPastaDoHospede);
    ASSERT_FALSE(raiz.isEmpty());
    // As main() and the application object do before the first connect.
    karvo::shell::ui::installApplicationIdentity();
    karvo::shell::ui::watchTerminationSignals();
    karvo::db::ConnectParams params;
    params.database = qEnvironmentVariable(kBaseDoHospede);
    const std::unique_ptr<karvo::db::Connection> conexao = karvo::db::Connection::attach(params);

    RunEnvironment env;
    env.connection = conexao.get();
    env.programFolder = raiz + QStringLiteral("/programa");
    env.dataFolder = raiz + QStringLiteral("/dados");
    env.tableFolder = env.dataFolder;
    env.login = QStringLiteral("operador");
    // The program's analysis (the window puts its own in with the progress box).
    RunHooks hooks = hooksSemEscritor();
    hooks.analysis = std::make_unique<AnaliseMensal>();
    auto* janela = new TFrmGeraKarvo(env, std::move(hooks));
    janela->show();
    janela->EdtLocal->setText(raiz + QStringLiteral("/saida/"));
    janela->ComboMes->setCurrentIndex(2);
    auto* analise = dynamic_cast<AnalysisHook*>(janela->driver().hooks().analysis.get());
    ASSERT_NE(analise, nullptr);
    // A box is answered and kept, not shown: none is expected.
    karvo::ui::MessageBox::Recorder caixas;
    bool iniciada = false;
    analise->setAoProgredir([&iniciada](QProgressDialog&, int feitas, int) {
        if (feitas != 0)
            return;
        iniciada = true;
        std::printf("%s\n", kAnaliseIniciada.constData());
        std::fflush(stdout);
        // The box stays on its first check until the signal has come, so that it comes while the
        // analysis runs. A bound only so that the process ends should the test be gone.
        QElapsedTimer espera;
        espera.start();
        while (!karvo::encerramentoPedido() && espera.elapsed() < 60000)
            QThread::msleep(5);
    });
    QTimer::singleShot(0, janela, [janela, &iniciada, &caixas] {
        janela->BtnConfirma->click();
        // A run that ended before its analysis says why, and the process ends at once.
        if (!iniciada) {
            std::printf("%s\n", qPrintable(caixas.texts().join(u'|')));
            QCoreApplication::exit(3);
        }
    });

    const int status = QCoreApplication::exec();

    std::printf("%s %d\n", karvo::test::kLacoEncerrado.constData(), status);
    std::fflush(stdout);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(janela->isRunning());
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    delete janela;
}

class GeracaoEncerrada : public ::testing::Test {
  protected:
    int runRecords(karvo::db::Connection& conexao) {
        karvo::db::Transaction tx(conexao, karvo::db::Transaction::Mode::ReadOnly);
        return tx.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_PRESTACAO_CONTAS")).toInt();
    }
};

TEST_F(GeracaoEncerrada, TheProgramAskedToEndDuringTheAnalysisEndsAndRemovesItsLock) {
    karvo::test::TestDatabase db;
    db.runFixture(QStringLiteral("generator/municipio.sql"));
    Folders pastas;
    const int registros = runRecords(db.connection());
    // The program's process opens the database file itself.
    db.connection().detach();

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kPastaDoHospede), pastas.root.path());
    ambiente.insert(QString::fromLatin1(kBaseDoHospede), db.params().database);
    karvo::test::ProgramaHospede programa;
    ASSERT_TRUE(
        programa.inicia(QStringLiteral(__FILE__), QStringLiteral("GeracaoEncerradaHospede.*"), ambiente));
    ASSERT_TRUE(programa.esperaPor(kAnaliseIniciada)) << programa.saida().toStdString();
    const QString trava = pastas.output() + u'/' + Driver::folderLockName();
    EXPECT_TRUE(QFile::exists(trava)) << "the run holds the output folder";

    const bool terminou = programa.encerra(SIGTERM);
    const QByteArray& saida = programa.saida();

    ASSERT_TRUE(terminou) << "the program hung after SIGTERM\n" << saida.toStdString();
    EXPECT_EQ(programa.processo().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.processo().exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(karvo::test::kLacoEncerrado + " 0")) << saida.toStdString();
    EXPECT_FALSE(QFile::exists(trava));
    EXPECT_EQ(QDir(pastas.output()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    const std::unique_ptr<karvo::db::Connection> depois = db.attachAnother();
    EXPECT_EQ(runRecords(*depois), registros);
}

}  // namespace
