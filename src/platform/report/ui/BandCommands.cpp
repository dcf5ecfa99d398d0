// The designer's band commands: heights and properties, groups on a field of the pipeline, and the
// bands a layout may leave empty. Each is one undo step.
#include "platform/report/ui/LayoutDesigner.h"

#include <algorithm>

namespace karvo::report {

namespace {

// Height given to a band that is added while its height is zero or less.
constexpr double kNewBandMm = 10.0;
// Height of the header and footer of a new group.
constexpr double kGroupBandMm = 5.0;

}  // namespace

void LayoutDesigner::setBandHeight(Band* band, double heightMm) {
    if (!band)
        return;
    // Negative heights are clamped to zero.
    band->height = std::max(0.0, heightMm);
    commit(QStringLiteral("Altura da faixa"), 10);
    changed();
}

void LayoutDesigner::setBandVisible(Band* band, bool visible) {
    if (!band)
        return;
    band->visible = visible;
    commit(QStringLiteral("Faixa visível"));
    changed();
}

void LayoutDesigner::setBandKeepTogether(Band* band, bool on) {
    // Only group bands have this flag. It is stored on the group, so the header and footer share
    // it.
    if (!band || !band->group())
        return;
    band->group()->keepTogether = on;
    commit(QStringLiteral("Manter o grupo junto"));
    changed();
}

void LayoutDesigner::setBandNewPage(Band* band, bool on) {
    if (!band || !band->group())
        return;
    band->group()->startOnNewPage = on;
    commit(QStringLiteral("Grupo em nova página"));
    changed();
}

Group* LayoutDesigner::addGroup(const QString& field) {
    const QString key = field.trimmed();
    // A blank field adds nothing, makes no undo step and returns nullptr.
    if (key.isEmpty())
        return nullptr;
    QString name;
    // Takes the first free numbered name: with Grupo1 and Grupo3 taken, the loop stops at Grupo2.
    for (int n = 1;; ++n) {
        name = QStringLiteral("Grupo") + QString::number(n);
        if (!m_work->findGroup(name))
            break;
    }
    Group& g = m_work->addGroup(name, key);
    g.header().height = kGroupBandMm;
    g.footer().height = kGroupBandMm;
    // The new group's header becomes the selected band, and the element selection is cleared.
    m_band = &g.header();
    m_selection.clear();
    commit(QStringLiteral("Novo grupo"));
    changed();
    return &g;
}

void LayoutDesigner::setGroupField(Group* group, const QString& field) {
    if (!group || field.trimmed().isEmpty())
        return;
    group->field = field.trimmed();
    commit(QStringLiteral("Campo do grupo"), 11);
    changed();
}

void LayoutDesigner::removeSelectedGroup() {
    if (!m_band || !m_band->group())
        return;
    Group* g = m_band->group();
    // The band selection is cleared before the group goes, so it is never left pointing at a band
    // of the removed group.
    m_band = nullptr;
    m_selection.clear();
    m_work->removeGroup(g);
    commit(QStringLiteral("Excluir grupo"));
    changed();
}

void LayoutDesigner::addBand(BandKind kind) {
    Band* band = nullptr;
    switch (kind) {
        case BandKind::Title:
            band = &m_work->title();
            break;
        case BandKind::PageHeader:
            band = &m_work->pageHeader();
            break;
        case BandKind::ColumnHeader:
            band = &m_work->columnHeader();
            break;
        case BandKind::Summary:
            band = &m_work->summary();
            break;
        case BandKind::PageFooter:
            band = &m_work->pageFooter();
            break;
        case BandKind::Detail:
            band = &m_work->detail();
            break;
        case BandKind::GroupHeader:
        case BandKind::GroupFooter:
            // Group bands come only with a group. Returning before band is used keeps the null
            // pointer from being dereferenced, and no undo step is made.
            return;  // addGroup
    }
    // A band that already has a height keeps it; adding only makes it visible and selects it.
    if (band->height <= 0)
        band->height = kNewBandMm;
    band->visible = true;
    m_band = band;
    m_selection.clear();
    commit(QStringLiteral("Nova faixa"));
    changed();
}

void LayoutDesigner::removeBand(Band* band) {
    if (!band)
        return;
    // A group band removes its whole group, through the selected-band path.
    if (band->group()) {
        m_band = band;
        removeSelectedGroup();
        return;
    }
    m_selection.clear();
    // Other bands stay in the layout: their elements are removed from the last one back, and the
    // height drops to zero.
    while (!band->elements().empty())
        band->removeElement(band->elements().back().get());
    band->height = 0;
    m_band = band;
    commit(QStringLiteral("Excluir faixa"));
    changed();
}

}  // namespace karvo::report
