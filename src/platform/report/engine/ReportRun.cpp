/*
 * Drives one printing of a report in two passes over its pipeline. Construction settles which
 * pipeline to read. In `generate`, `collectCalcs` and `scanRows` first walk every row, recording
 * each row's group break level and feeding the totals. A second walk then opens and closes groups
 * from those break levels and emits bands. Each band passes its before-print handler, is laid out
 * into a Block, is marked with keep-with-next, title, pending page break and the current
 * repeat-header list, and is handed to the sink. Repeat-header lists are shared, immutable and
 * replaced rather than edited, so blocks already placed keep the list they were given.
 */
#include "platform/report/engine/ReportRun.h"

#include "platform/report/engine/RunPipelines.h"

#include "platform/report/Calc.h"
#include "platform/report/Engine.h"
#include "platform/report/Errors.h"

#include <algorithm>

namespace karvo::report::engine {
namespace {

// The copy carries none of the flags `placeBlock` sets, so a header stored for reprinting brings
// no page break, title mark, keep-with-next or nested header list of its own.
Block cleanCopy(const Block& block) {
    Block copy = block;
    copy.keepWithNext = false;
    copy.pageBreakBefore = false;
    copy.isTitle = false;
    copy.repeatHeaders.reset();
    return copy;
}

// Builds a new list instead of editing the shared one, so lists already attached to placed blocks
// or saved in `m_savedRepeat` stay as they were. A null list counts as empty.
std::shared_ptr<const BlockList> appended(const std::shared_ptr<const BlockList>& list, const Block& block) {
    auto out = std::make_shared<BlockList>();
    if (list)
        *out = *list;
    out->push_back(cleanCopy(block));
    return out;
}

}  // namespace

ReportRun::ReportRun(Engine& engine, Report& report, DataPipeline* pipeline, double left, double width,
                     std::shared_ptr<const BlockList> baseRepeat, const ReportRun* parent)
    : m_engine(engine),
      m_report(report),
      m_pipe(pipeline),
      m_left(left),
      m_width(width),
      m_baseRepeat(std::move(baseRepeat)),
      m_parent(parent) {
    // With no pipeline from the caller, a report that names none falls back to an owned
    // `SingleRowPipeline`. One whose named pipeline was not bound warns and reads an owned
    // `EmptyPipeline`, so it has no rows and prints only if `blankWhenEmpty` is set.
    if (!m_pipe) {
        if (m_report.pipeline.isEmpty()) {
            m_ownedPipe = std::make_unique<SingleRowPipeline>();
        } else {
            m_engine.warn(QStringLiteral("Os dados \"%1\" não foram ligados ao relatório \"%2\".")
                              .arg(m_report.pipeline, m_report.name));
            m_ownedPipe = std::make_unique<EmptyPipeline>();
        }
        m_pipe = m_ownedPipe.get();
    }
    // One slot per group level. Instances start at -1 so the first `openGroup` makes them 0, and
    // no repeat list is saved yet.
    const size_t levels = m_report.groups().size();
    m_instances.assign(levels, -1);
    m_keys.assign(levels, QVariant());
    m_savedRepeat.assign(levels, nullptr);
}

ReportRun::~ReportRun() = default;

// ---- context -----------------------------------------------------------------------------------

QVariant ReportRun::fieldValue(const QString& field) const {
    // Past the last row, or for a field the pipeline lacks (which also warns), the value is null.
    if (m_pipe->eof())
        return QVariant();
    if (!m_pipe->hasField(field)) {
        warnMissingField(m_report.pipeline, field);
        return QVariant();
    }
    return m_pipe->value(field);
}

QVariant ReportRun::pipelineValue(const QString& pipeline, const QString& field) const {
    // Lookup order: an empty name or this report's own pipeline, then the nearest enclosing run
    // whose pipeline has the name, then pipelines bound to the report. All names are compared
    // case-insensitively.
    if (pipeline.isEmpty() || pipeline.compare(m_report.pipeline, Qt::CaseInsensitive) == 0)
        return fieldValue(field);
    // A sub-report may read the current row of an enclosing report's pipeline.
    for (const ReportRun* run = m_parent; run; run = run->m_parent) {
        if (pipeline.compare(run->m_report.pipeline, Qt::CaseInsensitive) == 0)
            return run->fieldValue(field);
    }
    DataPipeline* other = m_report.boundPipeline(pipeline);
    if (!other) {
        m_engine.warn(QStringLiteral("Os dados \"%1\" não foram ligados ao relatório.").arg(pipeline));
        return QVariant();
    }
    if (other->eof())
        return QVariant();
    if (!other->hasField(field)) {
        warnMissingField(pipeline, field);
        return QVariant();
    }
    return other->value(field);
}

void ReportRun::warnMissingField(const QString& pipelineName, const QString& field) const {
    m_engine.warn(QStringLiteral("O campo \"%1\" não existe nos dados \"%2\".").arg(field, pipelineName));
}

int ReportRun::pageNumber() const {
    // A positive `m_pageOverride` wins, otherwise the sink's page. Before `generate` sets a sink,
    // the page is 1.
    if (m_pageOverride > 0)
        return m_pageOverride;
    return m_sink ? m_sink->currentPage() : 1;
}

QVariant ReportRun::groupValue(const QString& groupName) const {
    const auto& groups = m_report.groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        // Gives the key stored when that level last opened. The first case-insensitive match is
        // used, and an unknown name gives null.
        if (groups[i]->name.compare(groupName, Qt::CaseInsensitive) == 0)
            return m_keys[i];
    }
    return QVariant();
}

QDateTime ReportRun::printTime() const {
    return m_engine.printTime();
}

// ---- traversal ---------------------------------------------------------------------------------

void ReportRun::collectCalcs() {
    // Scope level -1 means report-wide. For group scope the loop does not stop at a match, so the
    // last group with that name wins. For auto scope it is the band's own group level, or -1 for a
    // band with no group. Calcs in the detail band are also kept as running totals.
    for (Band* band : m_report.bands()) {
        for (const auto& e : band->elements()) {
            if (e->type() != ElementType::Calc)
                continue;
            const auto* calc = static_cast<const Calc*>(e.get());
            int level = -1;
            switch (calc->scope) {
                case CalcScope::Report:
                    break;
                case CalcScope::Group: {
                    const Group* g = nullptr;
                    for (const auto& candidate : m_report.groups()) {
                        if (candidate->name.compare(calc->group, Qt::CaseInsensitive) == 0)
                            g = candidate.get();
                    }
                    if (g)
                        level = m_report.groupLevel(g);
                    else
                        m_engine.warn(
                            QStringLiteral("O total \"%1\" se refere ao grupo \"%2\", que não existe.")
                                .arg(calc->name, calc->group));
                    break;
                }
                case CalcScope::Auto:
                    if (band->group())
                        level = m_report.groupLevel(band->group());
                    break;
            }
            m_totals.addCalc(calc, level);
            if (band->kind() == BandKind::Detail)
                m_runningCalcs.push_back(calc);
        }
    }
}

std::vector<QString> ReportRun::currentKeys() const {
    const auto& groups = m_report.groups();
    std::vector<QString> keys;
    keys.reserve(groups.size());
    const PrintContext context(*this);
    for (const auto& g : groups)
        keys.push_back(groupKey(g->keyHandler ? g->keyHandler(context) : fieldValue(g->field)));
    return keys;
}

// A calc's direct handler comes first, then a handler looked up by name. With neither and no
// field, Count gets 1 per row and the other functions get null.
QVariant ReportRun::calcRowValue(const Calc& calc) const {
    RowValueHandler handler = calc.valueHandler;
    if (!handler && !calc.valueHandlerName.isEmpty()) {
        handler = m_report.rowValueHandler(calc.valueHandlerName);
        if (!handler)
            m_engine.warn(QStringLiteral("A função \"%1\" do total \"%2\" não foi ligada ao relatório.")
                              .arg(calc.valueHandlerName, calc.name));
    }
    if (handler)
        return handler(PrintContext(*this));
    if (calc.field.isEmpty())
        return calc.function == CalcFunction::Count ? QVariant(1) : QVariant();
    return fieldValue(calc.field);
}

// For each row, the break level is the first group level whose key differs from the previous row;
// the first row is always 0, so every group opens. For example, with keys (A,X) then (A,Y), the
// level is 1 and only the inner instance advances. Totals are filed under the instance numbers
// each row belongs to.
void ReportRun::scanRows() {
    const size_t levels = m_report.groups().size();
    std::vector<int> instances(levels, -1);
    std::vector<QString> previous;
    m_breaks.clear();
    int count = 0;
    for (m_pipe->first(); !m_pipe->eof(); m_pipe->next()) {
        std::vector<QString> keys = currentKeys();
        size_t level = 0;
        if (count > 0) {
            while (level < levels && keys[level] == previous[level])
                ++level;
        }
        m_breaks.push_back(static_cast<int>(level));
        for (size_t l = level; l < levels; ++l)
            ++instances[l];
        for (const auto& [calc, scope] : m_totals.calcs())
            m_totals.addRow(calc, instances, calcRowValue(*calc));
        previous = std::move(keys);
        ++count;
    }
    // The trailing 0 makes `generate` close every group after the last row.
    m_breaks.push_back(0);
    m_rowCount = count;
}

void ReportRun::generate(Sink& sink) {
    // Set first because `pageNumber`, reached through `PrintContext`, reads it.
    m_sink = &sink;
    collectCalcs();
    scanRows();
    m_hasData = m_rowCount > 0;
    // With no rows and `blankWhenEmpty` unset, nothing is emitted, not even the title.
    if (!m_hasData && !m_report.blankWhenEmpty)
        return;

    m_repeat = m_baseRepeat;
    emitBand(m_report.title(), Role::Title);
    if (const auto header = emitBand(m_report.columnHeader(), Role::ColumnHeader))
        m_repeat = appended(m_repeat, *header);

    const int levels = static_cast<int>(m_report.groups().size());
    if (m_hasData) {
        // The pipeline stays on the last row afterwards, for the summary.
        m_pipe->first();
        // Walks exactly the rows counted by `scanRows`, stopping early if the pipeline ends
        // sooner.
        for (int i = 0; i < m_rowCount; ++i) {
            if (i > 0) {
                m_pipe->next();
                if (m_pipe->eof())
                    break;
            }
            m_rowNumber = i + 1;
            // For example, breaks [0,1,0] with two levels: row 1 opens levels 0 and 1, and closing
            // = 1 closes only level 1. Row 2 reopens level 1, then closing = 0 closes both,
            // innermost first.
            const int opening = m_breaks[static_cast<size_t>(i)];
            for (int level = opening; level < levels; ++level)
                openGroup(level);
            emitDetail();
            const int closing = m_breaks[static_cast<size_t>(i) + 1];
            for (int level = levels - 1; level >= closing; --level)
                closeGroup(level);
        }
    }
    emitBand(m_report.summary(), Role::Summary);
}

void ReportRun::openGroup(int level) {
    Group& group = *m_report.groups()[static_cast<size_t>(level)];
    const size_t ul = static_cast<size_t>(level);
    // Instance numbers count across the whole run and are not reset when an outer group changes,
    // matching `scanRows`. So `startOnNewPage` breaks before every instance but the first.
    ++m_instances[ul];
    const PrintContext context(*this);
    m_keys[ul] = group.keyHandler ? group.keyHandler(context) : fieldValue(group.field);
    // Restored by `closeGroup`, so this group's header stops repeating once the group ends.
    m_savedRepeat[ul] = m_repeat;
    if (group.startOnNewPage && m_instances[ul] > 0)
        m_pendingBreak = true;
    // Begun before the header and ended after the footer, so the whole group, header and footer
    // included, is kept together.
    if (group.keepTogether)
        m_sink->beginKeepTogether();
    const auto header = emitBand(group.header(), Role::GroupHeader);
    if (header && group.reprintHeaderOnNewPage)
        m_repeat = appended(m_repeat, *header);
}

void ReportRun::closeGroup(int level) {
    Group& group = *m_report.groups()[static_cast<size_t>(level)];
    emitBand(group.footer(), Role::GroupFooter);
    if (group.keepTogether)
        m_sink->endKeepTogether();
    m_repeat = m_savedRepeat[static_cast<size_t>(level)];
}

void ReportRun::emitDetail() {
    // A running total restarts when its scope instance changes or on row 1. Report scope uses
    // instance 0, so it resets only on row 1. For example, group instances 0,0,1 reset at rows 1
    // and 3.
    for (const Calc* calc : m_runningCalcs) {
        const int scope = m_totals.scopeLevel(calc);
        const int instance = scope < 0 ? 0 : m_instances[static_cast<size_t>(scope)];
        auto& [current, acc] = m_running[calc];
        if (current != instance || m_rowNumber == 1) {
            current = instance;
            acc.reset();
        }
        acc.add(calcRowValue(*calc));
    }
    emitBand(m_report.detail(), Role::Detail);
}

// ---- bands -------------------------------------------------------------------------------------

bool ReportRun::runBandHandler(Band& band) {
    BandHandler handler = band.beforePrint;
    if (!handler && !band.beforePrintName.isEmpty()) {
        handler = m_report.bandHandler(band.beforePrintName);
        if (!handler)
            m_engine.warn(QStringLiteral("O evento \"%1\" da faixa \"%2\" não foi ligado ao relatório.")
                              .arg(band.beforePrintName, band.name));
    }
    bool visible = true;
    if (handler) {
        const PrintContext context(*this);
        BandEvent event{context, band, true};
        handler(event);
        visible = event.visible;
    }
    // The band's `visible` flag is read after the handler runs, so the handler can change it.
    return visible && band.visible;
}

std::optional<Block> ReportRun::emitBand(Band& band, Role role) {
    stopIfEnding();
    if (band.isEmpty())
        return std::nullopt;
    if (!runBandHandler(band))
        return std::nullopt;
    // A band holding a visible subreport goes to `emitComposite` and returns no block, so such a
    // header is never repeated.
    const bool composite = std::any_of(band.elements().begin(), band.elements().end(), [](const auto& e) {
        return e->type() == ElementType::Subreport && e->visible;
    });
    if (composite) {
        emitComposite(band, role);
        return std::nullopt;
    }
    QColor shading;
    // The shading alternates over detail instances that reach layout, so rows hidden by a handler
    // do not shift it.
    if (role == Role::Detail && band.hasShading())
        shading = m_shadeCount % 2 == 0 ? band.shadingFirst : band.shadingSecond;
    std::vector<Element*> elements;
    for (const auto& e : band.elements())
        elements.push_back(e.get());
    Block block = layoutElements(band, elements, 0.0, band.height, shading);
    if (role == Role::Detail)
        ++m_shadeCount;
    // Headers are kept to be printed again on later pages; other blocks need no copy.
    std::optional<Block> copy;
    // The copy is taken before `placeBlock` sets flags on the block.
    if (role == Role::ColumnHeader || role == Role::GroupHeader)
        copy = block;
    placeBlock(std::move(block), role);
    return copy;
}

void ReportRun::placeBlock(Block block, Role role) {
    // Headers keep with the next block so they are not left alone at a page bottom. A pending
    // group break goes to the first block placed after it was set: the group header, or a later
    // block if the header did not print.
    block.keepWithNext = role == Role::GroupHeader || role == Role::ColumnHeader;
    block.isTitle = role == Role::Title;
    block.repeatHeaders = m_repeat;
    if (m_pendingBreak) {
        block.pageBreakBefore = true;
        m_pendingBreak = false;
    }
    m_sink->place(std::move(block));
}

Block ReportRun::layoutElements(Band& band, const std::vector<Element*>& elements, double top, double height,
                                QColor shading) {
    // Elements that `evaluate` skips are dropped before `arrangeBand` lays the rest out at the
    // run's left and width.
    QVector<ElementInstance> instances;
    for (Element* e : elements) {
        if (auto inst = evaluate(*e, band, top))
            instances.push_back(std::move(*inst));
    }
    return arrangeBand(std::move(instances), height, m_left, shading, m_width);
}

}  // namespace karvo::report::engine
