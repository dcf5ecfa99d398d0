/*
 * Scrolls its text leftwards: a timer that runs only while the widget is shown calls step every
 * scrollDelay milliseconds, step moves m_offset one pixel and repaints, and paintEvent draws the
 * text starting m_offset pixels in from the right edge.
 */
#include "platform/ui/MarqueeLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace karvo::ui {

MarqueeLabel::MarqueeLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &MarqueeLabel::step);
}

void MarqueeLabel::setText(const QString& text) {
    // The offset is kept, so the new text continues from the current position.
    m_text = text;
    update();
}

QSize MarqueeLabel::sizeHint() const {
    const QFontMetrics fm(font());
    // The whole text fits while it passes the middle of the pane.
    return {fm.horizontalAdvance(m_text) + 8, fm.height() + 4};
}

void MarqueeLabel::step() {
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    // At offset 0 the text starts just past the right edge; it restarts once wholly past the left
    // edge, e.g. width 200 and text 100 wrap after 301 steps, about 15 s at 50 ms.
    ++m_offset;
    if (m_offset > width() + textWidth)
        m_offset = 0;
    update();
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    // Baseline that centres the glyphs' ascent and descent in the height.
    const int y = (height() + fm.ascent() - fm.descent()) / 2;
    p.drawText(width() - m_offset, y, m_text);
}

void MarqueeLabel::showEvent(QShowEvent* event) {
    m_timer.start();
    QWidget::showEvent(event);
}

void MarqueeLabel::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}

}  // namespace karvo::ui
