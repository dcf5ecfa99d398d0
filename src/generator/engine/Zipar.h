#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace karvo::generator {

// Writes the archive `zipPath` holding `files` (stored by their bare names, compressed). The archive
// is built under a temporary name beside it and replaces an earlier archive of that name only when
// complete, so a run killed half-way leaves the earlier archive as it was; temporaries left by such
// a run are removed first. true only when every file went in and the archive was written and
// closed without error; otherwise the earlier archive stays and errorText says why.
// `beforeReplace` (tests) runs between the complete build and the replacement.
bool Zipar(const QString& zipPath, const QStringList& files, QString* errorText = nullptr,
           const std::function<void()>& beforeReplace = {});

// The suffix of the archive's temporary name ("BALANCETE_03.zip.parcial").
inline QString zipTemporarySuffix() {
    return QStringLiteral(".parcial");
}

// The law documents of a folder that go into a run's archive: its files ending ".doc" in any
// letter case (not those of its sub-folders).
QStringList lawDocuments(const QString& folder);

}  // namespace karvo::generator
