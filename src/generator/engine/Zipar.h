#pragma once

#include <QString>
#include <QStringList>

namespace karvo::generator {

// Writes the archive `zipPath` holding `files` (stored by their bare names, compressed). An
// earlier archive of that name is replaced. true only when every file went in and the archive was
// written and closed without error; otherwise no archive is left and errorText says why.
bool Zipar(const QString& zipPath, const QStringList& files, QString* errorText = nullptr);

// The law documents of a folder that go into a run's archive: its files ending ".doc" in any
// letter case (not those of its sub-folders).
QStringList lawDocuments(const QString& folder);

}  // namespace karvo::generator
