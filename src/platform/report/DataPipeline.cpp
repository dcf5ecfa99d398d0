/*
 * Implements the in-memory pipeline and the group key. Field names map, upper-cased, to column
 * indexes, so lookups ignore case. A position walks the row vectors, and value reads one column of
 * the current row.
 */
#include "platform/report/DataPipeline.h"

#include "platform/core/Decimal.h"

#include <QDate>
#include <QDateTime>

namespace karvo::report {

RowsPipeline::RowsPipeline(const QStringList& fields, QVector<QVector<QVariant>> rows)
    : m_rows(std::move(rows)) {
    setFields(fields);
}

void RowsPipeline::setFields(const QStringList& fields) {
    m_fields = fields;
    m_index.clear();
    // QHash::insert replaces an existing entry, so two names that differ only in case keep the
    // later column.
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields[i].toUpper(), i);
}

void RowsPipeline::addRow(QVector<QVariant> row) {
    m_rows.push_back(std::move(row));
}

QVariant RowsPipeline::value(const QString& field) const {
    if (eof())
        return {};
    const auto it = m_index.constFind(field.toUpper());
    if (it == m_index.constEnd())
        return {};
    const QVector<QVariant>& row = m_rows[m_pos];
    // A row shorter than the field list gives an invalid QVariant for the missing columns, for
    // example column 3 of a two-value row.
    return *it < row.size() ? row[*it] : QVariant();
}

bool RowsPipeline::hasField(const QString& field) const {
    return m_index.contains(field.toUpper());
}

QString groupKey(const QVariant& value) {
    // Invalid and null values both give an empty string, the same key as an empty text.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<karvo::Decimal>())
        return value.value<karvo::Decimal>().normalized().toString();
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime:
            return value.toDateTime().toString(Qt::ISODateWithMs);
        default:
            return value.toString();
    }
}

}  // namespace karvo::report
