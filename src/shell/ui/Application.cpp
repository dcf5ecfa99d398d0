#include "shell/ui/Application.h"

#include "platform/core/CNumericLocale.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Cancel.h"
#include "platform/db/Database.h"
#include "platform/db/ProcessEnd.h"
#include "platform/ui/Icones.h"
#include "platform/ui/MessageBox.h"
#include "shell/ConnectionSettings.h"
#include "shell/ui/uAppException.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#endif

namespace karvo::shell::ui {

namespace {

bool g_endRequested = false;
int g_endStatus = 0;

#ifdef Q_OS_UNIX
// A termination signal must end the program, through its event loop so that the data module still
// rolls back and detaches. The signals are blocked in every thread (the threads of Qt and of the
// Firebird engine inherit the mask of the thread that starts them) and taken by one thread of ours
// with sigwait, which writes to a socket pair that the loop watches. A signal that interrupted a
// thread of the embedded engine left the engine spinning in the final detach at 100% CPU, and
// one that reached the Firebird client's own handler stopped the engine under the program.
// A thread started before the signals were blocked still gets them: the handler below only writes
// to the same socket pair and hands the signal on to the watcher.
int g_signalSockets[2] = {-1, -1};
// The watcher thread, so that the handler can hand the signal on to it.
pthread_t g_watcher;
std::atomic<bool> g_watcherStarted{false};

void terminationSignalSet(sigset_t* set) {
    sigemptyset(set);
    sigaddset(set, SIGTERM);
    sigaddset(set, SIGINT);
    sigaddset(set, SIGHUP);
}

// Also tells long work in the main thread (a report being laid out) to stop, so the loop gets the word.
void notifyLoop() {
    pedeEncerramento();
    const char c = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &c, 1);
}

// How long the work under way has to let go before the attachments through a server are abandoned.
constexpr std::chrono::seconds kLetGo{3};

using Clock = std::chrono::steady_clock;

std::mutex g_testSeamsMutex;
std::function<void(EndingThread, std::function<void()>)> g_endingThreadStarter;
std::function<void()> g_endingWaitHook;

// Waits until `until` while `request` stands; whether it still does then.
bool endStillAskedAt(PedidoDeEncerramento request, Clock::time_point until) {
    while (encerramentoAindaPedido(request) && Clock::now() < until) {
        std::function<void()> hook;
        {
            const std::lock_guard lock(g_testSeamsMutex);
            hook = g_endingWaitHook;
        }
        if (hook)
            hook();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return encerramentoAindaPedido(request);
}

void startEndingThread(EndingThread which, std::function<void()> work) {
    std::function<void(EndingThread, std::function<void()>)> starter;
    {
        const std::lock_guard lock(g_testSeamsMutex);
        starter = g_endingThreadStarter;
    }
    if (starter)
        starter(which, std::move(work));
    else
        std::thread(std::move(work)).detach();
}

// The request whose threads were started: a second signal finds them at work.
std::atomic<PedidoDeEncerramento> g_endingFor{0};

// After the loop was told, on threads of their own, so that the watcher still takes the next signal.
// The statement under way is cancelled and a thread waiting on the window released, until that work
// has let go. A call still waiting after kLetGo waits on a server that no longer answers (a frozen
// host, a network that drops packets), which no cancel reaches: the program's side of the attachments
// through a server is closed, the call fails and the program goes its way out, the server undoing
// what was not committed. Whatever still holds the program at db::kExitLimit, the process ends there.
// Both limits are armed apart from the actions, before they run: an action may itself wait on that
// call (on a worker that holds what it needs across its final detach), and neither the abandon that
// frees it nor the last way out may wait behind it. The threads serve the signal's request only: one
// that starts after a test asked for the end and went on (esqueceEncerramento) does nothing.
void startEnding() {
    const PedidoDeEncerramento request = pedidoDeEncerramento();
    if (request == 0 || g_endingFor.exchange(request) == request)
        return;
    const Clock::time_point start = Clock::now();
    startEndingThread(EndingThread::LastExit, [request, start] {
        if (endStillAskedAt(request, start + db::kExitLimit))
            ::_exit(EXIT_FAILURE);
    });
    startEndingThread(EndingThread::Abandon, [request, start] {
        if (endStillAskedAt(request, start + kLetGo))
            db::abandonServerAttachments();
    });
    startEndingThread(EndingThread::Actions, [request, start] {
        encerraEInsiste(request, kLetGo);
        if (endStillAskedAt(request, start + kLetGo))
            encerraEInsiste(request, db::kExitLimit - kLetGo);
    });
}

// The watcher also stops what waits outside the loop (a statement of a run): the handler cannot take
// the locks that needs, so it hands the signal on.
void onTerminationSignal(int sig) {
    const int saved = errno;
    notifyLoop();
    if (g_watcherStarted.load())
        ::pthread_kill(g_watcher, sig);
    errno = saved;
}
#endif

}  // namespace

void setEndingThreadStarter(std::function<void(EndingThread, std::function<void()>)> starter) {
#ifdef Q_OS_UNIX
    const std::lock_guard lock(g_testSeamsMutex);
    g_endingThreadStarter = std::move(starter);
#else
    Q_UNUSED(starter);
#endif
}

void setEndingWaitHook(std::function<void()> hook) {
#ifdef Q_OS_UNIX
    const std::lock_guard lock(g_testSeamsMutex);
    g_endingWaitHook = std::move(hook);
#else
    Q_UNUSED(hook);
#endif
}

void blockTerminationSignals() {
#ifdef Q_OS_UNIX
    sigset_t set;
    terminationSignalSet(&set);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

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
    blockTerminationSignals();
    std::thread watcher([] {
        sigset_t set;
        terminationSignalSet(&set);
        for (;;) {
            int sig = 0;
            if (::sigwait(&set, &sig) == 0) {
                notifyLoop();
                startEnding();
            }
        }
    });
    g_watcher = watcher.native_handle();
    g_watcherStarted = true;
    watcher.detach();
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    db::setProgramEndsOnTerminationSignals(true);
#endif
}

void installApplicationIdentity() {
    karvo::ui::MessageBox::setApplicationTitle(kApplicationTitle);
    if (qApp) {
        // Money green (192, 220, 192) behind the input that has the focus; the grey of disabled
        // inputs (232, 232, 232) behind one that can only be read, so it does not look editable.
        qApp->setStyleSheet(
            QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, "
                           "QAbstractSpinBox:focus, QComboBox:focus { background: #c0dcc0; } "
                           "QLineEdit[readOnly=\"true\"], QPlainTextEdit[readOnly=\"true\"], "
                           "QTextEdit[readOnly=\"true\"] { background: #e8e8e8; }"));
        // The program's picture on its windows (not Qt's logo).
        qApp->setWindowIcon(karvo::ui::iconePrograma());
    }
    // While a save waits on another user's row, the pointer says so. A run's worker thread waits
    // unseen: the pointer belongs to the windows' thread.
    shell::setLockWaitIndicator([](bool waiting) {
        const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread())
            return;
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

namespace {

// Texts of Qt's dialogs that Debian's Portuguese translation of Qt 6 still lacks (the kind of a
// folder in the file dialogs moved to a new context in Qt 6).
class MissingQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0 ||
            qstrcmp(context, "QFileIconProvider") == 0) {
            if (qstrcmp(sourceText, "Folder") == 0)
                return QStringLiteral("Pasta");
            if (qstrcmp(sourceText, "Drive") == 0)
                return QStringLiteral("Unidade");
        }
        return {};
    }
};

}  // namespace

void installQtTranslations(QObject* owner) {
    auto* qtTexts = new QTranslator(owner);
    if (qtTexts->load(programLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    // Installed last, so it is asked first; it answers only for its own texts.
    QCoreApplication::installTranslator(new MissingQtTexts(owner));
}

QLocale programLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

KarvoApplication::KarvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Before the signal watcher starts a thread: the C library's numbers in the files' format.
    useCNumericLocale();
    setApplicationName(QStringLiteral("karvo"));
    installApplicationIdentity();
    // Dates, day and month names in Portuguese whatever the system's locale (a C locale too).
    QLocale::setDefault(programLocale());
    installQtTranslations(this);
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
