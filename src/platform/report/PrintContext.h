#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace karvo::report {

class Band;
class DataPipeline;
class Element;
class Report;

namespace engine {
class ReportRun;
}

// What a print handler can see: the current row of the report being printed (or of any bound pipeline),
// the page being filled, the current keys of the groups.
class PrintContext {
  public:
    explicit PrintContext(const engine::ReportRun& run) : m_run(run) {}

    // A field of the current row of this report's (or sub-report's) pipeline. Group headers see the
    // group's first row, group footers its last, the summary the report's last row.
    QVariant value(const QString& field) const;
    // A field of the current row of a pipeline bound to the report by name.
    QVariant value(const QString& pipeline, const QString& field) const;
    // The report (or sub-report) being printed.
    const Report& report() const;
    // Page number in the current page set, at the time the band is laid out (a band kept together with
    // the next ones may still move to the following page).
    int pageNumber() const;
    // 1-based number of the current detail row in this run of the report; 0 before the first.
    int rowNumber() const;
    // The current key of a group of this report; invalid when there is no such group.
    QVariant groupValue(const QString& groupName) const;
    bool hasData() const;
    QDateTime printTime() const;

  private:
    const engine::ReportRun& m_run;
};

// Handed to an element's print handler just before the element prints. The handler may change the
// value to print, give the text outright, or hide this one print. It may also change the element
// itself (its text, colours, visibility): such changes stay for the following prints, as in a report
// designer's event.
struct ElementEvent {
    const PrintContext& context;
    Element& element;
    QVariant value;               // field value, total, caption; the handler of an Expression sets it
    std::optional<QString> text;  // set to print exactly this text (the display format is skipped)
    bool visible = true;
};

// Handed to a band's before-print handler, once per band instance.
struct BandEvent {
    const PrintContext& context;
    Band& band;
    bool visible = true;  // false skips this instance only
};

using ElementHandler = std::function<void(ElementEvent&)>;
using BandHandler = std::function<void(BandEvent&)>;
// A computed value per row (group keys, values summed by a Calc).
using RowValueHandler = std::function<QVariant(const PrintContext&)>;

}  // namespace karvo::report
