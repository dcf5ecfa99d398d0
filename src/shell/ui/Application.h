#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>
#include <functional>

namespace karvo::shell::ui {

// The program's title: captions of plain message boxes, task bar.
inline const QString kApplicationTitle = QStringLiteral("TCE/MS - KARVO");

// Sets the program's title in the message seam and the shared look (the money-green background of
// the focused input). Called by KarvoApplication, and by window tests.
void installApplicationIdentity();

// Brazilian Portuguese: the program's dates and names of days and months, whatever the system's
// locale. KarvoApplication makes it the default locale.
QLocale programLocale();

// Qt's own dialogs (file, folder, print, preview, message boxes) in Portuguese: Qt's translation
// from Debian's qt6-translations-l10n, and the few texts it lacks. The translators are children of
// owner and leave the application with it. Called by KarvoApplication, and by window tests.
void installQtTranslations(QObject* owner);

// The application object of the program. Every exception that an event handler lets escape (a
// click, a timer) reaches the one application-wide handler AppException (uAppException.h) instead of
// ending the program.
class KarvoApplication : public QApplication {
    Q_OBJECT
  public:
    KarvoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// SIGINT, SIGTERM and SIGHUP (log-out, shutdown, Ctrl+C, a closed session) end the event loop with
// status 0, so the program ends as on "Sair", in every state: before the first connect, after a
// failed one and while connected. Work that waits outside the loop is stopped through its
// AoEncerrar action (platform/core/Encerramento.h): a generation under way cancels its statement
// and ends. A call that waits on a server that stopped answering is let go a few seconds later (the
// attachments through a server are abandoned), and whatever still holds the program (an action on the
// end that waits too) ends with the process at db::kExitLimit after the signal, status 1. Called by
// KarvoApplication, and by tests on their own application object; once per process.
void watchTerminationSignals();
// For tests. The threads a termination signal starts, each serving that signal's request only: the
// last way out at db::kExitLimit, the abandon of the attachments through a server, the actions on
// the end.
enum class EndingThread { LastExit, Abandon, Actions };
// Takes their work instead of starting it at once on a thread of its own, so that a test runs it when
// and where it wants; empty gives the default back.
void setEndingThreadStarter(std::function<void(EndingThread, std::function<void()>)> starter);
// Called on such a thread at each step of its wait for its time, while its request stands.
void setEndingWaitHook(std::function<void()> hook);
// Blocks those signals in the calling thread and in the threads it starts afterwards; the program
// calls it first thing, before Qt starts its threads. watchTerminationSignals() does it too.
void blockTerminationSignals();

// Tells the program to end with the given exit status: the main event loop quits when control
// returns to it. The flag stays set (tests read it; resetProgramEnd clears it).
void requestProgramEnd(int status = 0);
bool programEndRequested();
// The status asked for by requestProgramEnd (0 when none was asked for).
int programEndStatus();
void resetProgramEnd();

}  // namespace karvo::shell::ui
