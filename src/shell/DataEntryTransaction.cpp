/*
 * Saves a data-entry window's pending changes in one transaction, either committing all of them or
 * rolling back and leaving them pending. pendingChangesOf wraps a DataSet in callbacks, and
 * confirmChanges drives them in order: post, start the transaction, apply, then commit or roll
 * back. Counts of refused rows go into both TDM::Erros and the result, and motivo turns the first
 * failure into the user's text.
 */
#include "shell/DataEntryTransaction.h"

#include "platform/dataset/DataSet.h"
#include "shell/BaseDados.h"
#include "shell/ErrorExplanations.h"

namespace karvo::shell {

QString ConfirmResult::motivo() const {
    // A refused row's reason takes precedence over a stopping error, so the user sees the first
    // row the database rejected.
    if (!refused.empty())
        return describeSaveError(refused.front().error);
    if (error)
        return describeSaveError(*error);
    return {};
}

PendingChanges pendingChangesOf(dataset::DataSet& ds) {
    PendingChanges c;
    // Each callback captures the dataset by reference, so the DataSet must outlive the returned
    // PendingChanges.
    c.post = [&ds] {
        if (ds.state() == dataset::DataSet::State::Edit || ds.state() == dataset::DataSet::State::Insert)
            ds.post();
    };
    c.hasChanges = [&ds] { return ds.isActive() && ds.changeCount() > 0; };
    c.apply = [&ds](db::Transaction& tr) { return ds.applyUpdates(tr); };
    c.revert = [&ds] { ds.revertApply(); };
    return c;
}

ConfirmResult confirmChanges(TDM& dm, const PendingChanges& changes) {
    return confirmChanges(dm, changes, dm.TD);
}

ConfirmResult confirmChanges(TDM& dm, const PendingChanges& changes, TransactionSlot& slot) {
    ConfirmResult result;
    if (changes.post)
        changes.post();
    dm.Erros = 0;
    // Revert runs only once apply has started; a rollback before anything was written has nothing
    // to make pending again.
    bool applied = false;
    auto rollBack = [&] {
        dm.Rollback(slot);
        if (applied && changes.revert)
            changes.revert();
        result.erros = dm.Erros;
    };
    try {
        if (!dm.InTransaction(slot))
            dm.StartTransaction(slot);
        if (changes.hasChanges && changes.hasChanges() && changes.apply) {
            applied = true;
            dataset::ApplyResult r = changes.apply(dm.Transaction(slot));
            dm.Erros = r.failed;
            result.refused = std::move(r.failures);
        }
    } catch (const db::Error& e) {
        // qMax ensures a stopping error counts as at least one failure, even when it was thrown
        // before apply had set the count.
        dm.Erros = qMax(dm.Erros, 1);
        result.error = e;
    } catch (...) {
        dm.Erros = qMax(dm.Erros, 1);
        rollBack();
        throw;
    }
    // Any refused row rolls back the whole save, so the rows that were accepted are not committed
    // either.
    if (dm.Erros != 0) {
        rollBack();
        return result;
    }
    try {
        dm.Commit(slot);
    } catch (const db::Error& e) {
        // A failed commit counts as one refusal and takes the same rollback path.
        dm.Erros = 1;
        result.error = e;
        rollBack();
        return result;
    }
    result.committed = true;
    // merge runs only after a successful commit, never after a rollback.
    if (changes.merge)
        changes.merge();
    return result;
}

}  // namespace karvo::shell
