#pragma once

#include "platform/dataset/UpdateTable.h"
#include "platform/db/Database.h"

#include <functional>
#include <optional>
#include <vector>

namespace karvo::dataset {
class DataSet;
}

namespace karvo::shell {

class TDM;
class TransactionSlot;

// What a data-entry window's dataset offers to "Confirmar" (pendingChangesOf() builds it for a
// DataSet).
struct PendingChanges {
    // Posts an edit or insert in progress (may be empty).
    std::function<void()> post;
    // Whether there are changes to save.
    std::function<bool()> hasChanges;
    // Writes the changes in the transaction; the rows the database refused stay pending.
    std::function<dataset::ApplyResult(db::Transaction&)> apply;
    // The transaction was rolled back after apply: the changes it wrote become pending again.
    std::function<void()> revert;
    // Called after the commit.
    std::function<void()> merge;
};

// The dataset's pending changes, applied through its update table (refused rows counted, a rolled
// back save reverted, nothing lost).
PendingChanges pendingChangesOf(dataset::DataSet& dataset);

struct ConfirmResult {
    int erros = 0;           // rows refused (also set in TDM::Erros)
    bool committed = false;  // the transaction was committed
    // The rows the database refused, each with its error (a lock conflict, a key violation...).
    std::vector<dataset::ApplyFailure> refused;
    // A database error that stopped the save as a whole (a dropped connection, a failed commit).
    std::optional<db::Error> error;
    // The first reason in the user's words (the first refused row's, else the stopping error's;
    // shell::describeSaveError), empty when none.
    QString motivo() const;
};

// The convention of the data-entry windows on "Confirmar" (and on deleting): post the edit in
// progress; start a transaction in `slot` (TD) unless one is open, on a live connection (a server
// restarted since the window read its rows costs nothing: the changes are saved through a new
// attachment); Erros := 0, or the rows refused
// when there are pending changes; when Erros is not 0 roll back (the changes stay pending), else
// commit. A database error that stops the save counts as one refused row; any other error (a
// value the table refuses before writing) rolls back and is passed on.
// A deadlock never ends the program: the save is rolled back and can be tried again.
// The windows layer shows the boxes (shell/ui/FormHelpers.h, Confirmar).
ConfirmResult confirmChanges(TDM& dm, const PendingChanges& changes, TransactionSlot& slot);
ConfirmResult confirmChanges(TDM& dm, const PendingChanges& changes);  // slot TD

}  // namespace karvo::shell
