// DataSet: editing rows and the change log.

#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValue.h"

#include <algorithm>

namespace karvo::dataset {
namespace {

// Rows are spaced 1024 apart so an insert can take the midpoint between neighbours. Ten inserts in
// the same gap halve it from 1024 down to 1, and the eleventh forces a renumber.
constexpr qint64 kOrderStep = 1024;

// Comparator for lower_bound over rows, which are kept sorted by order.
bool orderLess(const std::unique_ptr<Record>& a, qint64 order) {
    return a->order < order;
}

}  // namespace

// ---------------------------------------------------------------------------- row storage

size_t DataSet::Impl::rowIndex(const Record* r) const {
    // Binary search finds the first row with an equal order, and the loop checks each tie by
    // pointer. If that fails, a linear scan runs. A record not in rows yields rows.size().
    const auto it = std::lower_bound(rows.begin(), rows.end(), r->order, orderLess);
    // Orders are unique among live rows; walk over equal ones to be safe after a restore.
    for (auto i = it; i != rows.end() && (*i)->order == r->order; ++i) {
        if (i->get() == r)
            return static_cast<size_t>(i - rows.begin());
    }
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [r](const std::unique_ptr<Record>& p) { return p.get() == r; });
    return static_cast<size_t>(found - rows.begin());
}

// Live and deleted rows are numbered together, so a deleted row keeps its relative place when
// restoreRows brings it back. stable_sort keeps rows with equal orders in their present sequence.
// The result is orders 1024, 2048 and so on, with lastOrder holding the highest.
void DataSet::Impl::renumber() {
    std::vector<Record*> all;
    all.reserve(rows.size() + deleted.size());
    for (const auto& r : rows)
        all.push_back(r.get());
    for (const auto& r : deleted)
        all.push_back(r.get());
    std::stable_sort(all.begin(), all.end(),
                     [](const Record* a, const Record* b) { return a->order < b->order; });
    qint64 order = 0;
    for (Record* r : all)
        r->order = (order += kOrderStep);
    lastOrder = order;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::unique_ptr<Record>& a, const std::unique_ptr<Record>& b) {
                         return a->order < b->order;
                     });
}

// With no target row, or no rows at all, the new row goes after everything at lastOrder + 1024.
// Otherwise it takes the midpoint below the target. With rows at 1024 and 2048, an insert before
// 2048 gets 1536, and one before the first row at 1024 gets 0. A gap under 2 renumbers first, and
// the retry then finds a gap of 1024.
qint64 DataSet::Impl::orderForInsert(Record* before) {
    if (!before || rows.empty())
        return lastOrder += kOrderStep;
    const size_t i = rowIndex(before);
    const qint64 hi = before->order;
    const qint64 lo = i > 0 ? rows[i - 1]->order : hi - 2 * kOrderStep;
    if (hi - lo < 2) {
        renumber();
        return orderForInsert(before);
    }
    return lo + (hi - lo) / 2;
}

// lower_bound puts the new row before any existing row with an equal order.
void DataSet::Impl::insertRow(std::unique_ptr<Record> r) {
    const auto it = std::lower_bound(rows.begin(), rows.end(), r->order, orderLess);
    rows.insert(it, std::move(r));
}

std::unique_ptr<Record> DataSet::Impl::takeRow(Record* r) {
    const size_t i = rowIndex(r);
    std::unique_ptr<Record> owned = std::move(rows[i]);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    return owned;
}

// seq is assigned only when the record is created, so a row's place in the apply order is fixed by
// its first change.
PendingChange& DataSet::Impl::pendingOf(Record* r) {
    if (!r->pending) {
        r->pending = std::make_unique<PendingChange>();
        r->pending->seq = ++changeSeq;
    }
    return *r->pending;
}

// Returns false and changes nothing when every value is equal. When the view is up to date and a
// view field changed, the row is taken out of the view and reinserted inside a reset. Otherwise
// listeners get DataChanged, and the view is marked dirty if a view field changed. Sums subtract
// the old values and add the new ones.
bool DataSet::Impl::replaceValues(Record* r, Values nv) {
    QSet<int> changed;
    for (size_t i = 0; i < nv.size(); ++i) {
        if (!sameValue(nv[i], r->values[i]))
            changed.insert(static_cast<int>(i));
    }
    if (changed.isEmpty())
        return false;
    const bool layout = !viewDirty && changed.intersects(viewFields);
    if (layout)
        beginReset();
    if (layout)
        viewErase(r);
    for (const auto& idx : indexes) {
        if (idx->covers(changed))
            idx->remove(r, idx->keyOf(r->values, fields));
    }
    sumAdd(r, -1);
    r->values = std::move(nv);
    sumAdd(r, +1);
    for (const auto& idx : indexes) {
        if (idx->covers(changed))
            idx->add(r, idx->keyOf(r->values, fields));
    }
    if (layout) {
        viewInsert(r);
        endReset();
    } else {
        if (changed.intersects(viewFields))
            markViewDirty();
        notify(DataSet::Event::DataChanged);
    }
    return true;
}

// Appended rows land in their place when renumber sorts by the orders they kept. Indexes, sums and
// the view are then rebuilt rather than patched.
void DataSet::Impl::restoreRows(std::vector<std::unique_ptr<Record>> back) {
    for (auto& r : back)
        rows.push_back(std::move(r));
    renumber();
    dropIndexes();
    invalidateSums(false);
    markViewDirty();
}

// Posting can throw, for example on an empty required field, which leaves the edit open and the
// caller's operation not started.
void DataSet::Impl::checkBrowse() {
    if (state != State::Edit && state != State::Insert)
        return;
    if (bufferModified)
        q->post();
    else
        q->cancel();
}

// ---------------------------------------------------------------------------- editing

void DataSet::append() {
    d->requireActive();
    d->checkBrowse();
    d->buffer.assign(static_cast<size_t>(d->fields.size()), QVariant());
    d->insertBefore = nullptr;
    d->editing = nullptr;
    d->bufferModified = false;
    d->state = State::Insert;
}

void DataSet::insert() {
    d->requireActive();
    d->checkBrowse();
    d->buffer.assign(static_cast<size_t>(d->fields.size()), QVariant());
    // The new row goes before the current one only when no sort is set. With a sort, it gets an
    // order after all rows.
    d->insertBefore = d->resolvedSort.empty() ? d->current : nullptr;
    d->editing = nullptr;
    d->bufferModified = false;
    d->state = State::Insert;
}

void DataSet::edit() {
    d->requireActive();
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (!d->current)
        throw DataSetError(QStringLiteral("Não há registro para alterar."));
    d->buffer = d->current->values;
    d->editing = d->current;
    d->bufferModified = false;
    d->state = State::Edit;
}

void DataSet::post() {
    d->requireActive();
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    // The required check runs before any state changes, so a failure leaves the edit open with its
    // buffer.
    for (int i = 0; i < d->fields.size(); ++i) {
        if (d->fields[i].required && values::isNull(d->buffer[static_cast<size_t>(i)]))
            throw DataSetError(QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(userFieldName(i)));
    }
    d->forgetApplyUndo();
    if (d->state == State::Insert) {
        auto rec = std::make_unique<Record>();
        rec->values = std::move(d->buffer);
        rec->order = d->orderForInsert(d->insertBefore);
        // With logging off, an inserted row stays unmodified and no apply ever writes it.
        if (d->logChanges) {
            rec->status = RowStatus::Inserted;
            d->pendingOf(rec.get());
        }
        Record* raw = rec.get();
        d->beginReset();
        const int oldPos = d->viewDirty ? -1 : d->cursorPos();
        d->insertRow(std::move(rec));
        d->indexAdd(raw);
        d->sumAdd(raw, +1);
        d->viewInsert(raw);
        d->state = State::Browse;
        d->editing = d->insertBefore = nullptr;
        d->buffer.clear();
        // The new row becomes current only if it passes the filter. Otherwise the cursor stays at
        // the old position, or at 0 when that was unknown.
        if (d->passesFilter(raw)) {
            d->current = raw;
            d->pos = -1;
            d->bof = d->eof = false;
        } else {
            d->setCurrentAt(std::max(oldPos, 0));
        }
        d->endReset();
        return;
    }

    Record* r = d->editing;
    const int oldPos = d->cursorPos();
    Values nv = std::move(d->buffer);
    d->state = State::Browse;
    d->editing = nullptr;
    d->buffer.clear();
    Values before;
    // The original is kept only on the first change, so later edits still compare against what was
    // read. A row already Inserted or Modified keeps its status. If nothing changed, no pending
    // record is created.
    const bool firstChange = d->logChanges && r->status == RowStatus::Unmodified;
    if (firstChange)
        before = r->values;
    if (d->replaceValues(r, std::move(nv)) && firstChange) {
        d->pendingOf(r).original = std::move(before);
        r->status = RowStatus::Modified;
    }
    if (!d->passesFilter(r))
        d->setCurrentAt(std::max(oldPos, 0));
}

void DataSet::cancel() {
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->state = State::Browse;
    d->buffer.clear();
    d->editing = d->insertBefore = nullptr;
    d->bufferModified = false;
}

void DataSet::remove() {
    d->requireActive();
    // Removing during an insert only discards the unsaved buffer.
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (!d->current)
        throw DataSetError(QStringLiteral("Não há registro para excluir."));
    d->forgetApplyUndo();
    d->beginReset();
    Record* r = d->current;
    const int p = d->cursorPos();
    d->indexRemove(r);
    d->sumAdd(r, -1);
    d->viewErase(r);
    d->current = nullptr;
    std::unique_ptr<Record> owned = d->takeRow(r);
    // An inserted row never reached the database, so removing it drops it entirely, as does any
    // removal with logging off. A modified row keeps the original from its first change.
    if (d->logChanges && owned->status != RowStatus::Inserted) {
        if (owned->status == RowStatus::Unmodified)
            d->pendingOf(owned.get()).original = owned->values;
        owned->status = RowStatus::Deleted;
        d->deleted.push_back(std::move(owned));
    }
    d->ensureView();
    // A position at or past the shrunken view size means the removed row was the last one.
    const bool wasLast = p >= static_cast<int>(d->view.size());
    d->setCurrentAt(std::max(p, 0));
    // Deleting the last row ends a walk: the row before it was already visited.
    if (wasLast)
        d->eof = true;
    d->endReset();
}

// ---------------------------------------------------------------------------- change log

void DataSet::setLogChanges(bool on) {
    // Turning logging off first accepts all pending changes, so no half-logged state remains.
    if (!on)
        mergeChangeLog();
    d->logChanges = on;
}

bool DataSet::logChanges() const {
    return d->logChanges;
}

int DataSet::changeCount() const {
    int n = static_cast<int>(d->deleted.size());
    for (const auto& r : d->rows) {
        if (r->status != RowStatus::Unmodified)
            ++n;
    }
    return n;
}

RowStatus DataSet::rowStatus() const {
    return d->current ? d->current->status : RowStatus::Unmodified;
}

QString DataSet::rowError() const {
    return d->current && d->current->pending ? d->current->pending->error : QString();
}

// Inserted rows are dropped and modified rows get back their originals. Deleted rows return in
// their old place through restoreRows. Then the cursor goes to the first row.
void DataSet::cancelUpdates() {
    if (d->state == State::Inactive)
        return;
    cancel();
    d->forgetApplyUndo();
    d->beginReset();
    d->current = nullptr;
    auto& rows = d->rows;
    rows.erase(
        std::remove_if(rows.begin(), rows.end(),
                       [](const std::unique_ptr<Record>& r) { return r->status == RowStatus::Inserted; }),
        rows.end());
    for (const auto& r : rows) {
        if (r->status == RowStatus::Modified)
            r->values = std::move(r->pending->original);
        r->status = RowStatus::Unmodified;
        r->pending.reset();
    }
    std::vector<std::unique_ptr<Record>> back = std::move(d->deleted);
    d->deleted.clear();
    for (auto& r : back) {
        // Every deleted record got its original in remove, either copied then or kept from an
        // earlier edit.
        r->values = std::move(r->pending->original);
        r->status = RowStatus::Unmodified;
        r->pending.reset();
    }
    d->restoreRows(std::move(back));
    d->setCurrentAt(0);
    d->bof = true;
    d->endReset();
}

// Accepts the in-memory changes without writing anything: statuses are cleared and deleted records
// are freed.
void DataSet::mergeChangeLog() {
    d->forgetApplyUndo();
    for (const auto& r : d->rows) {
        r->status = RowStatus::Unmodified;
        r->pending.reset();
    }
    d->deleted.clear();
}

}  // namespace karvo::dataset
