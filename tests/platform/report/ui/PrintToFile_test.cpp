// "Imprimir" to a PDF file on a full disk, on a small real file system: the window says why in
// Portuguese, the file that was there stays whole and no empty or truncated file is left.

#include "../ReportTestSupport.h"
#include "../SampleReports.h"
#include "DiscoCheio.h"

#include "platform/core/SaveFile.h"
#include "platform/report/Errors.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/report/ui/Printing.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPrinter>

using namespace karvo::report;
using karvo::report::test::groupedReport;
using karvo::report::test::sampleRows;
using karvo::test::DiscoCheio;

namespace {

QByteArray conteudo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

struct PrintToFile : ::testing::Test {
    RowsPipeline rows = sampleRows();
    Document doc;
    void SetUp() override {
        auto report = groupedReport(false, true);
        report->bindPipeline(QStringLiteral("DADOS"), &rows);
        doc = report->run();
        ASSERT_EQ(doc.pageCount(), 3);
    }
};

TEST_F(PrintToFile, AFullDiskKeepsTheOldFileAndTheWindowSaysDiscoCheio) {
    DiscoCheio disco(256);
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    const QString path = disco.filePath(QStringLiteral("impressao.pdf"));
    ASSERT_TRUE(karvo::gravaArquivo(path, "antigo"));
    disco.enche();

    PreviewOptions options;
    options.maximised = false;
    PreviewWindow window(doc, options);
    window.setPrinterChooser([&path](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    karvo::ui::MessageBox::Recorder boxes;
    EXPECT_FALSE(window.print());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().first(),
              QStringLiteral("Não foi possível gravar o arquivo \"%1\": disco cheio").arg(path));
    EXPECT_EQ(conteudo(path), QByteArray("antigo"));
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("impressao.pdf")});

    // A new file is not left behind empty either.
    const QString novo = disco.filePath(QStringLiteral("novo.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(novo);
    EXPECT_THROW(printDocument(doc, printer), ExportError);
    EXPECT_FALSE(QFile::exists(novo));
}

}  // namespace
