/*
 * Derives the printed sheet size, the body area inside the margins and a Qt page layout from the
 * paper, orientation and margins of a PageSetup. Both other methods start from sizeMm, so
 * orientation and custom sizes reach all of them in the same way.
 */
#include "platform/report/PageSetup.h"

#include <QMarginsF>
#include <QPageSize>

namespace karvo::report {

// Each paper starts upright, and Custom takes customSizeMm as its portrait size; landscape swaps
// the two, e.g. A4 becomes 297×210.
QSizeF PageSetup::sizeMm() const {
    QSizeF portrait;
    switch (paper) {
        case Paper::A4:
            portrait = QSizeF(210.0, 297.0);
            break;
        case Paper::Letter:
            portrait = QSizeF(215.9, 279.4);
            break;
        case Paper::Custom:
            portrait = customSizeMm;
            break;
    }
    if (orientation == Orientation::Landscape)
        return QSizeF(portrait.height(), portrait.width());
    return portrait;
}

// With A4 portrait and the default 6.35 mm margins this gives (6.35, 6.35, 197.3, 284.3).
QRectF PageSetup::bodyRectMm() const {
    const QSizeF size = sizeMm();
    return QRectF(margins.left, margins.top, size.width() - margins.left - margins.right,
                  size.height() - margins.top - margins.bottom);
}

QPageLayout PageSetup::toPageLayout() const {
    // QPageSize wants the sheet upright; the orientation then turns it.
    const QSizeF size = sizeMm();
    QPageSize pageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Orientation comes from the computed size, not from the orientation field, so a custom sheet
    // wider than tall counts as landscape. A square sheet counts as portrait.
    const auto qtOrientation = size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (qtOrientation == QPageLayout::Landscape)
        pageSize = QPageSize(QSizeF(size.height(), size.width()), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
    // Margins are zero so that the printable area covers the whole sheet.
    return QPageLayout(pageSize, qtOrientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace karvo::report
