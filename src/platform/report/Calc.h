#pragma once

#include "platform/report/Element.h"

namespace karvo::report {

enum class CalcFunction { Sum, Count };

// Over which rows a Calc adds up.
enum class CalcScope {
    Auto,    // the group of the header or footer it lies in; the whole report anywhere else
    Report,  // every row of the report (or of this run of the sub-report)
    Group,   // the current instance of the group named in Calc::group
};

// A total of a field.
//
// In group headers, group footers, the summary, the title and page bands it prints the total of the
// whole current instance of its scope, computed ahead (so a group header can show its group's sum). In
// the detail band it prints the running total up to and including the current row.
//
// Every row of the scope counts, also rows whose detail band is hidden (a report that shows only its
// group lines still totals every row); use a value handler to leave rows out.
//
// Sums are exact: Decimal values add as Decimal, integers as integers, doubles through their 15
// significant digits; a null adds nothing. With no row the total is 0 (a blank report prints 0,00).
// Count counts the rows whose value is not null (every row when no field is given).
class Calc final : public TextElement {
  public:
    ElementType type() const override { return ElementType::Calc; }

    QString field;
    CalcFunction function = CalcFunction::Sum;
    CalcScope scope = CalcScope::Auto;
    QString group;  // with CalcScope::Group
    // The value a row adds, in place of the field (for totals that skip some rows: return an invalid
    // QVariant). Runs for every row, possibly more than once per run: it must depend only on the row.
    QString valueHandlerName;
    RowValueHandler valueHandler;
};

}  // namespace karvo::report
