/*
 * Keeps a band's elements as owned pointers, setting each one's back-pointer to the band as it is
 * added, and removes them by address. bandKindName gives each band kind its lower-camel name, and
 * an empty name for a value outside the enumeration.
 */
#include "platform/report/Band.h"

#include <algorithm>

namespace karvo::report {

Band::Band(BandKind kind, Report* report, Group* group) : m_kind(kind), m_report(report), m_group(group) {}

Element* Band::addElement(std::unique_ptr<Element> element) {
    // The band becomes the element's back-pointer before the move; add<T> depends on the returned
    // raw pointer staying valid for as long as the band holds the element.
    element->m_band = this;
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}

bool Band::removeElement(const Element* element) {
    const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                                 [element](const auto& e) { return e.get() == element; });
    if (it == m_elements.end())
        return false;
    // Erasing the unique_ptr destroys the element, so any other pointer to it dangles afterwards.
    m_elements.erase(it);
    return true;
}

QString bandKindName(BandKind kind) {
    switch (kind) {
        case BandKind::Title:
            return QStringLiteral("title");
        case BandKind::PageHeader:
            return QStringLiteral("pageHeader");
        case BandKind::ColumnHeader:
            return QStringLiteral("columnHeader");
        case BandKind::GroupHeader:
            return QStringLiteral("groupHeader");
        case BandKind::Detail:
            return QStringLiteral("detail");
        case BandKind::GroupFooter:
            return QStringLiteral("groupFooter");
        case BandKind::Summary:
            return QStringLiteral("summary");
        case BandKind::PageFooter:
            return QStringLiteral("pageFooter");
    }
    // Reached only by a value outside the listed kinds, such as a cast integer.
    return QString();
}

}  // namespace karvo::report
