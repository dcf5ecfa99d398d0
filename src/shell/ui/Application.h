#pragma once

#include <QApplication>
#include <QString>

namespace karvo::shell::ui {

// The program's title: captions of plain message boxes, task bar.
inline const QString kApplicationTitle = QStringLiteral("TCE/MS - KARVO");

// Sets the program's title in the message seam and the shared look (the money-green background of
// the focused input). Called by KarvoApplication, and by window tests.
void installApplicationIdentity();

// The application object of the program. Every exception that an event handler lets escape (a
// click, a timer) reaches the one application-wide handler AppException (uAppException.h) instead of
// ending the program.
class KarvoApplication : public QApplication {
    Q_OBJECT
  public:
    KarvoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// After the first connect: SIGINT and SIGTERM, which the Firebird client catches, end the event loop
// (the program then ends as on "Sair") instead of stopping only the database engine.
void watchTerminationSignals(const QString& clientLibrary);

// Tells the program to end: the main event loop quits when control returns to it. The flag stays
// set (tests read it; resetProgramEnd clears it).
void requestProgramEnd();
bool programEndRequested();
void resetProgramEnd();

}  // namespace karvo::shell::ui
