#pragma once

#include "platform/report/Document.h"

#include <QString>

class QIODevice;

namespace karvo::report {

struct XlsxOptions {
    QString title;  // document properties
    QString author;
    QString company;
    QString comments;
    // The program named as the file's maker (docProps/app.xml); none when empty.
    QString application;
    QString sheetName = QStringLiteral("Relatório");
    // The page header prints on the first page and the page footer on the last one only; headers
    // printed again because a page broke are always left out.
    bool pageBandsOnce = true;
};

// Writes the texts of the laid-out pages as a real .xlsx workbook: one sheet row per laid-out line
// (items that share a top), one column per left edge found in the document, numbers as numbers with
// their display mask turned into an Excel format, except a number with more significant digits than a
// spreadsheet keeps (15, as its mask shows it), which goes as its printed text; each picture at its
// place (anchored at the cell of its line and column, at its printed size). Lines and boxes are not
// exported.
// Throws ExportError when the document has no page or the file cannot be written; writeXlsxFile leaves
// nothing at path on failure.
void writeXlsx(const Document& document, QIODevice& device, const XlsxOptions& options = XlsxOptions());
void writeXlsxFile(const Document& document, const QString& path, const XlsxOptions& options = XlsxOptions());

}  // namespace karvo::report
