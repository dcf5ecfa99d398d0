#pragma once

#include "platform/core/Cp1252.h"

#include <QString>
#include <QStringView>
#include <algorithm>

// Texts as the base keeps them (Windows-1252, compared as if padded with blanks): the writers that
// match or order rows themselves do it the way the base would.
namespace karvo::generator::textoDaBase {

// The key a text matches by in the base: trailing blanks do not count.
inline QString semBrancosAoFim(QString t) {
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == u' ')
        --n;
    t.truncate(n);
    return t;
}

// The order of two texts in the base: the shorter one padded with blanks, then byte by byte in the
// code page (a character's byte, not its Unicode value: "Š" is 0x8A, before "é").
inline int compara(QStringView a, QStringView b) {
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = i < a.size() ? a[i] : QChar(u' ');
        const QChar y = i < b.size() ? b[i] : QChar(u' ');
        if (x == y)
            continue;
        const auto bx = static_cast<unsigned char>(cp1252::encode(QStringView(&x, 1)).at(0));
        const auto by = static_cast<unsigned char>(cp1252::encode(QStringView(&y, 1)).at(0));
        if (bx != by)
            return bx < by ? -1 : 1;
        return x.unicode() < y.unicode() ? -1 : 1;  // two characters the code page lacks
    }
    return 0;
}

}  // namespace karvo::generator::textoDaBase
