// Comparison and hash keys of field values (filters, locate, sort orders).

#include "platform/dataset/FieldValue.h"

namespace karvo::dataset::values {
namespace {

// Only spaces are dropped. Tabs and other blanks stay part of the value.
QStringView trimmedRight(QStringView s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.first(n);
}

// A null value gives an empty text, so null and "" compare equal for text fields.
QString textOf(const QVariant& v) {
    if (isNull(v))
        return QString();
    return v.toString();
}

// The view points into s, so callers keep the QString in a local for as long as the view is used.
QStringView comparableText(const FieldDef& f, const QString& s) {
    return f.type == FieldType::FixedString ? trimmedRight(s) : QStringView(s);
}

// Base letter in lower case: accents and case are set aside for the first comparison.
char16_t primaryFold(QChar c) {
    // ASCII path: only A–Z are lowered (for example 'Q' 0x51 becomes 'q' 0x71), and no table
    // lookup is needed.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? static_cast<char16_t>(u + 32) : u;
    // For a precomposed letter such as 'É', the canonical decomposition starts with the base 'E'.
    // Case folding then gives 'e', so the accent is ignored in this pass.
    if (c.decompositionTag() == QChar::Canonical) {
        const QString dec = c.decomposition();
        if (!dec.isEmpty())
            c = dec.at(0);
    }
    return c.toCaseFolded().unicode();
}

// Three passes. First, folded base letters are compared up to the shorter length. Then the shorter
// text sorts first. Only then does a full code-unit compare break the tie. For "Álvaro" against
// "Alvaro", the first two passes tie, and in the third 'Á' is above 'A', so the result is 1.
int compareText(QStringView a, QStringView b, bool caseInsensitive) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = primaryFold(a[i]);
        const char16_t y = primaryFold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // caseInsensitive only affects this last pass. Accents still split "Álvaro" from "Alvaro"
    // here.
    const int c = a.compare(b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return (c > 0) - (c < 0);
}

// Needs only operator<, so QDate, QTime, QByteArray and bool all work.
template <typename T>
int cmp(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

bool equal(const FieldDef& f, const QVariant& a, const QVariant& b, bool caseInsensitive) {
    // Text is checked before nulls, so a null text equals an empty one.
    if (f.isText()) {
        const QString x = textOf(a);
        const QString y = textOf(b);
        return comparableText(f, x).compare(comparableText(f, y),
                                            caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    }
    const bool na = isNull(a);
    const bool nb = isNull(b);
    if (na || nb)
        return na && nb;
    return compare(f, a, b, caseInsensitive) == 0;
}

// Nested and any other unlisted type fall to the default and compare as 0, so all their non-null
// values tie.
int compare(const FieldDef& f, const QVariant& a, const QVariant& b, bool caseInsensitive) {
    if (f.isText()) {
        const QString x = textOf(a);
        const QString y = textOf(b);
        return compareText(comparableText(f, x), comparableText(f, y), caseInsensitive);
    }
    const bool na = isNull(a);
    const bool nb = isNull(b);
    // Two nulls tie. A single null sorts before any value.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (f.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
            // All integer kinds are widened to qint64, so an int and a qint64 holding the same
            // number compare equal.
            return cmp(a.toLongLong(), b.toLongLong());
        case FieldType::Decimal:
            return a.value<Decimal>().compare(b.value<Decimal>());
        case FieldType::Double:
            return cmp(a.toDouble(), b.toDouble());
        case FieldType::Date:
            return cmp(a.toDate(), b.toDate());
        case FieldType::Time:
            return cmp(a.toTime(), b.toTime());
        case FieldType::DateTime:
            return cmp(a.toDateTime(), b.toDateTime());
        case FieldType::Boolean:
            return cmp(a.toBool(), b.toBool());
        case FieldType::Blob:
            return cmp(a.toByteArray(), b.toByteArray());
        default:
            return 0;
    }
}

// Each part is written as length, colon, text; for example "ab" becomes "2:ab". A null non-text
// value adds a bare "\x01". A length part always starts with a digit, so the two forms cannot
// collide.
void appendKey(QString& key, const FieldDef& f, const QVariant& v, bool caseInsensitive) {
    QString part;
    if (f.isText()) {
        const QString s = textOf(v);
        // Null text gives "0:", the same key as empty text, matching equal().
        part = comparableText(f, s).toString();
        if (caseInsensitive)
            part = part.toCaseFolded();
    } else if (isNull(v)) {
        key += u'\x01';
        return;
    } else {
        switch (f.type) {
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::BigInt:
                part = QString::number(v.toLongLong());
                break;
            case FieldType::Decimal:
                part = v.value<Decimal>().normalized().toString();
                break;
            case FieldType::Double:
                part = QString::number(v.toDouble(), 'g', 17);
                break;
            case FieldType::Date:
                // Dates are keyed by Julian day number, and times by milliseconds since midnight.
                part = QString::number(v.toDate().toJulianDay());
                break;
            case FieldType::Time:
                part = QString::number(v.toTime().msecsSinceStartOfDay());
                break;
            case FieldType::DateTime:
                part = QString::number(v.toDateTime().toMSecsSinceEpoch());
                break;
            case FieldType::Boolean:
                part = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case FieldType::Blob:
                part = QString::fromLatin1(v.toByteArray().toHex());
                break;
            default:
                break;
        }
    }
    // Length first, so that no text can run into the next field's part.
    key += QString::number(part.size());
    key += u':';
    key += part;
}

}  // namespace karvo::dataset::values
