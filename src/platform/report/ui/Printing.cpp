#include "platform/report/ui/Printing.h"

#include "platform/report/Errors.h"
#include "platform/report/PageRenderer.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace karvo::report {

bool printDocument(const Document& document, QPrinter& printer, int fromPage, int toPage) {
    if (document.pages.isEmpty())
        return false;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        fromPage = printer.fromPage();
        toPage = printer.toPage();
    }
    const int count = document.pageCount();
    const int first = std::clamp(fromPage > 0 ? fromPage : 1, 1, count);
    const int last = std::clamp(toPage > 0 ? toPage : count, first, count);

    printer.setFullPage(true);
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
    return painter.end();
}

}  // namespace karvo::report
