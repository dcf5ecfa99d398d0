/*
 * Geometry helpers for blocks: moving an item, measuring a block and cutting one at a page
 * boundary. blockHeight sums the blocks of each side-by-side flow, recursing into nested flows,
 * and takes the tallest flow. splitBlock sends each item to the head, to the tail (shifted up by
 * the cut so its y is relative to the tail's top), or, when the item crosses the cut, divides it
 * according to its kind. The tail's height is finally raised to its lowest item, because items
 * moved to its top can reach past block.height - cut.
 */
#include "platform/report/engine/Block.h"

#include <algorithm>
#include <cmath>

namespace karvo::report::engine {
namespace {

// Tolerance for an item touching the cut: one ending within it stays in the head, and one starting
// within it goes to the tail.
constexpr double kBlockEps = 0.001;

// Rebuilds an item's text from the lines it kept, one per row, so text and lines agree after a
// split.
QString joinLines(const QVector<TextLine>& lines) {
    QStringList parts;
    for (const TextLine& l : lines)
        parts << l.text;
    return parts.join(u'\n');
}

}  // namespace

// Both the rectangle and the rule geometry move, so a Line item stays on its rectangle.
void translateItem(PageItem& item, double dx, double dy) {
    item.rect.translate(dx, dy);
    item.line.translate(dx, dy);
}

double blockHeight(const Block& block) {
    if (!block.isParallel())
        return block.height;
    double tallest = 0.0;
    for (const Flow& flow : block.flows) {
        double h = 0.0;
        for (const Block& b : flow.blocks)
            h += blockHeight(b);
        tallest = std::max(tallest, h);
    }
    return tallest;
}

std::pair<Block, Block> splitBlock(const Block& block, double cut) {
    Block head;
    Block tail;
    // The head is exactly the cut tall. The tail starts from the remainder and may grow in the
    // final loop.
    head.height = cut;
    tail.height = std::max(0.0, block.height - cut);
    // Only the tail can open a later page, so only the tail inherits repeated headers; only the
    // head stays the title.
    tail.repeatHeaders = block.repeatHeaders;
    head.isTitle = block.isTitle;

    for (const PageItem& item : block.items) {
        const double top = item.rect.top();
        const double bottom = item.rect.bottom();
        // A horizontal rule has no height to test, so it goes by its y alone; one lying on the cut
        // goes to the tail.
        if (item.kind == ItemKind::Line && std::abs(item.line.dy()) < kBlockEps) {
            // A horizontal rule sits at one height.
            if (item.line.y1() < cut - kBlockEps) {
                head.items.push_back(item);
            } else {
                PageItem moved = item;
                translateItem(moved, 0, -cut);
                tail.items.push_back(moved);
            }
            continue;
        }
        if (bottom <= cut + kBlockEps) {
            head.items.push_back(item);
            continue;
        }
        if (top >= cut - kBlockEps) {
            PageItem moved = item;
            translateItem(moved, 0, -cut);
            tail.items.push_back(moved);
            continue;
        }
        // The item crosses the cut.
        switch (item.kind) {
            case ItemKind::Text: {
                // Guards the division against an unset line height.
                const double lh = item.lineHeightMm > 0 ? item.lineHeightMm : 1.0;
                const int n = static_cast<int>(item.lines.size());
                // Lines that fit between the item's top plus padding and the cut, clamped to the
                // line count. Example: top 10, cut 30, padding 1 and line height 4 give
                // floor(19.001 / 4) = 4 lines.
                int fit = std::clamp(
                    static_cast<int>(std::floor((cut - top - item.paddingMm + kBlockEps) / lh)), 0, n);
                if (fit == 0 && top <= kBlockEps && n > 0)
                    fit = 1;  // a line taller than the whole cut: printed cut off, never moved on again
                // No line fits and the text does not start at the block's top, so the whole text
                // moves to the tail's top.
                if (fit == 0 && top > kBlockEps) {
                    PageItem moved = item;
                    moved.rect.moveTop(0);
                    tail.items.push_back(moved);
                    break;
                }
                PageItem first = item;
                first.rect.setBottom(cut);
                first.lines = item.lines.mid(0, fit);
                // Each part aligns to the top so its lines keep their order from the top. The
                // border on the cut side is removed from each part.
                first.vAlign = VAlign::Top;
                first.text = joinLines(first.lines);
                first.border.sides &= ~Border::Bottom;
                head.items.push_back(first);
                if (fit < n) {
                    PageItem rest = item;
                    rest.rect = QRectF(item.rect.left(), 0, item.rect.width(), bottom - cut);
                    rest.lines = item.lines.mid(fit);
                    rest.vAlign = VAlign::Top;
                    rest.text = joinLines(rest.lines);
                    rest.border.sides &= ~Border::Top;
                    // The continuation carries no number value; only the head keeps it.
                    rest.number = QVariant();
                    tail.items.push_back(rest);
                }
                break;
            }
            // A box is simply cut in two, keeping its fill and border on both pieces.
            case ItemKind::Box: {
                PageItem first = item;
                first.rect.setBottom(cut);
                head.items.push_back(first);
                PageItem rest = item;
                rest.rect = QRectF(item.rect.left(), 0, item.rect.width(), bottom - cut);
                tail.items.push_back(rest);
                break;
            }
            case ItemKind::Line: {
                // Vertical rule: both parts.
                const double y1 = std::min(item.line.y1(), item.line.y2());
                const double y2 = std::max(item.line.y1(), item.line.y2());
                PageItem first = item;
                first.line = QLineF(item.line.x1(), y1, item.line.x2(), cut);
                first.rect.setBottom(cut);
                head.items.push_back(first);
                PageItem rest = item;
                rest.line = QLineF(item.line.x1(), 0, item.line.x2(), y2 - cut);
                rest.rect = QRectF(item.rect.left(), 0, item.rect.width(), bottom - cut);
                tail.items.push_back(rest);
                break;
            }
            case ItemKind::Picture: {
                if (top <= kBlockEps) {
                    // Taller than the whole cut: fitted into it rather than moved on page after page.
                    PageItem fitted = item;
                    fitted.rect.setBottom(cut);
                    head.items.push_back(fitted);
                    break;
                }
                // Otherwise the picture moves whole to the tail's top; the final loop then makes
                // the tail tall enough for it.
                PageItem moved = item;
                moved.rect.moveTop(0);
                tail.items.push_back(moved);
                break;
            }
        }
    }
    for (const PageItem& item : tail.items)
        tail.height = std::max(tail.height, item.rect.bottom());
    return {head, tail};
}

}  // namespace karvo::report::engine
