/*
 * Turns typed field values into fixed-width court-record fields and appends them to a record line.
 * appendField first tries appendPlain, which writes common values (plain ASCII text, integers,
 * Decimals, valid four-digit-year dates, empty values) straight into the line through grow and
 * fill. When appendPlain declines, it falls back to formatField, which routes each kind to a
 * format* helper. Those helpers clean text through courtText, pad or cut to the width, and report
 * overflow with the uncut text. The two paths are meant to give the same characters for the values
 * the fast path accepts, so a change to one must be mirrored in the other.
 */
#include "generator/engine/Ret.h"

#include "platform/core/Cp1252.h"

#include <QDateTime>
#include <algorithm>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace karvo::generator {
namespace {

// C0 controls, DEL and the C1 range 0x80 to 0x9F; courtText turns each one into a blank.
bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// Text is cleaned through courtText, and a Decimal goes through normalized() before toString(); an
// empty value or a QDate gives an empty string, and callers that must refuse dates check for them
// first.
QString valueText(const FieldValue& value) {
    if (const auto* s = std::get_if<QString>(&value))
        return courtText(*s);
    if (const auto* i = std::get_if<qint64>(&value))
        return QString::number(*i);
    if (const auto* d = std::get_if<Decimal>(&value))
        return d->normalized().toString();
    return {};
}

// Always throws InvalidValue, so callers can rely on control never passing the call.
[[noreturn]] void notConvertible(RetKind kind, const QString& what) {
    throw InvalidValue(
        QStringLiteral("valor \"%1\" não pode ser escrito como campo %2").arg(what, kindName(kind)));
}

// Zero-pads on the left when the text fits; otherwise keeps the last `width` characters and
// returns the whole text as uncut. For example, "12345" at width 3 gives "345" with overflow and
// uncut "12345".
RetResult fitDigits(const QString& text, int width) {
    if (text.size() <= width)
        return {text.rightJustified(width, u'0'), false, {}};
    return {text.right(width), true, text};
}

// An S field never overflows: longer text is cut on the right and shorter text is blank-padded on
// the right.
RetResult formatText(const FieldValue& value, int width) {
    QString text = valueText(value);
    if (text.size() > width)
        text.truncate(width);
    return {text.leftJustified(width, u' '), false, {}};
}

// Separators are removed before trimming, so "1.234 " becomes "1234" and is then zero-padded;
// blanks inside the value stay.
RetResult formatNumber(const FieldValue& value, int width) {
    if (std::holds_alternative<QDate>(value))
        notConvertible(RetKind::N, std::get<QDate>(value).toString(Qt::ISODate));
    QString text = valueText(value);
    text.remove(u'.');
    text.remove(u',');
    return fitDigits(text.trimmed(), width);
}

// Same as formatNumber, but "-" and "/" are also dropped, so "12.345-6" becomes "123456", which
// gives "00123456" at width 8.
RetResult formatTaxId(const FieldValue& value, int width) {
    if (std::holds_alternative<QDate>(value))
        notConvertible(RetKind::CPFSemPontos, std::get<QDate>(value).toString(Qt::ISODate));
    QString text = valueText(value);
    for (QChar c : {u'.', u'-', u'/', u','})
        text.remove(c);
    return fitDigits(text.trimmed(), width);
}

// An empty value and trimmed-empty text both give a default Decimal; text that parseLenient
// rejects, and any date, throw.
Decimal amountOf(const FieldValue& value) {
    if (const auto* d = std::get_if<Decimal>(&value))
        return *d;
    if (const auto* i = std::get_if<qint64>(&value))
        return Decimal::fromInt(*i);
    if (const auto* s = std::get_if<QString>(&value)) {
        const QString text = courtText(*s).trimmed();
        if (text.isEmpty())
            return {};
        const auto parsed = Decimal::parseLenient(text);
        if (!parsed)
            notConvertible(RetKind::V, text);
        return *parsed;
    }
    if (const auto* date = std::get_if<QDate>(&value))
        notConvertible(RetKind::V, date->toString(Qt::ISODate));
    return {};
}

RetResult formatMoney(const FieldValue& value, int width) {
    const Decimal amount = amountOf(value).rounded(2);
    const QString digits = amount.abs().toString(2, u',');
    if (!amount.isNegative())
        return fitDigits(digits, width);
    // At width 0 there is no room even for the sign, so the result is an empty text marked as
    // overflow.
    if (width < 1)
        return {QString(), true, u'-' + digits};
    RetResult r = fitDigits(digits, width - 1);
    r.text.prepend(u'-');
    if (r.overflow)
        r.uncut.prepend(u'-');
    return r;
}

// Formats are tried in order and the first valid parse wins. Blank text and an empty value give an
// invalid QDate, which dateText writes as blanks; other text, integers and Decimals throw.
QDate dateOf(const FieldValue& value) {
    if (const auto* d = std::get_if<QDate>(&value))
        return *d;
    if (const auto* s = std::get_if<QString>(&value)) {
        const QString text = courtText(*s).trimmed();
        if (text.isEmpty())
            return {};
        for (const char* format : {"dd/MM/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yyyy", "d.M.yyyy"}) {
            const QDate d = QDate::fromString(text, QLatin1String(format));
            if (d.isValid())
                return d;
        }
        notConvertible(RetKind::DSBarra, text);
    }
    if (std::holds_alternative<std::monostate>(value))
        return {};
    notConvertible(RetKind::DSBarra, valueText(value));
}

// DDMMYYYY of a date of four-digit year, written into `p` (8 characters); false for any other.
bool writeDate(const QDate& date, QChar* p) {
    // getDate is read before the validity check; the year range keeps the output at exactly eight
    // digits, and other years go back to dateText's toString fallback.
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (!date.isValid() || y < 1000 || y > 9999)
        return false;
    const char16_t digits[8] = {char16_t(u'0' + d / 10),      char16_t(u'0' + d % 10),
                                char16_t(u'0' + m / 10),      char16_t(u'0' + m % 10),
                                char16_t(u'0' + y / 1000),    char16_t(u'0' + y / 100 % 10),
                                char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
    for (int i = 0; i < 8; ++i)
        p[i] = QChar(digits[i]);
    return true;
}

// Unlike the numeric kinds, a date is padded with blanks on the right; it overflows only when the
// width is below 8, and then keeps the last `width` characters.
RetResult formatDate(const FieldValue& value, int width) {
    const QString text = dateText(dateOf(value));
    if (text.size() <= width)
        return {text.leftJustified(width, u' '), false, {}};
    return {text.right(width), true, text};
}

// True only when every character lies in 0x20 to 0x7E, which is what lets courtText and
// appendPlain skip cleaning.
bool plainAscii(QStringView text) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight characters at a time: each minus 0x20 at most 0x5E.
    const __m128i low = _mm_set1_epi16(0x20);
    // After subtracting 0x20, characters below 0x20 wrap to large unsigned values; the saturating
    // subtraction of 0x5E leaves zero only for values 0x20 to 0x7E, and the mask is 0xFFFF only
    // when all eight lanes are zero.
    const __m128i span = _mm_set1_epi16(0x5E);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), low);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, span), zero)) != 0xFFFF)
            return false;
    }
#endif
    // This scalar tail handles the fewer-than-eight remaining characters, or the whole text when
    // SSE2 is absent.
    for (; i < n; ++i) {
        if (p[i] < 0x20 || p[i] >= 0x7F)
            return false;
    }
    return true;
}

// Uses the same saturating trick as plainAscii with '0' and 9, so a lane is zero only for '0' to
// '9'. An empty text counts as all digits.
bool allDigits(QStringView text) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zeroDigit = _mm_set1_epi16(u'0');
    const __m128i nine = _mm_set1_epi16(9);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), zeroDigit);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, nine), zero)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] < u'0' || p[i] > u'9')
            return false;
    }
    return true;
}

// Makes room for `width` characters at the end of `out`.
QChar* grow(QString& out, int width) {
    // The returned pointer is valid only until `out` is resized again, so each caller fills the
    // area before growing further.
    const qsizetype at = out.size();
    out.resize(at + width);
    return out.data() + at;
}

// The vector loop stores eight 16-bit characters at a time, and the scalar loop writes the
// remainder.
void fill(QChar* p, int n, char16_t c) {
    int i = 0;
#ifdef __SSE2__
    // Wide fields are mostly padding: eight characters a store.
    const __m128i v = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i)
        p[i] = QChar(c);
}

// `digits` zero-padded on the left to `width`, when they fit.
bool appendDigits(QStringView digits, int width, QString& out) {
    // Returning false before grow keeps the rule that a declined value leaves `out` untouched.
    if (digits.size() > width)
        return false;
    QChar* p = grow(out, width);
    const int pad = width - int(digits.size());
    fill(p, pad, u'0');
    std::copy(digits.begin(), digits.end(), p + pad);
    return true;
}

// The decimal digits of `u` into `reversed`, units first; how many.
int reversedDigits(quint64 u, char16_t (&reversed)[24]) {
    // The do/while writes one '0' for zero, so the count is at least 1; a quint64 needs at most 20
    // slots.
    int n = 0;
    do {
        reversed[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u > 0);
    return n;
}

// The decimal text of an integer (as QString::number writes it) into `buffer`; its length.
int integerText(qint64 value, char16_t (&buffer)[24]) {
    char16_t reversed[24];
    // The negation is done in unsigned arithmetic, so the most negative qint64 gets its magnitude
    // without signed overflow.
    int n = reversedDigits(value < 0 ? 0 - quint64(value) : quint64(value), reversed);
    int len = 0;
    if (value < 0)
        buffer[len++] = u'-';
    while (n > 0)
        buffer[len++] = reversed[--n];
    return len;
}

// A plain text without "." and "," (and, for a tax id, "-" and "/"), trimmed of blanks,
// zero-padded: N and CPFSemPontos.
bool appendCode(const QString& text, bool taxId, int width, QString& out) {
    // A text of digits only needs no dropping or trimming and is padded directly; an empty text
    // gives all zeros.
    if (allDigits(text)) {  // the usual code: nothing to drop or trim
        if (text.size() > width)
            return false;
        QChar* p = grow(out, width);
        const int pad = width - int(text.size());
        fill(p, pad, u'0');
        std::copy(text.cbegin(), text.cend(), p + pad);
        return true;
    }
    // Non-ASCII text returns false so that formatField applies courtText first.
    if (!plainAscii(text))
        return false;
    const QChar* b = text.constData();
    const QChar* e = b + text.size();
    // Blanks at either end go whatever the characters dropped between them and the digits.
    const auto kept = [taxId](QChar c) {
        return c != u'.' && c != u',' && (!taxId || (c != u'-' && c != u'/'));
    };
    const auto blankOrDropped = [&](QChar c) { return c == u' ' || !kept(c); };
    // Trimming removes blanks and dropped separators together from both ends, matching the format
    // helpers' remove-then-trim order; for example " .12. " keeps "12". Blanks between kept
    // characters stay.
    while (b < e && blankOrDropped(*b))
        ++b;
    while (e > b && blankOrDropped(e[-1]))
        --e;
    qsizetype count = 0;
    for (const QChar* c = b; c < e; ++c)
        count += kept(*c);
    // The kept characters are counted before growing, so a value that is too wide writes nothing
    // and goes to formatField to be reported as overflow.
    if (count > width)
        return false;
    QChar* p = grow(out, width);
    const int pad = width - int(count);
    fill(p, pad, u'0');
    p += pad;
    for (const QChar* c = b; c < e; ++c) {
        if (kept(*c))
            *p++ = *c;
    }
    return true;
}

// The common values written straight into the line; false (nothing written) for any value that
// needs the whole rule or does not fit.
bool appendPlain(RetKind kind, const FieldValue& value, int width, QString& out) {
    switch (kind) {
        case RetKind::S: {
            // An empty value gives an all-blank field.
            if (std::holds_alternative<std::monostate>(value)) {
                fill(grow(out, width), width, u' ');
                return true;
            }
            const auto* s = std::get_if<QString>(&value);
            // Non-ASCII text needs courtText, and non-text values need valueText, so both are left
            // to formatText.
            if (!s || !plainAscii(*s))
                return false;
            const int n = int(std::min<qsizetype>(s->size(), width));
            QChar* p = grow(out, width);
            std::copy(s->constData(), s->constData() + n, p);
            fill(p + n, width - n, u' ');
            return true;
        }
        case RetKind::N:
            // An empty value gives all zeros, as formatNumber would from an empty text.
            if (std::holds_alternative<std::monostate>(value)) {
                fill(grow(out, width), width, u'0');
                return true;
            }
            if (const auto* i = std::get_if<qint64>(&value)) {
                char16_t buffer[24];
                const int n = integerText(*i, buffer);
                return appendDigits(QStringView(buffer, n), width, out);
            }
            if (const auto* s = std::get_if<QString>(&value))
                return appendCode(*s, false, width, out);
            // Decimals and dates go to formatNumber, which writes the normalized Decimal or throws
            // for a date.
            return false;
        case RetKind::CPFSemPontos:
            if (const auto* s = std::get_if<QString>(&value))
                return appendCode(*s, true, width, out);
            // An empty value also falls back here, and formatTaxId zero-fills it.
            return false;
        case RetKind::V: {
            const auto* d = std::get_if<Decimal>(&value);
            // Text, integers and empty values need amountOf's parsing, so they go to formatMoney.
            if (!d)
                return false;
            const Decimal amount = d->rounded(2);
            const Decimal magnitude = amount.abs();
            char16_t reversed[24];
            // The digits of units() are split with the last two after the comma. They are first
            // padded to at least three, so units 5 gives reversed "500" and then "0,05".
            int n = reversedDigits(quint64(magnitude.units()), reversed);
            while (n < 3)
                reversed[n++] = u'0';
            char16_t digits[25];
            int len = 0;
            for (int i = n - 1; i >= 2; --i)
                digits[len++] = reversed[i];
            digits[len++] = u',';
            digits[len++] = reversed[1];
            digits[len++] = reversed[0];
            if (!amount.isNegative())
                return appendDigits(QStringView(digits, len), width, out);
            // The width is checked before '-' is appended so that a declined value writes nothing
            // to `out`.
            if (width < 1 || len > width - 1)
                return false;
            out += u'-';
            return appendDigits(QStringView(digits, len), width - 1, out);
        }
        case RetKind::DSBarra: {
            // Below 8 characters a date must overflow, and formatDate reports that.
            if (width < 8)
                return false;
            if (std::holds_alternative<std::monostate>(value)) {
                fill(grow(out, width), width, u' ');
                return true;
            }
            const auto* date = std::get_if<QDate>(&value);
            if (!date)
                return false;
            // An invalid date is written as blanks, matching dateText.
            if (!date->isValid()) {
                fill(grow(out, width), width, u' ');
                return true;
            }
            const qsizetype at = out.size();
            QChar* p = grow(out, width);
            // For years outside 1000 to 9999, the grown area is removed again so that the decline
            // leaves `out` as it was.
            if (!writeDate(*date, p)) {
                out.truncate(at);
                return false;
            }
            fill(p + 8, width - 8, u' ');
            return true;
        }
    }
    return false;
}

}  // namespace

// Writes eight blanks for an invalid date. For a valid date whose year writeDate refuses, it falls
// back to Qt's "ddMMyyyy" formatting.
QString dateText(const QDate& date) {
    if (!date.isValid())
        return QString(8, u' ');
    QString text(8, Qt::Uninitialized);
    if (writeDate(date, text.data()))
        return text;
    return date.toString(QStringLiteral("ddMMyyyy"));
}

// A non-positive width writes nothing and reports no overflow. `uncut` is assigned only on
// overflow, so callers should read it only when true is returned.
bool appendField(RetKind kind, const FieldValue& value, int width, QString& out, QString& uncut) {
    if (width <= 0)
        return false;
    if (appendPlain(kind, value, width, out))
        return false;
    RetResult r = formatField(kind, value, width);
    out += r.text;
    if (r.overflow)
        uncut = std::move(r.uncut);
    return r.overflow;
}

QString courtText(const QString& input) {
    // Most values are plain printable ASCII, which needs no cleaning.
    if (plainAscii(input))
        return input;
    // The text is composed to NFC before the per-character loop, so a base letter and its
    // combining mark become a single character that may have a Windows-1252 byte.
    const QString text = input.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The `continue` drops the CR and `++i` skips the LF, so the pair disappears entirely; a
        // lone CR or LF is a control character and becomes a blank.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;  // a line break inside a value would split the record
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is read as one code point above 0xFFFF, so it becomes a single '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        }
        if (isControl(code))
            out.append(u' ');
        else if (code > 0xFFFF || !cp1252::canEncode(QStringView(&c, 1)))
            out.append(u'?');
        else
            out.append(c);
    }
    return out;
}

QString kindName(RetKind kind) {
    switch (kind) {
        case RetKind::S:
            return QStringLiteral("S");
        case RetKind::N:
            return QStringLiteral("N");
        case RetKind::V:
            return QStringLiteral("V");
        case RetKind::DSBarra:
            return QStringLiteral("DSBarra");
        case RetKind::CPFSemPontos:
            return QStringLiteral("CPFSemPontos");
    }
    return {};
}

FieldValue fieldValue(const QVariant& value) {
    // An invalid or null QVariant gives the empty value.
    if (!value.isValid() || value.isNull())
        return std::monostate{};
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString();
        case QMetaType::QByteArray:
            // Byte arrays are read as Windows-1252 text.
            return cp1252::decode(value.toByteArray());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::UShort:
            return value.toLongLong();
        case QMetaType::Bool:
            return qint64(value.toBool() ? 1 : 0);
        case QMetaType::Double:
        case QMetaType::Float:
            // A floating-point value becomes a Decimal through fromDouble with 2 as its second
            // argument.
            return Decimal::fromDouble(value.toDouble(), 2);
        case QMetaType::QDate:
            return value.toDate();
        case QMetaType::QDateTime:
            return value.toDateTime().date();
        default:
            break;
    }
    // A registered Decimal is checked after the built-in types; any other type throws
    // std::logic_error with the type's name.
    if (value.canConvert<Decimal>() && value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    throw std::logic_error(std::string("court field of an unsupported value type: ") + value.typeName());
}

RetResult formatField(RetKind kind, const FieldValue& value, int width) {
    // A non-positive width gives a default RetResult: empty text and no overflow.
    if (width <= 0)
        return {};
    switch (kind) {
        case RetKind::S:
            return formatText(value, width);
        case RetKind::N:
            return formatNumber(value, width);
        case RetKind::V:
            return formatMoney(value, width);
        case RetKind::DSBarra:
            return formatDate(value, width);
        case RetKind::CPFSemPontos:
            return formatTaxId(value, width);
    }
    return {};
}

}  // namespace karvo::generator
