#include "platform/report/PdfExport.h"

#include "platform/core/SaveFile.h"
#include "platform/report/Errors.h"
#include "platform/report/PageRenderer.h"

#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace karvo::report {
namespace {

constexpr int kPdfDpi = 1200;

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Metadata with the author, which the writer has no other way to carry.
QByteArray xmpMetadata(const QString& title, const PdfOptions& options) {
    QString xmp = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
        " xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n");
    xmp +=
        QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
            .arg(xmlEscaped(title));
    xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
               .arg(xmlEscaped(options.author));
    if (!options.creator.isEmpty())
        xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(xmlEscaped(options.creator));
    // The same dates and producer as the document's information dictionary, as PDF/A asks.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    xmp +=
        QStringLiteral("<xmp:CreateDate>%1</xmp:CreateDate>\n<xmp:ModifyDate>%1</xmp:ModifyDate>\n").arg(now);
    xmp += QStringLiteral("<pdf:Producer>Qt %1</pdf:Producer>\n").arg(QLatin1String(QT_VERSION_STR));
    if (options.pdfA)
        xmp += QStringLiteral("<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n");
    xmp += QStringLiteral("</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return xmp.toUtf8();
}

}  // namespace

void writePdf(const Document& document, QIODevice& device, const PdfOptions& options) {
    if (document.pages.isEmpty())
        throw ExportError(QStringLiteral("O relatório não tem páginas para exportar."));
    const QString title = options.title.isEmpty() ? document.title : options.title;
    QPdfWriter writer(&device);
    writer.setResolution(kPdfDpi);
    writer.setTitle(title);
    writer.setCreator(options.creator);
    if (options.pdfA)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    if (!options.author.isEmpty())
        writer.setDocumentXmpMetadata(xmpMetadata(title, options));
    writer.setPageLayout(document.pages.first().setup.toPageLayout());

    QPainter painter;
    if (!painter.begin(&writer))
        throw ExportError(QStringLiteral("Não foi possível gerar o PDF."));
    const double pxPerMm = kPdfDpi / kMmPerInch;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        const Page& page = document.pages[i];
        if (i > 0) {
            writer.setPageLayout(page.setup.toPageLayout());
            writer.newPage();
        }
        PageRenderer::paint(painter, page, pxPerMm);
    }
    painter.end();
}

void writePdfFile(const Document& document, const QString& path, const PdfOptions& options) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                              .arg(path, motivoErroArquivo(file)));
    writePdf(document, file, options);
    QString motivo;
    if (!concluiGravacao(file, &motivo))
        throw ExportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, motivo));
}

}  // namespace karvo::report
