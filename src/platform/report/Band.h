#pragma once

#include "platform/report/Element.h"
#include "platform/report/PrintContext.h"

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

namespace karvo::report {

class Group;
class Report;

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter
};

// A horizontal strip of a report, printed once per page, per group instance, per row, or once.
//
// - Title: once, at the top of the first page, under the page header.
// - PageHeader / PageFooter: every page (PageFooter at the bottom); printOnFirstPage can skip page 1.
// - ColumnHeader: after the title and again at the top of every following page.
// - GroupHeader / GroupFooter: when the group's key changes; a header is kept on the page with what
//   follows it.
// - Detail: once per row; grows with texts that stretch; rowShading alternates a fill behind it.
// - Summary: once, after the last row.
// A band with no height and no elements prints nothing.
class Band {
  public:
    Band(BandKind kind, Report* report, Group* group = nullptr);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return m_kind; }
    Report* report() const { return m_report; }
    Group* group() const { return m_group; }

    QString name;
    double height = 0.0;  // designed height, mm
    bool visible = true;
    bool printOnFirstPage = true;  // page header and page footer
    // Detail: the first and second colours of the alternating fill behind the rows (both invalid: none).
    // The first printed row gets the first colour.
    QColor shadingFirst;
    QColor shadingSecond;
    // Before-print handler: the one set in code wins; otherwise the report's band handler of this name.
    QString beforePrintName;
    BandHandler beforePrint;

    const std::vector<std::unique_ptr<Element>>& elements() const { return m_elements; }
    Element* addElement(std::unique_ptr<Element> element);
    // Creates an element of type T (Label, DataField, Calc, Box, ...) at rect, in millimetres.
    template <class T>
    T* add(const QString& elementName, const QRectF& elementRect) {
        auto element = std::make_unique<T>();
        element->name = elementName;
        element->rect = elementRect;
        T* raw = element.get();
        addElement(std::move(element));
        return raw;
    }
    // Removes and destroys the element; false when it is not in this band.
    bool removeElement(const Element* element);
    bool isEmpty() const { return height <= 0 && m_elements.empty(); }
    bool hasShading() const { return shadingFirst.isValid() || shadingSecond.isValid(); }

  private:
    BandKind m_kind;
    Report* m_report;
    Group* m_group;
    std::vector<std::unique_ptr<Element>> m_elements;
};

QString bandKindName(BandKind kind);

}  // namespace karvo::report
