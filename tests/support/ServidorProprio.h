#pragma once

// A Firebird server of one test's own (scripts/firebird-server.sh), on a port of its own, so that
// stopping it in the middle of some work touches no other test. Needs the administrator's right and
// Debian's server package: semServidorProprio() says why a test cannot have one.

#include "TestDatabase.h"
#include "platform/db/Database.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <csignal>
#include <stdexcept>

namespace karvo::test {

// Empty when a test can start a server of its own; otherwise the reason, for its skip message.
inline QString semServidorProprio() {
    if (serverHost().isEmpty())
        return QStringLiteral(
            "needs a Firebird server: runs with KARVO_TEST_SERVER set (scripts/test-server.sh)");
    if (geteuid() != 0)
        return QStringLiteral(
            "starting a server of its own as the user firebird needs the administrator's right");
    if (!QFile::exists(QStringLiteral("/usr/sbin/firebird")))
        return QStringLiteral(
            "needs Debian's Firebird server package (firebird3.0-server) to start a server of its own");
    return {};
}

// Opens a folder and a database file in it to the server, which runs as a user of its own.
inline void abreAoServidor(const QString& pastaOuArquivo) {
    QFileDevice::Permissions modo =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (QFileInfo(pastaOuArquivo).isDir())
        modo |= QFileDevice::ExeOwner | QFileDevice::ExeOther;
    QFile::setPermissions(pastaOuArquivo, modo);
}

// A copy of the demo municipality's database (db/demo), built (or copied) and detached with the
// embedded engine, at `arquivo`, opened to the server with its folder.
inline void copiaDemoParaOServidor(const QString& arquivo) {
    abreAoServidor(QFileInfo(arquivo).absolutePath());
    {
        TestDatabase copia({QStringLiteral("db/demo")});
        copia.connection().detach();
        QFile::remove(arquivo);
        if (!QFile::copy(copia.path(), arquivo))
            throw std::runtime_error("cannot copy the demo database to " + arquivo.toStdString());
    }
    abreAoServidor(arquivo);
}

class ServidorProprio {
  public:
    // The port is the run's server port (KARVO_FB_PORT, 3059 by default) plus `deslocamento`, so that
    // runs given ports of their own apart also keep these apart.
    ServidorProprio(const QString& pasta, int deslocamento)
        : m_pasta(pasta), m_porta(qEnvironmentVariableIntValue("KARVO_FB_PORT") + deslocamento) {
        if (m_porta == deslocamento)
            m_porta += 3059;
    }
    ~ServidorProprio() { parar(); }
    ServidorProprio(const ServidorProprio&) = delete;
    ServidorProprio& operator=(const ServidorProprio&) = delete;

    bool iniciar() {
        // The server, a user of its own, goes through the folder that holds its own.
        const QString acima = QFileInfo(m_pasta).absolutePath();
        QFile::setPermissions(acima, QFile::permissions(acima) | QFileDevice::ExeOther);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KARVO_FB_PORT"), QString::number(m_porta));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                {sourcePath(QStringLiteral("scripts/firebird-server.sh")), QStringLiteral("start"), m_pasta});
        const bool terminou = p.waitForFinished(120000);
        m_saida = QString::fromLocal8Bit(p.readAll());
        if (!terminou || p.exitCode() != 0)
            return false;
        QFile f(QDir(m_pasta).filePath(QStringLiteral("env")));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QString texto = QString::fromLatin1(f.readAll());
        m_senha = QRegularExpression(QStringLiteral("ISC_PASSWORD=(\\S+)")).match(texto).captured(1);
        m_rodando = !m_senha.isEmpty();
        return m_rodando;
    }
    void parar() {
        if (!m_rodando)
            return;
        descongela();  // a server left frozen would only end at the script's SIGKILL
        QProcess p;
        p.start(QStringLiteral("bash"),
                {sourcePath(QStringLiteral("scripts/firebird-server.sh")), QStringLiteral("stop"), m_pasta});
        p.waitForFinished(60000);
        m_rodando = false;
    }
    // GALM.INI's lines (ProgramFolder::writeIni) that name this server for the year's database
    // <dados>ARQ<ano>/GALM<ano>.FDB, the data folder being `dados` too: by its host and port, or, as an
    // office names its server, by its host alone (see configuraCliente). The password is the one this
    // start made: write them again after each start.
    QStringList galmIni(const QString& dados, const QString& ano = QStringLiteral("2014"),
                        bool comPorta = true) const {
        return {QStringLiteral("Ano=") + ano,
                comPorta ? QStringLiteral("Servidor=127.0.0.1/%1").arg(m_porta)
                         : QStringLiteral("Servidor=127.0.0.1"),
                QStringLiteral("SO_Servidor=LINUX"),
                QStringLiteral("Caminho_Base_Dados=") + dados,
                QStringLiteral("Diretorio_Servidor=") + dados,
                QStringLiteral("Usuario_Base_Dados=SYSDBA"),
                QStringLiteral("Senha_Base_Dados=") + m_senha};
    }
    // A client configuration in `pasta` whose default port is this server's (RemoteServicePort of its
    // firebird.conf, as a client of an office's server on another port is set up): a process started
    // with FIREBIRD=<pasta> reaches this server by "host:path", without a port. The client reads it
    // when it is loaded, so only a process of its own sees it. False when it cannot be written.
    bool configuraCliente(const QString& pasta) const {
        const QDir dir(pasta);
        QFile conf(dir.filePath(QStringLiteral("firebird.conf")));
        if (!QDir().mkpath(pasta) || !conf.open(QIODevice::WriteOnly) ||
            conf.write(QStringLiteral("RemoteServicePort = %1\n").arg(m_porta).toLatin1()) < 0 ||
            !conf.flush())
            return false;
        // What the client reads beside its configuration: its messages and its plugins' settings.
        const QDir raiz(QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"));
        for (const char* nome : {"firebird.msg", "plugins.conf"}) {
            if (!QFile::link(raiz.filePath(QString::fromLatin1(nome)),
                             dir.filePath(QString::fromLatin1(nome))))
                return false;
        }
        return true;
    }
    // What the script said at the last start (why it failed).
    QString saida() const { return m_saida; }
    // The server stops answering with its sockets open, as a frozen host or a network that drops
    // packets (SIGSTOP), and answers again (SIGCONT). False when it is not running.
    bool congela() { return sinaliza(SIGSTOP); }
    bool descongela() { return sinaliza(SIGCONT); }
    int porta() const { return m_porta; }
    db::ConnectParams params(const QString& arquivo) const {
        db::ConnectParams p;
        p.database = QStringLiteral("127.0.0.1/%1:").arg(m_porta) + arquivo;
        p.user = QStringLiteral("SYSDBA");
        p.password = m_senha;
        return p;
    }

    // The server's process, 0 when it is not running.
    qint64 pid() const {
        QFile f(QDir(m_pasta).filePath(QStringLiteral("pid")));
        if (!m_rodando || !f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().trimmed().toLongLong();
    }

  private:
    bool sinaliza(int sinal) {
        const qint64 processo = pid();
        return processo > 0 && ::kill(static_cast<pid_t>(processo), sinal) == 0;
    }

    QString m_pasta;
    int m_porta;
    QString m_senha;
    QString m_saida;
    bool m_rodando = false;
};

}  // namespace karvo::test
