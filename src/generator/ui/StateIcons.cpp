/*
 * Maps run states and log status texts to the current style's standard icons, and file-list
 * statuses to row background colours.
 */
#include "generator/ui/StateIcons.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace karvo::generator {

QIcon stateIcon(FileState state) {
    QStyle* style = QApplication::style();
    switch (state) {
        case FileState::Errors:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case FileState::Success:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case FileState::Filling:
            return style->standardIcon(QStyle::SP_BrowserReload);
        case FileState::NoInformation:
            return style->standardIcon(QStyle::SP_MessageBoxInformation);
        case FileState::Warnings:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    return {};
}

QIcon logStatusIcon(const QString& status) {
    // Only a status that is exactly "ERRO" after trimming gets the error icon. Any other text,
    // including an empty one, gets the warning icon.
    return stateIcon(status.trimmed() == QStringLiteral("ERRO") ? FileState::Errors : FileState::Warnings);
}

QColor rowColor(const QString& status) {
    // Matched by suffix, so any text before "COM ERROS!" still matches. An unmatched status
    // returns an invalid colour, which means no background.
    if (status.endsWith(QStringLiteral("COM ERROS!")))
        return QColor(0xFF, 0xE6, 0xE6);
    if (status.endsWith(QStringLiteral("COM ADVERTÊNCIA!")))
        return QApplication::palette().color(QPalette::Button);
    return {};
}

}  // namespace karvo::generator
