/*
 * Builds connection parameters and user-facing texts from the INI settings, and gives each new
 * connection its lock-wait behaviour. The client library comes from the INI key DLL, then the
 * program folder, then the name as written. Each connection's lock-wait notice reads a single
 * process-wide indicator under a mutex, so setLockWaitIndicator may be called before or after
 * prepareConnection and the newest indicator is used.
 */
#include "shell/ConnectionSettings.h"

#include "shell/Paths.h"
#include "shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <mutex>

namespace karvo::shell {

// Example: a key of " fbclient.dll " is trimmed to "fbclient.dll"; on a non-Windows build it
// returns empty, so the system's default library is used. On Windows the same name becomes the
// program folder's file if it exists there.
QString clientLibraryFor(const QString& dllKey, const QString& folder) {
    QString name = dllKey.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("gds32.DLL");
#ifndef Q_OS_WIN
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return {};
#endif
    // A name with a slash is treated as a path and is never looked up in the folder; a bare name
    // missing from the folder passes through unchanged for the loader to find.
    if (!name.contains(u'/') && fileExistsInFolder(folder, name))
        return fileInFolder(folder, name);
    return name;
}

QString clientLibraryDisplayName(const QString& library) {
    // An empty library means the default, so the user is shown the default's name instead of a
    // blank.
    return library.isEmpty() ? QStringLiteral("libfbclient.so.2") : library;
}

db::ConnectParams connectParamsFrom(const GalmIni& ini, const QString& folder) {
    db::ConnectParams p;
    p.database = databaseLocation(ini);
    p.user = ini.Usuario_Base_Dados;
    p.password = ini.Senha_Base_Dados;
    p.clientLibrary = clientLibraryFor(ini.DLL, folder);
    return p;
}

QString connectionFailureText() {
    const QString ini = GalmIni::path();
    const QString text = QStringLiteral("Não foi possível efetuar a conexão com a base de dados");
    // isFile is false for a missing path and also for a folder of that name, so both report the
    // file as not found.
    if (QFileInfo(ini).isFile())
        return text + QStringLiteral("\r\rConfigurações lidas do arquivo \"%1\".").arg(ini);
    return text + QStringLiteral("\r\rO arquivo de configurações \"%1\" não foi encontrado.").arg(ini);
}

namespace {

// Function-local statics are built on first use, so the mutex and indicator exist before any
// connection calls them.
std::mutex& indicatorMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(bool)>& lockWaitIndicator() {
    static std::function<void(bool)> indicator;
    return indicator;
}

}  // namespace

void setLockWaitIndicator(std::function<void(bool waiting)> indicator) {
    const std::lock_guard lock(indicatorMutex());
    lockWaitIndicator() = std::move(indicator);
}

void prepareConnection(db::Connection& connection) {
    connection.setLockWaitHook([] {
        // processEvents needs an application object; without one the hook does nothing and the
        // wait simply blocks.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    connection.setLockWaitNotice([](bool waiting) {
        // The indicator is copied under the lock and called after the lock is released, so an
        // indicator that calls setLockWaitIndicator does not deadlock on this non-recursive mutex.
        std::function<void(bool)> indicator;
        {
            const std::lock_guard lock(indicatorMutex());
            indicator = lockWaitIndicator();
        }
        if (indicator)
            indicator(waiting);
    });
}

}  // namespace karvo::shell
