#pragma once

#include "platform/report/Document.h"

#include <QString>

class QIODevice;

namespace karvo::report {

struct PdfOptions {
    QString title;      // document title (the report's title when empty)
    QString author;     // written in the document's metadata
    QString creator;    // the program that made it
    bool pdfA = false;  // PDF/A-1b (fonts embedded, metadata as the archive format wants)
};

// Writes every page as a PDF page of its own size. Throws ExportError when the document has no page
// or the device fails; writePdfFile leaves nothing at path on failure (QSaveFile).
void writePdf(const Document& document, QIODevice& device, const PdfOptions& options = PdfOptions());
void writePdfFile(const Document& document, const QString& path, const PdfOptions& options = PdfOptions());

}  // namespace karvo::report
