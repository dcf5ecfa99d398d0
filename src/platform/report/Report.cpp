/*
 * Builds and searches a report's object tree: six fixed bands, an ordered list of groups with
 * their own header and footer, and subreports that each own a nested Report. Name lookups ignore
 * case and search this report's bands before recursing into subreports. Pipeline bindings and
 * handlers are kept only on the root report, reached by climbing from each subreport to the report
 * of its band, under uppercased names. run hands the whole tree to the Engine.
 */
#include "platform/report/Report.h"

#include "platform/report/Document.h"
#include "platform/report/Engine.h"

#include <algorithm>

namespace karvo::report {

Group::Group(Report* report, const QString& groupName, const QString& keyField)
    : name(groupName),
      field(keyField),
      m_report(report),
      m_header(std::make_unique<Band>(BandKind::GroupHeader, report, this)),
      m_footer(std::make_unique<Band>(BandKind::GroupFooter, report, this)) {}

Subreport::Subreport() {
    setReport(std::make_unique<Report>());
}

Subreport::~Subreport() = default;

void Subreport::setReport(std::unique_ptr<Report> report) {
    m_report = std::move(report);
    // The back-pointer lets root() climb from the nested report to its parent report.
    m_report->m_parent = this;
}

// All six fixed bands exist from construction, so their accessors never see null.
Report::Report(const QString& reportName)
    : name(reportName),
      m_title(std::make_unique<Band>(BandKind::Title, this)),
      m_pageHeader(std::make_unique<Band>(BandKind::PageHeader, this)),
      m_columnHeader(std::make_unique<Band>(BandKind::ColumnHeader, this)),
      m_detail(std::make_unique<Band>(BandKind::Detail, this)),
      m_summary(std::make_unique<Band>(BandKind::Summary, this)),
      m_pageFooter(std::make_unique<Band>(BandKind::PageFooter, this)) {}

Report::~Report() = default;

// Every band and group is replaced, so pointers to the old ones no longer hold. Pipelines and
// handlers stored on the report are not touched.
void Report::clearLayout() {
    name.clear();
    page = PageSetup();
    pipeline.clear();
    blankWhenEmpty = false;
    m_groups.clear();
    m_title = std::make_unique<Band>(BandKind::Title, this);
    m_pageHeader = std::make_unique<Band>(BandKind::PageHeader, this);
    m_columnHeader = std::make_unique<Band>(BandKind::ColumnHeader, this);
    m_detail = std::make_unique<Band>(BandKind::Detail, this);
    m_summary = std::make_unique<Band>(BandKind::Summary, this);
    m_pageFooter = std::make_unique<Band>(BandKind::PageFooter, this);
}

Group& Report::addGroup(const QString& groupName, const QString& keyField) {
    // Groups nest in the order they are added: index 0 is the outermost.
    m_groups.push_back(std::make_unique<Group>(this, groupName, keyField));
    return *m_groups.back();
}

// The match is by pointer; a group of another report returns false. Erasing it destroys its header
// and footer bands too.
bool Report::removeGroup(const Group* group) {
    const auto it =
        std::find_if(m_groups.begin(), m_groups.end(), [group](const auto& g) { return g.get() == group; });
    if (it == m_groups.end())
        return false;
    m_groups.erase(it);
    return true;
}

int Report::groupLevel(const Group* group) const {
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].get() == group)
            return static_cast<int>(i);
    }
    return -1;
}

// Print order, e.g. with groups A and B: title, page header, column header, A header, B header,
// detail, B footer, A footer, summary, page footer.
std::vector<Band*> Report::bands() const {
    std::vector<Band*> out{m_title.get(), m_pageHeader.get(), m_columnHeader.get()};
    for (const auto& g : m_groups)
        out.push_back(&g->header());
    out.push_back(m_detail.get());
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        out.push_back(&(*it)->footer());
    out.push_back(m_summary.get());
    out.push_back(m_pageFooter.get());
    return out;
}

// Two passes: a name in this report wins over the same name inside any subreport, even one that
// sits in an earlier band.
Element* Report::findElement(QStringView elementName) const {
    const std::vector<Band*> all = bands();
    for (const Band* band : all) {
        for (const auto& e : band->elements()) {
            if (e->name.compare(elementName, Qt::CaseInsensitive) == 0)
                return e.get();
        }
    }
    for (const Band* band : all) {
        for (const auto& e : band->elements()) {
            if (e->type() == ElementType::Subreport) {
                if (Element* found = static_cast<Subreport*>(e.get())->report().findElement(elementName))
                    return found;
            }
        }
    }
    return nullptr;
}

Band* Report::findBand(QStringView bandName) const {
    const std::vector<Band*> all = bands();
    for (Band* band : all) {
        // Unnamed bands never match, so an empty name finds nothing here.
        if (!band->name.isEmpty() && band->name.compare(bandName, Qt::CaseInsensitive) == 0)
            return band;
    }
    for (const Band* band : all) {
        for (const auto& e : band->elements()) {
            if (e->type() == ElementType::Subreport) {
                if (Band* found = static_cast<Subreport*>(e.get())->report().findBand(bandName))
                    return found;
            }
        }
    }
    return nullptr;
}

Group* Report::findGroup(QStringView groupName) const {
    for (const auto& g : m_groups) {
        if (g->name.compare(groupName, Qt::CaseInsensitive) == 0)
            return g.get();
    }
    for (const Band* band : bands()) {
        for (const auto& e : band->elements()) {
            if (e->type() == ElementType::Subreport) {
                if (Group* found = static_cast<Subreport*>(e.get())->report().findGroup(groupName))
                    return found;
            }
        }
    }
    return nullptr;
}

Report& Report::root() {
    Report* r = this;
    // The climb stops at a subreport that is not placed in a band, or at a report without a parent
    // subreport.
    while (r->m_parent && r->m_parent->band())
        r = r->m_parent->band()->report();
    return *r;
}

const Report& Report::root() const {
    // Reuses the non-const climb, which reads the tree without changing it.
    return const_cast<Report*>(this)->root();
}

DataPipeline* Report::dataPipeline() const {
    // An explicitly set pipeline wins; otherwise the pipeline name is looked up among the root's
    // bindings, giving null when it is not bound.
    if (m_dataPipeline)
        return m_dataPipeline;
    return boundPipeline(pipeline);
}

void Report::bindPipeline(const QString& pipelineName, DataPipeline* rows) {
    // Bindings are stored on the root under the uppercased name, so "Itens" and "ITENS" are the
    // same binding for every subreport.
    root().m_pipelines.insert(pipelineName.toUpper(), rows);
}

DataPipeline* Report::boundPipeline(const QString& pipelineName) const {
    return root().m_pipelines.value(pipelineName.toUpper(), nullptr);
}

void Report::setHandler(const QString& handlerName, ElementHandler handler) {
    root().m_handlers.insert(handlerName.toUpper(), std::move(handler));
}

void Report::setBandHandler(const QString& handlerName, BandHandler handler) {
    root().m_bandHandlers.insert(handlerName.toUpper(), std::move(handler));
}

void Report::setRowValueHandler(const QString& handlerName, RowValueHandler handler) {
    root().m_rowValueHandlers.insert(handlerName.toUpper(), std::move(handler));
}

ElementHandler Report::handler(const QString& handlerName) const {
    // An unregistered name yields a default-constructed, empty handler.
    return root().m_handlers.value(handlerName.toUpper());
}

BandHandler Report::bandHandler(const QString& handlerName) const {
    return root().m_bandHandlers.value(handlerName.toUpper());
}

RowValueHandler Report::rowValueHandler(const QString& handlerName) const {
    return root().m_rowValueHandlers.value(handlerName.toUpper());
}

Document Report::run(const RunOptions& options) {
    // Each call builds a new Engine over this report and returns the laid-out Document.
    return Engine(*this, options).run();
}

}  // namespace karvo::report
