// DataSet: writing the change log to the database.

#include "platform/core/Cp1252.h"
#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValue.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>
#include <algorithm>

namespace karvo::dataset {
namespace {

// Names go into the statement text, so only plain identifiers are accepted; values never do.
void requireIdentifier(const QString& name) {
    // The pattern takes a letter or underscore followed by letters, digits, underscores or dollar
    // signs. For example, "CLI_NOME" passes, while "cli nome" and "1X" are refused. It is static,
    // so it is built once for all calls.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!plain.match(name).hasMatch())
        throw DataSetError(QStringLiteral("Nome inválido para gravação: \"%1\".").arg(name));
}

// Built anew on each applyUpdates call. keys, updatable and generated hold indexes into the
// dataset's fields, with generated at -1 when no key comes back from the database. column is
// indexed by the same field index, so plan.column[i] is the table column written for field i.
struct Plan {
    QString table;
    std::vector<int> keys;
    std::vector<int> updatable;
    int generated = -1;
    QStringList column;  // per field: its column name in the table
};

// Decides whether the generated key field still has to get its value from the database. It counts
// null, a Decimal equal to zero, or anything that converts to the integer 0. A text that fails the
// integer conversion counts as already set.
bool isZeroOrNull(const QVariant& v) {
    if (values::isNull(v))
        return true;
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().isZero();
    bool ok = false;
    const qint64 x = v.toLongLong(&ok);
    return ok && x == 0;
}

// Both messages are thrown as db::Error inside the apply loop, so they are caught there like
// engine errors. The row is counted as failed and stays pending, and the apply does not stop.
db::Error changedByAnother() {
    return db::Error({QStringLiteral(
        "Outro usuário alterou este registro depois que você o abriu. A sua alteração NÃO foi gravada, "
        "para não apagar a dele, e continua na janela.\r\rAnote o que alterou, cancele a edição, abra o "
        "registro de novo (ele virá com o que o outro usuário gravou) e refaça a sua alteração.")});
}

db::Error deletedByAnother() {
    return db::Error({QStringLiteral(
        "Outro usuário excluiu este registro depois que você o abriu; nada foi gravado.\r\rCancele a "
        "edição e abra a lista de novo.")});
}

}  // namespace

// Every name is checked before anything is stored, so a refused setting leaves the previous update
// table in place.
void DataSet::setUpdateTable(const UpdateTable& table) {
    requireIdentifier(table.table);
    for (const QString& k : table.keyFields)
        requireIdentifier(k);
    for (const QString& f : table.updatableFields)
        requireIdentifier(f);
    if (!table.generatedKey.isEmpty())
        requireIdentifier(table.generatedKey);
    // At least one key is required because updates and deletes find their row only through the key
    // columns.
    if (table.keyFields.isEmpty())
        throw DataSetError(
            QStringLiteral("A tabela \"%1\" precisa de campos-chave para gravação.").arg(table.table));
    d->updateTable = table;
    // Cached statements are keyed by SQL text built from the old names, so they cannot be reused.
    d->applyStatements.clear();
    // Turning logging on makes later edits keep their original values, which the WHERE clauses of
    // updates and deletes are built from.
    d->logChanges = true;
}

const std::optional<UpdateTable>& DataSet::updateTable() const {
    return d->updateTable;
}

// Runs one INSERT, UPDATE or DELETE per pending row inside the caller's transaction and never
// commits. A row whose statement raises db::Error keeps its pending record, with the error text,
// for a later try. Each written row is marked unmodified, and its old state goes to applyUndo so
// revertApply can restore it. A negative maxErrors means no limit. Otherwise the loop stops once
// failures exceed it: maxErrors 0 stops after the first failure, and 2 stops after the third.
ApplyResult DataSet::applyUpdates(db::Transaction& transaction, int maxErrors) {
    d->requireActive();
    if (!d->updateTable)
        throw DataSetError(QStringLiteral("O conjunto de dados não tem tabela de gravação definida."));
    // An open edit is posted or cancelled first, so the edit buffer is already in the log when it
    // is read.
    d->checkBrowse();
    d->forgetApplyUndo();
    const UpdateTable& ut = *d->updateTable;

    Plan plan;
    plan.table = ut.table;
    // The column name is the origin column when the field was read from the update table,
    // otherwise the field's own name. For example, a field NOMECLI read from CLIENTE.NOME is
    // written to NOME when the table is CLIENTE. Fields past the end of origins keep their own
    // name.
    for (int i = 0; i < d->fields.size(); ++i) {
        QString column = d->fields[i].name;
        if (static_cast<size_t>(i) < d->origins.size()) {
            const FieldOrigin& o = d->origins[static_cast<size_t>(i)];
            if (o.relation.compare(ut.table, Qt::CaseInsensitive) == 0 && !o.column.isEmpty())
                column = o.column;
        }
        plan.column << column;
    }
    for (const QString& k : ut.keyFields)
        plan.keys.push_back(d->requireField(k));
    if (!ut.generatedKey.isEmpty())
        plan.generated = d->requireField(ut.generatedKey);
    // With no explicit list, the non-nested fields whose origin relation is the update table are
    // written, or every non-nested field when no origins are known. Fields from joined tables are
    // left out this way.
    if (!ut.updatableFields.isEmpty()) {
        for (const QString& f : ut.updatableFields)
            plan.updatable.push_back(d->requireField(f));
    } else {
        for (int i = 0; i < d->fields.size(); ++i) {
            if (d->fields[i].type == FieldType::Nested)
                continue;
            const bool fromTable = d->origins.empty() || d->origins[static_cast<size_t>(i)].relation.compare(
                                                             ut.table, Qt::CaseInsensitive) == 0;
            if (fromTable)
                plan.updatable.push_back(i);
        }
    }
    // Column names taken from query origins enter the SQL text too, so they get the same check as
    // the declared names.
    for (int i : plan.updatable)
        requireIdentifier(plan.column[i]);
    for (int i : plan.keys)
        requireIdentifier(plan.column[i]);

    db::Connection& conn = transaction.connection();
    // The statement cache belongs to one connection. A transaction on another connection starts a
    // fresh cache.
    if (d->applyConnection != &conn) {
        d->applyStatements.clear();
        d->applyConnection = &conn;
    }
    // Returns the prepared statement cached under its exact SQL text, creating it on first use.
    // The text changes with which keys are null and which columns changed, so each distinct shape
    // gets its own entry.
    auto statement = [&](const QString& sql) -> db::Statement& {
        auto it = d->applyStatements.find(sql);
        if (it == d->applyStatements.end())
            it = d->applyStatements.emplace(sql, std::make_unique<db::Statement>(conn, sql)).first;
        return *it->second;
    };
    // Builds the key condition from the given values and adds one parameter per non-null key. A
    // null key becomes IS NULL, since "= ?" with a null parameter matches no row. For example,
    // keys ID=7 and FILIAL=null give "ID = ? AND FILIAL IS NULL" with params [7].
    auto where = [&](const Values& original, QVariantList& params) {
        QStringList parts;
        for (int k : plan.keys) {
            const QVariant& v = original[static_cast<size_t>(k)];
            if (values::isNull(v)) {
                parts << plan.column[k] + QStringLiteral(" IS NULL");
            } else {
                parts << plan.column[k] + QStringLiteral(" = ?");
                params << v;
            }
        }
        return parts.join(QStringLiteral(" AND "));
    };
    // Used only after an update touched no row, to tell a row another user deleted from one whose
    // compared columns were changed.
    auto rowExists = [&](const Values& original) {
        QVariantList params;
        const QString cond = where(original, params);
        db::Statement& st = statement(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(plan.table, cond));
        st.execute(transaction, params);
        const bool found = st.next();
        st.close();
        return found;
    };
    auto keyOf = [&](const Values& v) {
        QVariantList key;
        for (int k : plan.keys)
            key << v[static_cast<size_t>(k)];
        return key;
    };

    // Pending rows in the order of their first change.
    std::vector<Record*> pending;
    // Pending rows are the live rows that are not unmodified, plus the deleted ones. Every such
    // row has a pending record from pendingOf, and sorting by its seq replays changes in the order
    // first made. For example, deleting key 5 and then inserting a new key 5 runs the DELETE
    // before the INSERT.
    for (const auto& r : d->rows) {
        if (r->status != RowStatus::Unmodified)
            pending.push_back(r.get());
    }
    for (const auto& r : d->deleted)
        pending.push_back(r.get());
    std::sort(pending.begin(), pending.end(),
              [](const Record* a, const Record* b) { return a->pending->seq < b->pending->seq; });

    // A character the database cannot store would be changed on the way in, a text too long for its
    // column cut or refused in the engine's words: say so before writing.
    for (const Record* r : pending) {
        // Deleted rows write no values, so their texts are not checked.
        if (r->status == RowStatus::Deleted)
            continue;
        for (int i : plan.updatable) {
            const QVariant& v = r->values[static_cast<size_t>(i)];
            if (v.typeId() != QMetaType::QString)
                continue;
            const QString text = v.toString();
            // Any refused text throws before a single statement runs, so the database gets none of
            // the rows.
            if (!values::fitsWidth(d->fields[i], v))
                throw DataSetError(
                    QStringLiteral("O campo \"%1\" aceita até %2 caracteres, e o texto informado "
                                   "tem %3.\n\nEncurte-o e grave novamente; nada foi gravado.")
                        .arg(userFieldName(i))
                        .arg(d->fields[i].size)
                        .arg(text.size()));
            // The first character outside Windows-1252 is named in the message.
            if (const auto bad = cp1252::firstUnencodable(text))
                throw DataSetError(
                    QStringLiteral(
                        "O campo \"%1\" contém o caractere \"%2\", que a base de dados não aceita "
                        "(ela guarda o texto no padrão Windows-1252).\n\nTroque-o por outro caractere e "
                        "grave novamente; nada foi gravado.")
                        .arg(userFieldName(i), *bad));
        }
    }

    ApplyResult result;
    ResetScope reset(*d);
    for (Record* r : pending) {
        // Checked before each row, so with maxErrors 1 the second failure is the last row tried.
        if (maxErrors >= 0 && result.failed > maxErrors)
            break;
        const RowStatus status = r->status;
        const ChangeKind kind =
            status == RowStatus::Inserted
                ? ChangeKind::Insert
                : (status == RowStatus::Deleted ? ChangeKind::Delete : ChangeKind::Update);
        // An inserted row has no original, so its current values identify it in failure reports.
        // Other rows use the values as read, so a key edited in memory still finds the stored row.
        const Values& keySource = status == RowStatus::Inserted ? r->values : r->pending->original;
        QVariant generatedValue;
        bool generatedBack = false;
        try {
            QVariantList params;
            QString sql;
            if (kind == ChangeKind::Insert) {
                QStringList cols;
                QStringList marks;
                for (int i : plan.updatable) {
                    const QVariant& v = r->values[static_cast<size_t>(i)];
                    // A generated key still at zero or null is left out so the database fills it
                    // in, and RETURNING reads it back.
                    if (i == plan.generated && isZeroOrNull(v)) {
                        generatedBack = true;
                        continue;
                    }
                    // If every value is null or generated, cols stays empty and the DEFAULT VALUES
                    // form is used.
                    if (values::isNull(v))
                        continue;  // the column's default applies
                    cols << plan.column[i];
                    marks << QStringLiteral("?");
                    params << v;
                }
                // Example: ID is generated and 0, NOME is "Ana", OBS is null. This gives "INSERT
                // INTO CLIENTE (NOME) VALUES (?) RETURNING ID" with params ["Ana"].
                sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(plan.table)
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(plan.table, cols.join(QStringLiteral(", ")),
                                                marks.join(QStringLiteral(", ")));
                if (generatedBack)
                    sql += QStringLiteral(" RETURNING ") + plan.column[plan.generated];
                db::Statement& st = statement(sql);
                st.execute(transaction, params);
                // If no row comes back, generatedValue stays null and the row keeps the value it
                // had.
                if (generatedBack && st.next())
                    generatedValue = st.value(0);
            } else if (kind == ChangeKind::Update) {
                QStringList sets;
                std::vector<int> written;
                for (int i : plan.updatable) {
                    const size_t s = static_cast<size_t>(i);
                    // Only columns that differ from the original are written. With none, no
                    // statement runs and the row still counts as applied.
                    if (sameValue(r->values[s], r->pending->original[s]))
                        continue;
                    sets << plan.column[i] + QStringLiteral(" = ?");
                    params << r->values[s];
                    written.push_back(i);
                }
                if (!sets.isEmpty()) {
                    // Only where each written column still holds what was read: a save never
                    // overwrites what another user saved meanwhile.
                    QString cond = where(r->pending->original, params);
                    // Parameter order matches the placeholders: SET values first, then key values
                    // from where(), then the original values of the written columns.
                    for (int i : written) {
                        const QVariant& v = r->pending->original[static_cast<size_t>(i)];
                        if (values::isNull(v)) {
                            cond += QStringLiteral(" AND ") + plan.column[i] + QStringLiteral(" IS NULL");
                        } else {
                            cond += QStringLiteral(" AND ") + plan.column[i] + QStringLiteral(" = ?");
                            params << v;
                        }
                    }
                    sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                              .arg(plan.table, sets.join(QStringLiteral(", ")), cond);
                    // Zero affected rows means the key or a compared column no longer matches.
                    // rowExists then picks between the two messages.
                    if (statement(sql).execute(transaction, params) == 0)
                        throw rowExists(r->pending->original) ? changedByAnother() : deletedByAnother();
                }
            } else {
                // A delete matches the key only, so it goes through even if another user changed
                // the other columns.
                const QString cond = where(r->pending->original, params);
                sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(plan.table, cond);
                if (statement(sql).execute(transaction, params) == 0)
                    throw deletedByAnother();
            }
        } catch (const db::Error& e) {
            ++result.failed;
            // The text stays on the pending record for rowError, and the row stays in the log for
            // the next apply.
            r->pending->error = e.text();
            result.failures.push_back(ApplyFailure{kind, keyOf(keySource), e});
            continue;
        }

        QVariant newKey;
        if (kind == ChangeKind::Insert && generatedBack && !values::isNull(generatedValue))
            newKey = values::assign(d->fields[plan.generated], generatedValue);
        ++result.applied;
        ApplyUndo undo;
        undo.status = status;
        // The pending record moves into the undo entry, leaving the row with none, as an
        // unmodified row has.
        undo.pending = std::move(r->pending);
        // An applied delete leaves the deleted list, and ownership of the record moves into the
        // undo entry so revertApply can put it back.
        if (kind == ChangeKind::Delete) {
            auto it = std::find_if(d->deleted.begin(), d->deleted.end(),
                                   [r](const std::unique_ptr<Record>& p) { return p.get() == r; });
            undo.deleted = std::move(*it);
            d->deleted.erase(it);
        } else {
            undo.live = r;
            r->status = RowStatus::Unmodified;
            // A returned key goes in through replaceValues so indexes, sums and the view follow
            // it. The continue skips the push at the end, because this entry was already pushed
            // and moved from.
            if (!values::isNull(newKey)) {
                const int g = plan.generated;
                undo.generatedField = g;
                undo.generatedBefore = r->values[static_cast<size_t>(g)];
                Values nv = r->values;
                nv[static_cast<size_t>(g)] = newKey;
                d->applyUndo.push_back(std::move(undo));
                d->replaceValues(r, std::move(nv));
                continue;
            }
        }
        d->applyUndo.push_back(std::move(undo));
    }
    return result;
}

// Puts every row the last apply wrote back into its pending state, for a transaction that was
// rolled back. Deleted records return to the deleted list with their pending record. Live rows get
// back their status, pending record and the generated field's previous value. With no undo entries
// it does nothing and starts no reset.
void DataSet::revertApply() {
    if (d->applyUndo.empty())
        return;
    ResetScope reset(*d);
    for (ApplyUndo& u : d->applyUndo) {
        if (u.deleted) {
            u.deleted->status = RowStatus::Deleted;
            u.deleted->pending = std::move(u.pending);
            d->deleted.push_back(std::move(u.deleted));
            continue;
        }
        Record* r = u.live;
        // Set only when an insert received a generated key. The value goes back through
        // replaceValues so indexes and sums match again.
        if (u.generatedField >= 0) {
            Values nv = r->values;
            nv[static_cast<size_t>(u.generatedField)] = u.generatedBefore;
            d->replaceValues(r, std::move(nv));
        }
        r->status = u.status;
        r->pending = std::move(u.pending);
    }
    d->applyUndo.clear();
}

}  // namespace karvo::dataset
