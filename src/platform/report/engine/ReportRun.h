#pragma once

#include "platform/report/DataPipeline.h"
#include "platform/report/PrintContext.h"
#include "platform/report/Report.h"
#include "platform/report/engine/BandLayout.h"
#include "platform/report/engine/Block.h"
#include "platform/report/engine/Paginator.h"
#include "platform/report/engine/Totals.h"

#include <QHash>
#include <memory>
#include <optional>
#include <vector>

namespace karvo::report {
class Engine;
}

namespace karvo::report::engine {

// One printing of one report (the outer report, or a sub-report for one outer row): reads its rows,
// opens and closes groups, lays out each band instance and sends the blocks to a sink.
class ReportRun {
  public:
    // left and width: where the report's bands lie on the page (millimetres).
    // baseRepeat: headers of the outer report to print again when a block of this run opens a page.
    ReportRun(Engine& engine, Report& report, DataPipeline* pipeline, double left, double width,
              std::shared_ptr<const BlockList> baseRepeat, const ReportRun* parent);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    void generate(Sink& sink);
    bool hasData() const { return m_hasData; }
    // Page header and footer for a page of this report printed as a section.
    SectionFrame frame(bool newPageSet);

    // For PrintContext.
    QVariant fieldValue(const QString& field) const;
    QVariant pipelineValue(const QString& pipeline, const QString& field) const;
    const Report& report() const { return m_report; }
    int pageNumber() const;
    int rowNumber() const { return m_rowNumber; }
    QVariant groupValue(const QString& groupName) const;
    QDateTime printTime() const;

  private:
    enum class Role { Title, PageBand, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary };

    void collectCalcs();
    void scanRows();
    std::vector<QString> currentKeys() const;
    QVariant calcRowValue(const Calc& calc) const;
    void openGroup(int level);
    void closeGroup(int level);
    void emitDetail();
    // Lays out and places one instance of a band; returns the block of a column or group header that
    // printed (to print it again on later pages).
    std::optional<Block> emitBand(Band& band, Role role);
    bool runBandHandler(Band& band);
    Block layoutElements(Band& band, const std::vector<Element*>& elements, double top, double height,
                         QColor shading);
    std::optional<ElementInstance> evaluate(Element& element, Band& band, double top);
    QVariant calcValue(const Calc& calc, const Band& band) const;
    void emitComposite(Band& band, Role role);
    void placeBlock(Block block, Role role);
    DataPipeline* subreportPipeline(Subreport& sub, std::unique_ptr<DataPipeline>& holder) const;
    void runChild(Subreport& sub, Sink& sink, std::shared_ptr<const BlockList> baseRepeat);
    void runSection(Subreport& sub);
    std::optional<Block> pageBand(Band& band, int pageNumber);
    void warnMissingField(const QString& pipelineName, const QString& field) const;

    Engine& m_engine;
    Report& m_report;
    DataPipeline* m_pipe;
    std::unique_ptr<DataPipeline> m_ownedPipe;
    double m_left;
    double m_width;
    std::shared_ptr<const BlockList> m_baseRepeat;
    const ReportRun* m_parent;
    Sink* m_sink = nullptr;

    Totals m_totals;
    std::vector<const Calc*> m_runningCalcs;
    QHash<const Calc*, std::pair<int, Accumulator>> m_running;  // scope instance, running total
    int m_rowCount = 0;
    std::vector<int> m_breaks;     // break level before row i; m_breaks[rowCount] == 0
    std::vector<int> m_instances;  // current instance number of every group level
    std::vector<QVariant> m_keys;  // current key of every group level
    std::vector<std::shared_ptr<const BlockList>> m_savedRepeat;
    std::shared_ptr<const BlockList> m_repeat;
    bool m_hasData = false;
    bool m_pendingBreak = false;
    int m_rowNumber = 0;
    int m_shadeCount = 0;
    int m_pageOverride = 0;
};

}  // namespace karvo::report::engine
