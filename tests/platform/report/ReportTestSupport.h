#pragma once

// Small helpers shared by the report engine tests: rows, element lookups on laid-out pages.

#include "platform/core/Decimal.h"
#include "platform/report/Document.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <ostream>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace karvo::report::test {

inline QVariant dec(const char* text) {
    return QVariant::fromValue(*karvo::Decimal::parse(QString::fromLatin1(text)));
}

struct Placed {
    int page;  // 1-based
    QString text;
    QRectF rect;
};

// Every printed text of the element with that name, in page order.
inline QVector<Placed> placed(const Document& doc, const QString& element) {
    QVector<Placed> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const PageItem& item : doc.pages[p].items) {
            if (item.kind == ItemKind::Text && item.elementName == element)
                out.push_back({p + 1, item.text, item.rect});
        }
    }
    return out;
}

inline QStringList textsOf(const Document& doc, const QString& element) {
    QStringList out;
    for (const Placed& p : placed(doc, element))
        out << p.text;
    return out;
}

}  // namespace karvo::report::test
