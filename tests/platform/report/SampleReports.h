/*
 * Builds the data and the grouped report that most report tests share. sampleRows gives nine rows
 * already ordered by ENTIDADE, and groupedReport lays out the report described below, placing
 * every 4 mm cell through the cell helper. The report only names its pipeline DADOS, so a caller
 * binds sampleRows, or other rows, under that name before running it. The two flags set the
 * group's keepTogether and startOnNewPage.
 */
#pragma once

// The grouped report most tests run: 100 x 100 mm pages (margins 10, page header 10, page footer 10,
// so the body runs from y = 20 to y = 80), a column header of 5 mm, one group on ENTIDADE with its
// sum in the header and in the footer (5 mm each), rows of 5 mm and a summary of 10 mm with the total.

#include "ReportTestSupport.h"

#include "platform/report/Calc.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

#include <memory>

namespace karvo::report::test {

// Positive and negative sections; with it, 1001234.57 prints as "1.001.234,57", as the grouped
// tests expect.
inline const QString kMoney = QStringLiteral("#,0.00;-#,0.00");

// Groups A, B and C hold 2, 3 and 4 rows, with sums 0.30, 1001234.57 and 0.33 and a total of
// 1001235.20; c1 is the only negative value.
inline RowsPipeline sampleRows() {
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    rows.addRow({"A", "a1", dec("0.10")});
    rows.addRow({"A", "a2", dec("0.20")});
    rows.addRow({"B", "b1", dec("1234.56")});
    rows.addRow({"B", "b2", dec("0.01")});
    rows.addRow({"B", "b3", dec("1000000.00")});
    rows.addRow({"C", "c1", dec("-5.00")});
    rows.addRow({"C", "c2", dec("2.50")});
    rows.addRow({"C", "c3", dec("2.50")});
    rows.addRow({"C", "c4", dec("0.33")});
    return rows;
}

// Places a cell at the band's top, 4 mm high, so it fits inside the 5 mm and 10 mm bands below.
template <class T>
T* cell(Band& band, const QString& name, double x, double width) {
    return band.add<T>(name, QRectF(x, 0, width, 4));
}

inline std::unique_ptr<Report> groupedReport(bool keepTogether, bool startOnNewPage) {
    auto report = std::make_unique<Report>(QStringLiteral("Teste agrupado"));
    report->page.paper = Paper::Custom;
    report->page.customSizeMm = QSizeF(100, 100);
    report->page.margins = Margins{10, 10, 10, 10};
    report->pipeline = QStringLiteral("DADOS");

    Band& header = report->pageHeader();
    header.height = 10;
    cell<Label>(header, "titulo", 0, 40)->text = QStringLiteral("RELATÓRIO");
    auto* page = cell<SystemField>(header, "pagina", 40, 40);
    // Shows the page number with the page count, right-aligned in the header's right half.
    page->variable = SystemVariable::PageOfPages;
    page->hAlign = HAlign::Right;

    Band& columns = report->columnHeader();
    columns.height = 5;
    cell<Label>(columns, "colDescr", 0, 40)->text = QStringLiteral("Descrição");
    cell<Label>(columns, "colValor", 50, 30)->text = QStringLiteral("Valor");

    // The only group, keyed on ENTIDADE; tests reach it as groups()[0] or by the name
    // grupoEntidade.
    Group& group = report->addGroup(QStringLiteral("grupoEntidade"), QStringLiteral("ENTIDADE"));
    group.keepTogether = keepTogether;
    group.startOnNewPage = startOnNewPage;
    group.header().height = 5;
    cell<DataField>(group.header(), "grpNome", 0, 40)->field = QStringLiteral("ENTIDADE");
    auto* headerSum = cell<Calc>(group.header(), "grpSomaCab", 50, 30);
    headerSum->field = QStringLiteral("VALOR");
    headerSum->format = kMoney;
    headerSum->hAlign = HAlign::Right;
    group.footer().height = 5;
    cell<Label>(group.footer(), "grpRotulo", 0, 40)->text = QStringLiteral("Total da entidade:");
    auto* footerSum = cell<Calc>(group.footer(), "grpSoma", 50, 30);
    footerSum->field = QStringLiteral("VALOR");
    footerSum->format = kMoney;
    footerSum->hAlign = HAlign::Right;

    Band& detail = report->detail();
    detail.height = 5;
    cell<DataField>(detail, "descr", 0, 40)->field = QStringLiteral("DESCR");
    auto* value = cell<DataField>(detail, "valor", 50, 30);
    value->field = QStringLiteral("VALOR");
    value->format = kMoney;
    value->hAlign = HAlign::Right;

    Band& summary = report->summary();
    summary.height = 10;
    cell<Label>(summary, "rotuloTotal", 0, 40)->text = QStringLiteral("Total:");
    auto* total = cell<Calc>(summary, "total", 50, 30);
    total->field = QStringLiteral("VALOR");
    total->format = kMoney;
    total->hAlign = HAlign::Right;

    Band& footer = report->pageFooter();
    footer.height = 10;
    cell<Label>(footer, "rodape", 0, 40)->text = QStringLiteral("Rodapé");
    return report;
}

}  // namespace karvo::report::test
