#pragma once

// The program's side of a test in a process of its own: this test program started again, running only
// one disabled test of the same file (the guest), which sets the program up as main() does, says on
// its output when it has reached the moment the host waits for, and says kLacoEncerrado with its
// loop's status when the loop has ended. The host sends it a real signal and reads how it ended.

#include <sys/types.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <csignal>

namespace karvo::test {

// What the guest writes, followed by its loop's status, once its loop has ended.
inline const QByteArray kLacoEncerrado = "LACO ENCERRADO";

class ProgramaHospede {
  public:
    // A hang detector, not a measure: the guest reaches its moment and ends within seconds on a
    // loaded machine.
    static constexpr int kTravado = 120000;

    // Starts the test `filtro` (a gtest filter) of the test file `arquivoDoTeste` (a path ending in
    // its name: __FILE__) with the environment given.
    bool inicia(const QString& arquivoDoTeste, const QString& filtro, const QProcessEnvironment& ambiente) {
        m_processo.setProcessEnvironment(ambiente);
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        m_processo.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--test-file=") + QFileInfo(arquivoDoTeste).fileName(),
             QStringLiteral("--gtest_filter=") + filtro, QStringLiteral("--gtest_also_run_disabled_tests")});
        return m_processo.waitForStarted();
    }
    // Reads what the guest writes until it has written `marca`; false when it ended or hung first.
    bool esperaPor(const QByteArray& marca) {
        QElapsedTimer espera;
        espera.start();
        while (!m_saida.contains(marca) && m_processo.state() == QProcess::Running &&
               espera.elapsed() < kTravado) {
            m_processo.waitForReadyRead(1000);
            m_saida += m_processo.readAll();
        }
        return m_saida.contains(marca);
    }
    // Sends `sinal` to the guest (none: 0) and waits for its end; false when it hung (it is then
    // killed). A guest that has ended gets nothing: its process id is then 0, which would send the
    // signal to the whole process group (under ctest, ctest and every test beside it).
    bool encerra(int sinal) {
        const auto processo = static_cast<pid_t>(m_processo.processId());
        if (sinal != 0 && processo > 0)
            ::kill(processo, sinal);
        const bool terminou =
            m_processo.state() == QProcess::NotRunning || m_processo.waitForFinished(kTravado);
        if (!terminou) {
            m_processo.kill();
            m_processo.waitForFinished();
        }
        m_saida += m_processo.readAll();
        return terminou;
    }
    const QProcess& processo() const { return m_processo; }
    const QByteArray& saida() const { return m_saida; }

  private:
    QProcess m_processo;
    QByteArray m_saida;
};

}  // namespace karvo::test
