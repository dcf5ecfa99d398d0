#include "shell/ui/Application.h"

#include "platform/ui/MessageBox.h"
#include "shell/ui/uAppException.h"

#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace karvo::shell::ui {

namespace {

bool g_endRequested = false;

#ifdef Q_OS_UNIX
// A termination signal (log-out, shutdown, Ctrl+C) must end the program. Before the first connect the
// system's default does. Once loaded, the Firebird client catches SIGINT and SIGTERM itself and only
// shuts its engine down, which would leave the program running without a database; it asks its
// shutdown callbacks first, and ours lets the engine stop and ends the event loop too, through a
// socket pair (the callback may run on any thread).
int g_signalSockets[2] = {-1, -1};
bool g_callbackRegistered = false;

void requestEndFromAnyThread() {
    if (g_signalSockets[0] < 0)
        return;
    const char c = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &c, 1);
}

constexpr int kShutConfirmation = 1;   // fb_shut_confirmation
constexpr int kShutReasonSignal = -5;  // fb_shutrsn_signal

int onFirebirdShutdown(const int reason, const int mask, void*) {
    if (reason == kShutReasonSignal && (mask & kShutConfirmation))
        requestEndFromAnyThread();
    return 0;  // the engine may stop; the program ends through its own loop
}
#endif

}  // namespace

void watchTerminationSignals(const QString& clientLibrary) {
#ifdef Q_OS_UNIX
    if (g_callbackRegistered || g_signalSockets[0] < 0)
        return;
    using Callback = int (*)(const int, const int, void*);
    using Register = intptr_t (*)(intptr_t*, Callback, const int, void*);
    QLibrary library(clientLibrary.isEmpty() ? QStringLiteral("libfbclient.so.2") : clientLibrary);
    auto registerCallback = reinterpret_cast<Register>(library.resolve("fb_shutdown_callback"));
    if (!registerCallback)
        return;
    intptr_t status[20] = {};
    registerCallback(status, onFirebirdShutdown, kShutConfirmation, nullptr);
    g_callbackRegistered = status[1] == 0;
#else
    Q_UNUSED(clientLibrary);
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
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockets) == 0) {
        auto* notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [] {
            char c = 0;
            [[maybe_unused]] const ssize_t received = ::read(g_signalSockets[1], &c, 1);
            QCoreApplication::exit(0);
        });
    }
#endif
}

bool KarvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        AppException(std::current_exception());
        return false;
    }
}

void requestProgramEnd() {
    g_endRequested = true;
    // Only a running event loop can end; outside one (a window test) the flag is all there is.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool programEndRequested() {
    return g_endRequested;
}

void resetProgramEnd() {
    g_endRequested = false;
}

}  // namespace karvo::shell::ui
