#pragma once

#include "platform/report/DataPipeline.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace karvo::report::engine {

// The one row of a report that has no pipeline: its detail band prints once.
class SingleRowPipeline final : public DataPipeline {
  public:
    void first() override { m_done = false; }
    void next() override { m_done = true; }
    bool eof() const override { return m_done; }
    QVariant value(const QString&) const override { return QVariant(); }
    bool hasField(const QString&) const override { return false; }

  private:
    bool m_done = false;
};

// A pipeline named by the report but not bound: no row.
class EmptyPipeline final : public DataPipeline {
  public:
    void first() override {}
    void next() override {}
    bool eof() const override { return true; }
    QVariant value(const QString&) const override { return QVariant(); }
    bool hasField(const QString&) const override { return false; }
};

// The rows of a detail pipeline that belong to the current master row.
class LinkedPipeline final : public DataPipeline {
  public:
    LinkedPipeline(DataPipeline* inner, QVector<QPair<QString, QString>> wanted)
        : m_inner(inner), m_wanted(std::move(wanted)) {}
    void first() override;
    void next() override;
    bool eof() const override { return m_inner->eof(); }
    QVariant value(const QString& field) const override { return m_inner->value(field); }
    bool hasField(const QString& field) const override { return m_inner->hasField(field); }

  private:
    void skip();
    bool matches() const;
    DataPipeline* m_inner;
    QVector<QPair<QString, QString>> m_wanted;
};

}  // namespace karvo::report::engine
