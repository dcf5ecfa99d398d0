/*
 * Finds a file in a folder even when the case of its name differs. The exact path is tried first,
 * then the folder listing. filePathNoCase falls back to the plain joined path, so the result can
 * still be used for a file that does not exist yet.
 */
#include "platform/dataset/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace karvo::dataset {

// Empty name gives empty text, and an empty folder means the current directory. The listing is
// sorted by name, so when several names differ only in case, the first in that order wins.
QString findFileNoCase(const QString& folder, const QString& name) {
    if (name.isEmpty())
        return QString();
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

QString filePathNoCase(const QString& folder, const QString& name) {
    const QString found = findFileNoCase(folder, name);
    if (!found.isEmpty())
        return found;
    // Nothing matched, so the path is built from the name exactly as given.
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(name);
}

}  // namespace karvo::dataset
