#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>

namespace karvo::dataset {

class DataSet;
// The value of a nested field in one row.
using NestedTable = std::shared_ptr<DataSet>;

// The kinds of value a dataset field holds, and what a value of each kind is in a QVariant:
//   String, FixedString, Memo -> QString (a fixed string keeps its padding; comparisons ignore
//                                trailing blanks)
//   SmallInt, Integer         -> int
//   BigInt                    -> qint64
//   Decimal                   -> karvo::Decimal, with the field's scale (exact: money, NUMERIC)
//   Double                    -> double
//   Date, Time                -> QDate, QTime
//   DateTime                  -> QDateTime, wall-clock time (no time zone conversion)
//   Boolean                   -> bool
//   Blob                      -> QByteArray
//   Nested                    -> a DataSet of its own per row (see DataSet::nested)
// A null value is an invalid QVariant.
enum class FieldType {
    String,
    FixedString,
    SmallInt,
    Integer,
    BigInt,
    Decimal,
    Double,
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
    Boolean,
    Nested
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    // Characters of a text field (0: no limit): a longer value is cut when assigned, or, in a table
    // saved to the database, kept and refused by the save; digits of a Decimal.
    int size = 0;
    // Decimals of a Decimal field; assigned values are rounded to it (half away from zero).
    int scale = 0;
    // post() refuses a row whose value is null.
    bool required = false;
    // A Decimal with 4 decimals kept as a currency amount: shown with 2 decimals and written to
    // data packets as a money field.
    bool money = false;
    // Column title of grids; the name when empty.
    QString label;
    // Fields of a nested table.
    QList<FieldDef> children;

    static FieldDef string(const QString& name, int width);
    static FieldDef fixedString(const QString& name, int width);
    static FieldDef smallInt(const QString& name);
    static FieldDef integer(const QString& name);
    static FieldDef bigInt(const QString& name);
    static FieldDef decimal(const QString& name, int scale, int precision = 18);
    static FieldDef currency(const QString& name);
    static FieldDef floating(const QString& name);
    static FieldDef date(const QString& name);
    static FieldDef time(const QString& name);
    static FieldDef dateTime(const QString& name);
    static FieldDef memo(const QString& name);
    static FieldDef blob(const QString& name);
    static FieldDef boolean(const QString& name);
    static FieldDef nested(const QString& name, const QList<FieldDef>& children);

    FieldDef& withRequired(bool value = true) {
        required = value;
        return *this;
    }
    FieldDef& withLabel(const QString& text) {
        label = text;
        return *this;
    }
    QString displayLabel() const { return label.isEmpty() ? name : label; }
    bool isText() const;
    bool isNumeric() const;
};

}  // namespace karvo::dataset

Q_DECLARE_METATYPE(karvo::dataset::NestedTable)
