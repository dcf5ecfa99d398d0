/*
 * Paints the items of a laid-out page with a QPainter, turning millimetre geometry into device
 * pixels through one pxPerMm factor. paint walks page.items in order, so later items draw over
 * earlier ones: text goes through paintText, boxes fill and then stroke a border, lines take a pen
 * from penFor, and pictures are fitted into their rect. Text is drawn in a coordinate system
 * scaled to TextMeasurer's measuring resolution, so the line breaks made during layout keep the
 * widths they were measured with. Each painter change is wrapped in save and restore, so the
 * caller's painter state comes back unchanged.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace karvo::report {
namespace {

// The width goes from points to millimetres to device pixels and is floored at 0.1 px so very thin
// lines still show; flat caps stop each line at its endpoints instead of running half a width past
// them.
QPen penFor(const QColor& color, double widthPt, LineStyle style, double pxPerMm) {
    QPen pen(color);
    pen.setWidthF(std::max(0.1, ptToMm(widthPt) * pxPerMm));
    pen.setCapStyle(Qt::FlatCap);
    switch (style) {
        case LineStyle::Solid:
            pen.setStyle(Qt::SolidLine);
            break;
        case LineStyle::Dash:
            pen.setStyle(Qt::DashLine);
            break;
        case LineStyle::Dot:
            pen.setStyle(Qt::DotLine);
            break;
    }
    return pen;
}

// Origin and size are scaled by the same factor, e.g. (10, 20, 50, 5) mm at 4 px/mm gives (40, 80,
// 200, 20) px.
QRectF toPx(const QRectF& mm, double pxPerMm) {
    return QRectF(mm.left() * pxPerMm, mm.top() * pxPerMm, mm.width() * pxPerMm, mm.height() * pxPerMm);
}

// Each marked side is drawn as a line along that edge of r. The line is centred on the edge, so
// half its width falls outside the rect, and it is always solid whatever style the item's lines
// use.
void paintBorder(QPainter& painter, const QRectF& r, const Border& border, double pxPerMm) {
    if (!border.any())
        return;
    painter.setPen(penFor(border.color, border.widthPt, LineStyle::Solid, pxPerMm));
    painter.setBrush(Qt::NoBrush);
    if (border.sides & Border::Top)
        painter.drawLine(QLineF(r.topLeft(), r.topRight()));
    if (border.sides & Border::Bottom)
        painter.drawLine(QLineF(r.bottomLeft(), r.bottomRight()));
    if (border.sides & Border::Left)
        painter.drawLine(QLineF(r.topLeft(), r.bottomLeft()));
    if (border.sides & Border::Right)
        painter.drawLine(QLineF(r.topRight(), r.bottomRight()));
}

// Order is fill, then text, then border, so the border is drawn over both the fill and the text.
void paintText(QPainter& painter, const PageItem& item, double pxPerMm) {
    const QRectF r = toPx(item.rect, pxPerMm);
    if (item.fill.isValid())
        painter.fillRect(r, item.fill);
    if (!item.lines.isEmpty()) {
        // Lines were broken with the font's advances at the measuring resolution. At a screen zoom the
        // font's own small-size advances are wider (rounded per glyph), and the end of a full line fell
        // outside the clip: the text is set at the measuring resolution and scaled down to the device.
        const double measurePxPerMm = TextMeasurer::kDpi / kMmPerInch;
        // k is measuring pixels per device pixel: if the measuring resolution is four times the
        // device's, k is 4 and the painter is later scaled by 1/4.
        const double k = measurePxPerMm / pxPerMm;
        QFont font = item.font.toQFont();
        const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
        // QFontMetricsF and drawing use the device's dpi, so the point size is multiplied by
        // kDpi/dpi to give glyphs their measuring-resolution pixel size, e.g. a 10 pt font on a
        // 96-dpi device becomes 10 * kDpi / 96 pt.
        font.setPointSizeF(item.font.pointSize * TextMeasurer::kDpi / dpi);
        const QFontMetricsF fm(font, painter.device());
        // Geometry is recomputed in measuring pixels because everything below is drawn after
        // scale(1/k).
        const QRectF m = toPx(item.rect, measurePxPerMm);
        const double pad = item.paddingMm * measurePxPerMm;
        const double lineHeight = item.lineHeightMm * measurePxPerMm;
        const double content = lineHeight * static_cast<double>(item.lines.size());
        const double room = m.height() - 2 * pad;
        double y = m.top() + pad;
        // Vertical alignment applies only when the lines are shorter than the room; text that
        // overflows starts at the top padding and the clip cuts its end.
        if (room > content) {
            if (item.vAlign == VAlign::Middle)
                y += (room - content) / 2;
            else if (item.vAlign == VAlign::Bottom)
                y += room - content;
        }
        const double left = m.left() + pad;
        const double width = m.width() - 2 * pad;
        painter.save();
        // The clip is set in device pixels before the scale and is widened by 0.2 mm on every
        // side, so antialiased glyph edges that touch the rect are not cut.
        painter.setClipRect(r.adjusted(-0.2 * pxPerMm, -0.2 * pxPerMm, 0.2 * pxPerMm, 0.2 * pxPerMm));
        painter.scale(1.0 / k, 1.0 / k);
        painter.setFont(font);
        painter.setPen(item.color);
        for (const TextLine& line : item.lines) {
            // Lines are stacked at the fixed layout line height; the baseline sits one font ascent
            // below the top of each line.
            const double baseline = y + fm.ascent();
            const double lineWidth = fm.horizontalAdvance(line.text);
            const QStringList words = line.text.split(u' ', Qt::SkipEmptyParts);
            // A justified line is spread only when it does not end a paragraph and has at least
            // two words. The leftover width is shared evenly between the gaps, e.g. width 300 with
            // three words totalling 240 gives two gaps of 30. SkipEmptyParts makes runs of spaces
            // count as one gap.
            if (item.hAlign == HAlign::Justify && !line.paragraphEnd && words.size() > 1) {
                double wordsWidth = 0;
                for (const QString& w : words)
                    wordsWidth += fm.horizontalAdvance(w);
                const double gap = (width - wordsWidth) / static_cast<double>(words.size() - 1);
                double x = left;
                for (const QString& w : words) {
                    painter.drawText(QPointF(x, baseline), w);
                    x += fm.horizontalAdvance(w) + gap;
                }
            } else {
                // Left alignment, and justified lines that are not spread, start at the left
                // padding.
                double x = left;
                if (item.hAlign == HAlign::Right)
                    x = left + width - lineWidth;
                else if (item.hAlign == HAlign::Center)
                    x = left + (width - lineWidth) / 2;
                painter.drawText(QPointF(x, baseline), line.text);
            }
            y += lineHeight;
        }
        // Restoring drops the clip, the scale and the font before the border is drawn at device
        // scale.
        painter.restore();
    }
    paintBorder(painter, r, item.border, pxPerMm);
}

}  // namespace

// Falls back to 96 dpi when the painter has no device.
double PageRenderer::devicePxPerMm(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return (device ? device->logicalDpiX() : 96) / kMmPerInch;
}

void PageRenderer::paint(QPainter& painter, const Page& page, double pxPerMm) {
    // Render hints are set inside save so that restore at the end gives the caller its own hints
    // back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case ItemKind::Text:
                paintText(painter, item, pxPerMm);
                break;
            case ItemKind::Box: {
                const QRectF r = toPx(item.rect, pxPerMm);
                if (item.fill.isValid())
                    painter.fillRect(r, item.fill);
                paintBorder(painter, r, item.border, pxPerMm);
                break;
            }
            case ItemKind::Line:
                painter.setPen(penFor(item.penColor, item.penWidthPt, item.penStyle, pxPerMm));
                // Line endpoints are millimetre points scaled straight to pixels.
                painter.drawLine(QLineF(item.line.p1() * pxPerMm, item.line.p2() * pxPerMm));
                break;
            case ItemKind::Picture: {
                // A null image draws nothing.
                if (item.image.isNull())
                    break;
                QRectF target = toPx(item.rect, pxPerMm);
                // With keepAspect the image's size is scaled to fit the target and centred in it,
                // e.g. a 400×200 image in a 100×100 target becomes 100×50 placed 25 down from the
                // top.
                if (item.keepAspect) {
                    QSizeF size = item.image.size();
                    size.scale(target.size(), Qt::KeepAspectRatio);
                    target = QRectF(target.left() + (target.width() - size.width()) / 2,
                                    target.top() + (target.height() - size.height()) / 2, size.width(),
                                    size.height());
                }
                painter.drawImage(target, item.image);
                break;
            }
        }
    }
    painter.restore();
}

}  // namespace karvo::report
