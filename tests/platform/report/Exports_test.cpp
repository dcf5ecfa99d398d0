// The laid-out grouped report exported to PDF (read back with pdftotext) and to .xlsx (read back from
// the zip with unzip).

#include "PlanilhaLida.h"
#include "ReportTestSupport.h"
#include "SampleReports.h"

#include "platform/report/Errors.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/XlsxExport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>

using namespace karvo::report;
using karvo::report::test::groupedReport;
using karvo::report::test::sampleRows;

namespace {

// Returns the tool's standard output, or an empty array if it does not finish within 60 seconds,
// cannot start, or exits nonzero. Callers then fail on an emptiness check instead of parsing
// partial output.
QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Lays out the sample rows in the grouped report with one page per group, so each export test
// starts from the same three-page Document. The temporary directory goes away with the fixture.
struct Exports : ::testing::Test {
    QTemporaryDir dir;
    RowsPipeline rows = sampleRows();
    std::unique_ptr<Report> report = groupedReport(false, true);  // one page per group: 3 pages
    Document doc;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        report->bindPipeline(QStringLiteral("DADOS"), &rows);
        doc = report->run();
        // Every page count checked below, from pdftotext and from pdfinfo, depends on this
        // three-page layout.
        ASSERT_EQ(doc.pageCount(), 3);
    }
};

TEST_F(Exports, PdfHoldsTheTextsOfEveryPage) {
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    PdfOptions options;
    options.author = QStringLiteral("Fabricante Exemplo");
    options.creator = QStringLiteral("karvo");
    options.pdfA = true;
    writePdfFile(doc, path, options);

    // With -layout, pdftotext keeps the columns and ends each page with a form feed. Splitting on
    // it gives one string per page, and SkipEmptyParts drops the empty piece after the last form
    // feed.
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {"-layout", path, "-"}));
    ASSERT_FALSE(text.isEmpty());
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    // The grand total appears only on the last page, while page two holds its own group's sum and
    // its page number.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Total:")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("1.001.235,20")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("1.001.234,57")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Página 2 de 3")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Descrição")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("1.001.235,20")));

    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}));
    // 100 mm = 283.46 points; PDF page sizes are kept in whole points.
    EXPECT_TRUE(info.contains(QStringLiteral("283 x 283 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           3"))) << info.toStdString();
    const QString meta = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {"-meta", path}));
    EXPECT_TRUE(meta.contains(QStringLiteral("Fabricante Exemplo"))) << meta.toStdString();
    // The pdfaid:part value in the XMP metadata marks the file as PDF/A-1, which options.pdfA asks
    // for.
    EXPECT_TRUE(meta.contains(QStringLiteral("<pdfaid:part>1</pdfaid:part>"))) << meta.toStdString();
}

// Readers show the document information: the report's title and the maker, not only in the XMP.
TEST_F(Exports, PdfDocumentInformationHasTitleAndAuthor) {
    const QString path = dir.filePath(QStringLiteral("info.pdf"));
    PdfOptions options;
    options.title = QStringLiteral("SUBANEXO IV - Transferências (ação)");
    options.author = QStringLiteral("Fabricante Exemplo Ltda.");
    options.creator = QStringLiteral("GALM 8.0");
    options.pdfA = true;
    writePdfFile(doc, path, options);

    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(pdfinfo.waitForFinished(60000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const QString errors = QString::fromUtf8(pdfinfo.readAllStandardError());
    EXPECT_EQ(pdfinfo.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();  // no broken cross-reference table
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Title: +SUBANEXO IV - Transferências \\(ação\\)\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author: +Fabricante Exemplo Ltda\\.\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           3"))) << info.toStdString();

    // Every object the cross-reference table names starts where it says.
    QFile file(path);
    // Checks the cross-reference table by hand. It finds the last xref keyword, checks that
    // startxref points at that keyword's first byte, then walks each entry.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    ASSERT_GT(xref, 0);
    // 10 is the length of "startxref" plus its newline; the line after it holds the byte offset.
    const QByteArray startxref = pdf.mid(pdf.lastIndexOf("startxref\n") + 10).split('\n').first().trimmed();
    EXPECT_EQ(startxref.toLongLong(), xref + 1);
    const QList<QByteArray> lines = pdf.mid(xref + 1, pdf.indexOf("trailer", xref) - xref - 1).split('\n');
    int object = 0;
    for (qsizetype i = 2; i < lines.size(); ++i, ++object) {
        const QList<QByteArray> parts = lines[i].trimmed().split(' ');
        // Only in-use entries, marked n, are checked. Free entries such as object 0, and lines
        // that do not split into three fields, are skipped, but the object number still advances
        // past them.
        if (parts.size() != 3 || parts[2] != "n")
            continue;
        const qsizetype offset = parts[0].toLongLong();
        // Each in-use object must begin exactly at its recorded offset with its number and
        // generation 0.
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj"))
            << "object " << object << " at " << offset;
    }
}

TEST_F(Exports, XlsxHasOneRowPerLineAndTheTotalAsANumber) {
    const QString path = dir.filePath(QStringLiteral("relatorio.xlsx"));
    writeXlsxFile(doc, path);

    // The sheet, shared strings and styles are read straight from the zip. An empty styles part
    // only makes the formatCode check fail.
    const QString sheet =
        QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-p", path, "xl/worksheets/sheet1.xml"}));
    const QString shared =
        QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-p", path, "xl/sharedStrings.xml"}));
    const QString styles = QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-p", path, "xl/styles.xml"}));
    ASSERT_FALSE(sheet.isEmpty());
    ASSERT_FALSE(shared.isEmpty());

    QStringList strings;
    // Shared strings keep their order, so a string's position in this list is the index that a
    // string cell stores as its value.
    static const QRegularExpression si(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    for (auto it = si.globalMatch(shared); it.hasNext();)
        strings << it.next().captured(1);

    struct CellValue {
        bool isString;
        QString value;
    };
    QMap<int, QMap<QString, CellValue>> cells;  // row -> column -> value
    // Captures column letters, row number, the remaining attributes and the value. A t="s"
    // attribute means the value is a shared-string index; anything else is taken as a number.
    // Cells whose value is not a single v element directly inside c are not seen.
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"([^>]*)><v>([^<]*)</v></c>"));
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        const bool isString = m.captured(3).contains(QStringLiteral("t=\"s\""));
        const QString value = isString ? strings.value(m.captured(4).toInt()) : m.captured(4);
        // Keyed by row number, then column letters. A later match for the same cell would replace
        // the earlier one.
        cells[m.captured(2).toInt()][m.captured(1)] = {isString, value};
    }

    // The row of "Total:" holds the total as a number cell.
    int totalRow = 0;
    // If "Total:" is found in several rows, the last one in row order is used.
    for (auto row = cells.cbegin(); row != cells.cend(); ++row) {
        for (const CellValue& v : row.value()) {
            if (v.isString && v.value == QStringLiteral("Total:"))
                totalRow = row.key();
        }
    }
    ASSERT_GT(totalRow, 0) << sheet.toStdString();
    bool found = false;
    for (const CellValue& v : cells[totalRow]) {
        // The cell stores the total as a plain number with a point and no trailing zero,
        // 1001235.2. The grouping and two decimals a reader shows come from the number format
        // checked next.
        if (!v.isString && v.value == QStringLiteral("1001235.2"))
            found = true;
    }
    EXPECT_TRUE(found) << sheet.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#,##0.00;-#,##0.00\""))) << styles.toStdString();

    // The page header once, the column header once (its repeats on pages 2 and 3 are left out), the
    // page footer once; every row of data.
    auto count = [&](const QString& text) {
        int n = 0;
        for (const auto& row : cells) {
            for (const CellValue& v : row)
                n += v.isString && v.value == text ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(count(QStringLiteral("RELATÓRIO")), 1);
    EXPECT_EQ(count(QStringLiteral("Descrição")), 1);
    EXPECT_EQ(count(QStringLiteral("Rodapé")), 1);
    // One group-footer label for each of the three groups.
    EXPECT_EQ(count(QStringLiteral("Total da entidade:")), 3);
    int numbers = 0;
    for (const auto& row : cells) {
        for (const CellValue& v : row)
            numbers += v.isString ? 0 : 1;
    }
    // 9 rows, 3 header sums, 3 footer sums, 1 total.
    EXPECT_EQ(numbers, 16);
}

// Read back as a spreadsheet reader reads it, in the users' locale: every number of every XML part
// converts (the margins, the columns' widths and the cells were written with a comma under pt_BR),
// and the file names as its maker the program the options give, or none (the library names another).
TEST_F(Exports, XlsxNumbersReadInTheUsersLocale) {
    // Needs the process to run under pt_BR.UTF-8, whose decimal separator is a comma. Under any
    // other locale the test stops here instead of passing without checking anything.
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "pt_BR.UTF-8");
    struct Case {
        const char* name;
        QString application;
    };
    const Case cases[] = {{"sem-aplicacao", QString()}, {"com-aplicacao", QStringLiteral("GALM 8.0 & Cia")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        XlsxOptions options;
        options.application = c.application;
        writeXlsxFile(doc, path, options);

        const karvo::test::PlanilhaLida lida = karvo::test::lePlanilha(path);
        // The read must succeed and report no failures. Each listed element@attribute or path must
        // also appear in vistos, so a kind of number the reading never met fails too.
        ASSERT_TRUE(lida.lida) << lida.partes.join(u' ').toStdString();
        EXPECT_TRUE(lida.falhas.isEmpty()) << lida.falhas.join(u'\n').toStdString();
        for (const char* number :
             {"pageMargins@left", "pageMargins@right", "pageMargins@top", "pageMargins@bottom",
              "pageMargins@header", "pageMargins@footer", "col@width", "row@r", "c/v", "sz@val"})
            EXPECT_TRUE(lida.vistos.contains(QString::fromLatin1(number))) << number;
        EXPECT_EQ(lida.aplicacao, c.application);
        // An empty application must leave the maker absent, a null string rather than an empty
        // one. A given application must come back unchanged, ampersand included.
        EXPECT_EQ(lida.aplicacao.isNull(), c.application.isEmpty());
    }
}

// Pictures go into the sheet where they print: anchored at the cell of their line and column, at
// their printed size (20 x 10 mm = 720000 x 360000 EMU, 36000 to the millimetre).
TEST(XlsxPictures, EachPictureIsAtItsPlace) {
    Report report(QStringLiteral("Com figura"));
    report.page.paper = Paper::Custom;
    report.page.customSizeMm = QSizeF(100, 100);
    report.page.margins = Margins{10, 10, 10, 10};
    // A single detail band with no pipeline, so it prints once. The third label sits 12 mm down,
    // on a line below the picture's.
    report.detail().height = 20;
    report.detail().add<Label>(QStringLiteral("rotulo"), QRectF(0, 0, 30, 4))->text =
        QStringLiteral("Brasão");
    auto* picture = report.detail().add<Picture>(QStringLiteral("brasao"), QRectF(40, 0, 20, 10));
    // The image is 40 x 20 pixels but printed at 20 x 10 mm with keepAspect off, so the exported
    // size must follow the printed rectangle, not the pixels.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    picture->image = image;
    picture->keepAspect = false;
    report.detail().add<Label>(QStringLiteral("abaixo"), QRectF(0, 12, 30, 4))->text =
        QStringLiteral("Abaixo");
    const Document doc = report.run();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figura.xlsx"));
    writeXlsxFile(doc, path);

    const QString list = QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-l", path}));
    // Exactly one picture is embedded: image1 is present and there is no image2.
    EXPECT_TRUE(list.contains(QStringLiteral("xl/media/image1.png"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("xl/media/image2"))) << list.toStdString();
    const QString drawing =
        QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-p", path, "xl/drawings/drawing1.xml"}));
    static const QRegularExpression from(QStringLiteral(
        "<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>\\d+</xdr:colOff><xdr:row>(\\d+)</xdr:row>"));
    const auto anchor = from.match(drawing);
    ASSERT_TRUE(anchor.hasMatch()) << drawing.toStdString();
    EXPECT_EQ(anchor.captured(1), QStringLiteral("1"));  // columns at 10 mm (texts) and 50 mm (picture)
    EXPECT_EQ(anchor.captured(2), QStringLiteral("0"));  // the line of "Brasão"
    static const QRegularExpression ext(QStringLiteral("<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\""));
    const auto size = ext.match(drawing);
    ASSERT_TRUE(size.hasMatch()) << drawing.toStdString();
    // 9525 EMU is 914400 EMU per inch divided by 96 pixels per inch.
    EXPECT_NEAR(size.captured(1).toDouble(), 720000, 9525);  // within a pixel
    EXPECT_NEAR(size.captured(2).toDouble(), 360000, 9525);
    const QString sheet =
        QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-p", path, "xl/worksheets/sheet1.xml"}));
    // The sheet must reference its drawing part, or the anchored picture would not belong to the
    // sheet.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<drawing r:id="))) << sheet.toStdString();
}

// Neither exporter creates the missing folder. Both throw ExportError, and no file is left at
// either path.
TEST_F(Exports, AFolderThatDoesNotExistFailsWithoutLeavingAFile) {
    const QString pdf = dir.filePath(QStringLiteral("nao-existe/relatorio.pdf"));
    const QString xlsx = dir.filePath(QStringLiteral("nao-existe/relatorio.xlsx"));
    EXPECT_THROW(writePdfFile(doc, pdf), ExportError);
    EXPECT_THROW(writeXlsxFile(doc, xlsx), ExportError);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(xlsx));
}

// A default Document has no pages. The PDF exporter refuses it with this exact message and creates
// no file, and the xlsx exporter throws the same error type.
TEST_F(Exports, AnEmptyDocumentIsRefused) {
    const Document empty;
    const QString path = dir.filePath(QStringLiteral("vazio.pdf"));
    try {
        writePdfFile(empty, path);
        FAIL() << "no error";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O relatório não tem páginas para exportar."));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(writeXlsxFile(empty, dir.filePath(QStringLiteral("vazio.xlsx"))), ExportError);
}

}  // namespace
