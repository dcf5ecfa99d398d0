// Layouts saved as JSON and loaded back: the same pages, components found by name, handlers and
// pipelines bound again by name, broken files refused with a clear message.

#include "ReportTestSupport.h"
#include "SampleReports.h"

#include "platform/report/Calc.h"
#include "platform/report/Errors.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Report.h"
#include "platform/report/TextDump.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace karvo::report;
using karvo::report::test::groupedReport;
using karvo::report::test::sampleRows;
using karvo::report::test::textsOf;

namespace {

// Everything a page shows, item by item.
QString signature(const Document& doc) {
    // Each page becomes a line with its number, count and size in millimetres. Each item becomes a
    // line with its kind, band, name, rectangle, text lines joined by '|', fill as ARGB hex,
    // border, line ends, font, alignments and image size. Two documents give equal strings only if
    // all of these match, in order.
    QString out;
    for (const Page& page : doc.pages) {
        out += QStringLiteral("page %1/%2 %3x%4\n")
                   .arg(page.number)
                   .arg(page.count)
                   .arg(page.setup.sizeMm().width())
                   .arg(page.setup.sizeMm().height());
        for (const PageItem& item : page.items) {
            QStringList lines;
            for (const TextLine& l : item.lines)
                lines << l.text;
            // The arg overloads that take two strings fill two markers in one call, here %2 with
            // the band name and %3 with the element name.
            out += QStringLiteral(
                       "%1 %2 %3 [%4,%5,%6,%7] {%8} fill=%9 border=%10/%11 line=%12,%13,%14,%15 "
                       "font=%16/%17/%18 align=%19/%20 img=%21x%22\n")
                       .arg(static_cast<int>(item.kind))
                       .arg(bandKindName(item.band), item.elementName)
                       .arg(item.rect.x())
                       .arg(item.rect.y())
                       .arg(item.rect.width())
                       .arg(item.rect.height())
                       .arg(lines.join(u'|'), item.fill.name(QColor::HexArgb))
                       .arg(item.border.sides)
                       .arg(item.border.widthPt)
                       .arg(item.line.x1())
                       .arg(item.line.y1())
                       .arg(item.line.x2())
                       .arg(item.line.y2())
                       .arg(item.font.family)
                       .arg(item.font.pointSize)
                       .arg(item.font.bold)
                       .arg(static_cast<int>(item.hAlign))
                       .arg(static_cast<int>(item.vAlign))
                       .arg(item.image.width())
                       .arg(item.image.height());
        }
    }
    return out;
}

// The grouped report with one of every kind of component and non-default settings.
std::unique_ptr<Report> richReport() {
    // Starts from the grouped report with its group kept together, then sets values that differ
    // from the defaults, so a round trip would show any setting lost when saved or read back.
    auto report = groupedReport(true, false);
    report->blankWhenEmpty = true;
    report->page.orientation = Orientation::Landscape;
    report->detail().shadingFirst = Qt::white;
    report->detail().shadingSecond = QColor(192, 220, 192);
    report->groups()[0]->reprintHeaderOnNewPage = true;

    Band& header = report->pageHeader();
    // An 8 x 4 image of one colour; the signature compares only its size.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(QColor(10, 20, 30));
    header.add<Picture>("logo", QRectF(82, 0, 8, 4))->image = logo;
    auto* box = header.add<Box>("moldura", QRectF(0, 0, 80, 9));
    // A fill with alpha 128. The signature prints fills as ARGB, so a lost alpha channel changes
    // the text.
    box->fill = QColor(214, 192, 171, 128);
    box->border.sides = Border::Top | Border::Bottom;
    box->border.widthPt = 1.5;
    auto* rule = header.add<Line>("regua", QRectF(0, 9, 80, 1));
    rule->style = LineStyle::Dot;
    rule->side = LineSide::Bottom;
    auto* date = header.add<SystemField>("dataHora", QRectF(0, 5, 40, 4));
    // The printed date depends on the run's clock; the round-trip test fixes it through
    // RunOptions, so both runs print the same text.
    date->variable = SystemVariable::PrintDateTime;
    date->format = QStringLiteral("dd/MM/yyyy");
    date->font.italic = true;

    auto* memo = report->detail().add<DataField>("descrLonga", QRectF(20, 0, 25, 4));
    memo->field = QStringLiteral("DESCR");
    memo->wrap = WrapMode::Anywhere;
    memo->autoStretch = true;
    memo->hAlign = HAlign::Justify;
    memo->vAlign = VAlign::Middle;
    memo->border.sides = Border::All;
    memo->paddingMm = 0.5;
    memo->background = QColor(240, 240, 240);
    // Only the handler's name is set here; bind attaches the callback under that name to the
    // original and to each loaded report.
    memo->onPrintName = QStringLiteral("descrPrint");
    memo->stretch = StretchMode::ToRow;
    memo->floating = false;

    auto* calc = report->summary().add<Calc>("contagem", QRectF(0, 5, 20, 4));
    calc->function = CalcFunction::Count;
    calc->scope = CalcScope::Group;
    calc->group = QStringLiteral("grupoEntidade");
    calc->blankWhenZero = true;
    // Names a row value handler; bind registers "conta" as returning 1 for every row.
    calc->valueHandlerName = QStringLiteral("conta");

    auto* sub = report->summary().add<Subreport>("resumo", QRectF(0, 10, 80, 5));
    sub->keepTogether = true;
    // The sub-report's rows are linked to the outer report by ENTIDADE on both sides, and its data
    // comes from the pipeline named RESUMO.
    sub->links.push_back({QStringLiteral("ENTIDADE"), QStringLiteral("ENTIDADE")});
    sub->report().pipeline = QStringLiteral("RESUMO");
    sub->report().detail().height = 5;
    sub->report().detail().add<DataField>("resumoTexto", QRectF(0, 0, 60, 4))->field =
        QStringLiteral("TEXTO");
    report->summary().height = 20;
    return report;
}

// Binds by name everything the layout only names: the main and summary pipelines, the handler that
// upper-cases the long description, and the count handler. It runs after every load and before
// run().
void bind(Report& report, RowsPipeline& rows, RowsPipeline& summary) {
    report.bindPipeline(QStringLiteral("DADOS"), &rows);
    report.bindPipeline(QStringLiteral("RESUMO"), &summary);
    report.setHandler(QStringLiteral("descrPrint"),
                      [](ElementEvent& e) { e.text = e.value.toString().toUpper(); });
    report.setRowValueHandler(QStringLiteral("conta"), [](const PrintContext&) { return QVariant(1); });
}

TEST(LayoutFile, ASavedLayoutGivesTheSamePages) {
    RowsPipeline rows = sampleRows();
    RowsPipeline summary({"ENTIDADE", "TEXTO"}, {{"C", "resumo de C"}, {"A", "resumo de A"}});
    // A fixed print time, so the PrintDateTime field prints the same in both runs.
    const RunOptions options{QDateTime(QDate(2014, 1, 31), QTime(10, 0))};

    auto original = richReport();
    bind(*original, rows, summary);
    const Document before = original->run(options);
    // More than one page, so page breaks and headers reprinted on a new page are part of the
    // comparison. No warnings, so every name in the layout was bound.
    ASSERT_GT(before.pageCount(), 1);
    ASSERT_TRUE(before.warnings.isEmpty()) << before.warnings.join(u'\n').toStdString();

    // The loaded layout runs on the same pipelines and handlers, and both the full signature and
    // the text dump are checked against the first run.
    const QByteArray saved = saveLayout(*original);
    auto loaded = loadLayout(saved);
    bind(*loaded, rows, summary);
    const Document after = loaded->run(options);
    EXPECT_EQ(signature(after), signature(before));
    EXPECT_EQ(dumpText(after), dumpText(before));
    // Saving what was loaded gives the same file.
    EXPECT_EQ(saveLayout(*loaded), saved);
}

TEST(LayoutFile, ComponentsAreFoundByNameAfterALoad) {
    // The layout goes through a real file in a temporary directory, which is removed when dir goes
    // out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERMO.LAY"));
    saveLayoutFile(*richReport(), path);

    auto loaded = loadLayoutFile(path);
    RowsPipeline rows = sampleRows();
    // The summary pipeline has columns but no rows.
    RowsPipeline summary({"ENTIDADE", "TEXTO"});
    bind(*loaded, rows, summary);
    // Changes made after loading apply: the title label is found by name and given new text before
    // the run.
    loaded->find<Label>(QStringLiteral("titulo"))->text = QStringLiteral("TERMO DE CONFERÊNCIA");
    loaded->find<DataField>(QStringLiteral("resumoTexto"))->visible = false;  // inside the sub-report
    ASSERT_NE(loaded->findGroup(QStringLiteral("grupoEntidade")), nullptr);
    ASSERT_EQ(loaded->find<Calc>(QStringLiteral("titulo")), nullptr);  // a Label, not a Calc
    const Document doc = loaded->run();
    // first() is used because the title prints once on each page.
    EXPECT_EQ(textsOf(doc, "titulo").first(), QStringLiteral("TERMO DE CONFERÊNCIA"));
    EXPECT_EQ(textsOf(doc, "descrLonga").first(), QStringLiteral("A1"));  // the named handler ran
}

// loadLayoutInto replaces the layout of a report that already has its pipeline and handler bound.
// The client layout names both, DbpRelatorio and ppMemo1Print, and they are used without binding
// again.
TEST(LayoutFile, LoadingIntoAReportKeepsItsBindings) {
    Report report;
    RowsPipeline rows({"EXTENSO"}, {{QStringLiteral("um real")}});
    report.bindPipeline(QStringLiteral("DbpRelatorio"), &rows);
    // For a Label, the event's value carries its caption, as the expected text shows: "<nome>" in
    // the client's wording becomes "Caixa".
    report.setHandler(QStringLiteral("ppMemo1Print"), [](ElementEvent& e) {
        e.text = e.value.toString().replace(QStringLiteral("<nome>"), QStringLiteral("Caixa"));
    });

    // A layout supplied by a client, with its own wording.
    Report client;
    client.pipeline = QStringLiteral("DbpRelatorio");
    client.detail().height = 20;
    auto* memo = client.detail().add<Label>("ppMemo1", QRectF(0, 0, 150, 10));
    memo->text = QStringLiteral("Conferido o <nome> nesta data.");
    memo->onPrintName = QStringLiteral("ppMemo1Print");
    client.detail().add<DataField>("extenso", QRectF(0, 10, 150, 5))->field = QStringLiteral("EXTENSO");

    loadLayoutInto(report, saveLayout(client));
    const Document doc = report.run();
    // Texts in print order: the label's composed caption, then the data field's value.
    EXPECT_EQ(doc.texts(), QStringList({"Conferido o Caixa nesta data.", "um real"}));

    // A broken file leaves the report as it was.
    EXPECT_THROW(loadLayoutInto(report, QByteArrayLiteral("{\"format\":\"karvo-report-layout\",\"version\":1,"
                                                          "\"report\":{\"detail\":{\"height\":\"x\"}}}")),
                 LayoutError);
    // The throwing load leaves the earlier layout in place: the label is still found, and a new
    // run prints the same texts.
    EXPECT_NE(report.find<Label>(QStringLiteral("ppMemo1")), nullptr);
    EXPECT_EQ(report.run().texts(), doc.texts());
}

// One refused input: name is the test's suffix, json the bytes given to loadLayout, and
// messagePart a piece the error message must contain.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* messagePart;
};

class BrokenLayouts : public ::testing::TestWithParam<BrokenCase> {};

// Passes only when loadLayout throws a LayoutError whose message contains the expected part.
// Returning normally fails the test, and any other exception escapes the catch and fails it too.
TEST_P(BrokenLayouts, AreRefusedWithAMessage) {
    const BrokenCase& c = GetParam();
    try {
        loadLayout(QByteArray(c.json));
        FAIL() << "accepted";
    } catch (const LayoutError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.message().toStdString();
    }
}

// A valid prefix with the right format and version 1, so the cases that use it get past the
// envelope checks to the report body. Each such case supplies the report object followed by the
// closing brace of the outer object.
#define HEAD "{\"format\":\"karvo-report-layout\",\"version\":1,\"report\":"

// Each case is named after its name field, which GoogleTest requires to hold only letters, digits
// and underscores. The cases cover the envelope first (syntax, format, version, report) and then
// one bad value per kind inside a report.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLayouts,
    ::testing::Values(
        BrokenCase{"not_json", "{", "não é um layout"},
        BrokenCase{"not_an_object", "[1, 2]", "não é um layout"},
        BrokenCase{"other_format", "{\"format\":\"outro\",\"version\":1,\"report\":{}}",
                   "não é um layout de relatório"},
        BrokenCase{"no_version", "{\"format\":\"karvo-report-layout\",\"report\":{}}",
                   "versão do layout ausente"},
        BrokenCase{"newer_version", "{\"format\":\"karvo-report-layout\",\"version\":2,\"report\":{}}",
                   "versão mais nova"},
        BrokenCase{"no_report", "{\"format\":\"karvo-report-layout\",\"version\":1}", "relatório ausente"},
        BrokenCase{"height_as_text", HEAD "{\"detail\":{\"height\":\"10\"}}}",
                   "\"height\" deveria ser um número"},
        BrokenCase{"unknown_alignment",
                   HEAD "{\"detail\":{\"elements\":[{\"type\":\"label\",\"align\":\"diagonal\"}]}}}",
                   "\"diagonal\""},
        BrokenCase{"unknown_type", HEAD "{\"detail\":{\"elements\":[{\"type\":\"chart\"}]}}}", "\"chart\""},
        BrokenCase{"element_without_type", HEAD "{\"detail\":{\"elements\":[{\"name\":\"x\"}]}}}",
                   "sem \"type\""},
        BrokenCase{"bad_colour", HEAD "{\"detail\":{\"elements\":[{\"type\":\"box\",\"fill\":\"#zz\"}]}}}",
                   "cor inválida"},
        BrokenCase{
            "bad_picture",
            HEAD "{\"detail\":{\"elements\":[{\"type\":\"picture\",\"name\":\"logo\",\"image\":\"AAAA\"}]}}}",
            "imagem ilegível"},
        BrokenCase{"bad_border_side",
                   HEAD "{\"detail\":{\"elements\":[{\"type\":\"box\",\"border\":{\"sides\":\"x\"}}]}}}",
                   "lado de borda"}),
    [](const auto& param) { return std::string(param.param.name); });

// The file does not exist in the fresh, empty directory, so loading must fail with a LayoutError
// whose message starts with the read-failure text.
TEST(LayoutFile, AMissingFileIsReported) {
    QTemporaryDir dir;
    try {
        loadLayoutFile(dir.filePath(QStringLiteral("TERMO.LAY")));
        FAIL() << "accepted";
    } catch (const LayoutError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ler o layout")))
            << e.message().toStdString();
    }
}

}  // namespace
