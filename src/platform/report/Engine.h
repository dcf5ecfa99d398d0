#pragma once

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

namespace karvo::report {

// Lays a report out into pages (the first phase; painting and exports read the resulting Document).
//
// The rows are read once ahead, to know every group's totals and where groups end, and once to print;
// band and element handlers run once per printed band instance, in row order. Pipelines bound to the
// report are positioned on their first row before the layout starts, so fields of header pipelines read
// their one row. A report with no pipeline at all prints its detail band once.
class Engine {
  public:
    explicit Engine(Report& report, const RunOptions& options = RunOptions());

    Document run();

    // Used while running.
    QDateTime printTime() const { return m_printTime; }
    void warn(const QString& message);

  private:
    Report& m_report;
    QDateTime m_printTime;
    QStringList m_warnings;
    QSet<QString> m_warned;
};

}  // namespace karvo::report
