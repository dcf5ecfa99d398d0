// Print handlers and visibility: texts composed while printing, rows and bands hidden per instance,
// alternating row fill, totals over chosen rows, page bands skipped on the first page.

#include "ReportTestSupport.h"
#include "SampleReports.h"

#include "platform/report/Calc.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

using namespace karvo::report;
using karvo::report::test::dec;
using karvo::report::test::groupedReport;
using karvo::report::test::placed;
using karvo::report::test::sampleRows;
using karvo::report::test::textsOf;

namespace {

// Three people: the second has an RG of spaces only, and the third has a null RG and issuing body,
// so handlers meet a filled, a blank and a missing value. The label names its print handler only
// by text, so each test decides whether that name gets bound.
struct Persons : ::testing::Test {
    Report report;
    RowsPipeline rows{
        {"NOME", "RG", "ORGAO_EXP"},
        {{"Ana", "1234567", "SSP"}, {"Bruno", "   ", "SSP"}, {"Carla", QVariant(), QVariant()}}};

    void SetUp() override {
        report.setDataPipeline(&rows);
        report.detail().height = 5;
        report.detail().add<DataField>("nome", QRectF(0, 0, 40, 4))->field = QStringLiteral("NOME");
        report.detail().add<Label>("ppLabRG", QRectF(50, 0, 40, 4))->onPrintName =
            QStringLiteral("PpLabRGPrint");
    }
};

TEST_F(Persons, ALabelComposedByANamedHandler) {
    report.setHandler(QStringLiteral("PpLabRGPrint"), [](ElementEvent& e) {
        const QString rg = e.context.value(QStringLiteral("RG")).toString();
        // Trimming makes Bruno's "   " count as empty, and Carla's null RG converts to an empty
        // string, so only Ana's row gets the number joined to the issuing body: "1234567-SSP".
        e.text = rg.trimmed().isEmpty() ? QString()
                                        : rg + u'-' + e.context.value(QStringLiteral("ORGAO_EXP")).toString();
    });
    const Document doc = report.run();
    EXPECT_TRUE(doc.warnings.isEmpty());
    // The label still yields an item, with empty text, for each of the three rows.
    EXPECT_EQ(textsOf(doc, "ppLabRG"), QStringList({"1234567-SSP", "", ""}));
}

TEST_F(Persons, AHandlerMaySetTheCaptionOnTheLabelItself) {
    auto* label = report.find<Label>(QStringLiteral("pplabrg"));  // names ignore letter case
    ASSERT_NE(label, nullptr);
    // Without clearing, the unbound name would also be reported, as the next test shows; here the
    // callback set directly on the element does the work.
    label->onPrintName.clear();
    // The handler changes the label's own caption instead of the event text, and the expected
    // output shows the new caption already printed for the row that set it, e.g. "Ana!" on the
    // first row.
    label->onPrint = [label](ElementEvent& e) {
        label->text = e.context.value(QStringLiteral("NOME")).toString() + u'!';
    };
    const Document doc = report.run();
    EXPECT_EQ(textsOf(doc, "ppLabRG"), QStringList({"Ana!", "Bruno!", "Carla!"}));
}

// No handler is bound under the label's name. Each of the three rows prints the fixed caption, and
// the run gives one warning naming the handler, not one per row.
TEST_F(Persons, AHandlerNameThatIsNotBoundIsReportedAndSkipped) {
    report.find<Label>(QStringLiteral("ppLabRG"))->text = QStringLiteral("fixo");
    const Document doc = report.run();
    EXPECT_EQ(textsOf(doc, "ppLabRG"), QStringList({"fixo", "fixo", "fixo"}));
    ASSERT_EQ(doc.warnings.size(), 1);
    EXPECT_TRUE(doc.warnings.first().contains(QStringLiteral("PpLabRGPrint")));
}

// Hiding a detail row only skips printing it. c1 (-5.00) is the only negative value, so 8 of 9
// descriptions print, yet group C's sum is -5.00 + 2.50 + 2.50 + 0.33 = 0,33, not 5,33.
TEST(Visibility, RowsHiddenPerInstanceStillCountInTheTotals) {
    auto report = groupedReport(false, false);
    RowsPipeline rows = sampleRows();
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    report->detail().beforePrint = [](BandEvent& e) {
        e.visible = !e.context.value(QStringLiteral("VALOR")).value<karvo::Decimal>().isNegative();
    };
    const Document doc = report->run();
    EXPECT_FALSE(textsOf(doc, "descr").contains(QStringLiteral("c1")));
    EXPECT_EQ(textsOf(doc, "descr").size(), 8);
    EXPECT_EQ(textsOf(doc, "grpSoma"), QStringList({"0,30", "1.001.234,57", "0,33"}));
}

// With the whole detail band invisible, group headers and the summary still print. The header sum
// shows its group's full total before any of its rows, e.g. B: 1234.56 + 0.01 + 1000000.00 =
// 1.001.234,57, and the grand total adds all three groups to 1.001.235,20.
TEST(Visibility, HiddenDetailLeavesTheGroupLinesWithTheirTotals) {
    auto report = groupedReport(false, false);
    RowsPipeline rows = sampleRows();
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    report->detail().visible = false;
    const Document doc = report->run();
    EXPECT_TRUE(textsOf(doc, "descr").isEmpty());
    EXPECT_EQ(textsOf(doc, "grpSomaCab"), QStringList({"0,30", "1.001.234,57", "0,33"}));
    EXPECT_EQ(textsOf(doc, "total"), QStringList({"1.001.235,20"}));
}

// The header handler reads the current value of the named group. The group keyed "->" loses its
// header only, while the footer sums of both groups still print.
TEST(Visibility, GroupHeaderHiddenForAMarkerValue) {
    auto report = groupedReport(false, false);
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"},
                      {{"->", "x", dec("1.00")}, {"ORÇAMENTÁRIA", "y", dec("2.00")}});
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    report->groups()[0]->header().beforePrint = [](BandEvent& e) {
        const QString key = e.context.groupValue(QStringLiteral("grupoEntidade")).toString();
        // An empty key hides the header just as the marker does.
        e.visible = !key.isEmpty() && key != QStringLiteral("->");
    };
    const Document doc = report->run();
    EXPECT_EQ(textsOf(doc, "grpNome"), QStringList({"ORÇAMENTÁRIA"}));
    EXPECT_EQ(textsOf(doc, "grpSoma"), QStringList({"1,00", "2,00"}));
}

TEST(Visibility, ElementsShownOnlyOnTheFirstRowOfACommitment) {
    // Show the commitment's columns on the first of its rows only (the band handler changes the
    // element, and the change stays for the next rows until changed again).
    Report report;
    RowsPipeline rows({"EMPENHO", "NOTA"}, {{1, "n1"}, {1, "n2"}, {2, "n3"}});
    report.setDataPipeline(&rows);
    report.detail().height = 5;
    auto* commitment = report.detail().add<DataField>("empenho", QRectF(0, 0, 20, 4));
    commitment->field = QStringLiteral("EMPENHO");
    // Zero-padded to six digits, so 1 prints as "000001".
    commitment->format = QStringLiteral("000000");
    report.detail().add<DataField>("nota", QRectF(30, 0, 20, 4))->field = QStringLiteral("NOTA");
    // Starts empty, so the first row's EMPENHO "1" differs from it. Captured by reference, it
    // carries the previous row's key between calls; for the rows 1, 1, 2 this gives visible,
    // hidden, visible.
    QString last;
    report.detail().beforePrint = [&last, commitment](BandEvent& e) {
        const QString current = e.context.value(QStringLiteral("EMPENHO")).toString();
        commitment->visible = current != last;
        last = current;
    };
    const Document doc = report.run();
    EXPECT_EQ(textsOf(doc, "empenho"), QStringList({"000001", "000002"}));
    EXPECT_EQ(textsOf(doc, "nota"), QStringList({"n1", "n2", "n3"}));
}

// Nine detail rows give nine filled boxes, and the alternation runs over the whole report, not per
// group: c1 is the sixth row overall (index 5) and gets the second colour, though it is the first
// row of group C.
TEST(Shading, RowsAlternateStartingWithTheFirstColour) {
    auto report = groupedReport(false, false);
    RowsPipeline rows = sampleRows();
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    const QColor green(192, 220, 192);
    report->detail().shadingFirst = Qt::white;
    report->detail().shadingSecond = green;
    const Document doc = report->run();
    QVector<QColor> fills;
    for (const Page& page : doc.pages) {
        for (const PageItem& item : page.items) {
            // Only detail boxes are taken, so boxes of other bands cannot shift the alternating
            // sequence.
            if (item.kind == ItemKind::Box && item.band == BandKind::Detail)
                fills << item.fill;
        }
    }
    ASSERT_EQ(fills.size(), 9);
    for (int i = 0; i < fills.size(); ++i)
        EXPECT_EQ(fills[i], i % 2 == 0 ? QColor(Qt::white) : green) << i;
}

TEST(Totals, ARowValueHandlerChoosesTheRowsThatCount) {
    // System totals over the two-character accounts only.
    Report report;
    RowsPipeline rows(
        {"CONTA", "VALOR"},
        {{"1", dec("100.00")}, {"11", dec("60.00")}, {"111", dec("60.00")}, {"12", dec("40.00")}});
    report.setDataPipeline(&rows);
    report.summary().height = 5;
    // The Calc has no field. Each row's value comes from the handler named below, which returns a
    // null QVariant for rows that must not count.
    auto* total = report.summary().add<Calc>("totalSistema", QRectF(0, 0, 30, 4));
    total->format = QStringLiteral("#,0.00");
    total->valueHandlerName = QStringLiteral("somenteDoisDigitos");
    report.setRowValueHandler(QStringLiteral("somenteDoisDigitos"), [](const PrintContext& c) {
        // Of the accounts 1, 11, 111 and 12, only 11 and 12 have two characters, so the total is
        // 60.00 + 40.00 = 100,00.
        return c.value(QStringLiteral("CONTA")).toString().size() == 2 ? c.value(QStringLiteral("VALOR"))
                                                                       : QVariant();
    });
    const Document doc = report.run();
    EXPECT_EQ(textsOf(doc, "totalSistema"), QStringList({"100,00"}));
}

TEST(Expressions, TheHandlersValueIsFormatted) {
    Report report;
    RowsPipeline rows({"A", "B"}, {{dec("10.50"), dec("0.25")}});
    report.setDataPipeline(&rows);
    report.detail().height = 5;
    auto* expr = report.detail().add<Expression>("soma", QRectF(0, 0, 30, 4));
    expr->format = QStringLiteral("#,0.00");
    // The handler sets the value rather than the text, so the element's format still applies:
    // 10.50 + 0.25 = 10.75 prints as "10,75".
    expr->onPrint = [](ElementEvent& e) {
        e.value = QVariant::fromValue(e.context.value(QStringLiteral("A")).value<karvo::Decimal>() +
                                      e.context.value(QStringLiteral("B")).value<karvo::Decimal>());
    };
    const Document doc = report.run();
    const auto found = placed(doc, "soma");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].text, QStringLiteral("10,75"));
}

// Footers and the summary read the group's and the report's last row (a2, b3, c4, and c4). The
// group header's row number is that of the group's first row, counted from 1: A starts at row 1, B
// at 3, C at 6.
TEST(Rows, FootersAndTheSummarySeeTheLastRow) {
    auto report = groupedReport(false, false);
    RowsPipeline rows = sampleRows();
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    report->groups()[0]->footer().add<DataField>("ultimaDoGrupo", QRectF(40, 0, 10, 4))->field =
        QStringLiteral("DESCR");
    report->summary().add<DataField>("ultima", QRectF(40, 0, 10, 4))->field = QStringLiteral("DESCR");
    report->groups()[0]->header().add<Expression>("linha", QRectF(40, 0, 10, 4))->onPrint =
        [](ElementEvent& e) { e.value = e.context.rowNumber(); };
    const Document doc = report->run();
    EXPECT_EQ(textsOf(doc, "ultimaDoGrupo"), QStringList({"a2", "b3", "c4"}));
    EXPECT_EQ(textsOf(doc, "ultima"), QStringList({"c4"}));
    EXPECT_EQ(textsOf(doc, "linha"), QStringList({"1", "3", "6"}));
}

// startOnNewPage puts each of the three groups on its own page. With printOnFirstPage off, the
// page footer label appears on pages 2 and 3 only.
TEST(PageBands, AFooterCanSkipTheFirstPage) {
    auto report = groupedReport(false, true);  // three pages
    RowsPipeline rows = sampleRows();
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    report->pageFooter().printOnFirstPage = false;
    const Document doc = report->run();
    ASSERT_EQ(doc.pageCount(), 3);
    QVector<int> pages;
    for (const auto& p : placed(doc, "rodape"))
        pages << p.page;
    EXPECT_EQ(pages, QVector<int>({2, 3}));
}

TEST(PageBands, HeaderHandlerSeesThePageNumber) {
    auto report = groupedReport(false, true);
    RowsPipeline rows = sampleRows();
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    // The page header handler runs once per page and reads that page's 1-based number.
    report->find<Label>(QStringLiteral("titulo"))->onPrint = [](ElementEvent& e) {
        e.text = QStringLiteral("p%1").arg(e.context.pageNumber());
    };
    const Document doc = report->run();
    EXPECT_EQ(textsOf(doc, "titulo"), QStringList({"p1", "p2", "p3"}));
}

// The pipeline is bound as Dados_Cabecalho and named by the field as DADOS_CABECALHO, and the
// lookup still succeeds. The header prints once, with the first row of that pipeline.
TEST(Lookup, FieldsOfAnotherPipelineReadItsFirstRow) {
    Report report;
    RowsPipeline rows({"X"}, {{1}, {2}});
    RowsPipeline header({"NOME_ENTIDADE"}, {{QStringLiteral("PREFEITURA MUNICIPAL")}});
    report.setDataPipeline(&rows);
    report.bindPipeline(QStringLiteral("Dados_Cabecalho"), &header);
    report.pageHeader().height = 5;
    auto* name = report.pageHeader().add<DataField>("entidade", QRectF(0, 0, 80, 4));
    name->field = QStringLiteral("NOME_ENTIDADE");
    name->pipeline = QStringLiteral("DADOS_CABECALHO");
    report.detail().height = 5;
    // A field absent from the data prints an empty text for each of the two rows and is reported
    // once, by name.
    auto* missing = report.detail().add<DataField>("faltando", QRectF(0, 0, 80, 4));
    missing->field = QStringLiteral("NAO_EXISTE");
    const Document doc = report.run();
    EXPECT_EQ(textsOf(doc, "entidade"), QStringList({"PREFEITURA MUNICIPAL"}));
    EXPECT_EQ(textsOf(doc, "faltando"), QStringList({"", ""}));
    ASSERT_EQ(doc.warnings.size(), 1);
    EXPECT_TRUE(doc.warnings.first().contains(QStringLiteral("NAO_EXISTE")));
}

}  // namespace
