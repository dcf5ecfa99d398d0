#include "platform/report/ValueFormat.h"

#include "platform/core/VariantTypes.h"
#include "platform/report/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <stdexcept>

namespace karvo::report {
namespace {

const NumberFormat& cachedFormat(const QString& mask) {
    // Layouts repeat a handful of masks over thousands of rows.
    thread_local QHash<QString, NumberFormat> cache;
    auto it = cache.constFind(mask);
    if (it == cache.constEnd())
        it = cache.insert(mask, NumberFormat(mask));
    return *it;
}

bool isNumberType(const QVariant& value) {
    const int t = value.typeId();
    return value.metaType() == QMetaType::fromType<Decimal>() || isIntegralType(t) ||
           t == QMetaType::Double || t == QMetaType::Float;
}

QString formatNumber(const Decimal& number, const QString& format, bool blankWhenZero) {
    try {
        const QString text = cachedFormat(format).format(number);
        if (blankWhenZero) {
            // "Shows as zero": no digit other than 0 in what would print.
            bool nonZero = false;
            for (const QChar c : text)
                nonZero = nonZero || (c.isDigit() && c != u'0');
            if (!nonZero)
                return QString();
        }
        return text;
    } catch (const std::exception&) {
        // Out of the exact range after rounding: print the digits as they are.
        return number.toString(-1, u',');
    }
}

// The number a text of digits alone holds. Any other sign makes the text an identifier, printed as
// written: "001.002.003" and "1.234.567" are agreement numbers, not thousands.
std::optional<Decimal> heldNumber(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return Decimal::parse(digits);  // nothing beyond the exact range
}

}  // namespace

std::optional<Decimal> maskedTextNumber(const QString& text, const QString& format) {
    if (format.isEmpty() || !isNumericMask(format))
        return std::nullopt;
    const auto held = heldNumber(text);
    if (!held)
        return std::nullopt;
    try {
        // Padding and grouping keep the value; a number beyond the exact range prints as written.
        const auto shown = cachedFormat(format).shownValue(*held);
        if (shown && *shown == *held)
            return held;
    } catch (const std::exception&) {
        // Out of the exact range: as written.
    }
    return std::nullopt;
}

Decimal shownNumber(const Decimal& number, const QString& format) {
    return cachedFormat(format).shownValue(number).value_or(number);
}

bool isNumericMask(const QString& format) {
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            return true;
        }
    }
    return false;
}

QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (isNumberType(value)) {
        const auto number = NumberFormat::toDecimal(value);
        if (!number)
            return value.toString();
        if (format.isEmpty() && value.typeId() == QMetaType::Double && !blankWhenZero)
            return number->normalized().toString(-1, u',');
        return formatNumber(*number, format, blankWhenZero);
    }
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
        case QMetaType::QTime:
            return value.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format);
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (!format.isEmpty())
                return dt.toString(format);
            if (dt.time() == QTime(0, 0))
                return dt.toString(QStringLiteral("dd/MM/yyyy"));
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
        case QMetaType::QByteArray:
            return QString();
        case QMetaType::QString: {
            const QString text = value.toString();
            if (const auto number = maskedTextNumber(text, format))
                return formatNumber(*number, format, blankWhenZero);
            return text;
        }
        default:
            return value.toString();
    }
}

}  // namespace karvo::report
