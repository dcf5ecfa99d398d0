#pragma once

// An installation whose GALM.INI names a Firebird server of the test's own (ServidorProprio), so that
// the test can stop and start it under the program's data module.

#include "ServidorProprio.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace karvo::test {

// A program folder for the year 2014 whose database, arquivo(), the test puts there itself
// (copiaDemoParaOServidor, or one of its own) before the server starts. The server is on the run's
// port plus `deslocamento`: a port of its own for each test, so that none waits on a server another
// one stopped.
class ProgramaNoServidor {
  public:
    explicit ProgramaNoServidor(int deslocamento)
        : m_servidor(QDir(m_estado.path()).filePath(QStringLiteral("servidor")), deslocamento) {
        abreAoServidor(m_pasta.path());
        QDir().mkpath(dados() + QStringLiteral("ARQ2014"));
    }

    const ProgramFolder& pasta() const { return m_pasta; }
    ServidorProprio& servidor() { return m_servidor; }
    // The data folder (CaminhoDB "D" is its ARQ2014/) and the year's database in it.
    QString dados() const { return m_pasta.path() + QStringLiteral("data/"); }
    QString arquivo() const { return dados() + QStringLiteral("ARQ2014/GALM2014.FDB"); }
    // Starts the server and names it in GALM.INI (by its host and port, or by its host alone) with the
    // password of this start; false when it did not start (servidor().saida() says why).
    bool iniciar(bool comPorta = true) {
        if (!m_servidor.iniciar())
            return false;
        m_pasta.writeIni(m_servidor.galmIni(dados(), QStringLiteral("2014"), comPorta));
        return true;
    }
    // The server stopped and started again, as an office's restarts.
    bool reinicia() {
        m_servidor.parar();
        return iniciar();
    }
    // Another attachment to the database through the server (a second user, or a look at what was
    // saved).
    std::unique_ptr<db::Connection> outraConexao() const {
        return db::Connection::attach(m_servidor.params(arquivo()));
    }

  private:
    QTemporaryDir m_estado;
    ProgramFolder m_pasta;
    ServidorProprio m_servidor;
};

}  // namespace karvo::test
