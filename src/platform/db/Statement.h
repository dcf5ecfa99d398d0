#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace karvo::db {

enum class FieldType {
    Text,       // VARCHAR
    FixedText,  // CHAR
    Binary,     // CHAR/VARCHAR CHARACTER SET OCTETS
    SmallInt,
    Integer,
    BigInt,
    Decimal,  // NUMERIC/DECIMAL with decimals
    Double,   // FLOAT, DOUBLE PRECISION
    Date,
    Time,
    Timestamp,
    Memo,  // BLOB SUB_TYPE TEXT
    Blob,  // other BLOBs
    Boolean,
    Other
};

struct Column {
    QString name;      // the column's own name (empty for expressions)
    QString alias;     // the name the SELECT gives it; what callers look up
    QString relation;  // the table it comes from, when it is a table column
    FieldType type = FieldType::Other;
    int length = 0;  // characters for text, bytes for binary
    int scale = 0;   // decimals of NUMERIC/DECIMAL
    bool nullable = true;
};

// A prepared statement. Prepare once, then bind and execute as often as needed, in any transaction
// of the same connection. A SELECT opens a cursor read with next(); other statements run at once.
//
// Parameters are '?' markers, or ':NAME' markers when the statement is made with NamedParameters
// (the same name may appear several times; a name is matched without regard to letter case).
// A bound value is sent with its own type (a QString as text, a Decimal with its decimals...) and
// Firebird converts it to the column's type, so a value never passes through text built into SQL.
class Statement {
  public:
    enum class ParamStyle { Positional, NamedParameters };

    Statement(Connection& connection, const QString& sql, ParamStyle style = ParamStyle::Positional);
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;

    const QString& sql() const;
    int paramCount() const;
    // Names of the parameters in marker order (NamedParameters only; duplicates kept).
    QStringList paramNames() const;
    void bind(int index, const QVariant& value);
    void bind(const QString& name, const QVariant& value);
    void bindAll(const QVariantList& values);
    void clearBindings();

    // Runs the statement. For a SELECT the cursor is opened (an open cursor of this statement is
    // closed first) and -1 is returned; otherwise the number of rows affected.
    // EXECUTE PROCEDURE and INSERT ... RETURNING give their one row through next().
    qint64 execute(Transaction& transaction);
    qint64 execute(Transaction& transaction, const QVariantList& values);

    bool hasCursor() const;
    // Advances to the next row; false (and the cursor closed) after the last one.
    bool next();
    void close();

    int columnCount() const;
    const Column& column(int index) const;
    // Index of the column whose alias is name (letter case ignored), -1 when none.
    int columnIndex(QStringView name) const;
    // The current row's value, held by the statement until the next row (copy it to keep it).
    const QVariant& value(int index) const;
    // Throws Error when there is no such column.
    const QVariant& value(QStringView name) const;
    bool isNull(int index) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> m_impl;
};

// Called with the text (with '?' markers) and bound values of every statement about to run, while
// set: the benchmark replays a run's queries with it. Not thread-safe; empty (the default) traces nothing.
using ExecuteTrace = std::function<void(const QString& sql, const QVariantList& values)>;
void setExecuteTrace(ExecuteTrace trace);

// Turns ':NAME' markers into '?' outside quoted text and comments. PSQL bodies must not go through
// this (their ':VAR' references are not parameters).
struct NamedSql {
    QString sql;
    QStringList names;
};
NamedSql toPositional(const QString& sql);

}  // namespace karvo::db
