#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace karvo::report {

// The rows a report (or a sub-report) prints, read forward from the first one.
//
// The engine calls first() at the start of every traversal and may traverse a pipeline more than once
// in one run (totals printed in group headers are computed ahead), so first() must rewind.
// Field names compare without regard to letter case.
class DataPipeline {
  public:
    virtual ~DataPipeline() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value; an invalid QVariant at eof or for a field the rows do not have.
    virtual QVariant value(const QString& field) const = 0;
    virtual bool hasField(const QString& field) const = 0;
    // The names of the fields, in order, for a designer's field lists; empty when unknown.
    virtual QStringList fieldNames() const { return {}; }
};

// Rows held in memory: a list of field names and one vector of values per row.
class RowsPipeline final : public DataPipeline {
  public:
    RowsPipeline() = default;
    explicit RowsPipeline(const QStringList& fields, QVector<QVector<QVariant>> rows = {});

    void setFields(const QStringList& fields);
    // A row shorter than the field list reads as null in the missing fields.
    void addRow(QVector<QVariant> row);
    void clear() {
        m_rows.clear();
        m_pos = 0;
    }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    void first() override { m_pos = 0; }
    void next() override {
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    bool eof() const override { return m_pos >= m_rows.size(); }
    QVariant value(const QString& field) const override;
    bool hasField(const QString& field) const override;
    QStringList fieldNames() const override { return m_fields; }

  private:
    QStringList m_fields;
    QHash<QString, int> m_index;  // upper-cased field name -> column
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_pos = 0;
};

// Key by which values compare for group breaks and master-detail links: 1,5 and 1,50 are the same key,
// a null and an empty text are the same key.
QString groupKey(const QVariant& value);

}  // namespace karvo::report
