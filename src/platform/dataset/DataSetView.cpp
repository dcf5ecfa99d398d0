// DataSet: the view (filter and sort order), hash indexes, locate and sums.

#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValue.h"

#include <algorithm>

namespace karvo::dataset {

// ---------------------------------------------------------------------------- hash indexes

QString KeyIndex::keyOf(const Values& values, const QList<FieldDef>& defs) const {
    // Concatenates each index field's key text in the index's field order. Only those fields of
    // `values` are read.
    QString key;
    for (int f : fields)
        values::appendKey(key, defs.at(f), values[static_cast<size_t>(f)], caseInsensitive);
    return key;
}

// An unknown key or a row not in the bucket is ignored. An emptied bucket is erased so the map
// holds no empty keys.
void KeyIndex::remove(Record* r, const QString& key) {
    const auto it = map.find(key);
    if (it == map.end())
        return;
    auto& bucket = it.value();
    const auto pos = std::find(bucket.begin(), bucket.end(), r);
    if (pos != bucket.end())
        bucket.erase(pos);
    if (bucket.empty())
        map.erase(it);
}

bool KeyIndex::covers(const QSet<int>& changed) const {
    return std::any_of(fields.begin(), fields.end(), [&changed](int f) { return changed.contains(f); });
}

// Returns the cached index with exactly this field list and case mode, or builds one over the live
// rows. Rows waiting as deletes are not in `rows`, so they are never indexed. The cache is mutable
// so const lookups can build indexes; indexAdd and indexRemove keep every cached index current.
KeyIndex& DataSet::Impl::indexFor(const std::vector<int>& keyFields, bool caseInsensitive) const {
    for (const auto& idx : indexes) {
        if (idx->fields == keyFields && idx->caseInsensitive == caseInsensitive)
            return *idx;
    }
    auto idx = std::make_unique<KeyIndex>();
    idx->fields = keyFields;
    idx->caseInsensitive = caseInsensitive;
    idx->map.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows)
        idx->add(r.get(), idx->keyOf(r->values, fields));
    indexes.push_back(std::move(idx));
    return *indexes.back();
}

void DataSet::Impl::indexAdd(Record* r) {
    for (const auto& idx : indexes)
        idx->add(r, idx->keyOf(r->values, fields));
}

// The key is computed from the row's present values, so this must run before they change;
// afterwards the old key is not found and the stale entry stays.
void DataSet::Impl::indexRemove(Record* r) {
    for (const auto& idx : indexes)
        idx->remove(r, idx->keyOf(r->values, fields));
}

void DataSet::Impl::dropIndexes() {
    indexes.clear();
}

// ---------------------------------------------------------------------------- view

bool DataSet::Impl::lessInView(const Record* a, const Record* b) const {
    // Sort keys are compared in turn and the first difference decides, with descending reversing
    // it. Ties fall back to the physical order, so two distinct rows never compare equal, which
    // findInView's binary search relies on. Example: sort on NAME, both "Ana", orders 3 and 7: the
    // row with order 3 comes first.
    for (const ResolvedSort& k : resolvedSort) {
        const FieldDef& f = fields.at(k.field);
        const size_t i = static_cast<size_t>(k.field);
        const int c = values::compare(f, a->values[i], b->values[i], k.caseInsensitive);
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    return a->order < b->order;
}

void DataSet::Impl::ensureView() const {
    if (viewDirty)
        rebuildView();
}

// With an equality plan, only the matching hash bucket is scanned. The full matcher is still
// applied for any further conditions. The result is always sorted because bucket order is
// arbitrary. A scan of `rows` is already in physical order, so it needs sorting only when sort
// keys exist.
void DataSet::Impl::rebuildView() const {
    view.clear();
    auto less = [this](const Record* a, const Record* b) { return lessInView(a, b); };
    const auto& plan = matcher.keyPlan();
    if (plan && !matcher.matchesAll()) {
        // Equalities: the candidates come from a hash index instead of a scan.
        const KeyIndex& idx = indexFor(plan->fields, false);
        // Only the plan's fields are filled; keyOf reads no others, so the rest may stay invalid.
        Values probe(static_cast<size_t>(fields.size()));
        for (size_t i = 0; i < plan->fields.size(); ++i)
            probe[static_cast<size_t>(plan->fields[i])] = plan->values[static_cast<qsizetype>(i)];
        const auto it = idx.map.constFind(idx.keyOf(probe, fields));
        if (it != idx.map.cend()) {
            for (Record* r : it.value()) {
                if (matcher.matches(r->values))
                    view.push_back(r);
            }
        }
        std::sort(view.begin(), view.end(), less);
    } else {
        view.reserve(rows.size());
        for (const auto& r : rows) {
            if (passesFilter(r.get()))
                view.push_back(r.get());
        }
        if (!resolvedSort.empty())
            std::sort(view.begin(), view.end(), less);
    }
    viewDirty = false;
    pos = -1;
}

// The view is emptied at once and the cached position dropped; the next ensureView() rebuilds it.
void DataSet::Impl::markViewDirty() {
    viewDirty = true;
    view.clear();
    pos = -1;
}

// The binary search assumes the view is sorted by lessInView and that the row's values are still
// those it was placed by. It returns -1 for a row outside the view, such as a filtered-out row.
int DataSet::Impl::findInView(const Record* r) const {
    ensureView();
    auto less = [this](const Record* a, const Record* b) { return lessInView(a, b); };
    const auto it = std::lower_bound(view.begin(), view.end(), r, less);
    if (it != view.end() && *it == r)
        return static_cast<int>(it - view.begin());
    return -1;
}

// The cached position is trusted only if the view still holds the current row there; otherwise it
// is searched again and cached, giving -1 when the current row is not in the view.
int DataSet::Impl::cursorPos() const {
    ensureView();
    if (!current)
        return -1;
    if (pos >= 0 && pos < static_cast<int>(view.size()) && view[static_cast<size_t>(pos)] == current)
        return pos;
    pos = findInView(current);
    return pos;
}

// The position is clamped into the view: p = 10 with 4 rows selects position 3. An empty view
// leaves no current row, with bof and eof both set.
void DataSet::Impl::setCurrentAt(int p) {
    ensureView();
    const int n = static_cast<int>(view.size());
    if (n == 0) {
        current = nullptr;
        pos = -1;
        bof = eof = true;
        return;
    }
    p = std::clamp(p, 0, n - 1);
    current = view[static_cast<size_t>(p)];
    pos = p;
    bof = eof = false;
}

// A dirty view will pick the row up when rebuilt, and a filtered-out row is never shown, so both
// are skipped. Inserting at or before the cursor shifts it: cursor 2, insert at 2, cursor becomes
// 3.
void DataSet::Impl::viewInsert(Record* r) {
    if (viewDirty || !passesFilter(r))
        return;
    auto less = [this](const Record* a, const Record* b) { return lessInView(a, b); };
    const auto it = std::lower_bound(view.begin(), view.end(), r, less);
    const int at = static_cast<int>(it - view.begin());
    view.insert(it, r);
    if (pos >= at)
        ++pos;
}

// Returns the erased position, or -1 when nothing was erased. Erasing the cursor's row drops the
// cached position but leaves `current` as it was.
int DataSet::Impl::viewErase(Record* r) {
    if (viewDirty)
        return -1;
    const int at = findInView(r);
    if (at < 0)
        return -1;
    view.erase(view.begin() + at);
    if (pos > at)
        --pos;
    else if (pos == at)
        pos = -1;
    return at;
}

// Each sort field name goes through requireField. viewFields gathers the fields the filter reads
// plus the sort fields, so a change to any of them can alter the view.
void DataSet::Impl::resolveSort() {
    resolvedSort.clear();
    for (const SortKey& k : sortKeys)
        resolvedSort.push_back({requireField(k.field), k.descending, k.caseInsensitive});
    viewFields = matcher.fieldsUsed();
    for (const ResolvedSort& s : resolvedSort)
        viewFields.insert(s.field);
}

// ---------------------------------------------------------------------------- locate

Record* DataSet::Impl::findFirst(const std::vector<int>& keyFields, const QVariantList& wanted,
                                 LocateOptions options) const {
    // Each wanted value is converted to its field's kind before matching.
    if (static_cast<qsizetype>(keyFields.size()) != wanted.size())
        throw DataSetError(QStringLiteral("A busca informa %1 campos e %2 valores.")
                               .arg(keyFields.size())
                               .arg(wanted.size()));
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    Values probe(static_cast<size_t>(fields.size()));
    for (size_t i = 0; i < keyFields.size(); ++i) {
        const auto v = values::convert(fields.at(keyFields[i]), wanted[static_cast<qsizetype>(i)]);
        if (!v)
            return nullptr;  // a value that the field cannot hold matches no row
        probe[static_cast<size_t>(keyFields[i])] = *v;
    }

    // A partial key scans the view in view order. All key fields but the last must be equal. The
    // last one, if text, only has to start with the given text; other kinds need equality.
    // Example: "CITY;NAME" with ("Recife", "Jo") finds the first Recife row whose NAME starts with
    // "Jo".
    if (options.testFlag(LocateOption::PartialKey)) {
        ensureView();
        const int last = keyFields.back();
        const FieldDef& lastDef = fields.at(last);
        QString prefix = values::text(lastDef, probe[static_cast<size_t>(last)]);
        for (Record* r : view) {
            bool ok = true;
            for (size_t i = 0; ok && i + 1 < keyFields.size(); ++i) {
                const size_t f = static_cast<size_t>(keyFields[i]);
                ok = values::equal(fields.at(keyFields[i]), r->values[f], probe[f], ci);
            }
            if (!ok)
                continue;
            const QVariant& v = r->values[static_cast<size_t>(last)];
            if (lastDef.isText()) {
                if (values::text(lastDef, v).startsWith(prefix, ci ? Qt::CaseInsensitive : Qt::CaseSensitive))
                    return r;
            } else if (values::equal(lastDef, v, probe[static_cast<size_t>(last)], ci)) {
                return r;
            }
        }
        return nullptr;
    }

    // A full key uses the hash index. Among the bucket's rows that pass the filter, the one first
    // in view order wins, without building the view.
    const KeyIndex& idx = indexFor(keyFields, ci);
    const auto it = idx.map.constFind(idx.keyOf(probe, fields));
    if (it == idx.map.cend())
        return nullptr;
    Record* best = nullptr;
    for (Record* r : it.value()) {
        if (!passesFilter(r))
            continue;
        if (!best || lessInView(r, best))
            best = r;
    }
    return best;
}

// Moves the cursor to the found row and drops the cached position, so cursorPos() searches for it.
// A miss leaves the cursor where it was.
bool DataSet::locate(const QString& fieldList, const QVariantList& values, LocateOptions options) {
    d->requireActive();
    d->checkBrowse();
    Record* r = d->findFirst(d->resolveFields(fieldList), values, options);
    if (!r)
        return false;
    d->current = r;
    d->pos = -1;
    d->bof = d->eof = false;
    return true;
}

// Same search as locate without moving the cursor; an inactive dataset contains nothing.
bool DataSet::contains(const QString& fieldList, const QVariantList& values, LocateOptions options) const {
    if (d->state == State::Inactive)
        return false;
    return d->findFirst(d->resolveFields(fieldList), values, options) != nullptr;
}

// An exact, case-sensitive match. The result field is resolved before the search, and no match
// gives an invalid QVariant.
QVariant DataSet::lookup(const QString& fieldList, const QVariantList& values,
                         const QString& resultField) const {
    if (d->state == State::Inactive)
        return QVariant();
    const int result = d->requireField(resultField);
    const Record* r = d->findFirst(d->resolveFields(fieldList), values, {});
    return r ? r->values[static_cast<size_t>(result)] : QVariant();
}

// ---------------------------------------------------------------------------- order and filter

void DataSet::setSort(const QList<SortKey>& keys) {
    // Without an active state or fields, names are neither checked nor resolved; the keys are only
    // stored and resolved later. The cursor row is kept, but its cached position goes with the
    // view.
    if (d->state != State::Inactive)
        d->checkBrowse();
    for (const SortKey& k : keys) {
        if (d->state != State::Inactive || !d->fields.isEmpty())
            d->requireField(k.field);
    }
    d->beginReset();
    d->sortKeys = keys;
    if (d->state != State::Inactive || !d->fields.isEmpty())
        d->resolveSort();
    d->markViewDirty();
    d->endReset();
}

// Each name becomes a SortKey with that type's default direction and case mode.
void DataSet::setSort(const QString& fieldList) {
    QList<SortKey> keys;
    for (const QString& name : splitFieldList(fieldList))
        keys << SortKey{name};
    setSort(keys);
}

void DataSet::clearSort() {
    setSort(QList<SortKey>());
}

const QList<SortKey>& DataSet::sort() const {
    return d->sortKeys;
}

// The matcher is built before anything changes, so if building it throws, the old filter stays.
// View-scope sums are invalidated. An active dataset's cursor goes to the first row of the new
// view with bof set.
void DataSet::setFilter(const Criterion& criterion) {
    const bool bound = d->state != State::Inactive || !d->fields.isEmpty();
    CriterionMatcher matcher;
    if (bound && !criterion.matchesAll())
        matcher = CriterionMatcher(criterion, d->fields, [this](const QString& n) { return fieldIndex(n); });
    if (d->state != State::Inactive)
        d->checkBrowse();
    d->beginReset();
    if (criterion.matchesAll())
        d->filter.reset();
    else
        d->filter = criterion;
    d->matcher = std::move(matcher);
    if (bound)
        d->resolveSort();
    d->invalidateSums(true);
    d->markViewDirty();
    if (d->state != State::Inactive) {
        d->setCurrentAt(0);
        d->bof = true;
    }
    d->endReset();
}

void DataSet::setParentFilter(const QString& fieldList, const QVariantList& values) {
    setFilter(Criterion::keyEquals(fieldList, values));
}

void DataSet::clearFilter() {
    setFilter(Criterion::all());
}

bool DataSet::isFiltered() const {
    return d->filter.has_value();
}

// ---------------------------------------------------------------------------- sums

namespace {

// A Decimal zero keeps the field's scale, so sums carry the field's decimal places.
QVariant zeroOf(const FieldDef& f) {
    switch (f.type) {
        case FieldType::Decimal:
            return QVariant::fromValue(Decimal(0, f.scale));
        case FieldType::Double:
            return QVariant(0.0);
        default:
            return QVariant(qint64(0));
    }
}

// Null values leave the total as is. sign +1 adds a row's value and -1 takes it back out. Kinds
// other than Decimal and Double are summed as qint64.
void addTo(QVariant& total, const FieldDef& f, const QVariant& v, int sign) {
    if (values::isNull(v))
        return;
    switch (f.type) {
        case FieldType::Decimal: {
            const Decimal t = total.value<Decimal>();
            const Decimal x = v.value<Decimal>();
            total = QVariant::fromValue(sign > 0 ? t + x : t - x);
            break;
        }
        case FieldType::Double:
            total = QVariant(total.toDouble() + sign * v.toDouble());
            break;
        default:
            total = QVariant(total.toLongLong() + sign * v.toLongLong());
            break;
    }
}

}  // namespace

// Adjusts every valid cached sum for one row. View-scope sums count only rows passing the filter.
// A failed addition invalidates the sum instead of throwing.
void DataSet::Impl::sumAdd(const Record* r, int sign) {
    for (SumState& s : sums) {
        if (!s.valid || (s.scope == SumScope::View && !passesFilter(r)))
            continue;
        try {
            addTo(s.total, fields.at(s.field), r->values[static_cast<size_t>(s.field)], sign);
        } catch (const std::exception&) {
            s.valid = false;  // out of range: recomputed (and reported) when asked for
        }
    }
}

// With viewOnly, only view-scope sums are dropped, as a filter change leaves all-row totals right.
void DataSet::Impl::invalidateSums(bool viewOnly) {
    for (SumState& s : sums) {
        if (!viewOnly || s.scope == SumScope::View)
            s.valid = false;
    }
}

// A non-numeric field throws even when inactive. An inactive dataset gives zero without caching.
// Otherwise one cache entry per field and scope is recomputed over the live rows when invalid, and
// errors from that recomputation propagate.
QVariant DataSet::sum(const QString& fieldName, SumScope scope) const {
    const int i = d->requireField(fieldName);
    const FieldDef& f = d->fields.at(i);
    if (!f.isNumeric())
        throw DataSetError(QStringLiteral("O campo \"%1\" não é numérico.").arg(fieldName));
    if (d->state == State::Inactive)
        return zeroOf(f);
    auto it = std::find_if(d->sums.begin(), d->sums.end(),
                           [&](const SumState& s) { return s.field == i && s.scope == scope; });
    if (it == d->sums.end()) {
        d->sums.push_back(SumState{i, scope, QVariant(), false});
        it = d->sums.end() - 1;
    }
    if (!it->valid) {
        QVariant total = zeroOf(f);
        for (const auto& r : d->rows) {
            if (scope == SumScope::View && !d->passesFilter(r.get()))
                continue;
            addTo(total, f, r->values[static_cast<size_t>(i)], 1);
        }
        it->total = total;
        it->valid = true;
    }
    return it->total;
}

// A Double sum becomes a Decimal with 4 places: 2.5 gives 2.5000. Integer sums go through fromInt.
Decimal DataSet::sumDecimal(const QString& fieldName, SumScope scope) const {
    const QVariant v = sum(fieldName, scope);
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble(), 4);
    return Decimal::fromInt(v.toLongLong());
}

}  // namespace karvo::dataset
