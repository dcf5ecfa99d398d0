#pragma once

#include "platform/core/Decimal.h"
#include "platform/report/Calc.h"

#include <QHash>
#include <QVariant>
#include <vector>

namespace karvo::report::engine {

// An exact running sum and a count.
class Accumulator {
  public:
    void add(const QVariant& value);
    void reset() { *this = Accumulator(); }
    QVariant result(CalcFunction function) const;

  private:
    Decimal m_sum;
    qint64 m_count = 0;
    // Past the 64-bit exact range the sum goes on in double rather than failing the report.
    bool m_inexact = false;
    double m_double = 0.0;
};

// The totals of every Calc of a report run, per instance of its scope, gathered in a first traversal of
// the rows so that headers can print them.
class Totals {
  public:
    // scopeLevel: -1 for the whole run, otherwise the group level.
    void addCalc(const Calc* calc, int scopeLevel);
    const std::vector<std::pair<const Calc*, int>>& calcs() const { return m_calcs; }
    int scopeLevel(const Calc* calc) const { return m_scope.value(calc, -1); }

    // One row: instances[level] is the 0-based instance number of every group level for that row.
    void addRow(const Calc* calc, const std::vector<int>& instances, const QVariant& value);
    // Total of the calc's scope instance that contains the given instance numbers (0 with no row).
    QVariant total(const Calc* calc, const std::vector<int>& instances) const;

  private:
    std::vector<std::pair<const Calc*, int>> m_calcs;
    QHash<const Calc*, int> m_scope;
    QHash<const Calc*, std::vector<Accumulator>> m_values;
};

}  // namespace karvo::report::engine
