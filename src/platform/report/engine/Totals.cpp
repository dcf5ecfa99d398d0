/*
 * Gathers the totals of each registered Calc, one accumulator per instance of the calc's scope.
 * addCalc records a calc with its scope level, addRow feeds a row's value into the accumulator
 * chosen by that row's instance number at the level, and total reads it back. Accumulators keep an
 * exact decimal sum and move to a double sum once decimal addition throws.
 */
#include "platform/report/engine/Totals.h"

#include "platform/report/NumberFormat.h"

#include <stdexcept>

namespace karvo::report::engine {

void Accumulator::add(const QVariant& value) {
    // Invalid and null values are neither counted nor summed. A value that does not convert to a
    // decimal is counted but adds nothing.
    if (!value.isValid() || value.isNull())
        return;
    ++m_count;
    const auto number = NumberFormat::toDecimal(value);
    if (!number)
        return;
    if (!m_inexact) {
        try {
            m_sum += *number;
            return;
        } catch (const std::exception&) {
            // The double sum starts from the exact sum so far, and every later value is added as a
            // double.
            m_inexact = true;
            m_double = m_sum.toDouble();
        }
    }
    m_double += number->toDouble();
}

QVariant Accumulator::result(CalcFunction function) const {
    // Count returns the count whatever the sum state; every other function returns the sum.
    if (function == CalcFunction::Count)
        return QVariant::fromValue(m_count);
    if (m_inexact)
        return QVariant(m_double);
    return QVariant::fromValue(m_sum);
}

void Totals::addCalc(const Calc* calc, int scopeLevel) {
    m_calcs.emplace_back(calc, scopeLevel);
    m_scope.insert(calc, scopeLevel);
    m_values.insert(calc, {});
}

void Totals::addRow(const Calc* calc, const std::vector<int>& instances, const QVariant& value) {
    const int level = m_scope.value(calc, -1);
    // A run-wide calc (level -1), or one never registered, always uses accumulator 0; otherwise
    // the row's instance number at the scope level picks it, and the vector grows to reach it.
    const size_t index = level < 0 ? 0 : static_cast<size_t>(instances[static_cast<size_t>(level)]);
    std::vector<Accumulator>& values = m_values[calc];
    if (values.size() <= index)
        values.resize(index + 1);
    values[index].add(value);
}

QVariant Totals::total(const Calc* calc, const std::vector<int>& instances) const {
    const int level = m_scope.value(calc, -1);
    // A level past the end of instances or a negative instance number falls back to accumulator 0.
    const size_t index = level < 0 || static_cast<size_t>(level) >= instances.size() ||
                                 instances[static_cast<size_t>(level)] < 0
                             ? 0
                             : static_cast<size_t>(instances[static_cast<size_t>(level)]);
    const auto it = m_values.constFind(calc);
    if (it == m_values.constEnd() || index >= it->size())
        return Accumulator().result(calc->function);
    return (*it)[index].result(calc->function);
}

}  // namespace karvo::report::engine
