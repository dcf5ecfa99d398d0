#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace karvo::ui {

// One message box as the program asks for it.
struct Box {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Window title; empty gives the application's title (MessageBox::applicationTitle()).
    QString caption;
    // The text exactly as the program writes it; "\r" and "\r\n" become line breaks on screen.
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The button that has the focus; NoButton leaves the choice to the platform.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // New captions for the buttons, in the order of buttonOrder() (extra texts are ignored).
    QStringList buttonTexts;
};

// A box that was answered without being shown (see MessageBox::Recorder).
struct RecordedBox {
    Box box;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};

// Every message box of the program goes through here, so that a test can answer it.
//
// Outside tests a box is a QMessageBox shown modally. A test either queues the answer of the next
// box with setNextAnswer() (the box is then not shown), or keeps a Recorder alive: while one
// exists no box is shown at all; each is recorded and answered with the next queued answer, else
// with its default button, else with its first button.
class MessageBox {
  public:
    static QMessageBox::StandardButton show(const Box& box, QWidget* parent = nullptr);

    // A plain box with the application's title and an OK button.
    static void showMessage(const QString& text, QWidget* parent = nullptr);
    static void information(const QString& caption, const QString& text, QWidget* parent = nullptr);
    static void warning(const QString& caption, const QString& text, QWidget* parent = nullptr);
    static void critical(const QString& caption, const QString& text, QWidget* parent = nullptr);
    // Yes/No question; true when answered Yes.
    static bool question(const QString& caption, const QString& text,
                         QMessageBox::StandardButton defaultButton = QMessageBox::No,
                         QWidget* parent = nullptr);

    // The caption of boxes that name none. Kept here rather than as Qt's application display name,
    // which Qt would append to every window title. Defaults to the application's name.
    static void setApplicationTitle(const QString& title);
    static QString applicationTitle();

    // The order in which Box::buttonTexts relabel the buttons of a box.
    static QList<QMessageBox::StandardButton> buttonOrder();

    // Answers the next box with `answer` without showing it (KeePassXC's setNextAnswer). Several
    // calls queue several answers.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static void clearNextAnswers();

    class Recorder {
      public:
        Recorder();
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;

        const QList<RecordedBox>& boxes() const;
        QStringList texts() const;
        // Forgets the boxes recorded so far.
        void clear();
    };

  private:
    static QMessageBox::StandardButton answerWithoutShowing(const Box& box, bool* answered);
};

}  // namespace karvo::ui
