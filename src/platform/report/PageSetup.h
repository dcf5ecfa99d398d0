#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace karvo::report {

enum class Paper { A4, Letter, Custom };
enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 6.35;
    double top = 6.35;
    double right = 6.35;
    double bottom = 6.35;
    bool operator==(const Margins&) const = default;
};

// Paper, orientation and margins, all in millimetres.
struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QSizeF customSizeMm{210.0, 297.0};  // portrait width and height, used with Paper::Custom
    Margins margins;

    // Width and height of the sheet as it prints (turned for landscape).
    QSizeF sizeMm() const;
    // The area inside the margins, in page coordinates.
    QRectF bodyRectMm() const;
    double bodyWidthMm() const { return bodyRectMm().width(); }
    // For printers and PDF writers: the sheet with no margins (the engine places everything itself).
    QPageLayout toPageLayout() const;

    bool operator==(const PageSetup&) const = default;
};

}  // namespace karvo::report
