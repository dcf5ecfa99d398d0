#include "shell/ui/Application.h"

#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/ui/uAppException.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#endif

namespace karvo::shell::ui {

namespace {

bool g_endRequested = false;
int g_endStatus = 0;

#ifdef Q_OS_UNIX
// A termination signal must end the program, through its event loop so that the data module still
// rolls back and detaches. The handler only writes to a socket pair, which the loop watches.
// It is in place before the Firebird client is loaded: the client, which catches SIGINT and SIGTERM
// to stop its engine, keeps a handler it finds and calls it too (without ours the signal would stop
// only the engine and leave the program running). The engine is told to stay up: the program closes
// its connections on its way out, and the client stops the engine at exit.
int g_signalSockets[2] = {-1, -1};

void onTerminationSignal(int) {
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &c, 1);
    errno = saved;
}
#endif

}  // namespace

void watchTerminationSignals() {
#ifdef Q_OS_UNIX
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_signalSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char c = 0;
        [[maybe_unused]] const ssize_t received = ::read(g_signalSockets[1], &c, 1);
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    db::setProgramEndsOnTerminationSignals(true);
#endif
}

void installApplicationIdentity() {
    karvo::ui::MessageBox::setApplicationTitle(kApplicationTitle);
    if (qApp)
        // Money green (192, 220, 192) behind the input that has the focus.
        qApp->setStyleSheet(
            QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, "
                           "QAbstractSpinBox:focus, QComboBox:focus { background: #c0dcc0; }"));
}

KarvoApplication::KarvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("karvo"));
    installApplicationIdentity();
    // Qt's own dialogs (file dialogs, date pickers) in Portuguese when the translation is installed.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    watchTerminationSignals();
}

bool KarvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        AppException(std::current_exception());
        return false;
    }
}

void requestProgramEnd(int status) {
    g_endRequested = true;
    g_endStatus = status;
    // Only a running event loop can end; outside one (a window test) the flag is all there is.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(
            app, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

bool programEndRequested() {
    return g_endRequested;
}

int programEndStatus() {
    return g_endStatus;
}

void resetProgramEnd() {
    g_endRequested = false;
    g_endStatus = 0;
}

}  // namespace karvo::shell::ui
