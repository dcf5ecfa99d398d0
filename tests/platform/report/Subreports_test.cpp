// Sub-reports (master-detail, side by side, sections with their own pages) and six nested groups
// whose headers show their own totals.

#include "ReportTestSupport.h"

#include "platform/report/Calc.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/TextDump.h"

#include <gtest/gtest.h>

using namespace karvo::report;
using karvo::report::test::placed;
using karvo::report::test::textsOf;

namespace {

// The format has a positive and a negative section. The expected texts show thousands with "." and
// decimals with ",", so 6 prints as "6,00".
const QString kMoney = QStringLiteral("#,0.00;-#,0.00");

// Adds an element of type T to band at (x, y) with the given width and a fixed 4 mm height; y
// defaults to the band's top.
template <class T>
T* cell(Band& band, const QString& name, double x, double width, double y = 0) {
    return band.add<T>(name, QRectF(x, y, width, 4));
}

// A 30 mm right-aligned money Calc over field, with no function set. The expectations below, such
// as "36,00" for values 1 to 8, show that it totals the field.
Calc* sum(Band& band, const QString& name, const QString& field, double x) {
    auto* c = cell<Calc>(band, name, x, 30);
    c->field = field;
    c->format = kMoney;
    c->hAlign = HAlign::Right;
    return c;
}

// The master has C1, C2 and C3. The detail rows for C1 are not adjacent (C3's Caio lies between
// Ana and Bia), so the link must pick rows by value rather than take a run of rows. C2 has none
// and still prints its title and a count of 0.
TEST(Subreports, MasterDetailPrintsEachMastersOwnRows) {
    Report report;
    report.pipeline = QStringLiteral("CONTRATOS");
    RowsPipeline contracts({"CONTRATO"}, {{"C1"}, {"C2"}, {"C3"}});
    RowsPipeline bidders({"CONTRATO", "NOME"}, {{"C1", "Ana"}, {"C3", "Caio"}, {"C1", "Bia"}});
    report.bindPipeline(QStringLiteral("CONTRATOS"), &contracts);
    report.bindPipeline(QStringLiteral("CONCORRENTES"), &bidders);

    Band& detail = report.detail();
    detail.height = 20;
    cell<DataField>(detail, "contrato", 0, 30)->field = QStringLiteral("CONTRATO");
    // Placed 10 mm right and 5 mm down inside a 20 mm band, 10 mm high, which leaves 5 mm of band
    // under it.
    auto* sub = detail.add<Subreport>("concorrentes", QRectF(10, 5, 100, 10));
    // Each master row's CONTRATO value selects the child rows with the same CONTRATO; both columns
    // share the name.
    sub->links.push_back({QStringLiteral("CONTRATO"), QStringLiteral("CONTRATO")});
    Report& child = sub->report();
    child.pipeline = QStringLiteral("CONCORRENTES");
    child.blankWhenEmpty = true;  // the title bar prints even with no entry
    child.title().height = 5;
    cell<Label>(child.title(), "tituloFilho", 0, 60)->text = QStringLiteral("Concorrentes Habilitados");
    child.detail().height = 5;
    cell<DataField>(child.detail(), "nome", 5, 60)->field = QStringLiteral("NOME");
    child.summary().height = 5;
    auto* count = cell<Calc>(child.summary(), "quantos", 5, 20);
    // Counts the child rows of the current master: 2 for C1, 0 for C2, 1 for C3.
    count->function = CalcFunction::Count;

    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    // Warnings are joined into the failure message, so a failure shows what the run reported.
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'\n').toStdString();
    // Texts come out in print order: the master value, then its sub-report's title, rows and
    // count.
    EXPECT_EQ(doc.texts(), QStringList({"C1", "Concorrentes Habilitados", "Ana", "Bia", "2",  //
                                        "C2", "Concorrentes Habilitados", "0",                //
                                        "C3", "Concorrentes Habilitados", "Caio", "1"}));
    // C1 at the body's top; its list 5 mm lower and 10 mm to the right; after the list (title, two
    // rows, count: 20 mm) the 5 mm left of the band under the sub-report.
    const double top = 6.35;
    EXPECT_DOUBLE_EQ(placed(doc, "contrato")[0].rect.top(), top);
    EXPECT_DOUBLE_EQ(placed(doc, "tituloFilho")[0].rect.top(), top + 5);
    // The page margin of 6.35 plus the sub-report's 10 mm offset.
    EXPECT_DOUBLE_EQ(placed(doc, "tituloFilho")[0].rect.left(), 6.35 + 10);
    // Child elements are placed relative to the sub-report: 6.35 + 10 + the field's own 5 mm.
    EXPECT_DOUBLE_EQ(placed(doc, "nome")[0].rect.left(), 6.35 + 10 + 5);
    // C1's band has 5 mm above the list, 20 mm of list and the 5 mm kept under it, so C2 starts 30
    // mm lower.
    EXPECT_DOUBLE_EQ(placed(doc, "contrato")[1].rect.top(), top + 5 + 20 + 5);
}

// The detail band holds two 90 mm sub-reports, at x 0 and 100. Each lists NOME and VALOR of its
// own pipeline under a column header and closes with a caption and a total; the outer summary
// prints FIM. Both pipelines start without rows, and fill adds them per test.
struct SideBySide : ::testing::Test {
    Report report;
    RowsPipeline receipts{{"NOME", "VALOR"}};
    RowsPipeline expenses{{"NOME", "VALOR"}};

    void SetUp() override {
        report.bindPipeline(QStringLiteral("RECEITAS"), &receipts);
        report.bindPipeline(QStringLiteral("DESPESAS"), &expenses);
        // As tall as the sub-reports, so no band is kept under them and the summary follows the
        // longer list directly.
        report.detail().height = 10;
        addList("receitas", "RECEITAS", 0, QStringLiteral("TOTAL DA RECEITA"));
        addList("despesas", "DESPESAS", 100, QStringLiteral("TOTAL DA DESPESA"));
        report.summary().height = 5;
        cell<Label>(report.summary(), "fim", 0, 30)->text = QStringLiteral("FIM");
    }

    // Element names start with the list's name, so each list's pieces can be told apart in the
    // document.
    void addList(const QString& name, const QString& pipeline, double x, const QString& caption) {
        auto* sub = report.detail().add<Subreport>(name, QRectF(x, 0, 90, 10));
        Report& child = sub->report();
        child.pipeline = pipeline;
        child.columnHeader().height = 5;
        cell<Label>(child.columnHeader(), name + "Cab", 0, 40)->text = QStringLiteral("PERIODO");
        child.detail().height = 5;
        cell<DataField>(child.detail(), name + "Nome", 0, 50)->field = QStringLiteral("NOME");
        auto* value = cell<DataField>(child.detail(), name + "Valor", 55, 30);
        value->field = QStringLiteral("VALOR");
        value->format = kMoney;
        child.summary().height = 5;
        cell<Label>(child.summary(), name + "Rotulo", 0, 50)->text = caption;
        sum(child.summary(), name + "Total", QStringLiteral("VALOR"), 55);
    }

    // Row i gets "item i" and a Decimal built from i * 100 with scale 2. The totals asserted below
    // (3 rows give "6,00", 5 give "15,00") show that it holds i.
    static void fill(RowsPipeline& rows, int count) {
        for (int i = 1; i <= count; ++i)
            rows.addRow({QStringLiteral("item %1").arg(i), QVariant::fromValue(karvo::Decimal(i * 100, 2))});
    }
};

TEST_F(SideBySide, ListsPrintBesideEachOtherAndWhatFollowsGoesUnderTheLonger) {
    fill(receipts, 3);
    fill(expenses, 5);
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const auto left = placed(doc, "receitasNome");
    const auto right = placed(doc, "despesasNome");
    ASSERT_EQ(left.size(), 3);
    ASSERT_EQ(right.size(), 5);
    // Row i of each list prints at the same height: the lists run in parallel, not one after the
    // other.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(left[i].rect.top(), right[i].rect.top());
    EXPECT_DOUBLE_EQ(left[0].rect.left(), 6.35);
    EXPECT_DOUBLE_EQ(right[0].rect.left(), 6.35 + 100);
    // 1 + 2 + 3 = 6, and 1 + 2 + 3 + 4 + 5 = 15.
    EXPECT_EQ(textsOf(doc, "receitasTotal"), QStringList({"6,00"}));
    EXPECT_EQ(textsOf(doc, "despesasTotal"), QStringList({"15,00"}));
    // Column header 5 + 5 rows 25 + total 5 on the right: the outer summary starts 35 mm down.
    EXPECT_DOUBLE_EQ(placed(doc, "fim")[0].rect.top(), 6.35 + 35);
}

TEST_F(SideBySide, TheLongerListGoesOnOnTheNextPageUnderItsColumnHeader) {
    fill(receipts, 3);
    fill(expenses, 70);  // 5 mm each: more than the 284.3 mm of an A4 body
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 2) << dumpText(doc).toStdString();
    const auto right = placed(doc, "despesasNome");
    ASSERT_EQ(right.size(), 70);
    // Page 1 holds the header and as many rows as fit: (284.3 - 5) / 5 = 55 rows.
    int onFirst = 0;
    for (const auto& p : right)
        onFirst += p.page == 1 ? 1 : 0;
    // 279.3 / 5 = 55.86, and only whole rows fit, so 55; rows 56 to 70 go on to page 2.
    EXPECT_EQ(onFirst, 55);
    const auto headers = placed(doc, "despesasCab");
    // The header repeats on the page where the list continues.
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[1].page, 2);
    EXPECT_DOUBLE_EQ(headers[1].rect.top(), 6.35);
    // The 56th row (index 55) is the first on page 2, right under the repeated 5 mm header.
    EXPECT_DOUBLE_EQ(right[55].rect.top(), 6.35 + 5);
    // The shorter list ended on page 1, so its header is not repeated.
    EXPECT_EQ(placed(doc, "receitasCab").size(), 1);
    // The summary follows the longer list, so it lands on page 2.
    EXPECT_EQ(placed(doc, "fim")[0].page, 2);
}

// Each section is a Section-mode sub-report with its own 10 mm page header, a 5 mm footer showing
// page of pages, and NOME rows. The outer report has its own page header, yet the expected page
// texts hold no "EXTERNO", so a section's pages carry only its own header and footer.
struct Sections : ::testing::Test {
    Report report;
    RowsPipeline receipts{{"NOME"}, {{"r1"}, {"r2"}}};
    RowsPipeline expenses{{"NOME"}, {{"d1"}}};

    Subreport* addSection(const QString& name, const QString& pipeline, const QString& caption, double y) {
        // 190 mm wide and 5 mm high at y; the second section sits at 5 mm, under the first.
        auto* sub = report.detail().add<Subreport>(name, QRectF(0, y, 190, 5));
        sub->mode = SubreportMode::Section;
        Report& child = sub->report();
        child.pipeline = pipeline;
        child.pageHeader().height = 10;
        cell<Label>(child.pageHeader(), name + "Titulo", 0, 60)->text = caption;
        child.pageFooter().height = 5;
        auto* page = cell<SystemField>(child.pageFooter(), name + "Pagina", 100, 60);
        // PageOfPages prints as "Página n de m", as the expected texts show.
        page->variable = SystemVariable::PageOfPages;
        child.detail().height = 5;
        cell<DataField>(child.detail(), name + "Nome", 0, 50)->field = QStringLiteral("NOME");
        return sub;
    }

    void SetUp() override {
        report.bindPipeline(QStringLiteral("RECEITAS"), &receipts);
        report.bindPipeline(QStringLiteral("DESPESAS"), &expenses);
        report.pageHeader().height = 10;
        cell<Label>(report.pageHeader(), "externo", 0, 60)->text = QStringLiteral("EXTERNO");
        report.detail().height = 10;
    }
};

TEST_F(Sections, EachSectionStartsAPageWithItsOwnHeaderAndFooter) {
    // resetPageNumbers restarts the count for the section, so each one-page section reads "1 de
    // 1".
    addSection("receitas", "RECEITAS", QStringLiteral("R E C E I T A"), 0)->resetPageNumbers = true;
    Subreport* expensesSection = addSection("despesas", "DESPESAS", QStringLiteral("D E S P E S A"), 5);
    expensesSection->resetPageNumbers = true;
    // A section may carry its own page setup; only this section's pages use Letter.
    expensesSection->report().page.paper = Paper::Letter;

    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 2) << dumpText(doc).toStdString();
    // Both receipt rows share one page, and the outer "EXTERNO" header does not appear.
    EXPECT_EQ(doc.texts(0), QStringList({"R E C E I T A", "r1", "r2", "Página 1 de 1"}));
    EXPECT_EQ(doc.texts(1), QStringList({"D E S P E S A", "d1", "Página 1 de 1"}));
    EXPECT_EQ(doc.pages[0].setup.paper, Paper::A4);
    EXPECT_EQ(doc.pages[1].setup.paper, Paper::Letter);
    // Letter is 279.4 mm high: the footer sits on its bottom margin.
    EXPECT_DOUBLE_EQ(placed(doc, "despesasPagina")[0].rect.top(), 279.4 - 6.35 - 5);
}

// Without reset, numbering runs across the sections, so the second section's page is page 2 of 2.
TEST_F(Sections, WithoutResetThePagesAreCountedTogether) {
    addSection("receitas", "RECEITAS", QStringLiteral("R E C E I T A"), 0);
    addSection("despesas", "DESPESAS", QStringLiteral("D E S P E S A"), 5);
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(textsOf(doc, "receitasPagina"), QStringList({"Página 1 de 2"}));
    EXPECT_EQ(textsOf(doc, "despesasPagina"), QStringList({"Página 2 de 2"}));
}

// Eight rows carry VALOR 1 to 8 in order. G1 changes every four rows, G2 ("a.b") every two, G3 to
// G5 never change, and G6 alternates on each row. Each group header holds the total of its own
// group, printed before the rows it sums.
TEST(NestedGroups, SixLevelsWithTheirSumsInTheHeaders) {
    Report report;
    RowsPipeline rows({"G1", "G2", "G3", "G4", "G5", "G6", "VALOR"});
    int value = 0;
    for (int a = 1; a <= 2; ++a) {
        for (int b = 1; b <= 2; ++b) {
            for (int f = 1; f <= 2; ++f) {
                ++value;
                rows.addRow({a, QStringLiteral("%1.%2").arg(a).arg(b), "c", "d", "e", f,
                             QVariant::fromValue(karvo::Decimal::fromInt(value))});
            }
        }
    }
    report.setDataPipeline(&rows);
    // Groups nest in the order they are added, g1 outermost; groups()[5] below is g6.
    for (int level = 1; level <= 6; ++level) {
        Group& g = report.addGroup(QStringLiteral("g%1").arg(level), QStringLiteral("G%1").arg(level));
        g.header().height = 5;
        sum(g.header(), QStringLiteral("soma%1").arg(level), QStringLiteral("VALOR"), 100);
    }
    // In the innermost header, the total of the outermost group.
    auto* outer = sum(report.groups()[5]->header(), "somaExterna", QStringLiteral("VALOR"), 140);
    // With Group scope on g1, the innermost header shows the total of the g1 group it is in: 10
    // for the first four rows and 26 for the last four.
    outer->scope = CalcScope::Group;
    outer->group = QStringLiteral("g1");
    report.detail().height = 5;
    // Report scope in the detail gives a running total over all rows: 1, 3, 6, up to 36.
    sum(report.detail(), "acumulado", QStringLiteral("VALOR"), 100)->scope = CalcScope::Report;
    auto* running = sum(report.detail(), "acumuladoGrupo", QStringLiteral("VALOR"), 140);
    // A running total that restarts when g1 breaks: after 10 it begins again at 5.
    running->scope = CalcScope::Group;
    running->group = QStringLiteral("g1");
    report.summary().height = 5;
    // The summary total is 1 + 2 + … + 8 = 36.
    sum(report.summary(), "total", QStringLiteral("VALOR"), 100);

    const Document doc = report.run();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'\n').toStdString();
    // The g1 totals are 1+2+3+4 = 10 and 5+6+7+8 = 26.
    EXPECT_EQ(textsOf(doc, "soma1"), QStringList({"10,00", "26,00"}));
    // G3 to G5 never change yet still break four times: a break in G2 restarts every inner group,
    // so their sums equal G2's pairs 1+2, 3+4, 5+6 and 7+8.
    for (int level = 2; level <= 5; ++level) {
        EXPECT_EQ(textsOf(doc, QStringLiteral("soma%1").arg(level)),
                  QStringList({"3,00", "7,00", "11,00", "15,00"}))
            << level;
    }
    // G6 differs from row to row, so each row is its own group and its sum is its own value.
    EXPECT_EQ(textsOf(doc, "soma6"),
              QStringList({"1,00", "2,00", "3,00", "4,00", "5,00", "6,00", "7,00", "8,00"}));
    EXPECT_EQ(textsOf(doc, "somaExterna"),
              QStringList({"10,00", "10,00", "10,00", "10,00", "26,00", "26,00", "26,00", "26,00"}));
    // Running totals in the detail band.
    EXPECT_EQ(textsOf(doc, "acumulado"),
              QStringList({"1,00", "3,00", "6,00", "10,00", "15,00", "21,00", "28,00", "36,00"}));
    EXPECT_EQ(textsOf(doc, "acumuladoGrupo"),
              QStringList({"1,00", "3,00", "6,00", "10,00", "5,00", "11,00", "18,00", "26,00"}));
    EXPECT_EQ(textsOf(doc, "total"), QStringList({"36,00"}));
}

}  // namespace
