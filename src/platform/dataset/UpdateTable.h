#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace karvo::dataset {

// How a dataset's pending changes reach its table: the one description from which the INSERT,
// UPDATE and DELETE statements are derived (always with bound parameters). Updates and deletes
// find their row by the key fields, with the values the row had when it was read; an update writes
// only where each column it writes still holds the value read, so a row that another user saved
// meanwhile is refused ("Outro usuário alterou este registro...") and stays pending.
struct UpdateTable {
    // The table written to. Table and field names must be plain identifiers.
    QString table;
    // Fields that identify a row (WHERE of UPDATE and DELETE).
    QStringList keyFields;
    // Fields written by INSERT and UPDATE. Empty: every field that the query read from `table`
    // (every field when the dataset was not read from a query).
    QStringList updatableFields;
    // A key field that the database assigns: a new row whose value there is 0 or null is inserted
    // without it, and the value the database gave comes back (RETURNING) into the row.
    QString generatedKey;
};

enum class ChangeKind { Insert, Update, Delete };

// A row the database refused while applying.
struct ApplyFailure {
    ChangeKind kind;
    // The row's key values (as read, for updates and deletes).
    QVariantList key;
    db::Error error;
};

struct ApplyResult {
    int applied = 0;  // rows written
    int failed = 0;   // rows refused; they stay pending
    std::vector<ApplyFailure> failures;
};

}  // namespace karvo::dataset
