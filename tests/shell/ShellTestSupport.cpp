#include "ShellTestSupport.h"

#include "PeImageWriter.h"
#include "platform/core/Encerramento.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace karvo::test {

ProgramFolder::ProgramFolder()
    : m_oldProgramDir(qgetenv("KARVO_PROGRAM_DIR")),
      m_hadProgramDir(qEnvironmentVariableIsSet("KARVO_PROGRAM_DIR")),
      m_oldAppData(qgetenv("APPDATA")),
      m_hadAppData(qEnvironmentVariableIsSet("APPDATA")) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    qputenv("KARVO_PROGRAM_DIR", m_dir.path().toLocal8Bit());
    qunsetenv("APPDATA");
}

ProgramFolder::~ProgramFolder() {
    if (m_hadProgramDir)
        qputenv("KARVO_PROGRAM_DIR", m_oldProgramDir);
    else
        qunsetenv("KARVO_PROGRAM_DIR");
    if (m_hadAppData)
        qputenv("APPDATA", m_oldAppData);
    else
        qunsetenv("APPDATA");
}

QString ProgramFolder::path() const {
    return m_dir.path() + u'/';
}

void ProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString file = path() + relative;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
}

void ProgramFolder::writeIni(const QStringList& galmLines) const {
    write(QStringLiteral("GALM.INI"),
          (QStringLiteral("[GALM]\r\n") + galmLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
              .toLatin1());
}

void ProgramFolder::useDatabase(const TestDatabase& database, const QString& ano,
                                const QStringList& extraLines) const {
    const QString folder = path() + QStringLiteral("data/ARQ") + ano;
    QDir().mkpath(folder);
    const QString link = folder + QStringLiteral("/GALM") + ano + QStringLiteral(".FDB");
    QFile::remove(link);
    if (!QFile::link(database.path(), link))
        throw std::runtime_error("cannot link the test database");
    const QString data = path() + QStringLiteral("data/");
    const QString server = serverHost();
    if (server.isEmpty()) {
        writeIni(QStringList{QStringLiteral("Ano=") + ano, QStringLiteral("Servidor="),
                             QStringLiteral("SO_Servidor=LINUX"),
                             QStringLiteral("Caminho_Base_Dados=") + data} +
                 extraLines);
        return;
    }
    // Against a server the installation names it, as an office's does, so that the program attaches
    // through it like the test database (one file must never be open in the embedded engine and in the
    // server at once). The server, a user of its own, reaches the link through the folder. The login is
    // the test run's (ISC_USER); the password is left empty, so that the client library takes
    // ISC_PASSWORD and no password lands in the file.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    QStringList lines{
        QStringLiteral("Ano=") + ano,
        QStringLiteral("Servidor=") + server,
        QStringLiteral("SO_Servidor=LINUX"),
        QStringLiteral("Caminho_Base_Dados=") + data,
        QStringLiteral("Diretorio_Servidor=") + data,
        QStringLiteral("Diretorio_Servidor_MELDRA=") + path() + QStringLiteral("data"),
        QStringLiteral("Usuario_Base_Dados=") + qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA")),
        QStringLiteral("Senha_Base_Dados=")};
    // A key the test gives wins (the file's first line of a key is the one read).
    for (const QString& extra : extraLines) {
        const QString key = extra.section(u'=', 0, 0).trimmed() + u'=';
        lines.removeIf([&](const QString& line) { return line.startsWith(key, Qt::CaseInsensitive); });
    }
    writeIni(lines + extraLines);
}

void ProgramFolder::writeTool(const std::optional<std::array<quint16, 4>>& version,
                              const QString& name) const {
    write(name, tools::makePeImage(version));
}

int runLoop() {
    // Stopped with the loop: a guard left running would end a later test's loop.
    QTimer hung;
    hung.setSingleShot(true);
    QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(-100); });
    hung.start(kHung);
    return QCoreApplication::exec();
}

int loopStatusAfterSignal(int sig) {
    // As from outside (kill, log-out): to the process, not to one thread.
    QTimer::singleShot(0, [sig] { ::kill(::getpid(), sig); });
    return runLoop();
}

bool raiseAndAwaitTheEnd(int sig) {
    ::kill(::getpid(), sig);
    const auto hung = std::chrono::steady_clock::now() + kHung;
    while (!encerramentoPedido()) {
        if (std::chrono::steady_clock::now() >= hung)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace karvo::test
