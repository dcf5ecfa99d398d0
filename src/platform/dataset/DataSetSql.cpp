// DataSet: reading rows from the database.

#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValue.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QSet>

namespace karvo::dataset {
namespace {

// Maps a database column's type to a field of the matching kind. Text and fixed text keep the
// column length. Binary keeps it as the blob's size. Other becomes a string of length 0.
FieldDef fieldFromColumn(const db::Column& c, const QString& name) {
    FieldDef f;
    switch (c.type) {
        case db::FieldType::Text:
            f = FieldDef::string(name, c.length);
            break;
        case db::FieldType::FixedText:
            f = FieldDef::fixedString(name, c.length);
            break;
        case db::FieldType::Binary:
            f = FieldDef::blob(name);
            f.size = c.length;
            break;
        case db::FieldType::SmallInt:
            f = FieldDef::smallInt(name);
            break;
        case db::FieldType::Integer:
            f = FieldDef::integer(name);
            break;
        case db::FieldType::BigInt:
            f = FieldDef::bigInt(name);
            break;
        case db::FieldType::Decimal:
            f = FieldDef::decimal(name, c.scale);
            break;
        case db::FieldType::Double:
            f = FieldDef::floating(name);
            break;
        case db::FieldType::Date:
            f = FieldDef::date(name);
            break;
        case db::FieldType::Time:
            f = FieldDef::time(name);
            break;
        case db::FieldType::Timestamp:
            f = FieldDef::dateTime(name);
            break;
        case db::FieldType::Memo:
            f = FieldDef::memo(name);
            break;
        case db::FieldType::Blob:
            f = FieldDef::blob(name);
            break;
        case db::FieldType::Boolean:
            f = FieldDef::boolean(name);
            break;
        case db::FieldType::Other:
            f = FieldDef::string(name, 0);
            break;
    }
    // Only table columns: expressions are often described as not nullable.
    f.required = !c.nullable && !c.relation.isEmpty();
    return f;
}

}  // namespace

// Dropping the prepared and apply statements only when the connection really changes keeps them
// for a repeated call with the same connection. open() still re-prepares if the statement was made
// on another connection.
void DataSet::setConnection(db::Connection* connection) {
    if (connection != d->connection) {
        d->prepared.reset();
        d->applyStatements.clear();
    }
    d->connection = connection;
}

db::Connection* DataSet::connection() const {
    return d->connection;
}

void DataSet::setCommandText(const QString& sql) {
    d->commandText = sql;
}
const QString& DataSet::commandText() const {
    return d->commandText;
}

// Names are stored upper-case, so binding in open() matches them whatever their case in the SQL.
// Setting one switches to named style but leaves the positional list in place.
void DataSet::setParam(const QString& name, const QVariant& value) {
    d->positional = false;
    d->namedParams.insert(name.toUpper(), value);
}

void DataSet::setParams(const QVariantList& positional) {
    d->positional = true;
    d->positionalParams = positional;
}

void DataSet::clearParams() {
    d->namedParams.clear();
    d->positionalParams.clear();
    d->positional = false;
}

// Runs the read in a read-only transaction of its own, which is committed only after open(tx)
// returns; an exception skips the commit.
void DataSet::open() {
    if (!d->connection)
        throw DataSetError(QStringLiteral("O conjunto de dados não tem conexão com a base de dados."));
    db::Transaction tx(*d->connection, db::Transaction::Mode::ReadOnly);
    open(tx);
    tx.commit();
}

// Closes first, so a failure after this point leaves the dataset closed. The prepared statement is
// reused only when the cache key and connection match. The key prefixes "?" or ":" to the SQL, so
// the same text under the other parameter style is prepared again: "select 1" positional keys as
// "?select 1".
void DataSet::open(db::Transaction& transaction) {
    if (d->commandText.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("O conjunto de dados não tem comando SQL."));
    close();
    db::Connection& conn = transaction.connection();
    const auto style =
        d->positional ? db::Statement::ParamStyle::Positional : db::Statement::ParamStyle::NamedParameters;
    const QString cacheKey = (d->positional ? QStringLiteral("?") : QStringLiteral(":")) + d->commandText;
    try {
        if (!d->prepared || d->preparedSql != cacheKey || d->preparedConnection != &conn) {
            d->prepared.reset();
            d->prepared = std::make_unique<db::Statement>(conn, d->commandText, style);
            d->preparedSql = cacheKey;
            d->preparedConnection = &conn;
        }
        db::Statement& st = *d->prepared;
        if (d->positional) {
            st.bindAll(d->positionalParams);
        } else {
            // Each distinct name is bound once, compared upper-case. A name with no stored value
            // throws with the name as written in the SQL.
            QSet<QString> done;
            for (const QString& name : st.paramNames()) {
                const QString key = name.toUpper();
                if (done.contains(key))
                    continue;
                done.insert(key);
                const auto it = d->namedParams.constFind(key);
                if (it == d->namedParams.cend())
                    throw DataSetError(QStringLiteral("Parâmetro \"%1\" sem valor.").arg(name));
                st.bind(name, it.value());
            }
        }
        st.execute(transaction);

        // Field names come from the alias, else the column name, else COLUMN<i+1>. Clashes are
        // found case-insensitively and get the first free suffix: columns ID, Id, ID become ID,
        // Id_1, ID_2.
        QList<FieldDef> defs;
        std::vector<FieldOrigin> origins;
        QSet<QString> used;
        const int columns = st.columnCount();
        for (int i = 0; i < columns; ++i) {
            const db::Column& c = st.column(i);
            QString name = c.alias.isEmpty() ? c.name : c.alias;
            if (name.isEmpty())
                name = QStringLiteral("COLUMN%1").arg(i + 1);
            const QString base = name;
            for (int n = 1; used.contains(name.toUpper()); ++n)
                name = QStringLiteral("%1_%2").arg(base).arg(n);
            used.insert(name.toUpper());
            defs << fieldFromColumn(c, name);
            // Keeps the column's own name and table rather than the alias, one entry per field in
            // field order.
            origins.push_back({c.relation, c.name});
        }
        std::vector<Values> rows;
        while (st.next()) {
            Values v(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i)
                v[static_cast<size_t>(i)] = st.value(i);
            rows.push_back(std::move(v));
        }
        d->adopt(std::move(defs), std::move(rows));
        d->origins = std::move(origins);
    } catch (...) {
        d->prepared.reset();
        throw;
    }
}

// Reopens through open(), so it needs a connection. It goes back to the same row by the update
// table's key values when there is one and a current row. Otherwise it goes to the old view
// position, clamped: at position 5 with 3 rows left, the cursor lands on position 2.
void DataSet::refresh() {
    d->requireActive();
    d->checkBrowse();
    QVariantList key;
    QString keyFields;
    if (d->updateTable && d->current) {
        keyFields = d->updateTable->keyFields.join(u';');
        for (const QString& k : d->updateTable->keyFields)
            key << value(k);
    }
    const int oldPos = d->cursorPos();
    open();
    if (!keyFields.isEmpty() && locate(keyFields, key))
        return;
    if (oldPos >= 0)
        d->setCurrentAt(oldPos);
}

}  // namespace karvo::dataset
