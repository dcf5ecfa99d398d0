// A small grouped report laid out on 100 x 100 mm pages, so that every page break can be worked out by
// hand: margins 10 mm, page header 10 mm and page footer 10 mm leave the body from y = 20 to y = 80;
// the column header takes 5 mm, a group header 5, a row 5, a group footer 5, the summary 10.

#include "ReportTestSupport.h"
#include "SampleReports.h"

#include "platform/report/Calc.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/TextDump.h"

#include <gtest/gtest.h>

using namespace karvo::report;
using karvo::report::test::dec;
using karvo::report::test::groupedReport;
using karvo::report::test::placed;
using karvo::report::test::sampleRows;
using karvo::report::test::textsOf;

namespace {

Document runWith(Report& report, RowsPipeline& rows) {
    report.bindPipeline(QStringLiteral("DADOS"), &rows);
    return report.run();
}

int pageOf(const Document& doc, const QString& element, const QString& text) {
    for (const auto& p : placed(doc, element)) {
        if (p.text == text)
            return p.page;
    }
    return 0;
}

TEST(GroupedReport, SumsInHeadersFootersAndSummaryAreExact) {
    auto report = groupedReport(false, false);
    RowsPipeline rows = sampleRows();
    const Document doc = runWith(*report, rows);

    EXPECT_TRUE(doc.hasData);
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'\n').toStdString();
    EXPECT_EQ(textsOf(doc, "grpNome"), QStringList({"A", "B", "C"}));
    // The header shows the sum of its own group, computed ahead; the footer the same.
    EXPECT_EQ(textsOf(doc, "grpSomaCab"), QStringList({"0,30", "1.001.234,57", "0,33"}));
    EXPECT_EQ(textsOf(doc, "grpSoma"), QStringList({"0,30", "1.001.234,57", "0,33"}));
    EXPECT_EQ(textsOf(doc, "total"), QStringList({"1.001.235,20"}));
    EXPECT_EQ(textsOf(doc, "valor"), QStringList({"0,10", "0,20", "1.234,56", "0,01", "1.000.000,00", "-5,00",
                                                  "2,50", "2,50", "0,33"}));
    // The exact value travels with the text, for spreadsheets.
    const auto totals = doc.find(QStringLiteral("1.001.235,20"));
    ASSERT_EQ(totals.size(), 1);
    const PageItem& item = doc.pages[totals[0].page].items[totals[0].item];
    EXPECT_EQ(item.number.value<karvo::Decimal>(), karvo::Decimal(100123520, 2));
}

struct BreakCase {
    const char* name;
    bool keepTogether;
    bool startOnNewPage;
    int pages;
    int pageA, pageB, pageC;  // page of each group header
    int pageOfLastRow;
};

class GroupPageBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(GroupPageBreaks, GroupsLandOnTheExpectedPages) {
    const BreakCase& c = GetParam();
    auto report = groupedReport(c.keepTogether, c.startOnNewPage);
    RowsPipeline rows = sampleRows();
    const Document doc = runWith(*report, rows);

    ASSERT_EQ(doc.pageCount(), c.pages) << dumpText(doc).toStdString();
    EXPECT_EQ(pageOf(doc, "grpNome", "A"), c.pageA);
    EXPECT_EQ(pageOf(doc, "grpNome", "B"), c.pageB);
    EXPECT_EQ(pageOf(doc, "grpNome", "C"), c.pageC);
    EXPECT_EQ(pageOf(doc, "descr", "c4"), c.pageOfLastRow);
    // Page header, column header and page footer on every page; the summary once, on the last.
    EXPECT_EQ(textsOf(doc, "titulo").size(), c.pages);
    EXPECT_EQ(textsOf(doc, "colDescr").size(), c.pages);
    EXPECT_EQ(textsOf(doc, "rodape").size(), c.pages);
    EXPECT_EQ(pageOf(doc, "total", "1.001.235,20"), c.pages);
    QStringList expectedPages;
    for (int p = 1; p <= c.pages; ++p)
        expectedPages << QStringLiteral("Página %1 de %2").arg(p).arg(c.pages);
    EXPECT_EQ(textsOf(doc, "pagina"), expectedPages);
    // Every page footer sits at the bottom: page height 100, bottom margin 10, footer 10.
    for (const auto& p : placed(doc, "rodape"))
        EXPECT_DOUBLE_EQ(p.rect.top(), 80.0);
}

// Flow: A (20 mm) and B (25 mm) fill y 25..70; C's header and first row just fit (70..80), the other
// rows go on. Kept together: C (30 mm) does not fit in the 10 mm left and moves whole. New page per
// group: B and C each open a page.
INSTANTIATE_TEST_SUITE_P(Table, GroupPageBreaks,
                         ::testing::Values(BreakCase{"flow", false, false, 2, 1, 1, 1, 2},
                                           BreakCase{"keep_together", true, false, 2, 1, 1, 2, 2},
                                           BreakCase{"start_on_new_page", false, true, 3, 1, 2, 3, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GroupedReport, RowsContinueUnderTheRepeatedColumnHeader) {
    auto report = groupedReport(false, false);
    RowsPipeline rows = sampleRows();
    const Document doc = runWith(*report, rows);
    ASSERT_EQ(doc.pageCount(), 2);
    // Page 2: body starts at 20, the column header takes 20..25, then c2 at 25, c3 at 30, c4 at 35.
    const auto descr = placed(doc, "descr");
    QVector<double> tops;
    for (const auto& p : descr) {
        if (p.page == 2)
            tops << p.rect.top();
    }
    EXPECT_EQ(tops, QVector<double>({25.0, 30.0, 35.0}));
    const auto columns = placed(doc, "colDescr");
    EXPECT_DOUBLE_EQ(columns[1].rect.top(), 20.0);
    // A header is never left alone at the bottom: C's header and its first row share page 1.
    EXPECT_EQ(pageOf(doc, "descr", "c1"), 1);
}

TEST(GroupedReport, HeaderIsNotLeftAloneAtThePageBottom) {
    auto report = groupedReport(false, false);
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    // Column header 25, A: 5 + 8 rows + 5 ends at 75; B's header would fit (75..80) but its first row
    // would not, so both go to page 2.
    for (int i = 0; i < 8; ++i)
        rows.addRow({"A", QStringLiteral("a%1").arg(i), dec("1.00")});
    rows.addRow({"B", "b1", dec("2.00")});
    const Document doc = runWith(*report, rows);
    EXPECT_EQ(pageOf(doc, "grpNome", "B"), 2);
    EXPECT_EQ(pageOf(doc, "descr", "b1"), 2);
    EXPECT_EQ(textsOf(doc, "total"), QStringList({"10,00"}));
}

TEST(GroupedReport, AKeptGroupTallerThanAPageStartsOnANewPage) {
    auto report = groupedReport(true, false);
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    rows.addRow({"A", "a1", dec("1.00")});
    // B: 5 + 15 rows + 5 = 85 mm, more than the 55 mm under the column header of an empty page.
    for (int i = 1; i <= 15; ++i)
        rows.addRow({"B", QStringLiteral("b%1").arg(i), dec("1.00")});
    const Document doc = runWith(*report, rows);
    EXPECT_EQ(pageOf(doc, "grpNome", "A"), 1);
    EXPECT_EQ(pageOf(doc, "grpNome", "B"), 2);
    // Page 2 takes header and 10 rows (25..80), page 3 the other 5 rows and the footer.
    EXPECT_EQ(pageOf(doc, "descr", "b10"), 2);
    EXPECT_EQ(pageOf(doc, "descr", "b11"), 3);
    EXPECT_EQ(doc.pageCount(), 3);
}

TEST(GroupedReport, AGroupHeaderCanBePrintedAgainWhereTheGroupContinues) {
    auto report = groupedReport(false, false);
    report->groups()[0]->reprintHeaderOnNewPage = true;
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    rows.addRow({"A", "a1", dec("1.00")});
    for (int i = 1; i <= 15; ++i)
        rows.addRow({"B", QStringLiteral("b%1").arg(i), dec("1.00")});
    const Document doc = runWith(*report, rows);
    // Page 1: A (25..40), B's header at 40 and b1..b7 (45..80). Page 2: column header, B's header
    // again at 25, b8..b15 (30..70), B's footer (70..75); the summary (10 mm) goes to page 3, under the
    // column header only.
    ASSERT_EQ(doc.pageCount(), 3);
    const auto headers = placed(doc, "grpNome");
    ASSERT_EQ(headers.size(), 3);
    EXPECT_EQ(headers[2].page, 2);
    EXPECT_EQ(headers[2].text, QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(headers[2].rect.top(), 25.0);
    EXPECT_EQ(pageOf(doc, "descr", "b7"), 1);
    EXPECT_EQ(pageOf(doc, "descr", "b8"), 2);
    EXPECT_EQ(pageOf(doc, "total", "16,00"), 3);
    EXPECT_EQ(textsOf(doc, "grpSomaCab"), QStringList({"1,00", "15,00", "15,00"}));
    // The repeat is marked so that spreadsheets can leave it out.
    int repeated = 0;
    for (const PageItem& item : doc.pages[1].items)
        repeated += item.repeated && item.elementName == QStringLiteral("grpNome") ? 1 : 0;
    EXPECT_EQ(repeated, 1);
}

TEST(GroupedReport, DoublesAndIntegersAreSummedExactly) {
    auto report = groupedReport(false, false);
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    rows.addRow({"A", "x", 0.1});
    rows.addRow({"A", "y", 0.2});
    rows.addRow({"B", "z", 3});
    const Document doc = runWith(*report, rows);
    EXPECT_EQ(textsOf(doc, "grpSoma"), QStringList({"0,30", "3,00"}));
    EXPECT_EQ(textsOf(doc, "total"), QStringList({"3,30"}));
}

}  // namespace
