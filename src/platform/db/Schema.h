#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace karvo::db {

// The .sql files of a folder in name order (01_tables.sql, 02_..., ...).
QStringList scriptFiles(const QString& folder);

// Creates a new database file at path and runs every script of each folder, in order.
// Used by the demo set-up, the tests and the benchmark. Throws Error.
std::unique_ptr<Connection> createDatabaseFromScripts(const ConnectParams& params, const QStringList& folders,
                                                      bool forcedWrites);

}  // namespace karvo::db
