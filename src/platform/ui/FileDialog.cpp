#include "platform/ui/FileDialog.h"

#include "platform/ui/AguardeVista.h"

#include <QFileDialog>

namespace karvo::ui {

namespace {

QStringList& queued() {
    static QStringList answers;
    return answers;
}

}  // namespace

bool FileDialog::takeAnswer(QString* answer) {
    TfrmAguardeVista::hideAll();  // every dialog asks here first
    if (queued().isEmpty())
        return false;
    *answer = queued().takeFirst();
    return true;
}

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) {
    QString answer;
    if (takeAnswer(&answer))
        return answer;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) {
    QString answer;
    if (takeAnswer(&answer))
        return answer;
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) {
    QString answer;
    if (takeAnswer(&answer))
        return answer;
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

void FileDialog::setNextFileName(const QString& path) {
    queued().append(path);
}

void FileDialog::setNextDirectory(const QString& path) {
    queued().append(path);
}

void FileDialog::clearNextAnswers() {
    queued().clear();
}

}  // namespace karvo::ui
