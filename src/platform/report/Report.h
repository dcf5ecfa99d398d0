#pragma once

#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/PageSetup.h"
#include "platform/report/PrintContext.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

// The band report engine.
//
// A Report is a layout model (page setup, bands, groups, elements); it knows nothing of painting. It is
// built in code or loaded from a layout file (LayoutFile.h), its components are found by name, and
// pipelines and handlers are bound to it by name. Report::run() lays it out into a Document (pages of
// positioned items with their final texts); PdfExport, XlsxExport, TextDump and the printer and preview
// of report/ui read only that Document.
namespace karvo::report {

class DataPipeline;
class Document;
class Report;

// A break level: a header before and a footer after every run of rows with the same key.
// Groups nest in the order they were added (the first is the outermost).
class Group {
  public:
    Group(Report* report, const QString& groupName, const QString& keyField);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    Report* report() const { return m_report; }
    Band& header() { return *m_header; }
    Band& footer() { return *m_footer; }
    const Band& header() const { return *m_header; }
    const Band& footer() const { return *m_footer; }

    QString name;
    QString field;               // the key; rows must come sorted by it
    RowValueHandler keyHandler;  // a computed key, in place of the field (set in code)
    // The whole group on one page: when it does not fit in what is left of the page it starts on a new
    // one (a group taller than a page then flows on over the next pages).
    bool keepTogether = false;
    // Every instance but the first starts on a new page.
    bool startOnNewPage = false;
    // The header prints again at the top of the pages the group continues on.
    bool reprintHeaderOnNewPage = false;

  private:
    Report* m_report;
    std::unique_ptr<Band> m_header;
    std::unique_ptr<Band> m_footer;
};

enum class SubreportMode {
    // Flows inside the band that holds it, under the parent's page header and footer (its own page
    // header and footer bands are not printed; its column header repeats where it continues on a new
    // page). Child sub-reports whose vertical extents overlap print side by side; the others one after
    // another. Elements of the band above, between and below the sub-reports print in strips around them.
    Child,
    // Prints as a report of its own: starts on a new page, with its own page header, footer and
    // page setup; the parent goes on on a new page afterwards.
    Section,
};

// A report inside a band, with its own pipeline (Report::pipeline of the inner report).
class Subreport final : public Element {
  public:
    Subreport();
    ~Subreport() override;
    ElementType type() const override { return ElementType::Subreport; }

    Report& report() { return *m_report; }
    const Report& report() const { return *m_report; }
    void setReport(std::unique_ptr<Report> report);

    SubreportMode mode = SubreportMode::Child;
    bool keepTogether = false;
    // Section: its pages are numbered from 1 and counted apart ("Página 1 de 2" within the section).
    bool resetPageNumbers = false;
    // Master-detail: only the inner rows whose detail field equals the current outer row's master field.
    struct Link {
        QString masterField;
        QString detailField;
    };
    QVector<Link> links;

  private:
    std::unique_ptr<Report> m_report;
};

struct RunOptions {
    QDateTime printTime;  // what PrintDate/PrintTime show; now when not set
};

// A report layout: page setup, bands, groups and elements, plus, on the outermost report, the run-time
// bindings (pipelines and named handlers) that a layout file cannot hold.
class Report {
  public:
    explicit Report(const QString& reportName = QString());
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    // The title the preview window, the PDF and the spreadsheet carry; empty: the name.
    QString documentTitle;
    PageSetup page;
    // Name of the pipeline of the rows (bound with bindPipeline, or given with setDataPipeline).
    QString pipeline;
    // With no row: print title, headers, summary (totals at zero) and footers instead of nothing.
    bool blankWhenEmpty = false;

    Band& title() { return *m_title; }
    Band& pageHeader() { return *m_pageHeader; }
    Band& columnHeader() { return *m_columnHeader; }
    Band& detail() { return *m_detail; }
    Band& summary() { return *m_summary; }
    Band& pageFooter() { return *m_pageFooter; }
    const Band& title() const { return *m_title; }
    const Band& pageHeader() const { return *m_pageHeader; }
    const Band& columnHeader() const { return *m_columnHeader; }
    const Band& detail() const { return *m_detail; }
    const Band& summary() const { return *m_summary; }
    const Band& pageFooter() const { return *m_pageFooter; }

    // Appends a group inside the existing ones.
    Group& addGroup(const QString& groupName, const QString& keyField);
    bool removeGroup(const Group* group);
    const std::vector<std::unique_ptr<Group>>& groups() const { return m_groups; }
    int groupLevel(const Group* group) const;

    // Every band in print order: title, page header, column header, group headers (outermost first),
    // detail, group footers (innermost first), summary, page footer.
    std::vector<Band*> bands() const;

    // Components by name, in this report and then in its sub-reports (first found in band order).
    Element* findElement(QStringView elementName) const;
    template <class T>
    T* find(QStringView elementName) const {
        return dynamic_cast<T*>(findElement(elementName));
    }
    Band* findBand(QStringView bandName) const;
    Group* findGroup(QStringView groupName) const;

    // The sub-report element holding this report; null for the outermost report.
    Subreport* parentSubreport() const { return m_parent; }
    Report& root();
    const Report& root() const;

    // Run-time bindings (not kept in layout files). Pipelines and named handlers live on the outermost
    // report; sub-reports and elements refer to them by name.
    void setDataPipeline(DataPipeline* rows) { m_dataPipeline = rows; }
    DataPipeline* dataPipeline() const;  // the one given, or the root's binding of `pipeline`
    void bindPipeline(const QString& pipelineName, DataPipeline* rows);
    DataPipeline* boundPipeline(const QString& pipelineName) const;
    const QHash<QString, DataPipeline*>& boundPipelines() const { return root().m_pipelines; }
    void setHandler(const QString& handlerName, ElementHandler handler);
    void setBandHandler(const QString& handlerName, BandHandler handler);
    void setRowValueHandler(const QString& handlerName, RowValueHandler handler);
    ElementHandler handler(const QString& handlerName) const;
    BandHandler bandHandler(const QString& handlerName) const;
    RowValueHandler rowValueHandler(const QString& handlerName) const;

    // Empties the layout (bands, groups, page setup, name) and keeps the run-time bindings, so that a
    // layout loaded over it (loadLayoutInto) still finds its pipelines and named handlers.
    void clearLayout();

    // Lays the report out into pages (see Engine).
    Document run(const RunOptions& options = RunOptions());

  private:
    friend class Subreport;
    Subreport* m_parent = nullptr;
    std::unique_ptr<Band> m_title;
    std::unique_ptr<Band> m_pageHeader;
    std::unique_ptr<Band> m_columnHeader;
    std::unique_ptr<Band> m_detail;
    std::unique_ptr<Band> m_summary;
    std::unique_ptr<Band> m_pageFooter;
    std::vector<std::unique_ptr<Group>> m_groups;

    DataPipeline* m_dataPipeline = nullptr;
    QHash<QString, DataPipeline*> m_pipelines;  // upper-cased name
    QHash<QString, ElementHandler> m_handlers;
    QHash<QString, BandHandler> m_bandHandlers;
    QHash<QString, RowValueHandler> m_rowValueHandlers;
};

}  // namespace karvo::report
