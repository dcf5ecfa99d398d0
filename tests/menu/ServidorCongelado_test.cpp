// The office's server stops answering with its sockets open (a frozen host, a network that drops
// packets; here the server is stopped with SIGSTOP) while the program waits on it, and the program is
// asked to end (log-out, shutdown): it ends through its own way out within moments, the save refused
// whole and a generation's files taken back, the old archive as it was. The program's side runs in a
// process of its own (this test program started again by the host tests below), on a program folder
// whose GALM.INI names a server of the test's own (scripts/firebird-server.sh).
#include "../config/ConfigFixture.h"
#include "../shell/ProgramaNoServidor.h"
#include "ProgramaHospede.h"
#include "config/registers/UEntidade.h"
#include "generator/ui/UAnalise.h"
#include "generator/ui/UGeraKarvo.h"
#include "platform/ui/MessageBox.h"
#include "shell/ConnectionSettings.h"
#include "shell/Paths.h"
#include "shell/ui/Application.h"
#include "shell/ui/uAppException.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <csignal>
#include <cstdio>
#include <functional>

using namespace karvo;
using karvo::ui::MessageBox;

namespace {

// What the host gives the program's process: the server's process, and the output folder of a run.
const char* const kServidorDoHospede = "KARVO_TESTE_HOSPEDE_SERVIDOR";
const char* const kSaidaDoHospede = "KARVO_TESTE_HOSPEDE_SAIDA";
// The lines the program's process writes when the server has stopped answering under its work, and
// when its loop has ended.
const QByteArray kCongelado = "SERVIDOR CONGELADO";
// The generations of March recorded in the database.
const QString kRegistrosDeMarco =
    QStringLiteral("SELECT COUNT(*) FROM LOG_PRESTACAO_CONTAS WHERE MES_REF = 3");

void congelaOServidor() {
    const auto pid = static_cast<pid_t>(qEnvironmentVariableIntValue(kServidorDoHospede));
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::printf("%s\n", kCongelado.constData());
    std::fflush(stdout);
}

// The program's loop until a signal ends it; what it ended with is told to the host.
int rodaOPrograma() {
    const int status = QCoreApplication::exec();
    std::printf("%s %d\n", test::kLacoEncerrado.constData(), status);
    std::fflush(stdout);
    return status;
}

// The program's sides. Not run on their own (disabled): the tests below start them.

// "Confirmar" of a phone typed in Entidades, the server frozen just before.
TEST(ServidorCongeladoHospede, DISABLED_ConfirmarEmEntidades) {
    // As main() and the application object do before the first connect.
    shell::ui::installApplicationIdentity();
    shell::ui::watchTerminationSignals();
    MessageBox::Recorder caixas;  // answered and kept, not shown
    shell::TDM dm;
    dm.Open();
    auto janela = std::make_unique<config::TFrmEntidade>(dm);
    janela->show();
    janela->BtnAlterarClick();
    janela->DbFone->clear();
    test::digita(janela->DbFone, QStringLiteral("(67) 3333-7777"));
    QTimer::singleShot(0, janela.get(), [&janela] {
        congelaOServidor();
        // As the program's event loop does: what the window throws reaches the application's handler.
        shell::ui::guarded([&janela] { janela->BtnConfirmaClick(); }, janela.get());
    });
    EXPECT_EQ(rodaOPrograma(), 0);
    janela.reset();
    dm.Close();
}

// A monthly run of the demo's March in the output folder the host gives, the server frozen where
// `congela` sets it to be; the program runs until a signal ends it.
void geraAteOFimDoPrograma(const std::function<void(generator::TFrmGeraKarvo&)>& congela) {
    shell::ui::installApplicationIdentity();
    shell::ui::watchTerminationSignals();
    test::copiaPasta(QStringLiteral("db/demo/MELDRA"), shell::CaminhoDB(QStringLiteral("TD")));
    MessageBox::Recorder caixas;
    shell::TDM dm;
    dm.Open();
    auto janela = std::make_unique<generator::TFrmGeraKarvo>(generator::TFrmGeraKarvo::environment(dm));
    janela->show();
    janela->EdtLocal->setText(qEnvironmentVariable(kSaidaDoHospede));
    janela->ComboTipoENT->setCurrentIndex(0);
    janela->ComboTipoENTChange();
    janela->ComboMes->setCurrentIndex(2);
    ASSERT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(congela(*janela));
    QTimer::singleShot(0, janela.get(), [&janela] { janela->BtnConfirma->click(); });
    EXPECT_EQ(rodaOPrograma(), 0);
    EXPECT_FALSE(janela->isRunning());
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    janela.reset();
    dm.Close();
}

// The server frozen once the run's third court file is written.
TEST(ServidorCongeladoHospede, DISABLED_GeracaoMensal) {
    geraAteOFimDoPrograma([](generator::TFrmGeraKarvo& janela) {
        QObject::connect(janela.LstArqs->model(), &QAbstractItemModel::rowsInserted, &janela, [&janela] {
            if (janela.LstArqs->topLevelItemCount() == 4)  // three files written
                congelaOServidor();
        });
    });
}

// The server frozen once the month's analysis has made its last check: its worker then waits on the
// server in its final detach, holding what the analysis' action on the end waits on.
TEST(ServidorCongeladoHospede, DISABLED_AnaliseDoMes) {
    geraAteOFimDoPrograma([](generator::TFrmGeraKarvo& janela) {
        auto* analise = dynamic_cast<generator::AnalysisHook*>(janela.driver().hooks().analysis.get());
        ASSERT_NE(analise, nullptr);
        analise->setAoProgredir([](QProgressDialog&, int feitas, int total) {
            if (feitas == total)
                congelaOServidor();
        });
    });
}

class ServidorCongelado : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const QString motivo = test::semServidorProprio(); !motivo.isEmpty())
            GTEST_SKIP() << motivo.toStdString();
    }
    // The demo's database and data files on a server of the test's own, which GALM.INI names by its
    // host and port, or by its host alone.
    void instala(test::ProgramaNoServidor& inst, bool comPorta = true) {
        test::copiaDemoParaOServidor(inst.arquivo());
        test::copiaPasta(QStringLiteral("db/demo/data"), inst.dados() + QStringLiteral("ARQ2014/"));
        ASSERT_TRUE(inst.iniciar(comPorta)) << inst.servidor().saida().toStdString();
    }
    QVariant le(test::ProgramaNoServidor& inst, const QString& sql) {
        auto outra = inst.outraConexao();
        db::Transaction tx(*outra, db::Transaction::Mode::ReadOnly);
        const QVariant v = tx.scalar(sql);
        tx.commit();
        return v;
    }
    // Starts the program's side `hospede` (with `ambiente`), and once it says the server is frozen
    // under its work, sends it `sinal`. The server answers again once the program has ended (or hung).
    void encerraComOServidorCongelado(
        test::ProgramaNoServidor& inst, const char* hospede, int sinal, const QString& saida = {},
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment()) {
        ambiente.insert(QString::fromLatin1(kServidorDoHospede), QString::number(inst.servidor().pid()));
        ambiente.insert(QString::fromLatin1(kSaidaDoHospede), saida);
        test::ProgramaHospede programa;
        ASSERT_TRUE(programa.inicia(
            QStringLiteral(__FILE__),
            QStringLiteral("ServidorCongeladoHospede.") + QString::fromLatin1(hospede), ambiente));
        const bool congelado = programa.esperaPor(kCongelado);
        const bool terminou = programa.encerra(congelado ? sinal : 0);
        inst.servidor().descongela();
        const std::string texto = programa.saida().toStdString();
        ASSERT_TRUE(congelado) << texto;
        ASSERT_TRUE(terminou) << "the program hung after the signal\n" << texto;
        EXPECT_EQ(programa.processo().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.processo().exitCode(), 0) << texto;
        EXPECT_TRUE(programa.saida().contains(test::kLacoEncerrado + " 0")) << texto;
    }
    // A monthly run of March in `saida` by the guest `hospede`, ended so; March's records in the
    // database stay as they were. The monthly runs share a port: the tests of one file run one after
    // the other.
    void encerraGeracaoMensal(const char* hospede, int sinal, const QString& saida) {
        test::ProgramaNoServidor inst(10);
        ASSERT_NO_FATAL_FAILURE(instala(inst));
        const QVariant registros = le(inst, kRegistrosDeMarco);
        ASSERT_NO_FATAL_FAILURE(encerraComOServidorCongelado(inst, hospede, sinal, saida));
        EXPECT_EQ(le(inst, kRegistrosDeMarco), registros);
    }
};

// GALM.INI names the server by its host and port, or by its host alone ("host:path") as an office names
// its server, the client taking the port it is set up with (here a configuration of the program's own
// whose port is the test server's): either way the attachment is through a server, and the frozen
// server does not hold the way out.
TEST_F(ServidorCongelado, ConfirmarInEntidadesEndsOnSIGTERMAndSavesNothing) {
    for (const bool comPorta : {true, false}) {
        SCOPED_TRACE(comPorta ? "Servidor=host/port" : "Servidor=host");
        test::ProgramaNoServidor inst(9);
        instala(inst, comPorta);
        const QString kFone = QStringLiteral("SELECT FONE FROM TABEMPRESA WHERE EMPRESA = 1");
        const QVariant antes = le(inst, kFone);
        ASSERT_TRUE(antes.isValid());
        const QString servidor = comPorta ? QStringLiteral("127.0.0.1/%1").arg(inst.servidor().porta())
                                          : QStringLiteral("127.0.0.1");
        EXPECT_EQ(shell::connectParamsFrom(shell::GalmIni::load(), inst.pasta().path()).database,
                  servidor + u':' + inst.arquivo());
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        QTemporaryDir cliente;
        if (!comPorta) {
            ASSERT_TRUE(cliente.isValid() && inst.servidor().configuraCliente(cliente.path()));
            ambiente.insert(QStringLiteral("FIREBIRD"), cliente.path());
        }

        encerraComOServidorCongelado(inst, "DISABLED_ConfirmarEmEntidades", SIGTERM, {}, ambiente);

        EXPECT_EQ(le(inst, kFone), antes);
    }
}

TEST_F(ServidorCongelado, AMonthlyRunEndsOnSIGHUPTakingBackItsFilesAndKeepingTheOldArchive) {
    QTemporaryDir saida;
    ASSERT_TRUE(saida.isValid());
    // The archive of an earlier run of the month, which the user may have sent already.
    const QString pasta = saida.path() + QStringLiteral("/BALANCETE/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QByteArray antigo = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    {
        QFile f(pasta + QStringLiteral("BALANCETE_03.zip"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antigo);
    }

    encerraGeracaoMensal("DISABLED_GeracaoMensal", SIGHUP, saida.path());

    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("BALANCETE_03.zip")});
    QFile f(pasta + QStringLiteral("BALANCETE_03.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antigo);
    EXPECT_FALSE(QFile::exists(saida.path() + u'/' + generator::Driver::folderLockName()));
}

// The month's analysis ends its worker's attachment on a server that stopped answering, and its
// action on the end waits for that worker: the attachments are still abandoned at their time, and
// the program goes its way out.
TEST_F(ServidorCongelado, AMonthsAnalysisHeldInItsLastDetachEndsOnSIGTERMLeavingNothing) {
    QTemporaryDir saida;
    ASSERT_TRUE(saida.isValid());

    encerraGeracaoMensal("DISABLED_AnaliseDoMes", SIGTERM, saida.path());

    EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

}  // namespace
