/*
 * Builds a new database from folders of .sql files. The folders run in the order given, and the
 * files of each folder run in name order.
 */
#include "platform/db/Schema.h"

#include "platform/db/Script.h"

#include <QDir>

namespace karvo::db {

QStringList scriptFiles(const QString& folder) {
    QDir dir(folder);
    QStringList out;
    // The full paths are returned, sorted by file name, and only plain files are listed.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

std::unique_ptr<Connection> createDatabaseFromScripts(const ConnectParams& params, const QStringList& folders,
                                                      bool forcedWrites) {
    auto connection = Connection::create(params, 8192, forcedWrites);
    for (const QString& folder : folders) {
        // A missing folder throws after the database was created and after the scripts of earlier
        // folders have run.
        if (!QDir(folder).exists())
            throw Error({QStringLiteral("Pasta de scripts não encontrada: %1").arg(folder)});
        for (const QString& file : scriptFiles(folder))
            runScriptFile(*connection, file);
    }
    return connection;
}

}  // namespace karvo::db
