#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace karvo::ui {

// The file and folder dialogs of the program. A test queues the next answers; a queued answer is
// returned without showing a dialog (an empty text stands for "Cancel").
class FileDialog {
  public:
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder = {},
                                   const QString& filter = {});
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder = {},
                                   const QString& filter = {});
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder = {});

    // Answers for the next dialogs, whichever kind they are, in order.
    static void setNextFileName(const QString& path);
    static void setNextDirectory(const QString& path);
    static void clearNextAnswers();

    // When Qt draws the dialog itself (no dialog of the desktop): every column title of its list
    // ("Data de modificação" among them) and the dates of the user's locale shown whole, the dialog
    // widened for them as far as the screen allows. Done as the dialog shows; every dialog above
    // gets it.
    static void showColumnsWhole(QFileDialog& dialog);

  private:
    static bool takeAnswer(QString* answer);
};

}  // namespace karvo::ui
