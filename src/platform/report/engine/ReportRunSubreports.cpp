// Bands that hold sub-reports, sub-report runs, and the page bands of a report printed as a section.

#include "platform/report/engine/ReportRun.h"

#include "platform/report/engine/RunPipelines.h"

#include <algorithm>

namespace karvo::report::engine {
namespace {

// Tolerance for vertical comparisons: edges closer than this count as touching rather than
// overlapping, and an empty strip no taller than this is not printed.
constexpr double kSubreportEps = 0.01;

}  // namespace

// Prints a band that holds sub-reports as alternating strips and rows. Each strip lays out the
// band's other elements, and each row runs its sub-reports. Hidden sub-reports are dropped here,
// while the other elements are passed on whatever their visibility.
void ReportRun::emitComposite(Band& band, Role role) {
    std::vector<Subreport*> subs;
    std::vector<Element*> others;
    for (const auto& e : band.elements()) {
        if (e->type() == ElementType::Subreport) {
            if (e->visible)
                subs.push_back(static_cast<Subreport*>(e.get()));
        } else {
            others.push_back(e.get());
        }
    }
    // The rows are built in one pass below, which needs the sub-reports in top order; stable_sort
    // keeps band order for equal tops.
    std::stable_sort(subs.begin(), subs.end(),
                     [](const Subreport* a, const Subreport* b) { return a->rect.top() < b->rect.top(); });

    // Rows of sub-reports: those whose vertical extents overlap print side by side.
    struct Row {
        double top;
        double bottom;
        std::vector<Subreport*> subs;
    };
    std::vector<Row> rows;
    for (Subreport* s : subs) {
        // A sub-report joins the current row when its top lies more than the tolerance above the
        // row's bottom. For a row 0–20, a top of 15 joins it and a top of 19.995 starts a new row.
        if (!rows.empty() && s->rect.top() < rows.back().bottom - kSubreportEps) {
            // The row's bottom grows to the lowest bottom so far, so a chain of overlaps makes one
            // row: 0–20, 15–40 and 35–50 give a single row 0–50.
            rows.back().bottom = std::max(rows.back().bottom, s->rect.bottom());
            rows.back().subs.push_back(s);
        } else {
            rows.push_back({s->rect.top(), s->rect.bottom(), {s}});
        }
    }

    // The other elements go into the strips between rows: an element belongs to the strip after the
    // last row that ends above its top.
    auto stripOf = [&](const Element* e) {
        // Rows are disjoint and in top order, so their bottoms rise; the count of rows ending at
        // or above the element's top is its strip. With rows 0–20 and 30–50, a top of 25 gives
        // strip 1 and a top of 10 gives strip 0.
        size_t strip = 0;
        while (strip < rows.size() && rows[strip].bottom <= e->rect.top() + kSubreportEps)
            ++strip;
        return strip;
    };
    double stripTop = 0.0;
    bool first = true;
    for (size_t r = 0; r <= rows.size(); ++r) {
        // After the last row, the final strip runs to the band's height, but never below stripTop,
        // so its height is not negative when a row reaches past the band.
        const double stripBottom = r < rows.size() ? rows[r].top : std::max(band.height, stripTop);
        std::vector<Element*> strip;
        for (Element* e : others) {
            if (stripOf(e) == r)
                strip.push_back(e);
        }
        // Empty gaps taller than the tolerance are still placed, which keeps the vertical spacing
        // of the design.
        if (!strip.empty() || stripBottom - stripTop > kSubreportEps) {
            Block block = layoutElements(band, strip, stripTop, stripBottom - stripTop, QColor());
            // Only the first block placed for this band carries the caller's role and later strips
            // go out as detail. A leading row of sub-reports also clears the flag, at the end of
            // the row.
            placeBlock(std::move(block), first ? role : Role::Detail);
            first = false;
        }
        if (r == rows.size())
            break;
        const Row& row = rows[r];
        // A row runs its sub-reports one after another when it has just one, or when the sink
        // takes sections and any of them is a section; otherwise they print side by side.
        const bool sequential =
            row.subs.size() == 1 || (m_sink->supportsSections() &&
                                     std::any_of(row.subs.begin(), row.subs.end(), [](const Subreport* s) {
                                         return s->mode == SubreportMode::Section;
                                     }));
        if (sequential) {
            for (Subreport* s : row.subs) {
                if (s->mode == SubreportMode::Section && m_sink->supportsSections())
                    runSection(*s);
                else
                    runChild(*s, *m_sink, m_repeat);
            }
        } else {
            // Side by side: each sub-report runs into its own collector with no repeated-header
            // base, and all the collected flows go out as one block that carries this run's
            // repeated headers.
            Block parallel;
            parallel.repeatHeaders = m_repeat;
            for (Subreport* s : row.subs) {
                FlowCollector collector(*m_sink);
                runChild(*s, collector, nullptr);
                parallel.flows.push_back({collector.take()});
            }
            // A break still pending here is put on the combined block and cleared, so no later
            // block takes it again.
            if (m_pendingBreak) {
                parallel.pageBreakBefore = true;
                m_pendingBreak = false;
            }
            m_sink->place(std::move(parallel));
        }
        first = false;
        // The next strip starts at the row's bottom, which is the lowest edge of any sub-report in
        // the row.
        stripTop = row.bottom;
    }
}

// Returns the sub-report's own pipeline when it has none or no master links. Otherwise it builds a
// LinkedPipeline owned by holder, which must outlive every use of the returned pointer; runChild
// and runSection keep it for the whole child run.
DataPipeline* ReportRun::subreportPipeline(Subreport& sub, std::unique_ptr<DataPipeline>& holder) const {
    DataPipeline* pipe = sub.report().dataPipeline();
    if (!pipe || sub.links.isEmpty())
        return pipe;
    QVector<QPair<QString, QString>> wanted;
    for (const Subreport::Link& link : sub.links)
        wanted.push_back({link.detailField, groupKey(fieldValue(link.masterField))});
    holder = std::make_unique<LinkedPipeline>(pipe, std::move(wanted));
    return holder.get();
}

void ReportRun::runChild(Subreport& sub, Sink& sink, std::shared_ptr<const BlockList> baseRepeat) {
    std::unique_ptr<DataPipeline> linked;
    DataPipeline* pipe = subreportPipeline(sub, linked);
    // The child is placed at this run's left offset plus the sub-report's left edge and is as wide
    // as the sub-report.
    ReportRun run(m_engine, sub.report(), pipe, m_left + sub.rect.left(), sub.rect.width(),
                  std::move(baseRepeat), this);
    if (m_pendingBreak) {
        // A page break asked for by an enclosing group applies to the sub-report's first block.
        run.m_pendingBreak = true;
        m_pendingBreak = false;
    }
    // With keepTogether the child's whole output is bracketed, and the begin and end calls pair up
    // around generate.
    if (sub.keepTogether)
        sink.beginKeepTogether();
    run.generate(sink);
    if (sub.keepTogether)
        sink.endKeepTogether();
}

// Runs a sub-report as a section of its own in this run's sink, on the child report's page margins
// and body width, with no repeated headers.
void ReportRun::runSection(Subreport& sub) {
    std::unique_ptr<DataPipeline> linked;
    DataPipeline* pipe = subreportPipeline(sub, linked);
    Report& child = sub.report();
    m_pendingBreak = false;  // a section starts on a page of its own anyway
    ReportRun run(m_engine, child, pipe, child.page.margins.left, child.page.bodyWidthMm(), nullptr, this);
    // The frame is taken from the child run, so the section's page bands are the child report's.
    // Its callbacks point at run, which lives only until this method returns, after endSection.
    m_sink->beginSection(run.frame(sub.resetPageNumbers));
    run.generate(*m_sink);
    m_sink->endSection();
}

SectionFrame ReportRun::frame(bool newPageSet) {
    SectionFrame f;
    f.setup = m_report.page;
    f.newPageSet = newPageSet;
    f.pageHeader = [this](int page) { return pageBand(m_report.pageHeader(), page); };
    f.pageFooter = [this](int page) { return pageBand(m_report.pageFooter(), page); };
    return f;
}

// Returns no block for an empty band, on page 1 unless the band prints on the first page, or when
// the band handler returns false. The page number sits in m_pageOverride only while the handler
// and the layout run, and is then reset to 0.
std::optional<Block> ReportRun::pageBand(Band& band, int pageNumber) {
    if (band.isEmpty() || (pageNumber == 1 && !band.printOnFirstPage))
        return std::nullopt;
    m_pageOverride = pageNumber;
    std::optional<Block> block;
    if (runBandHandler(band)) {
        std::vector<Element*> elements;
        for (const auto& e : band.elements()) {
            // Sub-reports are not run inside page bands; only the band's other elements are laid
            // out.
            if (e->type() != ElementType::Subreport)
                elements.push_back(e.get());
        }
        block = layoutElements(band, elements, 0.0, band.height, QColor());
    }
    m_pageOverride = 0;
    return block;
}

}  // namespace karvo::report::engine
