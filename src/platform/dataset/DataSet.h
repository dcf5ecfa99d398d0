#pragma once

// In-memory table: typed fields, rows, a current row, editing with a change log, hash-indexed
// locate, sort orders, filters, maintained sums, SQL reads and writes, and XML data packets.
//
// A writer's loop over a query:
//   DataSet& q = dm.aux();                      // a scratch dataset with its connection set
//   q.close();
//   q.setCommandText("SELECT FICHA, VALOR FROM RECEIT WHERE EMPRESA = :EMPRESA");
//   q.setParam("EMPRESA", entidade);
//   q.open();                                   // short read-only transaction of its own
//   for (q.first(); !q.eof(); q.next())
//       total += q.asDecimal("VALOR");
//
// A staging table (locate a key, add an amount or insert with a counter, walk children):
//   DataSet t;
//   t.createDataSet({FieldDef::fixedString("RUBRICA", 9), FieldDef::currency("VALOR"),
//                    FieldDef::integer("SEQUENCIA"), FieldDef::integer("SEQUE1")});
//   t.setSort("SEQUENCIA");
//   if (t.locate("RUBRICA", {rubrica})) {
//       t.edit();
//   } else {
//       t.append();
//       t.setValue("RUBRICA", rubrica);
//       t.setValue("SEQUENCIA", ++counter);
//   }
//   t.setValue("VALOR", t.asDecimal("VALOR") + valor);
//   t.post();
//   ...
//   children.setParentFilter("SEQUE1", {t.value("SEQUENCIA")});
//   for (children.first(); !children.eof(); children.next()) ...
//
// Rows live in one place; the view (the rows that pass the filter, in the sort order) is rebuilt
// lazily, and locate() answers from hash indexes kept up to date on every post and delete, so a
// locate inside a loop costs O(1) whatever the table's size. Not thread-safe.

#include "platform/core/Decimal.h"
#include "platform/dataset/Criterion.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/UpdateTable.h"

#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace karvo::db {
class Connection;
class Transaction;
}  // namespace karvo::db

namespace karvo::dataset {

enum class LocateOption {
    CaseInsensitive = 0x1,
    // The last value matches any text that begins with it (answered by a scan, not by an index).
    PartialKey = 0x2
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

struct SortKey {
    QString field;
    bool descending = false;
    bool caseInsensitive = false;
};

enum class SumScope {
    AllRows,  // every row, whatever the filter
    View      // the rows that pass the filter
};

enum class RowStatus { Unmodified, Inserted, Modified, Deleted };

class DataSet {
  public:
    enum class State { Inactive, Browse, Edit, Insert };

    // What a listener (the grid model) is told.
    enum class Event {
        AboutToReset,  // rows are about to be added, removed, reordered or replaced
        Reset,         // ... done
        DataChanged,   // values of rows changed; the view's rows and order are the same
        Destroyed      // the dataset is going away: forget it
    };
    using Listener = std::function<void(Event)>;
    // The name a window shows a field under ("" for a field it does not show).
    using FieldNamer = std::function<QString(const QString& field)>;

    DataSet();
    ~DataSet();
    DataSet(DataSet&&) noexcept;
    DataSet& operator=(DataSet&&) noexcept;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // ---- Definition ----------------------------------------------------------------------
    // Fields are defined while the dataset is closed, then createDataSet() opens it empty.
    // createDataSet(fields) replaces the definition and drops the filter and sort order; open()
    // and createDataSet() keep them (and throw DataSetError when they name a field no longer there).
    void addField(const FieldDef& def);
    void clearFields();
    void createDataSet();
    void createDataSet(const QList<FieldDef>& fields);
    // Removes every row (and the change log); fields, sort and filter stay.
    void emptyDataSet();
    // Drops the rows and the change log; fields stay defined.
    void close();

    bool isActive() const;
    State state() const;
    const QList<FieldDef>& fields() const;
    int fieldCount() const;
    // Index of the named field, letter case ignored; -1 when there is none.
    int fieldIndex(const QString& name) const;
    // Throws DataSetError when there is no such field.
    const FieldDef& field(const QString& name) const;
    const FieldDef& field(int index) const;

    // ---- Reading from the database --------------------------------------------------------
    void setConnection(db::Connection* connection);
    db::Connection* connection() const;
    // The SELECT run by open(); a new text takes effect at the next open.
    void setCommandText(const QString& sql);
    const QString& commandText() const;
    // Values of ':NAME' parameters (letter case ignored).
    void setParam(const QString& name, const QVariant& value);
    // Values of '?' parameters, in order (instead of named ones).
    void setParams(const QVariantList& positional);
    void clearParams();
    // Runs the command text and holds every row it returns; fields come from the query's columns
    // (NUMERIC as exact Decimal). open() reads in a short read-only transaction of its own;
    // open(tx) inside the given one. Throws db::Error; on failure the dataset stays closed.
    // The prepared statement is kept while the text stays the same.
    void open();
    void open(db::Transaction& transaction);
    // Reads the rows again (same text and parameters), staying on the same key when an update
    // table is set, else on the same position.
    void refresh();

    // ---- Navigation -----------------------------------------------------------------------
    // Moving posts a pending edit or insert first. eof() turns true when next() is called on the
    // last row (or at once for an empty view); bof() likewise with prior() on the first.
    void first();
    void last();
    void next();
    void prior();
    bool bof() const;
    bool eof() const;
    bool isEmpty() const;
    // Rows of the view (those passing the filter).
    int recordCount() const;
    // Position of the current row in the view, from 0; -1 when there is none.
    int recNo() const;
    void moveTo(int row);

    // ---- Field access (the current row, or the row being edited) -----------------------------
    // With no current row every value is null. Unknown field names throw DataSetError.
    QVariant value(int field) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    QString asString(const QString& name) const;
    int asInt(const QString& name) const;
    qint64 asInt64(const QString& name) const;
    Decimal asDecimal(const QString& name) const;
    double asDouble(const QString& name) const;
    QDate asDate(const QString& name) const;
    QTime asTime(const QString& name) const;
    QDateTime asDateTime(const QString& name) const;
    bool asBool(const QString& name) const;
    // Only in the Edit or Insert state. The value is converted to the field's kind (a text that
    // is no number for a numeric field throws InvalidFieldValue, the field named as the user knows
    // it); text is cut to the field's width, but in a table with an update table, where it is kept
    // whole and applyUpdates() refuses it.
    void setValue(int field, const QVariant& value);
    void setValue(const QString& name, const QVariant& value);
    void setValue(const QString& name, const Decimal& value) { setValue(name, QVariant::fromValue(value)); }
    // The nested table of a nested field in the current row (created empty when the row has
    // none). Its rows belong to the row; they are not part of the change log.
    DataSet& nested(const QString& name);
    // A value by view position, for grids.
    QVariant valueAt(int row, int field) const;

    // ---- Editing --------------------------------------------------------------------------
    // append(): a new row, placed at the end (or at its place in the sort order) when posted.
    // insert(): the same, placed before the current row when there is no sort order.
    void append();
    void insert();
    void edit();
    // Throws DataSetError when a required field is null (the row stays in edit).
    void post();
    void cancel();
    // Deletes the current row; the next one becomes current. When it was the last row, the new
    // last one becomes current and eof() turns true, so a walk that deletes does not visit a row twice.
    void remove();

    // ---- Locate ---------------------------------------------------------------------------
    // fields: one name or several separated by ';' ("CODORGAO;CODUNID;RUBRICA"); one value per
    // field, compared as the field's kind. Only rows that pass the filter are found; the first
    // in the view's order becomes current. Returns false, leaving the cursor where it was, when
    // none matches.
    bool locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    // The same search without moving the cursor.
    bool contains(const QString& fields, const QVariantList& values, LocateOptions options = {}) const;
    // resultField of the row locate() would find, or null.
    QVariant lookup(const QString& fields, const QVariantList& values, const QString& resultField) const;

    // ---- Order and filter -----------------------------------------------------------------
    // The view's order; rows with equal keys keep their insertion order. The current row stays.
    void setSort(const QList<SortKey>& keys);
    // Ascending on a ';'-separated list of fields.
    void setSort(const QString& fields);
    void clearSort();
    const QList<SortKey>& sort() const;
    // Keeps only the rows that match; the first of them becomes current. Throws DataSetError on an
    // unknown field.
    void setFilter(const Criterion& criterion);
    // The children of one parent: equality on the given fields, answered from a hash index.
    void setParentFilter(const QString& fields, const QVariantList& values);
    void clearFilter();
    bool isFiltered() const;

    // ---- Sums -----------------------------------------------------------------------------
    // The sum of a numeric field, kept up to date from its first request on: a Decimal field
    // gives an exact Decimal, integer fields a qint64, a floating field a double. Nulls are skipped.
    QVariant sum(const QString& field, SumScope scope = SumScope::AllRows) const;
    Decimal sumDecimal(const QString& field, SumScope scope = SumScope::AllRows) const;

    // ---- Change log -----------------------------------------------------------------------
    // While on, posted inserts, edits and deletes are kept as pending changes for applyUpdates()
    // or cancelUpdates(). On for datasets with an update table; off (changes final) otherwise.
    void setLogChanges(bool on);
    bool logChanges() const;
    int changeCount() const;
    RowStatus rowStatus() const;
    // The database's message for the current row's last failed apply; empty when none.
    QString rowError() const;
    // Every pending change undone: inserted rows removed, edited rows restored, deleted rows back.
    void cancelUpdates();
    // Pending changes accepted as they are (nothing is written anywhere).
    void mergeChangeLog();

    void setUpdateTable(const UpdateTable& table);
    const std::optional<UpdateTable>& updateTable() const;
    // Writes the pending changes, in the order they were made, through bound INSERT, UPDATE and
    // DELETE statements inside the caller's transaction. A text the database cannot keep (a character
    // outside Windows-1252, more characters than its column) throws DataSetError naming the field
    // before anything is written. A refused row (a database error, or an
    // update or delete that finds no row) is counted with its error and stays pending; the others
    // are no longer pending. With maxErrors >= 0 it stops once more rows than that failed (the
    // rest stay pending, uncounted). The caller commits; when it rolls back instead it must call
    // revertApply(), or the rows written in the rolled-back transaction would be lost:
    //   db::Transaction tx(conn);
    //   const ApplyResult r = ds.applyUpdates(tx);
    //   if (r.failed == 0) { tx.commit(); ds.refresh(); }
    //   else { tx.rollback(); ds.revertApply(); /* "Erro ao Gravar o Registro!" */ }
    ApplyResult applyUpdates(db::Transaction& transaction, int maxErrors = -1);
    // Makes the changes written by the last applyUpdates() pending again, as they were before it
    // (generated keys too). Does nothing once the dataset was changed after that apply.
    void revertApply();

    // ---- Data packets (XML) ---------------------------------------------------------------
    // Loads a client-dataset XML packet: fields and rows replace the dataset's. The file is found
    // without regard to letter case. Throws DataPacketError with a Portuguese message on a missing
    // or corrupt file; the dataset is then unchanged.
    void loadFromFile(const QString& path);
    void loadFromDevice(QIODevice& device, const QString& sourceName = QString());
    // Saves every row (whatever the filter, pending changes as they stand) through QSaveFile;
    // an existing file whose name differs only in letter case is replaced. Throws DataPacketError.
    void saveToFile(const QString& path) const;
    void saveToDevice(QIODevice& device) const;

    // ---- Listeners ------------------------------------------------------------------------
    int addListener(Listener listener);
    void removeListener(int id);

    // Keeps what the views show while a block of work changes the rows, a save or a delete that may
    // wait on another user's row and let the windows repaint meanwhile: the listeners are told
    // AboutToReset, with viewsHeld() true, before any change, and Reset when the hold ends; nothing
    // in between. A grid model then shows the rows as they were until the end.
    class ViewHold {
      public:
        explicit ViewHold(DataSet& dataSet);
        ~ViewHold();
        ViewHold(const ViewHold&) = delete;
        ViewHold& operator=(const ViewHold&) = delete;

      private:
        DataSet& m_dataSet;
    };
    bool viewsHeld() const;

    // ---- Field names for the user -----------------------------------------------------------
    // A message about one field (a required field left empty, a value it cannot hold, a text the
    // database cannot keep) names it as the window that edits it labels it, not by its column: the first
    // namer that knows the field, the last added first, else the field's label (displayLabel()).
    int addFieldNamer(FieldNamer namer);
    void removeFieldNamer(int id);
    QString userFieldName(int field) const;

    struct Impl;

  private:
    friend struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace karvo::dataset

Q_DECLARE_OPERATORS_FOR_FLAGS(karvo::dataset::LocateOptions)
