#pragma once

#include "platform/report/Document.h"

#include <memory>
#include <utility>
#include <vector>

namespace karvo::report::engine {

struct Block;
using BlockList = std::vector<Block>;

// A column of blocks that flows beside others (side-by-side sub-reports).
struct Flow {
    BlockList blocks;
};

// A laid-out band instance (or a piece of one) waiting for its place on a page. Item rectangles have
// their final x and a y relative to the block's top.
struct Block {
    double height = 0.0;
    QVector<PageItem> items;
    bool keepWithNext = false;  // a header: never left alone at the bottom of a page
    bool isTitle = false;
    bool pageBreakBefore = false;  // starts a new page unless the page has no body yet
    // Blocks printed again above this one when it opens a page (column header, group headers).
    std::shared_ptr<const BlockList> repeatHeaders;
    // Side-by-side flows; a block with flows carries no items of its own.
    std::vector<Flow> flows;

    bool isParallel() const { return !flows.empty(); }
};

void translateItem(PageItem& item, double dx, double dy);
// Height the block takes when placed whole (the tallest flow for side-by-side flows).
double blockHeight(const Block& block);
// Cuts a block taller than a page at `cut` millimetres from its top: whole items above the cut stay
// in the first part, texts crossing it are split between two lines, boxes and rules are cut in two.
// What cannot be cut (a picture, a text line taller than the cut) goes to the second part, unless it
// starts at the block's top: then it stays in the first, fitted into the cut (a picture) or cut off
// (the line), so that the second part is always shorter than the block.
std::pair<Block, Block> splitBlock(const Block& block, double cut);

}  // namespace karvo::report::engine
