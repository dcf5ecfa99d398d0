/*
 * Walks each page's items in stored order and writes one tab-separated line for each wrapped line
 * of every text item, skipping all other kinds.
 */
#include "platform/report/TextDump.h"

namespace karvo::report {

QString dumpText(const Document& document) {
    QString out;
    for (int p = 0; p < document.pageCount(); ++p) {
        const Page& page = document.pages[p];
        out += QStringLiteral("== page %1/%2\n").arg(page.number).arg(page.count);
        for (const PageItem& item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            // The first line sits at the item's top plus its padding, and each further line moves
            // down by the item's line height: top 10, padding 1 and line height 4 give 11.0 and
            // 15.0.
            double y = item.rect.top() + item.paddingMm;
            for (const TextLine& line : item.lines) {
                // The first column is the page's position in the document (p + 1), not
                // page.number, which the header line shows.
                out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                           .arg(p + 1)
                           .arg(bandKindName(item.band), item.elementName)
                           .arg(item.rect.left() + item.paddingMm, 0, 'f', 1)
                           .arg(y, 0, 'f', 1)
                           .arg(line.text);
                y += item.lineHeightMm;
            }
        }
    }
    return out;
}

}  // namespace karvo::report
