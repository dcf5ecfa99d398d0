/*
 * Searches and lists the text items of a laid-out document, and builds the text of page variables
 * once page numbers and counts are final. PageNumber and PageCount go through formatValue, with
 * mask "0" by default. PageOfPages replaces each {N} or {M} placeholder in a template, which may
 * carry a mask after a colon, and copies the text between placeholders unchanged.
 */
#include "platform/report/Document.h"

#include "platform/report/ValueFormat.h"

#include <QRegularExpression>

namespace karvo::report {

QVector<Document::Match> Document::find(const QString& text, Qt::CaseSensitivity cs) const {
    QVector<Match> out;
    // An empty search text returns no matches, not every text item.
    if (text.isEmpty())
        return out;
    for (int p = 0; p < pages.size(); ++p) {
        const QVector<PageItem>& items = pages[p].items;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].kind == ItemKind::Text && items[i].text.contains(text, cs))
                out.push_back({p, i});
        }
    }
    return out;
}

QStringList Document::texts(int page) const {
    QStringList out;
    for (int p = 0; p < pages.size(); ++p) {
        // A negative page collects every page; a page past the end gives an empty list.
        if (page >= 0 && p != page)
            continue;
        for (const PageItem& item : pages[p].items) {
            if (item.kind == ItemKind::Text)
                out << item.text;
        }
    }
    return out;
}

QString systemVariableText(SystemVariable variable, const QString& format, int pageNumber, int pageCount) {
    switch (variable) {
        case SystemVariable::PageNumber:
            return formatValue(pageNumber, format.isEmpty() ? QStringLiteral("0") : format);
        case SystemVariable::PageCount:
            return formatValue(pageCount, format.isEmpty() ? QStringLiteral("0") : format);
        case SystemVariable::PageOfPages: {
            // Group 1 is N or M; group 2 is the optional mask up to the closing brace.
            static const QRegularExpression placeholder(QStringLiteral("\\{([NM])(?::([^}]*))?\\}"));
            const QString tmpl = format.isEmpty() ? QStringLiteral("Página {N} de {M}") : format;
            QString out;
            qsizetype last = 0;
            auto it = placeholder.globalMatch(tmpl);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                // For template "{N:00}/{M}" on page 3 of 12, nothing precedes the first match,
                // which gives formatValue(3, "00"). Then "/" is copied, the second match gives
                // formatValue(12, "0"), and the empty tail is appended.
                out += tmpl.mid(last, m.capturedStart() - last);
                const int n = m.captured(1) == u'N' ? pageNumber : pageCount;
                const QString mask = m.captured(2);
                out += formatValue(n, mask.isEmpty() ? QStringLiteral("0") : mask);
                last = m.capturedEnd();
            }
            return out + tmpl.mid(last);
        }
        default:
            // PrintDate, PrintTime, PrintDateTime and None all give an empty text here.
            return QString();
    }
}

}  // namespace karvo::report
