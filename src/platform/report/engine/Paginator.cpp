/*
 * Fills the Document's pages with Blocks. Callers open a section with beginSection and pass blocks
 * to place, optionally bracketed by beginKeepTogether and endKeepTogether. They close the section
 * with endSection and end with finish, which numbers pages within each page set and fills page
 * variables. Headers marked keepWithNext wait in m_sticky until the next block, kept groups wait
 * in m_keep, and placeFlowing or placeParallel move to new pages and split blocks taller than a
 * page. On each page the cursor runs from below the page header down to m_bottom, the body bottom
 * less the footer.
 */
#include "platform/report/engine/Paginator.h"

#include "platform/report/Errors.h"
#include "platform/report/TextMeasurer.h"

#include <QHash>
#include <algorithm>

namespace karvo::report::engine {
namespace {

constexpr double kPageEps = 0.001;
// Below this much room a block is not split: it waits for the next page.
constexpr double kMinSplitMm = 0.5;

}  // namespace

Paginator::Paginator(Document& document) : m_doc(document) {}

int Paginator::currentPage() const {
    // Counted as pages finish: asked at every page, a count over all pages made long reports quadratic.
    const size_t set = static_cast<size_t>(m_frameSet.empty() ? 0 : m_frameSet.back());
    return (set < m_setPages.size() ? m_setPages[set] : 0) + 1;
}

void Paginator::beginSection(SectionFrame frame) {
    // Held headers and groups are placed under the old setup and its page is closed before the new
    // frame applies.
    flushHeld();
    if (m_pageOpen)
        finishPage();
    // A new page set starts for the first section or when the frame asks for one; otherwise the
    // enclosing set continues, so page numbers run on.
    const int set = frame.newPageSet || m_frameSet.empty() ? m_nextSet++ : m_frameSet.back();
    m_frames.push_back(std::move(frame));
    m_frameSet.push_back(set);
}

void Paginator::endSection() {
    flushHeld();
    if (m_pageOpen)
        finishPage();
    if (!m_frames.empty()) {
        m_frames.pop_back();
        m_frameSet.pop_back();
    }
}

void Paginator::ensurePage() {
    if (!m_pageOpen && !m_frames.empty())
        startPage();
}

void Paginator::place(Block block) {
    // Inside a keep-together group every block waits, header or not, until the group ends.
    if (m_keepDepth > 0) {
        m_keep.push_back(std::move(block));
        return;
    }
    if (block.keepWithNext) {
        m_sticky.push_back(std::move(block));
        return;
    }
    // A block that is not a header takes the waiting headers with it; the run is kept together
    // only when there were headers.
    BlockList run = std::move(m_sticky);
    m_sticky.clear();
    const bool keep = !run.empty();
    run.push_back(std::move(block));
    placeRun(std::move(run), keep);
}

void Paginator::beginKeepTogether() {
    if (m_keepDepth == 0) {
        // Headers waiting when the outermost group opens join the group so they stay with it.
        m_keep = std::move(m_sticky);
        m_sticky.clear();
    }
    ++m_keepDepth;
}

void Paginator::endKeepTogether() {
    // Nested groups only change the depth; placing happens when the outermost one ends, and an
    // unmatched end is ignored.
    if (m_keepDepth == 0 || --m_keepDepth > 0)
        return;
    BlockList run = std::move(m_keep);
    m_keep.clear();
    // Headers at the end of the group still wait for what follows them.
    BlockList trailing;
    while (!run.empty() && run.back().keepWithNext) {
        trailing.insert(trailing.begin(), std::move(run.back()));
        run.pop_back();
    }
    placeRun(std::move(run), true);
    m_sticky = std::move(trailing);
}

void Paginator::flushHeld() {
    // Held blocks are placed one by one without keeping them together, and the depth is reset so
    // an unclosed group holds nothing past a section end.
    if (m_keepDepth > 0) {
        m_keepDepth = 0;
        BlockList run = std::move(m_keep);
        m_keep.clear();
        for (Block& b : run)
            placeFlowing(std::move(b));
    }
    BlockList sticky = std::move(m_sticky);
    m_sticky.clear();
    for (Block& b : sticky)
        placeFlowing(std::move(b));
}

double Paginator::freshCapacity() const {
    // Body height of an empty page, from below the page header to above the footer.
    return m_bottom - m_bodyTop;
}

void Paginator::placeRun(BlockList run, bool keepTogether) {
    if (run.empty())
        return;
    if (keepTogether) {
        // Opening the page places its repeated headers first, so the fit test reads a cursor
        // already below them.
        openPageFor(run.front());
        double total = 0.0;
        for (const Block& b : run)
            total += blockHeight(b);
        // What does not fit starts on a new page; what is taller than a page then flows on from there.
        if (total > m_bottom - m_cursor + kPageEps && m_hasBody)
            newPageFor(run.front());
    }
    for (Block& b : run)
        placeFlowing(std::move(b));
}

void Paginator::placeFlowing(Block block) {
    openPageFor(block);
    // A forced break at an empty body is ignored so it never leaves a blank page.
    if (block.pageBreakBefore && m_hasBody)
        newPageFor(block);
    if (block.isParallel()) {
        placeParallel(block);
        return;
    }
    Block current = std::move(block);
    for (;;) {
        const double avail = m_bottom - m_cursor;
        if (current.height <= avail + kPageEps) {
            put(current, m_cursor);
            m_cursor += current.height;
            return;
        }
        // Something already sits on the page, so the whole block is tried again on a new page
        // before any split.
        if (m_hasBody) {
            newPageFor(current);
            continue;
        }
        if (avail < kMinSplitMm) {
            // Page and footer leave no room at all: print it anyway rather than loop.
            put(current, m_cursor);
            m_cursor += current.height;
            return;
        }
        // Only reached on a page with no body, so the block is taller than the body. It is cut at
        // the room left and the tail continues on a new page below its repeated headers.
        auto [head, tail] = splitBlock(current, avail);
        if (tail.height >= current.height - kPageEps) {
            // Nothing of it would move on: print it here rather than open pages without end.
            put(current, m_cursor);
            m_cursor += current.height;
            return;
        }
        put(head, m_cursor);
        m_cursor += head.height;
        newPageFor(tail);
        current = std::move(tail);
    }
}

// Each pass fills one page. Every flow starts at the same y and takes blocks while they fit, and
// the page continues below the lowest flow. A block taller than an empty page's body is split at
// the room left; one that merely does not fit waits for the next page. Before each new pass, every
// unfinished flow gets the repeat headers of its next block, marked repeated, inserted before it.
void Paginator::placeParallel(const Block& block) {
    std::vector<BlockList> queues;
    for (const Flow& flow : block.flows)
        queues.push_back(flow.blocks);
    std::vector<size_t> next(queues.size(), 0);
    double startY = m_cursor;
    bool freshPage = !m_hasBody;
    for (;;) {
        double endY = startY;
        bool remaining = false;
        bool placedAny = false;
        for (size_t f = 0; f < queues.size(); ++f) {
            double y = startY;
            while (next[f] < queues[f].size()) {
                Block& b = queues[f][next[f]];
                if (y + b.height <= m_bottom + kPageEps ||
                    (freshPage && y == startY && m_bottom - y < kMinSplitMm)) {
                    put(b, y);
                    y += b.height;
                    ++next[f];
                    placedAny = true;
                    continue;
                }
                const double avail = m_bottom - y;
                if (b.height > freshCapacity() + kPageEps && avail >= kMinSplitMm) {
                    auto [head, tail] = splitBlock(b, avail);
                    put(head, y);
                    y += head.height;
                    b = std::move(tail);
                    placedAny = true;
                }
                break;
            }
            endY = std::max(endY, y);
            remaining = remaining || next[f] < queues[f].size();
        }
        if (placedAny)
            m_hasBody = true;
        if (!remaining) {
            m_cursor = endY;
            return;
        }
        if (!placedAny && freshPage) {
            // Nothing fits even on an empty page: force the next block of every flow.
            for (size_t f = 0; f < queues.size(); ++f) {
                if (next[f] < queues[f].size()) {
                    put(queues[f][next[f]], startY);
                    ++next[f];
                }
            }
            m_hasBody = true;
        }
        // The page's own repeated headers come from the outer block; the per-flow headers are
        // inserted into the copied queues below.
        newPageFor(block);
        startY = m_cursor;
        freshPage = true;
        for (size_t f = 0; f < queues.size(); ++f) {
            if (next[f] >= queues[f].size())
                continue;
            const auto repeats = queues[f][next[f]].repeatHeaders;
            if (repeats && !repeats->empty()) {
                BlockList copies = *repeats;
                for (Block& b : copies) {
                    for (PageItem& item : b.items)
                        item.repeated = true;
                }
                auto at = queues[f].begin() + static_cast<std::ptrdiff_t>(next[f]);
                queues[f].insert(at, copies.begin(), copies.end());
            }
        }
    }
}

// Items are copied and shifted to page y. With body false (page bands, repeated headers) m_hasBody
// is left as it was, so a page holding only those still counts as empty.
void Paginator::put(const Block& block, double y, bool body) {
    for (const PageItem& item : block.items) {
        PageItem placed = item;
        translateItem(placed, 0, y);
        m_page.items.push_back(std::move(placed));
    }
    if (body)
        m_hasBody = true;
}

void Paginator::openPageFor(const Block& block) {
    if (m_pageOpen)
        return;
    startPage();
    placeRepeats(block);
}

void Paginator::newPageFor(const Block& block) {
    finishPage();
    startPage();
    placeRepeats(block);
}

void Paginator::placeRepeats(const Block& block) {
    if (!block.repeatHeaders)
        return;
    for (const Block& header : *block.repeatHeaders) {
        Block copy = header;
        for (PageItem& item : copy.items)
            item.repeated = true;
        put(copy, m_cursor, false);
        m_cursor += header.height;
    }
}

void Paginator::startPage() {
    stopIfEnding();
    // With no section open there is no setup, so no page starts and m_pageOpen stays false.
    if (m_frames.empty())
        return;
    const SectionFrame& frame = m_frames.back();
    // Taken before the page is finished, so the header and footer builders get this page's number
    // within its set.
    const int pageNumber = currentPage();
    m_page = Page();
    m_page.setup = frame.setup;
    const QRectF body = frame.setup.bodyRectMm();
    m_cursor = body.top();
    m_bottom = body.bottom();
    m_pageOpen = true;
    m_hasBody = false;
    if (frame.pageHeader) {
        if (const std::optional<Block> header = frame.pageHeader(pageNumber)) {
            put(*header, m_cursor, false);
            m_cursor += header->height;
        }
    }
    // m_bodyTop marks where the body begins, for freshCapacity. The footer's height is reserved by
    // lowering m_bottom, and the footer is put there by finishPage.
    m_bodyTop = m_cursor;
    m_footer.reset();
    if (frame.pageFooter) {
        m_footer = frame.pageFooter(pageNumber);
        if (m_footer)
            m_bottom -= m_footer->height;
    }
}

void Paginator::finishPage() {
    if (!m_pageOpen)
        return;
    if (m_footer)
        put(*m_footer, m_bottom, false);
    m_doc.pages.push_back(std::move(m_page));
    // Each finished page records its set, and the per-set count feeds currentPage.
    const int set = m_frameSet.empty() ? 0 : m_frameSet.back();
    m_pageSet.push_back(set);
    if (static_cast<size_t>(set) >= m_setPages.size())
        m_setPages.resize(static_cast<size_t>(set) + 1, 0);
    ++m_setPages[static_cast<size_t>(set)];
    m_page = Page();
    m_pageOpen = false;
    m_footer.reset();
}

void Paginator::finish() {
    flushHeld();
    if (m_pageOpen)
        finishPage();
    // Pages are numbered within their set in document order, so a set's pages get 1 to count even
    // when pages of other sets lie between them.
    QHash<int, int> counts;
    for (const int set : m_pageSet)
        ++counts[set];
    QHash<int, int> seen;
    for (qsizetype i = 0; i < m_doc.pages.size(); ++i) {
        Page& page = m_doc.pages[i];
        const int set = m_pageSet[static_cast<size_t>(i)];
        page.number = ++seen[set];
        page.count = counts.value(set);
        for (PageItem& item : page.items) {
            if (item.variable == SystemVariable::None)
                continue;
            // Page variables are filled only now, when counts are known; the text becomes a single
            // line measured with the item's font.
            item.text = systemVariableText(item.variable, item.variableFormat, page.number, page.count);
            item.lines = {TextLine{item.text, TextMeasurer::widthMm(item.text, item.font), true}};
        }
    }
}

void FlowCollector::place(Block block) {
    // Blocks gathered for a side-by-side flow lose header stickiness and forced breaks, which
    // placeParallel does not apply inside a flow.
    block.keepWithNext = false;
    block.pageBreakBefore = false;
    m_blocks.push_back(std::move(block));
}

}  // namespace karvo::report::engine
