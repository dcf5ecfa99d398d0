// Text tests, filters and trimming of Funcoes.
#include "shell/Funcoes.h"

namespace karvo::funcoes {

namespace {

const QString& letterSet() {
    static const QString s = QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVXYWZabcdefghijklmnopqrstuvxywz");
    return s;
}

const QString& digitSet() {
    static const QString s = QStringLiteral("0123456789");
    return s;
}

const QString& digitLetterSet() {
    static const QString s =
        QStringLiteral("0123456789 ABCDEFGHIJKLMNOPQRSTUVXYWZabcdefghijklmnopqrstuvxywz");
    return s;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Whether text is a run of `set` (the way the original tested one character against a list).
bool occursIn(const QString& text, const QString& set) {
    // set.contains(text) is a substring test, so text must appear in set as one unbroken run:
    // IsDigit("345") is true, but IsDigit("35") and IsDigit("") are false.
    return !text.isEmpty() && set.contains(text);
}

}  // namespace

// True for an empty text and for a text of spaces only; a tab or any other character makes it
// false.
bool Empty(const QString& text) {
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

bool IsDigit(const QString& text) {
    return occursIn(text, digitSet());
}

bool IsCarac(const QString& text) {
    return occursIn(text, letterSet());
}

bool IsDigit_Carac(const QString& text) {
    return occursIn(text, digitLetterSet());
}

// True as soon as one character is not an ASCII digit, so "12a" gives true and an empty text gives
// false.
bool SeTemCaracter(const QString& text) {
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return true;
    return false;
}

QString OnlyDigit(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isAsciiDigit(c))
            out.append(c);
    return out;
}

QString Peganumero(const QString& text) {
    return OnlyDigit(text);
}

QString OnlyDigit_Carac(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (digitLetterSet().contains(c))
            out.append(c);
    return out;
}

// Digits are dropped, and any other character outside the letter set becomes a space: "a1-b" gives
// "a b".
QString OnlyCarac(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isAsciiDigit(c))
            continue;  // digits go
        out.append(letterSet().contains(c) ? c : QChar(u' '));
    }
    return out;
}

// Removes every space, inner ones too: " a b " gives "ab".
QString AllTrim(const QString& text) {
    QString out = text;
    out.remove(u' ');
    return out;
}

QString LTrim(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

QString RTrim(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    // A text of spaces only keeps one space rather than becoming empty: "   " gives " ", while ""
    // stays "".
    if (n == 0 && !text.isEmpty())
        return QStringLiteral(" ");
    return text.left(n);
}

// Only ASCII a to z change; accented letters such as "é" are left as they are.
QString Upper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

// An n of zero or less gives an empty text; an n at or above the length gives the whole text.
QString Right(const QString& text, int n) {
    if (n <= 0)
        return {};
    return text.size() <= n ? text : text.right(n);
}

// Removes every carriage return and line feed, wherever it is in the text.
QString TiraEnter(const QString& text) {
    QString out = text;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

QString IifStr(bool condition, const QString& a, const QString& b) {
    return condition ? a : b;
}

}  // namespace karvo::funcoes
