// The preview window on the offscreen platform: navigation, zoom, search, export through the file
// dialog seam, printing to a PDF printer.

#include "../ReportTestSupport.h"
#include "../SampleReports.h"

#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/AguardeVista.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace karvo::report;
using karvo::report::test::groupedReport;
using karvo::report::test::sampleRows;

namespace {

// Extracts the PDF's text with the external pdftotext tool, keeping the layout and writing to
// stdout; if the tool is missing or fails, the result is empty and the text checks fail.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits at most 60 seconds for the tool.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each test gets a fresh 900 by 700 window over a three-page document; rows is a member because
// the report holds a pointer to it while run() reads it.
struct Preview : ::testing::Test {
    QTemporaryDir dir;
    RowsPipeline rows = sampleRows();
    std::unique_ptr<PreviewWindow> window;

    void SetUp() override {
        // Drops file-dialog answers left queued by an earlier test so they cannot answer this
        // test's dialogs.
        karvo::ui::FileDialog::clearNextAnswers();
        auto report = groupedReport(false, true);  // three pages, one group each
        report->bindPipeline(QStringLiteral("DADOS"), &rows);
        PreviewOptions options;
        options.maximised = false;
        options.fileName = QStringLiteral("Relatório: teste");
        // The report is local to SetUp; only the Document returned by run() is handed to the
        // window.
        window = std::make_unique<PreviewWindow>(report->run(), options);
        window->resize(900, 700);
        window->show();
    }
    void TearDown() override { karvo::ui::FileDialog::clearNextAnswers(); }

    // Toolbar actions are found by object name; a wrong name yields null.
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
};

TEST(PreviewAndWaitBox, ThePreviewTakesTheWaitBoxAway) {
    karvo::ui::TfrmAguardeVista box;
    // The wait box is visible before the preview is built and is hidden by the PreviewWindow
    // constructor alone, without the preview being shown.
    box.show();
    RowsPipeline rows = sampleRows();
    auto report = groupedReport(false, true);
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    report->documentTitle = QStringLiteral("Relação de Teste");
    PreviewWindow preview(report->run(), PreviewOptions{});
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Relação de Teste"));  // the title, not the name
}

TEST_F(Preview, NavigatesPages) {
    ASSERT_EQ(window->pageCount(), 3);
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(window->statusText(), QStringLiteral("Página 1 de 3"));
    // On page 1 the previous-page action is disabled; on the last page the next-page action is.
    EXPECT_FALSE(action("anterior")->isEnabled());
    action("proxima")->trigger();
    EXPECT_EQ(window->currentPage(), 2);
    action("ultima")->trigger();
    EXPECT_EQ(window->currentPage(), 3);
    EXPECT_FALSE(action("proxima")->isEnabled());
    EXPECT_EQ(window->statusText(), QStringLiteral("Página 3 de 3"));
    // A page number past the end leaves the window on page 3.
    window->goToPage(99);
    EXPECT_EQ(window->currentPage(), 3);
    action("primeira")->trigger();
    EXPECT_EQ(window->currentPage(), 1);
}

TEST_F(Preview, Zooms) {
    window->setZoomPercent(150);
    EXPECT_EQ(window->zoomPercent(), 150);
    action("ampliar")->trigger();
    // One zoom-in step from 150 gives 160.
    EXPECT_EQ(window->zoomPercent(), 160);
    window->setZoomMode(ZoomMode::PageWidth);
    auto* scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Page-width mode fits the page widget inside the viewport, at most 40 pixels narrower than
    // it.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    EXPECT_GT(scroll->widget()->width(), scroll->viewport()->width() - 40);
}

TEST_F(Preview, FindsTextPageAfterPage) {
    // Each group prints this text once, so successive searches step through pages 1, 2 and 3, then
    // wrap to 1.
    EXPECT_TRUE(window->findNext(QStringLiteral("total da entidade")));
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_TRUE(window->findNext(QStringLiteral("total da entidade")));
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_TRUE(window->findNext(QStringLiteral("total da entidade")));
    EXPECT_EQ(window->currentPage(), 3);
    EXPECT_TRUE(window->findNext(QStringLiteral("total da entidade")));
    EXPECT_EQ(window->currentPage(), 1);  // from the start again
    // The search starts after the current hit on page 1, and the expected next match is on page 3.
    EXPECT_TRUE(window->findNext(QStringLiteral("1.001.235,20")));
    EXPECT_EQ(window->currentPage(), 3);
    EXPECT_FALSE(window->findNext(QStringLiteral("inexistente")));
    // A miss returns false and names the searched text in the status line.
    EXPECT_EQ(window->statusText(), QStringLiteral("Texto não encontrado: \"inexistente\""));
}

TEST_F(Preview, ExportsPdfToTheChosenFile) {
    const QString chosen = dir.filePath(QStringLiteral("saida"));
    // The queued name answers the save dialog that exportPdf opens.
    karvo::ui::FileDialog::setNextFileName(chosen);
    ASSERT_TRUE(window->exportPdf());
    // The chosen name had no extension, so ".pdf" is expected to be appended.
    const QString written = chosen + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_TRUE(pdfText(written).contains(QStringLiteral("1.001.235,20")));

    karvo::ui::FileDialog::setNextFileName(QString());  // Cancel
    EXPECT_FALSE(window->exportPdf());
}

TEST_F(Preview, ExportsTheSpreadsheetAndOpensIt) {
    QStringList opened;
    // The opener is replaced so exported files are recorded instead of launched.
    window->setFileOpener([&opened](const QString& path) { opened << path; });
    // Not asked to open: nothing opened.
    const QString first = dir.filePath(QStringLiteral("a.xlsx"));
    karvo::ui::FileDialog::setNextFileName(first);
    ASSERT_TRUE(window->exportXlsx());
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(opened.isEmpty());

    auto report = groupedReport(false, false);
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    PreviewOptions options;
    options.maximised = false;
    // Only with this option does a successful export call the opener.
    options.openSpreadsheetAfterExport = true;
    PreviewWindow other(report->run(), options);
    other.setFileOpener([&opened](const QString& path) { opened << path; });
    const QString second = dir.filePath(QStringLiteral("b.XLSX"));
    karvo::ui::FileDialog::setNextFileName(second);
    ASSERT_TRUE(other.exportXlsx());
    // The opener gets the chosen path unchanged, so an upper-case .XLSX extension is kept as it
    // stands.
    EXPECT_EQ(opened, QStringList({second}));
}

TEST_F(Preview, AnExportThatFailsIsExplained) {
    karvo::ui::MessageBox::Recorder boxes;
    // The parent directory does not exist, so writing fails; the Recorder captures the message box
    // instead of showing it.
    karvo::ui::FileDialog::setNextFileName(dir.filePath(QStringLiteral("nao-existe/saida.pdf")));
    EXPECT_FALSE(window->exportPdf());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().box.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Não foi possível gravar o arquivo")))
        << boxes.texts().first().toStdString();
}

TEST_F(Preview, PrintsThroughTheChosenPrinter) {
    const QString all = dir.filePath(QStringLiteral("impressao.pdf"));
    // The chooser replaces the print dialog: it sets the printer to PDF output into a file and
    // returns true to accept.
    window->setPrinterChooser([&all](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(all);
        return true;
    });
    ASSERT_TRUE(window->print());
    // pdftotext separates pages with form feeds, so splitting on them counts the printed pages.
    const QStringList pages = pdfText(all).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Página 3 de 3")));

    const QString second = dir.filePath(QStringLiteral("pagina2.pdf"));
    window->setPrinterChooser([&second](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(second);
        // Printing only page 2 gives one page whose footer still counts the whole document,
        // "Página 2 de 3".
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    ASSERT_TRUE(window->print());
    const QStringList only = pdfText(second).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(only.size(), 1);
    EXPECT_TRUE(only[0].contains(QStringLiteral("Página 2 de 3")));

    // A chooser that returns false acts as a cancelled dialog, and print() reports false.
    window->setPrinterChooser([](QPrinter&, QWidget*) { return false; });
    EXPECT_FALSE(window->print());
}

TEST(PreviewEmpty, ADocumentWithoutPagesOffersNothingToPrint) {
    PreviewOptions options;
    options.maximised = false;
    // An empty Document has no pages: the current page is 0 and printing and PDF export are
    // disabled.
    PreviewWindow window(Document(), options);
    EXPECT_EQ(window.currentPage(), 0);
    EXPECT_EQ(window.statusText(), QStringLiteral("O relatório não tem páginas."));
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("imprimir"))->isEnabled());
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("exportarPdf"))->isEnabled());
    // The spreadsheet export fails at once, with no file-dialog answer queued.
    EXPECT_FALSE(window.exportXlsx());
}

}  // namespace
