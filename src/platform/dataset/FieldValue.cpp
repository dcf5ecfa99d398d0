/*
 * Turns arbitrary QVariants into the kind a field stores, and turns stored values back into text.
 * convert is the central step. assign adds width handling and throws InvalidFieldValue, and the
 * typed to* readers reuse the same private read helpers. Dates and times are kept as wall-clock
 * values built with a UTC spec, so no zone shift moves them. text gives an unformatted Brazilian
 * form, and display gives the grid form.
 */
#include "platform/dataset/FieldValue.h"

#include "platform/core/Cp1252.h"
#include "platform/core/VariantTypes.h"
#include "platform/dataset/DataSetError.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

namespace karvo::dataset {

// The message shows the value through QVariant::toString, and the original value is kept for
// callers to inspect.
InvalidFieldValue::InvalidFieldValue(const QString& fieldName, const QVariant& value)
    : DataSetError(
          QStringLiteral("Valor inválido para o campo \"%1\": \"%2\".").arg(fieldName, value.toString())),
      m_value(value) {}

}  // namespace karvo::dataset

namespace karvo::dataset::values {
namespace {

// Matches only the exact Decimal meta type, not values that merely convert to it.
bool isDecimal(const QVariant& v) {
    return v.typeId() == qMetaTypeId<Decimal>();
}

// A UTC spec keeps the date and time exactly as given, with no daylight-saving or local-zone
// adjustment.
QDateTime wallClock(const QDate& d, const QTime& t) {
    return QDateTime(d, t, Qt::UTC);
}

// Bool reads as 1 or 0. A Decimal is rescaled to 0 decimals, and a range error from that becomes
// nullopt. A double is rounded with llround. The 9.2e18 bound stays under qint64's limit, so the
// cast cannot overflow.
std::optional<qint64> readInteger(const QVariant& v) {
    const int tid = v.typeId();
    if (isIntegralType(tid))
        return v.toLongLong();
    if (tid == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isDecimal(v)) {
        try {
            return v.value<Decimal>().rescaled(0).units();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (tid == QMetaType::Double || tid == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(std::llround(d));
    }
    // A plain integer text is tried first. A decimal text is accepted only if rescaling to 0
    // decimals leaves it unchanged, so a text with a nonzero fraction is refused rather than
    // rounded.
    if (tid == QMetaType::QString) {
        bool ok = false;
        const qint64 x = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return x;
        const auto d = Decimal::parseLenient(v.toString());
        if (d && *d == d->rescaled(0))
            return d->rescaled(0).units();
        return std::nullopt;
    }
    return std::nullopt;
}

// Every accepted input is brought to the field's scale. An exception from Decimal (out of range)
// is caught and gives nullopt. A text Decimal::parseLenient rejects also ends in nullopt.
std::optional<Decimal> readDecimal(const QVariant& v, int scale) {
    const int tid = v.typeId();
    try {
        if (isDecimal(v))
            return v.value<Decimal>().rescaled(scale);
        if (isIntegralType(tid) || tid == QMetaType::Bool)
            return Decimal::fromInt(v.toLongLong()).rescaled(scale);
        if (tid == QMetaType::Double || tid == QMetaType::Float) {
            const double d = v.toDouble();
            if (!std::isfinite(d))
                return std::nullopt;
            return Decimal::fromDouble(d, scale);
        }
        if (tid == QMetaType::QString) {
            const auto d = Decimal::parseLenient(v.toString());
            if (d)
                return d->rescaled(scale);
        }
    } catch (const std::exception&) {
        // out of range
    }
    return std::nullopt;
}

std::optional<double> readDouble(const QVariant& v) {
    const int tid = v.typeId();
    if (isDecimal(v))
        return v.value<Decimal>().toDouble();
    if (isIntegralType(tid) || tid == QMetaType::Bool || tid == QMetaType::Double || tid == QMetaType::Float)
        return v.toDouble();
    if (tid == QMetaType::QString) {
        const auto d = Decimal::parseLenient(v.toString());
        if (d)
            return d->toDouble();
        bool ok = false;
        const double x = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return x;
    }
    return std::nullopt;
}

// The text is trimmed and upper-cased before matching, so " sim " is true. Both "NAO" and "NÃO"
// are accepted. Doubles and unknown words give nullopt.
std::optional<bool> readBool(const QVariant& v) {
    const int tid = v.typeId();
    if (tid == QMetaType::Bool)
        return v.toBool();
    if (isIntegralType(tid))
        return v.toLongLong() != 0;
    if (tid == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        if (s == u"S" || s == u"T" || s == u"TRUE" || s == u"1" || s == u"SIM" || s == u"Y")
            return true;
        if (s == u"N" || s == u"F" || s == u"FALSE" || s == u"0" || s == u"NAO" || s == u"NÃO")
            return false;
    }
    return std::nullopt;
}

// Only a QString of whitespace counts as blank. An empty QByteArray does not.
bool blankText(const QVariant& v) {
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

QString decimalText(const Decimal& d) {
    return d.toString(-1, u',');
}

// 15 significant digits, with the decimal point swapped for a comma; for example 1234.5 becomes
// "1234,5".
QString doubleText(double d) {
    QString s = QString::number(d, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

[[noreturn]] void badValue(const FieldDef& f, const QVariant& v) {
    throw InvalidFieldValue(f.name, v);
}

}  // namespace

// Memo has no width. A String or FixedString with size 0 has no limit either.
bool hasWidth(const FieldDef& f) {
    return (f.type == FieldType::String || f.type == FieldType::FixedString) && f.size > 0;
}

bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Formats are tried in order, and the first valid result wins. Day comes before month, so
// "05/03/2014" is 5 March. "5/3/2014" fails the two-digit "dd/MM/yyyy" and is taken by "d/M/yyyy".
std::optional<QDate> parseDate(QStringView text) {
    const QString s = text.trimmed().toString();
    static const char* const formats[] = {"dd/MM/yyyy", "d/M/yyyy",   "dd.MM.yyyy",
                                          "d.M.yyyy",   "yyyy-MM-dd", "yyyyMMdd"};
    for (const char* fmt : formats) {
        const QDate d = QDate::fromString(s, QLatin1String(fmt));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(QStringView text) {
    QString s = text.trimmed().toString();
    // A ',' or '.' after the seconds is removed, so "13:45:30.250" becomes "13:45:30250" and
    // matches "hh:mm:sszzz".
    if (s.size() > 8 && (s[8] == u',' || s[8] == u'.'))
        s.remove(8, 1);  // hh:mm:ss.zzz
    static const char* const formats[] = {"hh:mm:sszzz", "hh:mm:ss", "hh:mm", "h:mm:ss", "h:mm"};
    for (const char* fmt : formats) {
        const QTime t = QTime::fromString(s, QLatin1String(fmt));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

// 'T' is looked for before a blank. A text with neither is read as a date at midnight. For
// "2014-03-05T13:45", the date part is "2014-03-05" and the time part is "13:45".
std::optional<QDateTime> parseDateTime(QStringView text) {
    const QStringView s = text.trimmed();
    qsizetype sep = s.indexOf(u'T');
    if (sep < 0)
        sep = s.indexOf(u' ');
    if (sep < 0) {
        const auto d = parseDate(s);
        if (!d)
            return std::nullopt;
        return wallClock(*d, QTime(0, 0));
    }
    const auto d = parseDate(s.first(sep));
    const auto t = parseTime(s.sliced(sep + 1));
    if (!d || !t)
        return std::nullopt;
    return wallClock(*d, *t);
}

std::optional<QVariant> convert(const FieldDef& f, const QVariant& v) {
    // Null gives null for every field type, text fields included.
    if (isNull(v))
        return QVariant();
    const int tid = v.typeId();
    switch (f.type) {
        case FieldType::String:
        case FieldType::FixedString:
        case FieldType::Memo:
            // Text passes through untouched: no trimming and no width cut here.
            if (tid == QMetaType::QString)
                return v;
            if (isDecimal(v))
                return QVariant(v.value<Decimal>().toString());
            if (tid == QMetaType::QByteArray)
                return QVariant(cp1252::decode(v.toByteArray()));
            // Dates and times become text in the dd/MM/yyyy form that text() produces.
            if (tid == QMetaType::QDate || tid == QMetaType::QTime || tid == QMetaType::QDateTime)
                return QVariant(text(f, v));
            return QVariant(v.toString());
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt: {
            // Blank text is null for numbers rather than a failure.
            if (blankText(v))
                return QVariant();
            const auto x = readInteger(v);
            if (!x)
                return std::nullopt;
            if (f.type == FieldType::BigInt)
                return QVariant(*x);
            // SmallInt accepts -32768..32767, and Integer accepts the int range. For example,
            // 40000 fails for SmallInt but passes for Integer.
            const qint64 lo = f.type == FieldType::SmallInt ? -32768 : std::numeric_limits<int>::min();
            const qint64 hi = f.type == FieldType::SmallInt ? 32767 : std::numeric_limits<int>::max();
            if (*x < lo || *x > hi)
                return std::nullopt;
            return QVariant(static_cast<int>(*x));
        }
        case FieldType::Decimal: {
            if (blankText(v))
                return QVariant();
            const auto d = readDecimal(v, f.scale);
            if (!d)
                return std::nullopt;
            return QVariant::fromValue(*d);
        }
        case FieldType::Double: {
            if (blankText(v))
                return QVariant();
            const auto d = readDouble(v);
            if (!d)
                return std::nullopt;
            return QVariant(*d);
        }
        case FieldType::Date:
            if (tid == QMetaType::QDate)
                return v.toDate().isValid() ? v : QVariant();
            if (tid == QMetaType::QDateTime)
                return QVariant(v.toDateTime().date());
            if (tid == QMetaType::QString) {
                if (blankText(v))
                    return QVariant();
                if (const auto d = parseDate(v.toString()))
                    return QVariant(*d);
                // A date with a time part, such as "05/03/2014 13:45", keeps only its date for a
                // Date field.
                if (const auto dt = parseDateTime(v.toString()))
                    return QVariant(dt->date());
            }
            return std::nullopt;
        case FieldType::Time:
            if (tid == QMetaType::QTime)
                return v.toTime().isValid() ? v : QVariant();
            if (tid == QMetaType::QDateTime)
                return QVariant(v.toDateTime().time());
            if (tid == QMetaType::QString) {
                if (blankText(v))
                    return QVariant();
                if (const auto t = parseTime(v.toString()))
                    return QVariant(*t);
            }
            return std::nullopt;
        case FieldType::DateTime:
            if (tid == QMetaType::QDateTime) {
                const QDateTime dt = v.toDateTime();
                // The QDateTime is rebuilt from its own date and time, so any source zone is
                // dropped and its wall-clock reading is kept.
                return dt.isValid() ? QVariant(wallClock(dt.date(), dt.time())) : QVariant();
            }
            if (tid == QMetaType::QDate)
                return v.toDate().isValid() ? QVariant(wallClock(v.toDate(), QTime(0, 0))) : QVariant();
            if (tid == QMetaType::QString) {
                if (blankText(v))
                    return QVariant();
                if (const auto dt = parseDateTime(v.toString()))
                    return QVariant(*dt);
            }
            return std::nullopt;
        case FieldType::Boolean: {
            if (blankText(v))
                return QVariant();
            const auto b = readBool(v);
            if (!b)
                return std::nullopt;
            return QVariant(*b);
        }
        case FieldType::Blob:
            if (tid == QMetaType::QByteArray)
                return v;
            // Text is stored in a Blob as its cp1252 bytes.
            if (tid == QMetaType::QString)
                return QVariant(cp1252::encode(v.toString()));
            return std::nullopt;
        case FieldType::Nested:
            if (tid == qMetaTypeId<NestedTable>())
                return v;
            return std::nullopt;
    }
    return std::nullopt;
}

// An unconvertible value throws. Width rules apply only to a text result in a String or
// FixedString field that has a size.
QVariant assign(const FieldDef& f, const QVariant& v, LongText longText) {
    auto c = convert(f, v);
    if (!c)
        badValue(f, v);
    if (hasWidth(f) && c->typeId() == QMetaType::QString) {
        const QString s = c->toString();
        if (s.size() > f.size) {
            // Keep mode drops trailing blanks but never goes below the width. With width 5, "abc
            // " becomes "abc  ", while "abcdefg  " becomes "abcdefg", which is still too long and
            // is left for the save to refuse.
            if (longText == LongText::Cut)
                return QVariant(s.left(f.size));
            // Trailing blanks are no part of the value (the database drops them too).
            qsizetype end = s.size();
            while (end > f.size && s[end - 1] == u' ')
                --end;
            return end == s.size() ? *c : QVariant(s.left(end));
        }
    }
    return *c;
}

// Used to check values stored in Keep mode. Non-text values and fields without a width always fit.
bool fitsWidth(const FieldDef& f, const QVariant& v) {
    return !hasWidth(f) || v.typeId() != QMetaType::QString || v.toString().size() <= f.size;
}

// The stored QVariant type decides the format, except that a QDateTime in a Date field shows only
// its date. Decimal is tested before the switch because its meta type id is not a constant case
// label.
QString text(const FieldDef& f, const QVariant& v) {
    if (isNull(v))
        return QString();
    const int tid = v.typeId();
    if (isDecimal(v))
        return decimalText(v.value<Decimal>());
    switch (tid) {
        case QMetaType::Double:
        case QMetaType::Float:
            return doubleText(v.toDouble());
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QTime:
            return v.toTime().toString(QStringLiteral("hh:mm:ss"));
        case QMetaType::QDateTime:
            if (f.type == FieldType::Date)
                return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case QMetaType::Bool:
            // Plain text uses "True"/"False"; display() gives "Sim"/"Não".
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QByteArray:
            return cp1252::decode(v.toByteArray());
        default:
            if (tid == qMetaTypeId<NestedTable>())
                return QString();
            return v.toString();
    }
}

// Money Decimals show 2 decimals, and other Decimals show their own scale. A Double is rounded to
// 2 decimals, so 1234.5 shows as "1.234,50". A non-finite Double, or one above 9.0e15, falls back
// to doubleText without grouping.
QString display(const FieldDef& f, const QVariant& v) {
    if (isNull(v))
        return QString();
    switch (f.type) {
        case FieldType::Decimal: {
            const Decimal d = v.value<Decimal>();
            return d.format(f.money ? 2 : d.scale(), u',', u'.');
        }
        case FieldType::Double: {
            const double x = v.toDouble();
            if (!std::isfinite(x) || std::fabs(x) > 9.0e15)
                return doubleText(x);
            return Decimal::fromDouble(x, 2).format(2, u',', u'.');
        }
        case FieldType::Boolean:
            return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
        case FieldType::Memo: {
            const QString s = v.toString();
            // A memo shows only the text before its first '\r' or '\n'.
            for (qsizetype i = 0; i < s.size(); ++i) {
                if (s[i] == u'\r' || s[i] == u'\n')
                    return s.left(i);
            }
            return s;
        }
        case FieldType::Blob:
        case FieldType::Nested:
            return QString();
        default:
            return text(f, v);
    }
}

// Null or blank gives 0. A value readInteger rejects throws.
qint64 toInt64(const FieldDef& f, const QVariant& v) {
    if (isNull(v) || blankText(v))
        return 0;
    const auto x = readInteger(v);
    if (!x)
        badValue(f, v);
    return *x;
}

// Null gives zero at the field's scale for a Decimal field, or at scale 0 otherwise. Stored
// Decimals and parsed texts keep their own scale. A double is rounded to 4 decimals, and integers
// get scale 0.
Decimal toDecimal(const FieldDef& f, const QVariant& v) {
    if (isNull(v) || blankText(v))
        return Decimal(0, f.type == FieldType::Decimal ? f.scale : 0);
    if (isDecimal(v))
        return v.value<Decimal>();
    const int tid = v.typeId();
    // A floating value is read as money: four decimals.
    const int scale = (tid == QMetaType::Double || tid == QMetaType::Float) ? 4 : 0;
    std::optional<Decimal> d;
    if (tid == QMetaType::QString)
        d = Decimal::parseLenient(v.toString());
    else
        d = readDecimal(v, scale);
    if (!d)
        badValue(f, v);
    return *d;
}

double toDouble(const FieldDef& f, const QVariant& v) {
    if (isNull(v) || blankText(v))
        return 0.0;
    const auto d = readDouble(v);
    if (!d)
        badValue(f, v);
    return *d;
}

QDate toDate(const FieldDef& f, const QVariant& v) {
    // Goes through convert with a temporary Date definition, so any field reads dates by the same
    // rules. Null gives an invalid QDate, and errors still name f.
    const auto c = convert(FieldDef::date(f.name), v);
    if (!c)
        badValue(f, v);
    return c->toDate();
}

QTime toTime(const FieldDef& f, const QVariant& v) {
    const auto c = convert(FieldDef::time(f.name), v);
    if (!c)
        badValue(f, v);
    return c->toTime();
}

QDateTime toDateTime(const FieldDef& f, const QVariant& v) {
    const auto c = convert(FieldDef::dateTime(f.name), v);
    if (!c)
        badValue(f, v);
    return c->toDateTime();
}

// Null or blank reads as false. Unrecognized words throw.
bool toBool(const FieldDef& f, const QVariant& v) {
    if (isNull(v) || blankText(v))
        return false;
    const auto b = readBool(v);
    if (!b)
        badValue(f, v);
    return *b;
}

}  // namespace karvo::dataset::values
