/*
 * Finds the program folder and locates files in a folder without regard to letter case, handing
 * folders on with a trailing "/".
 */
#include "shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace karvo::shell {

QString withTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString programFolder() {
    const QString fromEnv = qEnvironmentVariable(kProgramFolderVariable).trimmed();
    if (!fromEnv.isEmpty())
        return withTrailingSlash(QDir::cleanPath(QDir(fromEnv).absolutePath()));
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

QString fileInFolder(const QString& folder, const QString& name) {
    const QString base = withTrailingSlash(folder);
    const QString exact = base + name;
    if (QFileInfo::exists(exact))
        return exact;
    // An empty folder lists the current directory. Entries come sorted by name, so the first
    // case-insensitive match in that order wins.
    const QDir dir(base.isEmpty() ? QStringLiteral(".") : base);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return base + entry;
    return exact;
}

bool fileExistsInFolder(const QString& folder, const QString& name) {
    return QFileInfo(fileInFolder(folder, name)).isFile();
}

}  // namespace karvo::shell
