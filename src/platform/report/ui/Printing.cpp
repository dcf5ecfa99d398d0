/*
 * Prints a laid-out Document's pages on a QPrinter, each page with its own layout. The 1-based
 * page range is resolved first, and the printer's own range wins. When the printer writes PDF to a
 * file, the chosen pages go through writePdfFile instead of being painted.
 */
#include "platform/report/ui/Printing.h"

#include "platform/report/Errors.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfExport.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace karvo::report {

bool printDocument(const Document& document, QPrinter& printer, int fromPage, int toPage) {
    if (document.pages.isEmpty())
        return false;
    // The printer's range replaces the arguments only when the printer is set to a page range with
    // a start above 0.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        fromPage = printer.fromPage();
        toPage = printer.toPage();
    }
    const int count = document.pageCount();
    // Clamping keeps both ends within the pages: with 5 pages, 0..9 becomes 1..5, and 4..2 becomes
    // 4..4, because last is never below first.
    const int first = std::clamp(fromPage > 0 ? fromPage : 1, 1, count);
    const int last = std::clamp(toPage > 0 ? toPage : count, first, count);

    // Qt's PDF printer says it finished whatever its file took: on a full disk it left an empty or a
    // truncated file in place of the old one, with no word.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // A copy keeps the document's other data and only the chosen pages; for pages 2..4 this is
        // mid(1, 3).
        Document part = document;
        part.pages = document.pages.mid(first - 1, last - first + 1);
        PdfOptions options;
        options.title = printer.docName();
        options.creator = printer.creator();
        writePdfFile(part, printer.outputFileName(), options);
        return true;
    }

    // A full page puts the painter's origin at the paper's corner rather than at the printable
    // area.
    printer.setFullPage(true);
    // The first page's layout must be set before painting begins; later pages set theirs before
    // newPage so each page takes its own size and orientation.
    printer.setPageLayout(document.pages[first - 1].setup.toPageLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double pxPerMm = PageRenderer::devicePxPerMm(painter);
    for (int p = first; p <= last; ++p) {
        stopIfEnding();
        const Page& page = document.pages[p - 1];
        if (p > first) {
            printer.setPageLayout(page.setup.toPageLayout());
            printer.newPage();
        }
        PageRenderer::paint(painter, page, pxPerMm);
    }
    // The result of ending the painter is the result of the print.
    return painter.end();
}

}  // namespace karvo::report
