/*
 * Lays out one band instance. arrangeBand first grows each element to the height its content needs
 * and makes cells that share a top grow together. It then walks the elements from top to bottom,
 * pushing floating ones down by the growth of what ended above them. Finally it stretches
 * band-high elements to the final bottom and returns the optional shading box plus every placed
 * item as one Block. linesThatFit turns a height into a count of text lines, and arrangeBand uses
 * it to drop text lines that the final height cannot hold.
 */
#include "platform/report/engine/BandLayout.h"

#include "platform/report/Element.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace karvo::report::engine {
namespace {

// Tolerance in millimetres for tops treated as equal and for a line that only just fits, so small
// rounding in designed coordinates does not separate a row.
constexpr double kLayoutEps = 0.01;

// Builds the rule along the chosen side of the element's placed rectangle; a side outside the four
// cases yields an empty line.
QLineF lineFor(const Line& line, const QRectF& r) {
    switch (line.side) {
        case LineSide::Top:
            return QLineF(r.left(), r.top(), r.right(), r.top());
        case LineSide::Bottom:
            return QLineF(r.left(), r.bottom(), r.right(), r.bottom());
        case LineSide::Left:
            return QLineF(r.left(), r.top(), r.left(), r.bottom());
        case LineSide::Right:
            return QLineF(r.right(), r.top(), r.right(), r.bottom());
    }
    return QLineF();
}

}  // namespace

int linesThatFit(double heightMm, double paddingMm, double lineHeightMm) {
    // A non-positive line height would divide by zero, so one line is assumed.
    if (lineHeightMm <= 0)
        return 1;
    // Padding counts at top and bottom. Example: height 10, padding 1 and line height 2 give
    // floor((8 + 0.01) / 2) = 4 lines; the eps keeps an exact 8 / 2 at 4 despite rounding.
    const int n = static_cast<int>(std::floor((heightMm - 2 * paddingMm + kLayoutEps) / lineHeightMm));
    return std::max(1, n);
}

Block arrangeBand(QVector<ElementInstance> instances, double designedHeight, double left, QColor shading,
                  double shadingWidth) {
    const int n = static_cast<int>(instances.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Visiting order for floating, by top; stable so equal tops keep their given order. Instances
    // keep their indices, only this order list is sorted.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return instances[a].rect.top() < instances[b].rect.top() - kLayoutEps;
    });

    std::vector<double> newHeight(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QRectF& r = instances[i].rect;
        // Content can grow an element but never shrinks it below its designed height.
        newHeight[static_cast<size_t>(i)] = std::max(r.height(), instances[i].neededHeight);
    }

    // Cells of a row: elements starting at the same top grow together.
    for (int i = 0; i < n; ++i) {
        const QRectF& r = instances[i].rect;
        if (instances[i].element->stretch != StretchMode::ToRow)
            continue;
        double rowGrowth = 0.0;
        for (int j = 0; j < n; ++j) {
            const QRectF& o = instances[j].rect;
            // Band-high elements give no row growth, since their height follows the final band
            // rather than their content.
            if (instances[j].element->stretch == StretchMode::ToBand ||
                std::abs(o.top() - r.top()) > kLayoutEps)
                continue;
            // Growth is new height minus designed height. Example: a neighbour grown from 5 to 12
            // mm makes a 5 mm ToRow cell at the same top 5 + 7 = 12 mm.
            rowGrowth = std::max(rowGrowth, newHeight[static_cast<size_t>(j)] - o.height());
        }
        newHeight[static_cast<size_t>(i)] =
            std::max(newHeight[static_cast<size_t>(i)], r.height() + rowGrowth);
    }

    // Floating: move down by the growth of what ends above.
    std::vector<double> newTop(static_cast<size_t>(n), 0.0);
    std::vector<int> placed;
    double maxNewBottom = 0.0;
    double maxOrigBottom = 0.0;
    for (const int i : order) {
        const Element* e = instances[i].element;
        const QRectF& r = instances[i].rect;
        const size_t ui = static_cast<size_t>(i);
        double shift = 0.0;
        if (e->floating) {
            // Only elements already visited, whose tops are not below this one, can push it down.
            for (const int j : placed) {
                if (instances[j].element->stretch == StretchMode::ToBand)
                    continue;
                const double origBottom = instances[j].rect.bottom();
                // Among those that ended at or above this top, the shift is the largest amount by
                // which one now reaches past its designed bottom.
                if (origBottom <= r.top() + kLayoutEps) {
                    const size_t uj = static_cast<size_t>(j);
                    shift = std::max(shift, newTop[uj] + newHeight[uj] - origBottom);
                }
            }
        }
        newTop[ui] = r.top() + shift;
        placed.push_back(i);
        // Band-high elements are kept out of both bottoms, so they never set the height they are
        // later stretched to.
        if (e->stretch != StretchMode::ToBand) {
            maxNewBottom = std::max(maxNewBottom, newTop[ui] + newHeight[ui]);
            maxOrigBottom = std::max(maxOrigBottom, r.bottom());
        }
    }

    // The space designed under the lowest element is kept. Example: designed 20, lowest bottom 15
    // grown to 25 gives gap 5 and final height 30.
    const double gap = std::max(0.0, designedHeight - maxOrigBottom);
    const double finalHeight = std::max(designedHeight, maxNewBottom + gap);

    Block block;
    block.height = finalHeight;
    // The shading box comes first in the items, at y 0, over the final height and with no border
    // sides.
    if (shading.isValid()) {
        PageItem fill;
        fill.kind = ItemKind::Box;
        fill.rect = QRectF(left, 0, shadingWidth, finalHeight);
        fill.fill = shading;
        fill.border.sides = 0;
        block.items.push_back(fill);
    }
    for (int i = 0; i < n; ++i) {
        ElementInstance& inst = instances[i];
        const Element* e = inst.element;
        const size_t ui = static_cast<size_t>(i);
        double h = newHeight[ui];
        if (e->stretch == StretchMode::ToBand) {
            // A band-high element keeps its designed distance to the band's bottom. Example:
            // bottom 18 in a 20 mm band with final height 30 gives an element reaching 28.
            const double distanceToBottom = std::max(0.0, designedHeight - inst.rect.bottom());
            h = std::max(h, finalHeight - distanceToBottom - newTop[ui]);
        }
        PageItem& item = inst.item;
        item.rect = QRectF(left + inst.rect.left(), newTop[ui], inst.rect.width(), h);
        if (item.kind == ItemKind::Line)
            item.line = lineFor(static_cast<const Line&>(*e), item.rect);
        // Lines past what the final height holds are dropped, keeping at least one.
        if (item.kind == ItemKind::Text && item.lines.size() > 1) {
            const int fit = linesThatFit(h, item.paddingMm, item.lineHeightMm);
            if (fit < item.lines.size())
                item.lines.resize(fit);
        }
        block.items.push_back(item);
    }
    return block;
}

}  // namespace karvo::report::engine
