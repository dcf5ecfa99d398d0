/*
 * Lays out the pages of a Document as pixel rectangles and paints them with PageRenderer at a
 * millimetre-to-pixel scale. Every setter ends in relayout, which rebuilds m_rects (one per page,
 * empty for pages not shown) and fixes the widget's size. pageRect, pageAt and paintEvent all read
 * those rectangles, so they reflect the last relayout.
 */
#include "platform/report/ui/PageView.h"

#include "platform/report/PageRenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace karvo::report {
namespace {

constexpr int kSpacing = 12;  // pixels around and between pages

}  // namespace

PageView::PageView(const Document* document, QWidget* parent) : QWidget(parent), m_doc(document) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    relayout();
}

void PageView::setPxPerMm(double pxPerMm) {
    // The 0.05 floor keeps pages from rounding to zero or negative pixel sizes.
    m_pxPerMm = std::max(0.05, pxPerMm);
    relayout();
}

void PageView::setContinuous(bool continuous) {
    m_continuous = continuous;
    relayout();
}

void PageView::setSinglePage(int index) {
    // With no pages the upper bound is 0, so the index becomes 0.
    m_single = std::clamp(index, 0, std::max(0, m_doc->pageCount() - 1));
    relayout();
}

QRect PageView::pageRect(int index) const {
    return index >= 0 && index < m_rects.size() ? m_rects[index] : QRect();
}

int PageView::pageAt(const QPoint& point) const {
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < m_rects.size(); ++i) {
        if (m_rects[i].isEmpty())
            continue;
        // Inside a page the distance is 0; otherwise it is the vertical distance to the nearer
        // edge, ignoring x, so a point in the gap between pages picks the closer one. On a tie the
        // lower index wins, because the test is strict.
        const int distance = m_rects[i].contains(point) ? 0
                                                        : std::min(std::abs(point.y() - m_rects[i].top()),
                                                                   std::abs(point.y() - m_rects[i].bottom()));
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void PageView::setHighlight(int page, const QRectF& areaMm) {
    m_highlightPage = page;
    m_highlight = areaMm;
    update();
}

QSize PageView::sizeHint() const {
    return m_size;
}

void PageView::relayout() {
    const int count = m_doc->pageCount();
    // Every rectangle starts empty, so pages skipped in single-page mode report an empty rect.
    m_rects.fill(QRect(), count);
    int width = 0;
    for (int i = 0; i < count; ++i) {
        const QSizeF mm = m_doc->pages[i].setup.sizeMm();
        // Pages are centred on the widest page: at 96 dpi a 210 mm page is 794 px, and a 148 mm
        // page (561 px) starts at x = 12 + (794 - 561) / 2 = 128.
        width = std::max(width, static_cast<int>(std::lround(mm.width() * m_pxPerMm)));
    }
    int y = kSpacing;
    for (int i = 0; i < count; ++i) {
        if (!m_continuous && i != m_single)
            continue;
        const QSizeF mm = m_doc->pages[i].setup.sizeMm();
        const QSize px(static_cast<int>(std::lround(mm.width() * m_pxPerMm)),
                       static_cast<int>(std::lround(mm.height() * m_pxPerMm)));
        m_rects[i] = QRect(QPoint(kSpacing + (width - px.width()) / 2, y), px);
        y += px.height() + kSpacing;
    }
    // At least 2 * kSpacing tall, even with no page shown.
    m_size = QSize(width + 2 * kSpacing, std::max(y, 2 * kSpacing));
    setFixedSize(m_size);
    update();
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    for (int i = 0; i < m_rects.size(); ++i) {
        const QRect r = m_rects[i];
        if (r.isEmpty() || !r.intersects(event->rect()))
            continue;
        // A translucent shadow offset by 3 px, drawn before the white page covers most of it.
        painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 80));
        painter.fillRect(r, Qt::white);
        painter.save();
        painter.setClipRect(r);
        // The renderer and the highlight draw in page coordinates from (0, 0), with millimetres
        // times m_pxPerMm.
        painter.translate(r.topLeft());
        PageRenderer::paint(painter, m_doc->pages[i], m_pxPerMm);
        if (i == m_highlightPage) {
            const QRectF h(m_highlight.left() * m_pxPerMm, m_highlight.top() * m_pxPerMm,
                           m_highlight.width() * m_pxPerMm, m_highlight.height() * m_pxPerMm);
            painter.fillRect(h, QColor(255, 220, 0, 110));
            painter.setPen(QPen(QColor(230, 120, 0), 1));
            painter.drawRect(h);
        }
        painter.restore();
    }
}

}  // namespace karvo::report
