/*
 * Wraps a dataset as a read-only row source that tolerates an inactive dataset: moves do nothing,
 * eof reports true, and value returns an empty QVariant past the end or for a field the dataset
 * lacks.
 */
#include "reports/common/DataSetPipeline.h"

namespace karvo::reports {

void DataSetPipeline::first() {
    if (m_dataSet.isActive())
        m_dataSet.first();
}

void DataSetPipeline::next() {
    if (m_dataSet.isActive())
        m_dataSet.next();
}

bool DataSetPipeline::eof() const {
    return !m_dataSet.isActive() || m_dataSet.eof();
}

QVariant DataSetPipeline::value(const QString& field) const {
    if (eof() || !hasField(field))
        return {};
    return m_dataSet.value(field);
}

bool DataSetPipeline::hasField(const QString& field) const {
    return m_dataSet.fieldIndex(field) >= 0;
}

QStringList DataSetPipeline::fieldNames() const {
    QStringList names;
    for (const dataset::FieldDef& f : m_dataSet.fields())
        names.append(f.name);
    return names;
}

}  // namespace karvo::reports
