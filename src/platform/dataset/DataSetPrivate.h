#pragma once

// Internals of DataSet shared by its sources (not for callers).

#include "platform/dataset/CriterionMatcher.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QSet>
#include <map>
#include <memory>
#include <vector>

namespace karvo::dataset {

using Values = std::vector<QVariant>;

// Whether a field's stored value changed (values are already of the field's kind).
inline bool sameValue(const QVariant& a, const QVariant& b) {
    const bool na = !a.isValid() || a.isNull();
    const bool nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb;
    return a.typeId() == b.typeId() && a == b;
}

struct PendingChange {
    Values original;  // the row as read, for Modified and Deleted
    quint64 seq = 0;  // order of the first change, the order of applying
    QString error;    // the database's refusal at the last apply
};

struct Record {
    Values values;
    // Physical position: rows are kept ordered by it, and it breaks ties of the sort order.
    qint64 order = 0;
    RowStatus status = RowStatus::Unmodified;
    std::unique_ptr<PendingChange> pending;
};

// Hash index on a list of fields: key text -> rows (any order).
struct KeyIndex {
    std::vector<int> fields;
    bool caseInsensitive = false;
    QHash<QString, std::vector<Record*>> map;

    QString keyOf(const Values& values, const QList<FieldDef>& defs) const;
    void add(Record* r, const QString& key) { map[key].push_back(r); }
    void remove(Record* r, const QString& key);
    bool covers(const QSet<int>& changed) const;
};

struct SumState {
    int field = -1;
    SumScope scope = SumScope::AllRows;
    QVariant total;
    bool valid = false;
};

struct FieldOrigin {
    QString relation;  // table the column comes from (query datasets)
    QString column;    // the column's own name there
};

// What one applied row was before applyUpdates(), for revertApply().
struct ApplyUndo {
    Record* live = nullptr;           // insert or update: the row, still in the dataset
    std::unique_ptr<Record> deleted;  // delete: the row, out of the dataset
    RowStatus status = RowStatus::Unmodified;
    std::unique_ptr<PendingChange> pending;
    int generatedField = -1;
    QVariant generatedBefore;
};

struct DataSet::Impl {
    using State = DataSet::State;

    static Impl& of(DataSet& ds) { return *ds.d; }
    static const Impl& of(const DataSet& ds) { return *ds.d; }

    // Definition
    QList<FieldDef> fields;
    QHash<QString, int> fieldIndexByName;                     // upper-case name -> index
    mutable QHash<QString, std::vector<int>> fieldListCache;  // "A;B" -> indexes
    State state = State::Inactive;
    PacketProlog prolog;

    // Rows: live rows ordered by Record::order; deleted rows waiting in the change log.
    std::vector<std::unique_ptr<Record>> rows;
    std::vector<std::unique_ptr<Record>> deleted;
    qint64 lastOrder = 0;  // the highest order given so far

    // View: rows passing the filter, in sort order (then by order); rebuilt lazily.
    mutable std::vector<Record*> view;
    mutable bool viewDirty = true;
    std::optional<Criterion> filter;
    CriterionMatcher matcher;
    QList<SortKey> sortKeys;
    struct ResolvedSort {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    std::vector<ResolvedSort> resolvedSort;
    QSet<int> viewFields;  // fields read by the sort or the filter

    // Cursor: the current row, and its view position when known (-1: look it up).
    Record* current = nullptr;
    mutable int pos = -1;
    bool bof = true;
    bool eof = true;

    // Edit buffer
    Values buffer;
    Record* editing = nullptr;
    Record* insertBefore = nullptr;
    bool bufferModified = false;

    mutable std::vector<std::unique_ptr<KeyIndex>> indexes;
    mutable std::vector<SumState> sums;

    // Change log
    bool logChanges = false;
    quint64 changeSeq = 0;
    std::optional<UpdateTable> updateTable;
    std::vector<ApplyUndo> applyUndo;

    // SQL
    db::Connection* connection = nullptr;
    QString commandText;
    QVariantMap namedParams;  // upper-case name -> value
    QVariantList positionalParams;
    bool positional = false;
    std::unique_ptr<db::Statement> prepared;
    QString preparedSql;
    db::Connection* preparedConnection = nullptr;
    std::vector<FieldOrigin> origins;
    std::map<QString, std::unique_ptr<db::Statement>> applyStatements;
    db::Connection* applyConnection = nullptr;

    // Listeners
    std::vector<std::pair<int, DataSet::Listener>> listeners;
    int nextListenerId = 1;
    std::vector<std::pair<int, DataSet::FieldNamer>> namers;
    int resetDepth = 0;
    int holdDepth = 0;  // ViewHold

    // ---- DataSet.cpp
    void rebuildFieldIndex();
    int requireField(const QString& name) const;
    std::vector<int> resolveFields(const QString& list) const;
    void requireActive() const;
    void requireEditing() const;
    const Values* currentValues() const;
    // Replaces the definition and every row (open, load); the view and cursor start at the first row.
    void adopt(QList<FieldDef> defs, std::vector<Values> newRows);
    void clearRows();
    void beginReset();
    void endReset();
    void notify(DataSet::Event event);

    // ---- DataSetView.cpp
    bool lessInView(const Record* a, const Record* b) const;
    bool passesFilter(const Record* r) const { return matcher.matchesAll() || matcher.matches(r->values); }
    void ensureView() const;
    void rebuildView() const;
    void markViewDirty();
    // View position of a row in the view (binary search), -1 when it is not there.
    int findInView(const Record* r) const;
    int cursorPos() const;
    void setCurrentAt(int p);
    void viewInsert(Record* r);
    int viewErase(Record* r);
    KeyIndex& indexFor(const std::vector<int>& fields, bool caseInsensitive) const;
    void indexAdd(Record* r);
    void indexRemove(Record* r);
    void dropIndexes();
    Record* findFirst(const std::vector<int>& fields, const QVariantList& values,
                      LocateOptions options) const;
    void sumAdd(const Record* r, int sign);
    void invalidateSums(bool viewOnly);
    void resolveSort();

    // ---- DataSetEdit.cpp
    qint64 orderForInsert(Record* before);
    // Gives every row (pending deletes too) a fresh order, keeping their sequence; ties (after
    // rows came back from the change log) keep the rows' vector order.
    void renumber();
    size_t rowIndex(const Record* r) const;
    void insertRow(std::unique_ptr<Record> r);
    std::unique_ptr<Record> takeRow(Record* r);
    // Changes values of a live row, keeping indexes, sums and the view right, and tells the
    // listeners. Returns false when no value changed.
    bool replaceValues(Record* r, Values values);
    // Puts rows back into `rows` (cancelUpdates, revertApply) and rebuilds what depends on them.
    void restoreRows(std::vector<std::unique_ptr<Record>> back);
    void checkBrowse();
    void forgetApplyUndo() { applyUndo.clear(); }
    PendingChange& pendingOf(Record* r);

    DataSet* q = nullptr;
};

// Tells the listeners about a reset around a block, also when the block throws.
class ResetScope {
  public:
    explicit ResetScope(DataSet::Impl& d) : m_d(d) { m_d.beginReset(); }
    ~ResetScope() { m_d.endReset(); }
    ResetScope(const ResetScope&) = delete;
    ResetScope& operator=(const ResetScope&) = delete;

  private:
    DataSet::Impl& m_d;
};

}  // namespace karvo::dataset
