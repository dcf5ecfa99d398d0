#pragma once

// Reading a court file back for the writer tests, and the two padding helpers the expected lines
// are written with (every value of an expected line is written out by hand; only blanks and the
// room after a text are generated).
#include "platform/core/Cp1252.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace karvo::generator::test {

// The lines of a court file: Windows-1252, every line ending with CR LF. A file with a line that
// does not end so, or with a lone CR or LF, gives one line "<<...>>" that no expectation matches.
inline QStringList linhasTribunal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<<arquivo ausente>>")};
    const QByteArray bytes = f.readAll();
    QStringList lines;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0)
            return {QStringLiteral("<<sem CR LF no fim>>")};
        const QByteArray body = bytes.mid(start, end - start);
        if (body.contains('\r') || body.contains('\n'))
            return {QStringLiteral("<<CR ou LF solto>>")};
        lines << karvo::cp1252::decode(body);
        start = end + 2;
    }
    return lines;
}

inline QString brancos(int n) {
    return QString(n, u' ');
}

// A text field: the text followed by blanks up to the width (the text must fit).
inline QString texto(const QString& s, int width) {
    if (s.size() > width)
        throw std::invalid_argument("expected text longer than its field");
    return s + brancos(width - static_cast<int>(s.size()));
}

// Lines whose width is not `width`, as "line n: w".
inline QStringList larguraErrada(const QStringList& lines, int width) {
    QStringList wrong;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].size() != width)
            wrong << QStringLiteral("linha %1: %2").arg(i + 1).arg(lines[i].size());
    return wrong;
}

}  // namespace karvo::generator::test
