/*
 * Draws the working layout as stacked bands on a widget and turns mouse and key input into edits
 * through the LayoutDesigner. relayout stores each band's pixel top in m_bandTop and sizes the
 * widget; painting, hit tests and element rectangles all read that list, so it has to be rebuilt
 * when bands or their heights change. A press picks an element, a band's bottom edge or empty band
 * space and sets a drag mode. Moves apply snapped geometry live, and release turns the drag into
 * one commit or a rubber-band selection. It also supplies the caption text shown for bands and
 * elements.
 */
#include "platform/report/ui/DesignCanvas.h"

#include "platform/report/Calc.h"
#include "platform/report/Report.h"
#include "platform/report/ui/LayoutDesigner.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace karvo::report {

namespace {

constexpr int kGrip = 6;         // pixels of the resize corner and the band edge
constexpr double kStepMm = 0.5;  // arrow keys

// None and any unlisted value give an empty string, so no caption is drawn.
QString systemCaption(SystemVariable v) {
    switch (v) {
        case SystemVariable::PageNumber:
            return QStringLiteral("<Página>");
        case SystemVariable::PageCount:
            return QStringLiteral("<Páginas>");
        case SystemVariable::PageOfPages:
            return QStringLiteral("<Página N de M>");
        case SystemVariable::PrintDate:
            return QStringLiteral("<Data>");
        case SystemVariable::PrintTime:
            return QStringLiteral("<Hora>");
        case SystemVariable::PrintDateTime:
            return QStringLiteral("<Data e hora>");
        case SystemVariable::None:
            break;
    }
    return QString();
}

}  // namespace

// The kind's name, then the group's name and field for group bands, and a hidden marker for bands
// that are not visible.
QString bandCaption(const Band& band) {
    QString text;
    switch (band.kind()) {
        case BandKind::Title:
            text = QStringLiteral("Título");
            break;
        case BandKind::PageHeader:
            text = QStringLiteral("Cabeçalho da página");
            break;
        case BandKind::ColumnHeader:
            text = QStringLiteral("Cabeçalho das colunas");
            break;
        case BandKind::GroupHeader:
            text = QStringLiteral("Cabeçalho do grupo");
            break;
        case BandKind::Detail:
            text = QStringLiteral("Detalhe");
            break;
        case BandKind::GroupFooter:
            text = QStringLiteral("Rodapé do grupo");
            break;
        case BandKind::Summary:
            text = QStringLiteral("Resumo");
            break;
        case BandKind::PageFooter:
            text = QStringLiteral("Rodapé da página");
            break;
    }
    if (band.group())
        text += QStringLiteral(" ") + band.group()->name + QStringLiteral(" (") + band.group()->field +
                QStringLiteral(")");
    if (!band.visible)
        text += QStringLiteral(" - oculta");
    return text;
}

// The text drawn inside an element on the canvas. Boxes, lines and pictures that hold an image get
// none, since their shape or image stands in for it.
QString elementCaption(const Element& e) {
    switch (e.type()) {
        case ElementType::Label:
            return static_cast<const Label&>(e).text;
        case ElementType::Field:
            return QStringLiteral("[") + static_cast<const DataField&>(e).field + QStringLiteral("]");
        case ElementType::Calc: {
            const auto& c = static_cast<const Calc&>(e);
            // Any function other than Sum is shown with the count caption.
            return (c.function == CalcFunction::Sum ? QStringLiteral("Soma(") : QStringLiteral("Contagem(")) +
                   c.field + QStringLiteral(")");
        }
        case ElementType::System:
            return systemCaption(static_cast<const SystemField&>(e).variable);
        case ElementType::Expression:
            // An expression shows its print handler's name when it has one, and the element's name
            // otherwise.
            return QStringLiteral("=") + (e.onPrintName.isEmpty() ? e.name : e.onPrintName);
        case ElementType::Subreport:
            return QStringLiteral("Sub-relatório ") + static_cast<const Subreport&>(e).report().pipeline;
        case ElementType::Picture: {
            const auto& p = static_cast<const Picture&>(e);
            return p.image.isNull() ? QStringLiteral("[") + p.field + QStringLiteral("]") : QString();
        }
        case ElementType::Box:
        case ElementType::Line:
            break;
    }
    return QString();
}

DesignCanvas::DesignCanvas(LayoutDesigner* designer) : QWidget(designer), m_designer(designer) {
    setObjectName(QStringLiteral("canvas"));
    // Strong focus lets the canvas receive the arrow and shortcut keys. relayout runs before the
    // first paint so that m_bandTop is filled.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    relayout();
}

// Each band gets a caption strip of kCaption pixels above its top and a 2-pixel gap below it. For
// example, at 4 px per mm a 10 mm band takes kCaption + 40 + 2 pixels, and the first band's top is
// kRuler + kCaption.
void DesignCanvas::relayout() {
    m_bandTop.clear();
    int y = kRuler;
    for (Band* b : m_designer->workingLayout().bands()) {
        m_bandTop.push_back({b, y + kCaption});
        y += kCaption + qRound(b->height * m_pxPerMm) + 2;
    }
    const double width = m_designer->workingLayout().page.bodyWidthMm();
    // The width is the left ruler plus the page's body width. The extra pixel on each axis leaves
    // room for the last edge line.
    setFixedSize(kRuler + qRound(width * m_pxPerMm) + 1, y + 1);
    update();
}

// A linear search; -1 means the band is not in the laid-out list.
int DesignCanvas::bandTop(const Band* band) const {
    for (const auto& [b, top] : m_bandTop)
        if (b == band)
            return top;
    return -1;
}

QRect DesignCanvas::bandArea(const Band& band) const {
    const int top = bandTop(&band);
    if (top < 0)
        return QRect();
    // The band spans the full width right of the ruler and its height in pixels; an unknown band
    // gives an empty rectangle.
    return QRect(kRuler, top, width() - kRuler, qRound(band.height * m_pxPerMm));
}

QRect DesignCanvas::elementArea(const Element& e) const {
    const int top = bandTop(e.band());
    // Each side is at least 2 pixels, so zero-sized elements can still be seen and clicked.
    return QRect(kRuler + qRound(e.rect.x() * m_pxPerMm), top + qRound(e.rect.y() * m_pxPerMm),
                 qMax(2, qRound(e.rect.width() * m_pxPerMm)), qMax(2, qRound(e.rect.height() * m_pxPerMm)));
}

void DesignCanvas::paintRulers(QPainter& p) const {
    p.fillRect(QRect(0, 0, width(), kRuler), QColor(240, 240, 240));
    p.fillRect(QRect(0, 0, kRuler, height()), QColor(240, 240, 240));
    p.setPen(QColor(90, 90, 90));
    QFont f = font();
    f.setPixelSize(8);
    p.setFont(f);
    const double widthMm = m_designer->workingLayout().page.bodyWidthMm();
    // Ticks fall on every whole millimetre up to the body width: 10 px long on each centimetre, 6
    // px on each half-centimetre and 3 px otherwise. Labels are in centimetres.
    for (int mm = 0; mm <= widthMm; ++mm) {
        const int x = kRuler + qRound(mm * m_pxPerMm);
        const int tick = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 6 : 3);
        p.drawLine(x, kRuler - tick, x, kRuler - 1);
        if (mm % 10 == 0 && mm > 0)
            p.drawText(x + 2, 9, QString::number(mm / 10));  // centimetres
    }
    // The vertical ruler restarts at zero at the top of each band.
    for (const auto& [band, top] : m_bandTop) {
        const int h = qRound(band->height * m_pxPerMm);
        for (int mm = 0; mm * m_pxPerMm <= h; ++mm) {
            const int y = top + qRound(mm * m_pxPerMm);
            const int tick = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 6 : 3);
            p.drawLine(kRuler - tick, y, kRuler - 1, y);
            if (mm % 10 == 0 && mm > 0)
                p.drawText(1, y + 9, QString::number(mm / 10));
        }
    }
}

// Draws the element's own look, then its caption. It changes pen and font, which is why the caller
// saves and restores the painter around it.
void DesignCanvas::paintElement(QPainter& p, const Element& e, const QRect& r) const {
    switch (e.type()) {
        case ElementType::Box: {
            const auto& b = static_cast<const Box&>(e);
            if (b.fill.isValid())
                p.fillRect(r, b.fill);
            break;
        }
        case ElementType::Line: {
            const auto& l = static_cast<const Line&>(e);
            const Qt::PenStyle style = l.style == LineStyle::Dash  ? Qt::DashLine
                                       : l.style == LineStyle::Dot ? Qt::DotLine
                                                                   : Qt::SolidLine;
            // The line width goes from points to millimetres to pixels, with at least 1 pixel.
            p.setPen(QPen(l.color, qMax(1.0, ptToMm(l.widthPt) * m_pxPerMm), style));
            switch (l.side) {
                case LineSide::Top:
                    p.drawLine(r.topLeft(), r.topRight());
                    break;
                case LineSide::Bottom:
                    p.drawLine(r.bottomLeft(), r.bottomRight());
                    break;
                case LineSide::Left:
                    p.drawLine(r.topLeft(), r.bottomLeft());
                    break;
                case LineSide::Right:
                    p.drawLine(r.topRight(), r.bottomRight());
                    break;
            }
            break;
        }
        case ElementType::Picture: {
            const auto& pic = static_cast<const Picture&>(e);
            if (!pic.image.isNull()) {
                QSize s = pic.image.size();
                // The image is scaled to fit the rectangle, keeping its aspect when asked, and is
                // anchored at the top-left corner.
                s.scale(r.size(), pic.keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
                p.drawImage(QRect(r.topLeft(), s), pic.image);
            }
            break;
        }
        case ElementType::Subreport:
            p.fillRect(r, QBrush(QColor(210, 225, 245), Qt::BDiagPattern));
            break;
        default:
            // Any other text element with a valid background colour has it filled in.
            if (const auto* t = dynamic_cast<const TextElement*>(&e); t && t->background.isValid())
                p.fillRect(r, t->background);
            break;
    }
    const QString caption = elementCaption(e);
    if (caption.isEmpty())
        return;
    int flags = Qt::AlignVCenter | Qt::AlignLeft;
    QColor color = Qt::black;
    if (const auto* t = dynamic_cast<const TextElement*>(&e)) {
        QFont f = t->font.toQFont();
        // The font's point size is turned into pixels at the current scale, with 6 pixels as the
        // minimum.
        f.setPixelSize(qMax(6, qRound(ptToMm(t->font.pointSize) * m_pxPerMm)));
        p.setFont(f);
        color = t->color;
        flags = Qt::AlignVCenter | (t->hAlign == HAlign::Right    ? Qt::AlignRight
                                    : t->hAlign == HAlign::Center ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft);
    } else {
        p.setFont(font());
    }
    // Hidden elements keep their caption but draw it in gray.
    p.setPen(e.visible ? color : Qt::gray);
    p.drawText(r.adjusted(2, 0, -2, 0), flags, caption);
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int right = width();
    // Grid dots are drawn only when the grid spacing is at least 4 pixels, so a dense grid is
    // skipped.
    const double grid = m_designer->gridMm() * m_pxPerMm;
    for (const auto& [band, top] : m_bandTop) {
        const QRect caption(kRuler, top - kCaption, right - kRuler, kCaption);
        // The selected band's caption strip is highlighted.
        p.fillRect(caption,
                   band == m_designer->selectedBand() ? QColor(247, 222, 156) : QColor(232, 232, 232));
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, bandCaption(*band));
        const int h = qRound(band->height * m_pxPerMm);
        if (grid >= 4) {
            p.setPen(QColor(215, 215, 215));
            for (double y = 0; y <= h; y += grid)
                for (double x = 0; x <= right - kRuler; x += grid)
                    p.drawPoint(kRuler + qRound(x), top + qRound(y));
        }
        p.setPen(QPen(QColor(200, 200, 200), 0, Qt::DashLine));
        // The dashed line marks the band's bottom, which is the edge that a height drag grabs.
        p.drawLine(kRuler, top + h, right, top + h);
        // Boxes first, as they print behind the rest.
        for (const bool boxes : {true, false}) {
            // Two passes over the same element list: boxes in the first pass, every other element
            // in the second.
            for (const auto& e : band->elements()) {
                if ((e->type() == ElementType::Box) != boxes)
                    continue;
                const QRect r = elementArea(*e);
                p.save();
                paintElement(p, *e, r);
                p.restore();
                const bool selected = m_designer->selectedElements().contains(e.get());
                p.setPen(QPen(selected ? QColor(0, 90, 200) : QColor(150, 150, 150), selected ? 2 : 1,
                              selected ? Qt::SolidLine : Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                // The filled square marks the bottom-right resize corner, and its size matches the
                // corner test in mousePressEvent.
                if (selected)
                    p.fillRect(QRect(r.right() - kGrip + 1, r.bottom() - kGrip + 1, kGrip, kGrip),
                               QColor(0, 90, 200));
            }
        }
    }
    if (m_drag == Drag::Rubber) {
        p.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        p.drawRect(QRect(m_start, m_now).normalized());
    }
    // Rulers are painted last, so they cover anything that reaches into the ruler area.
    paintRulers(p);
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const QPoint pos = event->position().toPoint();
    const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    m_drag = Drag::None;
    m_start = m_now = pos;
    // Bands are scanned from last to first, and within a band the last element is tried first. A
    // band takes presses from its caption strip down to kGrip/2 pixels below its bottom.
    for (auto it = m_bandTop.rbegin(); it != m_bandTop.rend(); ++it) {
        Band* band = it->first;
        const int top = it->second;
        const int bottom = top + qRound(band->height * m_pxPerMm);
        if (pos.y() < top - kCaption || pos.y() > bottom + kGrip / 2)
            continue;
        for (auto e = band->elements().rbegin(); e != band->elements().rend(); ++e) {
            const QRect r = elementArea(**e);
            // QRect::right() is one pixel short of the drawn outline, so the area is widened by a
            // pixel to include the border.
            if (!r.adjusted(0, 0, 1, 1).contains(pos))
                continue;
            Element* hit = e->get();
            // With Ctrl or Shift a click on an element only toggles it in the selection, and no
            // drag starts.
            if (adding) {
                m_designer->toggleSelected(hit);
                return;
            }
            // Clicking an element that is already selected keeps the whole selection, so every
            // selected element moves with it.
            if (!m_designer->selectedElements().contains(hit))
                m_designer->selectElement(hit);
            // The corner zone is the last kGrip pixels on both axes: with right 100, bottom 50 and
            // kGrip 6, a press at (95, 45) resizes.
            const bool corner = pos.x() >= r.right() - kGrip && pos.y() >= r.bottom() - kGrip;
            m_drag = corner ? Drag::Resize : Drag::Move;
            m_grabbed = hit;
            m_startRects.clear();
            // Moves and resizes are computed from these starting rectangles, not step by step, so
            // snapping does not add up over a drag.
            for (Element* s : m_designer->selectedElements())
                m_startRects.insert(s, s->rect);
            return;
        }
        // A press within kGrip/2 pixels of the band's bottom edge, and on no element, drags the
        // band height.
        if (std::abs(pos.y() - bottom) <= kGrip / 2) {
            m_designer->selectBand(band);
            m_drag = Drag::BandHeight;
            m_dragBand = band;
            m_startHeight = band->height;
            return;
        }
        // Empty band space starts a rubber band, which also selects the band unless Ctrl or Shift
        // is held.
        if (!adding)
            m_designer->selectBand(band);
        m_drag = Drag::Rubber;
        m_dragBand = band;
        return;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || m_drag == Drag::None)
        return;
    m_now = event->position().toPoint();
    // The offset from the press point, in millimetres.
    const QPointF d = QPointF(m_now - m_start) / m_pxPerMm;
    switch (m_drag) {
        case Drag::Move: {
            // The grabbed element's corner goes to the grid; the others follow it.
            const QRectF g = m_startRects.value(m_grabbed);
            const QPointF to(m_designer->snap(g.x() + d.x()), m_designer->snap(g.y() + d.y()));
            // Only the grabbed element's corner is snapped; the same shift goes to every selected
            // element, so their relative positions stay.
            const QPointF shift = to - g.topLeft();
            for (auto it = m_startRects.cbegin(); it != m_startRects.cend(); ++it)
                m_designer->setRectOf(it.key(), it.value().translated(shift));
            break;
        }
        case Drag::Resize: {
            const QRectF g = m_startRects.value(m_grabbed);
            // The grabbed element's bottom-right corner is snapped, and every selected element
            // grows by the same amount from its fixed top-left.
            const QSizeF grow(m_designer->snap(g.right() + d.x()) - g.right(),
                              m_designer->snap(g.bottom() + d.y()) - g.bottom());
            for (auto it = m_startRects.cbegin(); it != m_startRects.cend(); ++it)
                m_designer->setRectOf(it.key(), QRectF(it.value().topLeft(), it.value().size() + grow));
            break;
        }
        case Drag::BandHeight:
            // The new height is snapped and held at zero or more.
            m_dragBand->height = std::max(0.0, m_designer->snap(m_startHeight + d.y()));
            break;
        case Drag::Rubber:
            // The rubber band only repaints here; the selection is decided on release.
            update();
            return;
        case Drag::None:
            return;
    }
    m_designer->changed();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) {
    const Drag drag = m_drag;
    // The mode is reset first, so that one drag ends in exactly one commit, one undo step per
    // drag.
    m_drag = Drag::None;
    switch (drag) {
        case Drag::Move:
            m_designer->commit(QStringLiteral("Mover"));
            break;
        case Drag::Resize:
            m_designer->commit(QStringLiteral("Redimensionar"));
            break;
        case Drag::BandHeight:
            m_designer->commit(QStringLiteral("Altura da faixa"));
            break;
        case Drag::Rubber: {
            const QRect area = QRect(m_start, m_now).normalized();
            QList<Element*> chosen = m_designer->selectedElements();
            // A rubber band of 2 pixels or less on both axes is treated as a plain click, and the
            // selection is left as the press set it.
            if (area.width() > 2 || area.height() > 2) {
                // Only elements of the band where the drag started are added, appended to the
                // current selection.
                for (const auto& e : m_dragBand->elements())
                    if (area.intersects(elementArea(*e)) && !chosen.contains(e.get()))
                        chosen.append(e.get());
                m_designer->setSelection(chosen);
            }
            update();
            break;
        }
        case Drag::None:
            break;
    }
    // The start rectangles and the grabbed element are cleared, so that the next drag cannot use
    // stale pointers.
    m_startRects.clear();
    m_grabbed = nullptr;
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on a sub-report opens its own layout.
    const QPoint pos = event->position().toPoint();
    // The first sub-report whose area contains the point is opened; other elements ignore double
    // clicks.
    for (const auto& [band, top] : m_bandTop)
        for (const auto& e : band->elements())
            if (e->type() == ElementType::Subreport && elementArea(*e).contains(pos)) {
                m_designer->editSubreport(static_cast<Subreport*>(e.get()));
                return;
            }
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    // Standard clipboard, undo and redo shortcuts are checked before the single keys.
    if (event->matches(QKeySequence::Copy)) {
        m_designer->copySelected();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        m_designer->cutSelected();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        m_designer->paste();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        m_designer->undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        m_designer->redo();
        return;
    }
    double dx = 0, dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -kStepMm;
            break;
        case Qt::Key_Right:
            dx = kStepMm;
            break;
        case Qt::Key_Up:
            dy = -kStepMm;
            break;
        case Qt::Key_Down:
            dy = kStepMm;
            break;
        case Qt::Key_Delete:
            m_designer->deleteSelected();
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // Each arrow key press moves by 0.5 mm; with Shift it resizes the selection instead. Keys not
    // handled here go on to QWidget.
    if (event->modifiers() & Qt::ShiftModifier)
        m_designer->resizeSelected(dx, dy);
    else
        m_designer->moveSelected(dx, dy);
}

}  // namespace karvo::report
