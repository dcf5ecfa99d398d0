#pragma once

// Value rules of dataset fields: conversion on assignment, comparison, hash keys and text.
// Shared by the dataset, its criteria, the data packets and the grid model.

#include "platform/core/Decimal.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <optional>

namespace karvo::dataset {

// A value a field cannot hold: "Valor inválido para o campo "Ano": "20x4"."
class InvalidFieldValue : public DataSetError {
  public:
    InvalidFieldValue(const QString& fieldName, const QVariant& value);
    const QVariant& value() const { return m_value; }

  private:
    QVariant m_value;
};

}  // namespace karvo::dataset

namespace karvo::dataset::values {

bool isNull(const QVariant& v);

// v as the kind of value field f holds, or nothing when it cannot be (a text that is no number
// for a numeric field...). Null stays null; an empty or blank text is null for every field that
// is not a text field. Decimals are rounded to the field's scale. Texts are not cut.
std::optional<QVariant> convert(const FieldDef& f, const QVariant& v);
// What an assignment does with a text longer than its field's width.
enum class LongText {
    Cut,  // cut to the width (tables of the program's own)
    Keep  // kept whole, so that saving it can refuse it (tables saved to the database)
};
// convert() for an assignment. Blanks beyond the width are always dropped. A value that cannot be
// converted throws InvalidFieldValue naming the field by its column.
QVariant assign(const FieldDef& f, const QVariant& v, LongText longText = LongText::Cut);
// Whether f is a text field of a set width (its column's length).
bool hasWidth(const FieldDef& f);
// Whether a value assigned to f fits its width (always, but for a text longer than a text field).
bool fitsWidth(const FieldDef& f, const QVariant& v);

// Values already converted to the field's kind. Text: a null equals an empty text; fixed texts
// ignore trailing blanks; caseInsensitive ignores letter case.
bool equal(const FieldDef& f, const QVariant& a, const QVariant& b, bool caseInsensitive = false);
// Ordering: nulls first; text in a dictionary order (accents and letter case count only when
// everything else is equal, so "Álvaro" sorts beside "Alvaro", not after "Zélia").
int compare(const FieldDef& f, const QVariant& a, const QVariant& b, bool caseInsensitive = false);
// Appends a text that is equal for two values exactly when equal() says so (for hash indexes).
void appendKey(QString& key, const FieldDef& f, const QVariant& v, bool caseInsensitive = false);

// The value as text, as a Brazilian user reads it without grouping: "1234,50", "05/03/2014",
// "13:45:30", "05/03/2014 13:45:30"; null gives an empty text.
QString text(const FieldDef& f, const QVariant& v);
// The value as a grid shows it (pt_BR): amounts "1.234,56" (money fields and floating values with
// 2 decimals, other decimals with their scale), dates dd/MM/yyyy, booleans "Sim"/"Não", memos
// their first line.
QString display(const FieldDef& f, const QVariant& v);

// Typed reads; null gives 0, an empty date and so on. A value that cannot be read as the asked
// kind throws InvalidFieldValue naming the field by its column.
qint64 toInt64(const FieldDef& f, const QVariant& v);
Decimal toDecimal(const FieldDef& f, const QVariant& v);
double toDouble(const FieldDef& f, const QVariant& v);
QDate toDate(const FieldDef& f, const QVariant& v);
QTime toTime(const FieldDef& f, const QVariant& v);
QDateTime toDateTime(const FieldDef& f, const QVariant& v);
bool toBool(const FieldDef& f, const QVariant& v);

// Text forms accepted for dates and times: dd/MM/yyyy, dd.MM.yyyy, yyyy-MM-dd, yyyyMMdd;
// hh:mm[:ss[.zzz]]; a date and a time separated by a blank or 'T'.
std::optional<QDate> parseDate(QStringView text);
std::optional<QTime> parseTime(QStringView text);
std::optional<QDateTime> parseDateTime(QStringView text);

}  // namespace karvo::dataset::values
