#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/report/DataPipeline.h"

namespace karvo::reports {

// A report pipeline over an in-memory table: the rows of its view (filter and sort order as they
// stand), read from the first. A closed table reads as having no rows. Moving through the rows
// moves the table's cursor, as a report over a client dataset does.
class DataSetPipeline final : public report::DataPipeline {
  public:
    explicit DataSetPipeline(dataset::DataSet& dataSet) : m_dataSet(dataSet) {}

    dataset::DataSet& dataSet() const { return m_dataSet; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    bool hasField(const QString& field) const override;
    QStringList fieldNames() const override;

  private:
    dataset::DataSet& m_dataSet;
};

}  // namespace karvo::reports
