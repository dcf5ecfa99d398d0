/*
 * Routes every file and folder prompt of the program through one place: each asks takeAnswer
 * first, which hides the wait boxes and hands back a queued test answer if there is one, and only
 * otherwise builds a modal QFileDialog. Queued answers live in one shared list, filled by
 * setNextFileName and setNextDirectory alike and taken front first by whatever dialog asks next.
 * Each dialog that is really shown gets a ColumnsWhole filter, which widens its list columns, and
 * the dialog if needed, whenever it is shown.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/AguardeVista.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

namespace karvo::ui {

namespace {

// One list shared by all three dialog kinds: an answer queued as a folder is taken by whichever
// dialog asks first, file or folder.
QStringList& queued() {
    static QStringList answers;
    return answers;
}

// Qt sizes the columns of its file list by sample texts ("10/29/81 02:02PM" for the date): a
// translated title or a date of the user's locale longer than the sample is cut.
void fitColumns(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;  // the desktop's dialog
    QHeaderView* titles = list->header();
    constexpr int kDateColumn = 3;  // of Qt's file system model, in the locale's short format
    // Day, month and hour all have two digits here, so the measured text is as long as the
    // locale's short format makes those fields.
    const QString longDate =
        QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    // Room around the text in a cell; with a focus frame margin of 1 this is 2*(1+1)+8 = 12
    // pixels.
    const int cellMargins =
        2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 8;
    int wanted = 0;
    for (int i = 0; i < titles->count(); ++i) {
        if (titles->isSectionHidden(i))
            continue;
        // Never shrinks a column: the larger of its current width and Qt's hint.
        int width = qMax(titles->sectionSize(i), titles->sectionSizeHint(i));
        if (i == kDateColumn)
            width = qMax(width, list->fontMetrics().horizontalAdvance(longDate) + cellMargins);
        // A stretched last section is sized by the header itself, so it is left alone, but its
        // width still counts toward what the list needs.
        if (i != titles->logicalIndex(titles->count() - 1) || !titles->stretchLastSection())
            titles->resizeSection(i, width);
        wanted += width;
    }
    // E.g. columns wanting 700, a 15-pixel scroll bar and a 650-pixel viewport leave 65 pixels
    // lacking, so the dialog grows by 65.
    const int lacking = wanted + list->verticalScrollBar()->sizeHint().width() - list->viewport()->width();
    if (lacking <= 0)
        return;
    int width = dialog.width() + lacking;
    if (const QScreen* screen = dialog.screen())
        width = qMin(width, screen->availableGeometry().width());
    // Capped at the screen's available width but never narrower than the dialog already is.
    dialog.resize(qMax(width, dialog.width()), dialog.height());
}

// Owned by the dialog it filters (its parent), so it goes with it; returning false lets the dialog
// handle Show as usual after the columns are fitted.
class ColumnsWhole : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                fitColumns(*dialog);
        return false;
    }
};

}  // namespace

void FileDialog::showColumnsWhole(QFileDialog& dialog) {
    dialog.installEventFilter(new ColumnsWhole(&dialog));
}

bool FileDialog::takeAnswer(QString* answer) {
    // Hidden even when a queued answer means no dialog appears.
    TfrmAguardeVista::hideAll();  // every dialog asks here first
    if (queued().isEmpty())
        return false;
    *answer = queued().takeFirst();
    return true;
}

// The dialogs as QFileDialog's static functions make them, with the column titles whole.
QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) {
    QString answer;
    if (takeAnswer(&answer))
        return answer;
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string if nothing is selected, the same result as Cancel.
    return dialog.selectedFiles().value(0);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) {
    QString answer;
    if (takeAnswer(&answer))
        return answer;
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) {
    QString answer;
    if (takeAnswer(&answer))
        return answer;
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// Appends to the same queue as setNextDirectory; the kind of the next dialog does not matter.
void FileDialog::setNextFileName(const QString& path) {
    queued().append(path);
}

void FileDialog::setNextDirectory(const QString& path) {
    queued().append(path);
}

// Drops leftover answers, so later dialogs are shown again.
void FileDialog::clearNextAnswers() {
    queued().clear();
}

}  // namespace karvo::ui
