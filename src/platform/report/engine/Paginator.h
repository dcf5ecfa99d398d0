#pragma once

#include "platform/report/Document.h"
#include "platform/report/PageSetup.h"
#include "platform/report/engine/Block.h"

#include <functional>
#include <optional>
#include <vector>

namespace karvo::report::engine {

// Page bands and setup of the report (or section) being printed.
struct SectionFrame {
    PageSetup setup;
    // Built when a page starts, for that page's number within its page set.
    std::function<std::optional<Block>(int pageNumber)> pageHeader;
    std::function<std::optional<Block>(int pageNumber)> pageFooter;
    bool newPageSet = false;  // pages numbered from 1 and counted apart
};

// Where a report run sends its blocks.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual void place(Block block) = 0;
    // Blocks between begin and end go on one page: when they do not fit in what is left of the page
    // they start on a new one (and flow on from there when taller than a page).
    virtual void beginKeepTogether() = 0;
    virtual void endKeepTogether() = 0;
    // Number of the page the next block would go on.
    virtual int currentPage() const = 0;
    virtual bool supportsSections() const = 0;
    virtual void beginSection(SectionFrame frame) = 0;
    virtual void endSection() = 0;
};

// Puts blocks on pages: page header and footer on every page, headers kept with what follows, groups
// kept together, blocks taller than a page split, side-by-side flows continued page after page.
class Paginator final : public Sink {
  public:
    explicit Paginator(Document& document);

    void place(Block block) override;
    void beginKeepTogether() override;
    void endKeepTogether() override;
    int currentPage() const override;
    bool supportsSections() const override { return true; }
    void beginSection(SectionFrame frame) override;
    void endSection() override;

    // Makes sure the current section has a page (a blank report with no band at all).
    void ensurePage();
    // Places what is still held, closes the last page, numbers the pages and fills page variables.
    void finish();

  private:
    void flushHeld();
    void placeRun(BlockList run, bool keepTogether);
    void placeFlowing(Block block);
    void placeParallel(const Block& block);
    void put(const Block& block, double y, bool body = true);
    void openPageFor(const Block& block);
    void newPageFor(const Block& block);
    void startPage();
    void finishPage();
    void placeRepeats(const Block& block);
    double freshCapacity() const;

    Document& m_doc;
    std::vector<SectionFrame> m_frames;
    std::vector<int> m_frameSet;  // page set of each frame
    int m_nextSet = 0;
    std::vector<int> m_pageSet;   // page set of each finished page
    std::vector<int> m_setPages;  // finished pages of each page set

    bool m_pageOpen = false;
    Page m_page;
    double m_cursor = 0.0;
    double m_bottom = 0.0;   // where the body ends (above the footer)
    double m_bodyTop = 0.0;  // under the page header
    bool m_hasBody = false;
    std::optional<Block> m_footer;

    int m_keepDepth = 0;
    BlockList m_keep;
    BlockList m_sticky;
};

// Collects the blocks of a sub-report that flows beside others; page breaks are the caller's.
class FlowCollector final : public Sink {
  public:
    explicit FlowCollector(const Sink& parent) : m_parent(parent) {}
    void place(Block block) override;
    void beginKeepTogether() override {}
    void endKeepTogether() override {}
    int currentPage() const override { return m_parent.currentPage(); }
    bool supportsSections() const override { return false; }
    void beginSection(SectionFrame) override {}
    void endSection() override {}

    BlockList take() { return std::move(m_blocks); }

  private:
    const Sink& m_parent;
    BlockList m_blocks;
};

}  // namespace karvo::report::engine
