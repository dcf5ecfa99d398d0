/*
 * Draws each icon in code on a 16-by-16 grid: drawn() runs the given painting lambda into
 * transparent pixmaps of 16, 24 and 32 pixels and gathers them in one QIcon, so Qt can pick the
 * size nearest to what a button needs. The three public functions differ only in the shapes they
 * paint.
 */
#include "platform/ui/Icones.h"

#include <QPainter>
#include <QPixmap>

namespace karvo::ui {

namespace {

template <typename Draw>
QIcon drawn(Draw draw) {
    QIcon icon;
    // The painter is scaled by side/16, so coordinates and pen widths are in 16-unit space; at 24
    // pixels a point at 4.5 lands at 6.75.
    for (const int side : {16, 24, 32}) {
        QPixmap pixmap(side, side);
        // A new QPixmap's contents are undefined; the transparent fill keeps only what is drawn.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / 16.0, side / 16.0);
        draw(p);
        // Painting must end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon iconeImpressora() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));  // the sheet going in
        p.setBrush(QColor(150, 155, 165));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.2, 1.2);  // the body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10, 7, 4.5));  // the printed sheet
        p.setPen(QPen(QColor(90, 90, 90), 0.6));
        p.drawLine(QPointF(5.5, 11.7), QPointF(10.5, 11.7));
        p.drawLine(QPointF(5.5, 13.2), QPointF(10.5, 13.2));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 170, 60));
        // A small green dot on the right of the body.
        p.drawEllipse(QPointF(12.3, 8), 0.8, 0.8);
    });
}

QIcon iconeCalendario() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(QColor(200, 50, 50));
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));  // the month strip
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 70, 70));
        // A 3-by-4 grid of day marks: columns start at 3, 5.8, 8.6 and 11.4 (the last ends at 13),
        // rows at 7.3, 9.6 and 11.9 (ending at 13.3), all inside the page that ends at 14.5.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(3 + col * 2.8, 7.3 + row * 2.3, 1.6, 1.4));
    });
}

QIcon iconePrograma() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(18, 60, 99), 0.8));
        p.setBrush(QColor(47, 109, 158));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
        // A 2-unit pen, 3 pixels wide at 24, with rounded ends and joins.
        p.setPen(QPen(QColor(255, 210, 90), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(4.5, 3.5), QPointF(4.5, 12.5));  // a K
        p.drawLine(QPointF(11.5, 3.5), QPointF(5, 8));
        p.drawLine(QPointF(6.5, 7), QPointF(11.5, 12.5));
    });
}

}  // namespace karvo::ui
