/*
 * Renders a Document to PDF with QPdfWriter, first into an in-memory buffer. When an author is
 * given, XMP metadata is attached before painting, and afterwards an /Author entry is spliced into
 * the finished bytes with withInfoEntry. Only then is the PDF written to the caller's device, so
 * the device only ever receives the finished file. writePdfFile wraps this in a QSaveFile that is
 * committed only after writePdf has returned.
 */
#include "platform/report/PdfExport.h"

#include "platform/core/SaveFile.h"
#include "platform/report/Errors.h"
#include "platform/report/PageRenderer.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace karvo::report {
namespace {

// Page geometry is painted at this resolution, giving kPdfDpi / kMmPerInch pixels per millimetre.
constexpr int kPdfDpi = 1200;

QString xmlEscaped(const QString& text) {
    // Escapes markup characters, so a title or author cannot break the XMP structure.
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
    // CreatorTool is written only when a creator is given.
    if (!options.creator.isEmpty())
        xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(xmlEscaped(options.creator));
    // The same dates and producer as the document's information dictionary, as PDF/A asks.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // One timestamp serves both as the creation date and as the modification date.
    xmp +=
        QStringLiteral("<xmp:CreateDate>%1</xmp:CreateDate>\n<xmp:ModifyDate>%1</xmp:ModifyDate>\n").arg(now);
    xmp += QStringLiteral("<pdf:Producer>Qt %1</pdf:Producer>\n").arg(QLatin1String(QT_VERSION_STR));
    // The PDF/A identification is added only together with setPdfVersion(PdfVersion_A1b) in
    // writePdf.
    if (options.pdfA)
        xmp += QStringLiteral("<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n");
    xmp += QStringLiteral("</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return xmp.toUtf8();
}

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal (nothing to escape).
QByteArray pdfTextString(const QString& text) {
    // Each QChar is one UTF-16 code unit written as four hex digits, e.g. "Aé" gives
    // <FEFF004100E9>; characters outside the BMP become their two surrogate units.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Qt's writer puts only the title and the creator into the document information, where readers
// look for the author. Adds the entry to the information dictionary and moves the cross-reference
// offsets after it. The document is returned unchanged when its structure is not the expected one.
QByteArray withInfoEntry(const QByteArray& pdf, const QByteArray& key, const QString& value) {
    // Expects the last trailer to come after the last xref table and before the last startxref,
    // which is the layout of a single cross-reference section.
    const qsizetype trailer = pdf.lastIndexOf("\ntrailer");
    const qsizetype xref = pdf.lastIndexOf("\nxref\n", trailer);
    const qsizetype startxref = pdf.lastIndexOf("\nstartxref\n");
    if (trailer < 0 || xref < 0 || startxref < trailer)
        return pdf;
    const qsizetype infoRef = pdf.indexOf("/Info ", trailer);
    if (infoRef < 0)
        return pdf;
    bool ok = false;
    // The object number is read up to the next space, e.g. "/Info 3 0 R" gives 3.
    const int infoObject = pdf.mid(infoRef + 6, pdf.indexOf(' ', infoRef + 6) - infoRef - 6).toInt(&ok);
    if (!ok)
        return pdf;
    // The header must start a line and lie before the xref table, otherwise nothing is changed.
    const QByteArray head = "\n" + QByteArray::number(infoObject) + " 0 obj\n<<\n";
    const qsizetype object = pdf.indexOf(head);
    if (object < 0 || object > xref)
        return pdf;
    const qsizetype at = object + head.size();
    // The entry goes right after "<<\n", e.g. "/Author <FEFF...>\n", and every byte after that
    // point moves by delta.
    const QByteArray entry = key + ' ' + pdfTextString(value) + '\n';
    const qsizetype delta = entry.size();

    // The table: "xref", "0 <count>", then one 20-byte line per object: 10-digit offset, blank,
    // 5-digit generation, blank, n or f, two end-of-line bytes.
    QByteArray out = pdf.left(at) + entry + pdf.mid(at, xref + 1 - at);
    qsizetype pos = xref + 1;
    // The "xref" line and the subsection count line are copied unchanged.
    const qsizetype countLineEnd = pdf.indexOf('\n', pdf.indexOf('\n', pos) + 1);
    out += pdf.mid(pos, countLineEnd + 1 - pos);
    pos = countLineEnd + 1;
    // Only in-use ('n') entries at or after the insertion point move, e.g. 0000001500 becomes
    // 0000001530 when delta is 30. Earlier objects and free entries keep their offsets.
    while (pos + 20 <= trailer + 1) {
        QByteArray line = pdf.mid(pos, 20);
        const qint64 offset = line.left(10).toLongLong(&ok);
        if (!ok)
            return pdf;
        if (line.at(17) == 'n' && offset >= at)
            line.replace(0, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
        out += line;
        pos += 20;
    }
    // 11 is the length of "\nstartxref\n". The number after it points at the xref table, which
    // lies after the insertion and so also moves by delta.
    const qsizetype numberAt = startxref + 11;
    const qsizetype numberEnd = pdf.indexOf('\n', numberAt);
    const qint64 xrefOffset = pdf.mid(numberAt, numberEnd - numberAt).trimmed().toLongLong(&ok);
    if (!ok)
        return pdf;
    out += pdf.mid(pos, numberAt - pos);
    out += QByteArray::number(xrefOffset + delta);
    // The rest of the file, from the end of the number on, is copied as it is.
    out += pdf.mid(numberEnd);
    return out;
}

}  // namespace

void writePdf(const Document& document, QIODevice& device, const PdfOptions& options) {
    // An empty document throws before anything is written.
    if (document.pages.isEmpty())
        throw ExportError(QStringLiteral("O relatório não tem páginas para exportar."));
    const QString title = options.title.isEmpty() ? document.title : options.title;
    // Rendering into a buffer lets withInfoEntry patch the bytes before the device sees them.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfDpi);
    writer.setTitle(title);
    writer.setCreator(options.creator);
    if (options.pdfA)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    // Custom XMP is set only when there is an author to carry.
    if (!options.author.isEmpty())
        writer.setDocumentXmpMetadata(xmpMetadata(title, options));
    // The first page's layout is set before the painter begins, since beginning opens the first
    // page.
    writer.setPageLayout(document.pages.first().setup.toPageLayout());

    QPainter painter;
    if (!painter.begin(&writer))
        throw ExportError(QStringLiteral("Não foi possível gerar o PDF."));
    const double pxPerMm = kPdfDpi / kMmPerInch;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        // stopIfEnding runs once per page, before that page is painted.
        stopIfEnding();
        const Page& page = document.pages[i];
        if (i > 0) {
            // The layout is changed before newPage so that the new page takes this page's size.
            writer.setPageLayout(page.setup.toPageLayout());
            writer.newPage();
        }
        PageRenderer::paint(painter, page, pxPerMm);
    }
    painter.end();
    // The buffer is read only after painter.end(), when the writer has finished the file.
    QByteArray pdf = buffer.data();
    if (!options.author.isEmpty())
        pdf = withInfoEntry(pdf, "/Author", options.author);
    QString motivo;
    // A failed write throws with the reason that gravaTudo reports.
    if (!gravaTudo(device, pdf, &motivo))
        throw ExportError(QStringLiteral("Não foi possível gravar o PDF: %1").arg(motivo));
}

void writePdfFile(const Document& document, const QString& path, const PdfOptions& options) {
    // If writePdf throws, concluiGravacao is never reached and nothing is committed at path.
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
