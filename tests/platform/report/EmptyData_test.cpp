// A report with no row: nothing at all, or the blank report (headers, summary with zero totals,
// footers) when asked for.

#include "ReportTestSupport.h"
#include "SampleReports.h"

#include "platform/report/Report.h"

#include <gtest/gtest.h>

using namespace karvo::report;
using karvo::report::test::groupedReport;
using karvo::report::test::placed;
using karvo::report::test::textsOf;

namespace {

// The pipeline is bound but has no rows, and blankWhenEmpty is left off, so the run yields zero
// pages and no warning, because nothing is missing.
TEST(EmptyData, WithoutTheBlankReportOptionNothingPrints) {
    auto report = groupedReport(false, false);
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    const Document doc = report->run();
    EXPECT_EQ(doc.pageCount(), 0);
    EXPECT_FALSE(doc.hasData);
    EXPECT_TRUE(doc.warnings.isEmpty());
}

TEST(EmptyData, TheBlankReportPrintsHeadersSummaryWithZeroTotalsAndFooters) {
    auto report = groupedReport(false, false);
    report->blankWhenEmpty = true;
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    const Document doc = report->run();

    // Everything fits on one page. hasData stays false even though a page was printed, so callers
    // can tell a blank report from one with rows.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_FALSE(doc.hasData);
    EXPECT_EQ(textsOf(doc, "titulo"), QStringList({"RELATÓRIO"}));
    EXPECT_EQ(textsOf(doc, "pagina"), QStringList({"Página 1 de 1"}));
    EXPECT_EQ(textsOf(doc, "colDescr"), QStringList({"Descrição"}));
    EXPECT_EQ(textsOf(doc, "rotuloTotal"), QStringList({"Total:"}));
    // The summary's total sums no rows and still prints as zero in the two-decimal format.
    EXPECT_EQ(textsOf(doc, "total"), QStringList({"0,00"}));
    EXPECT_EQ(textsOf(doc, "rodape"), QStringList({"Rodapé"}));
    // No group line and no row.
    EXPECT_TRUE(textsOf(doc, "grpNome").isEmpty());
    EXPECT_TRUE(textsOf(doc, "grpSoma").isEmpty());
    EXPECT_TRUE(textsOf(doc, "descr").isEmpty());
    // The summary comes right under the column header (body 20, column header 5).
    EXPECT_DOUBLE_EQ(placed(doc, "total").first().rect.top(), 25.0);
}

// A default Report whose only content is a page header must still give a page when blankWhenEmpty
// is set and the bound pipeline is empty.
TEST(EmptyData, ABlankReportWithOnlyPageBandsStillHasItsPage) {
    Report report;
    report.pipeline = QStringLiteral("DADOS");
    report.blankWhenEmpty = true;
    report.pageHeader().height = 10;
    report.pageHeader().add<Label>("cab", QRectF(0, 0, 50, 5))->text = QStringLiteral("Cabeçalho");
    RowsPipeline rows({"X"});
    report.bindPipeline(QStringLiteral("DADOS"), &rows);
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(textsOf(doc, "cab"), QStringList({"Cabeçalho"}));
}

// With no pipeline named, the detail band prints exactly once and hasData is true, unlike the
// cases where a pipeline has no rows.
TEST(EmptyData, AReportWithoutPipelinePrintsItsDetailOnce) {
    Report report;
    report.detail().height = 20;
    report.detail().add<Label>("texto", QRectF(0, 0, 100, 5))->text = QStringLiteral("Esclarecimentos");
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.hasData);
    EXPECT_EQ(textsOf(doc, "texto"), QStringList({"Esclarecimentos"}));
}

// DADOS is named by the grouped report but never bound. The run goes on as if the data were empty,
// prints the blank page, and adds exactly one warning naming the pipeline.
TEST(EmptyData, APipelineNamedButNotBoundIsReported) {
    auto report = groupedReport(false, false);
    report->blankWhenEmpty = true;
    const Document doc = report->run();
    ASSERT_EQ(doc.pageCount(), 1);
    ASSERT_EQ(doc.warnings.size(), 1);
    EXPECT_TRUE(doc.warnings.first().contains(QStringLiteral("DADOS")));
    EXPECT_EQ(textsOf(doc, "total"), QStringList({"0,00"}));
}

}  // namespace
