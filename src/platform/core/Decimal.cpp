/*
 * Exact decimal arithmetic on a signed 64-bit count of units of 10^-scale. Each operation first
 * brings its operands to a common scale in 128-bit integers, then calls narrow to fit the result
 * back into 64 bits or throw DecimalOverflow. divRound does every loss of decimals, rounding half
 * away from zero. parse and format convert to and from text, and fromDouble goes through a
 * 15-significant-digit text form. normalized strips trailing zeros so that qHash gives equal
 * amounts equal keys, matching operator==, which compares by amount.
 */
#include "Decimal.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace karvo {
namespace {

using i128 = __int128;

// Indexed by scale (0..18). 10^18 is the largest power of ten that fits in int64.
constexpr std::int64_t kPow10[] = {1LL,
                                   10LL,
                                   100LL,
                                   1000LL,
                                   10000LL,
                                   100000LL,
                                   1000000LL,
                                   10000000LL,
                                   100000000LL,
                                   1000000000LL,
                                   10000000000LL,
                                   100000000000LL,
                                   1000000000000LL,
                                   10000000000000LL,
                                   100000000000000LL,
                                   1000000000000000LL,
                                   10000000000000000LL,
                                   100000000000000000LL,
                                   1000000000000000000LL};

// Every 128-bit result ends here, so results outside the int64 range throw instead of wrapping.
std::int64_t narrow(i128 v) {
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw DecimalOverflow();
    return static_cast<std::int64_t>(v);
}

// v / 10^digits rounded half away from zero.
i128 divRound(i128 v, int digits) {
    // Zero or fewer digits to drop leaves v unchanged.
    if (digits <= 0)
        return v;
    i128 p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    // Division truncates toward zero, and the remainder takes the sign of v. For v = -125 and
    // digits 1: q = -12 and r = -5. The remainder is made positive, 5 * 2 >= 10, so q moves away
    // from zero to -13.
    i128 q = v / p;
    i128 r = v % p;
    if (r < 0)
        r = -r;
    if (r * 2 >= p)
        q += (v < 0 ? -1 : 1);
    return q;
}

// Multiplies in 128 bits. The caller narrows the result.
i128 scaleUp(i128 v, int digits) {
    for (int i = 0; i < digits; ++i)
        v *= 10;
    return v;
}

// A bad scale is a programming error, so it throws std::logic_error and not a message for the
// user.
void checkScale(int scale) {
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw std::logic_error("decimal scale out of range");
}

}  // namespace

Decimal::Decimal(std::int64_t units, int scale) : m_units(units), m_scale(scale) {
    checkScale(scale);
}

Decimal Decimal::fromDouble(double value, int scale) {
    checkScale(scale);
    if (!std::isfinite(value))
        throw InvalidValue(QStringLiteral("Um valor numérico lido da base de dados não é um número válido."));
    // Round through the 15 significant digits a double holds, so that 2.675 (stored as
    // 2.67499999...) becomes 2,68 as the person who typed it expects.
    const double magnitude = std::fabs(value);
    // Counts the integer digits. For 2.675, log10 is about 0.43, so intDigits = 1 and decimals =
    // 14. The text "2.67500000000000" then rescales to 268 units at scale 2. Magnitudes below 1
    // count as one digit.
    const int intDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int decimals = std::clamp(15 - intDigits, 0, kMaxScale);
    // The 'f' text has '.' and no grouping, as parse expects by default. A value with more than 19
    // integer digits gets past int64 during parsing, so parse returns nothing and this throws
    // DecimalOverflow.
    const auto parsed = parse(QString::number(value, 'f', decimals));
    if (!parsed)
        throw DecimalOverflow();
    return parsed->rescaled(scale);
}

std::optional<Decimal> Decimal::parse(QStringView text, QChar decimalSeparator, QChar groupSeparator) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    i128 units = 0;
    int scale = 0;
    int digits = 0;
    bool inFraction = false;
    bool lastWasGroup = false;
    // A single pass. The running value is kept in 128 bits and checked after each digit, so it
    // cannot wrap.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits: QChar::isDigit alone would also accept digits of other scripts.
        if (c.isDigit() && c.unicode() < 128) {
            if (inFraction) {
                if (scale == kMaxScale)
                    continue;  // digits beyond the precision we keep are ignored (truncated)
                ++scale;
            }
            units = units * 10 + (c.unicode() - u'0');
            if (units > std::numeric_limits<std::int64_t>::max())
                return std::nullopt;
            ++digits;
            lastWasGroup = false;
        } else if (c == decimalSeparator && !inFraction) {
            inFraction = true;
            lastWasGroup = false;
        } else if (!groupSeparator.isNull() && c == groupSeparator && !inFraction && digits > 0 &&
                   !lastWasGroup) {
            // A group separator must follow a digit of the integer part and may not repeat. Its
            // position is not checked, so "1.2.3" with '.' as group separator gives 123.
            lastWasGroup = true;
        } else {
            return std::nullopt;
        }
    }
    // Rejects a sign or separator with no digits, and a trailing group separator. "5." gives 5 at
    // scale 0, and ".5" gives 0.5.
    if (digits == 0 || lastWasGroup)
        return std::nullopt;
    return Decimal(static_cast<std::int64_t>(negative ? -units : units), scale);
}

std::optional<Decimal> Decimal::parseLenient(QStringView text) {
    text = text.trimmed();
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype dot = text.lastIndexOf(u'.');
    // "1,234.56": the last comma is at 1 and the last dot at 5, so '.' is the decimal separator
    // and ',' groups.
    if (comma >= 0 && dot >= 0)
        return comma > dot ? parse(text, u',', u'.') : parse(text, u'.', u',');
    if (comma >= 0)
        return parse(text, u',');
    // A single dot and no comma stays decimal: "1.234" reads as 1.234, not 1234.
    if (dot >= 0 && text.count(u'.') > 1)
        return parse(text, u',', u'.');  // "1.234.567" is grouping
    return parse(text, u'.');
}

Decimal Decimal::rescaled(int newScale) const {
    checkScale(newScale);
    if (newScale == m_scale)
        return *this;
    // Adding decimals is exact but can overflow. Dropping decimals rounds through divRound.
    if (newScale > m_scale)
        return Decimal(narrow(scaleUp(m_units, newScale - m_scale)), newScale);
    return Decimal(narrow(divRound(m_units, m_scale - newScale)), newScale);
}

Decimal Decimal::operator-() const {
    // The least int64 has no positive counterpart.
    if (m_units == std::numeric_limits<std::int64_t>::min())
        throw DecimalOverflow();
    return Decimal(-m_units, m_scale);
}

Decimal Decimal::operator+(const Decimal& other) const {
    // Aligns to the larger scale. 1.5 + 0.25 becomes 150 + 25 at scale 2, which is 1.75.
    const int s = std::max(m_scale, other.m_scale);
    return Decimal(narrow(scaleUp(m_units, s - m_scale) + scaleUp(other.m_units, s - other.m_scale)), s);
}

Decimal Decimal::operator-(const Decimal& other) const {
    const int s = std::max(m_scale, other.m_scale);
    return Decimal(narrow(scaleUp(m_units, s - m_scale) - scaleUp(other.m_units, s - other.m_scale)), s);
}

Decimal Decimal::operator*(const Decimal& other) const {
    // 0.5 * 0.25 is 5 * 25 = 125 at scale 3. A scale sum above 18 is rounded back to 18 before
    // narrowing.
    i128 product = static_cast<i128>(m_units) * other.m_units;
    int s = m_scale + other.m_scale;
    if (s > kMaxScale) {
        product = divRound(product, s - kMaxScale);
        s = kMaxScale;
    }
    return Decimal(narrow(product), s);
}

Decimal Decimal::divided(const Decimal& divisor, int scale) const {
    checkScale(scale);
    if (divisor.m_units == 0)
        throw DecimalDivisionByZero();
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb - sa) / b; keep one extra digit for rounding.
    i128 num = m_units;
    // For 2 / 3 at scale 2: shift = 0 - 0 + 2 + 1 = 3, so num = 2000 and q = 666. Rounding off the
    // extra digit gives 67, which is 0.67. The dropped remainder can only push an extra digit of 4
    // or 5 further the same way, so half-away rounding stays correct.
    int shift = divisor.m_scale - m_scale + scale + 1;
    i128 den = divisor.m_units;
    if (shift >= 0)
        num = scaleUp(num, shift);
    else
        den = scaleUp(den, -shift);
    i128 q = num / den;  // one digit more than wanted, truncated
    return Decimal(narrow(divRound(q, 1)), scale);
}

int Decimal::compare(const Decimal& other) const {
    const int s = std::max(m_scale, other.m_scale);
    const i128 a = scaleUp(m_units, s - m_scale);
    const i128 b = scaleUp(other.m_units, s - other.m_scale);
    // Aligning in 128 bits cannot overflow here, and this gives -1, 0 or 1.
    return (a > b) - (a < b);
}

QString Decimal::toString(int decimals, QChar decimalSeparator) const {
    return format(decimals, decimalSeparator, QChar());
}

QString Decimal::format(int decimals, QChar decimalSeparator, QChar groupSeparator) const {
    // A negative decimals value keeps the value's own scale.
    const Decimal v = decimals < 0 ? *this : rescaled(decimals);
    const int scale = v.m_scale;
    const bool negative = v.m_units < 0;
    // Every amount of a court file passes here: the digits go into a buffer, in 64-bit
    // arithmetic (the magnitude of the least int64 still fits unsigned).
    std::uint64_t u =
        negative ? 0 - static_cast<std::uint64_t>(v.m_units) : static_cast<std::uint64_t>(v.m_units);
    char16_t digits[kMaxScale + 24];  // least significant first
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u > 0);
    // Pads with zeros so that at least one integer digit exists. Units 5 at scale 2 become the
    // digits 5,0,0 and print as "0.05".
    while (n <= scale)
        digits[n++] = u'0';
    const int intDigits = n - scale;
    QString out;
    out.reserve(n + intDigits / 3 + 2);
    if (negative)
        out += u'-';
    for (int i = 0; i < intDigits; ++i) {
        // A separator goes in where the remaining integer digits are a multiple of three. For
        // 1234, intDigits = 4, so one goes in before i = 1, giving "1.234".
        if (!groupSeparator.isNull() && i > 0 && (intDigits - i) % 3 == 0)
            out += groupSeparator;
        out += QChar(digits[n - 1 - i]);
    }
    if (scale > 0) {
        out += decimalSeparator;
        for (int i = scale - 1; i >= 0; --i)
            out += QChar(digits[i]);
    }
    return out;
}

double Decimal::toDouble() const {
    // m_scale stays within 0..18, so the index is in range. The result is the nearest double, not
    // exact.
    return static_cast<double>(m_units) / static_cast<double>(kPow10[m_scale]);
}

// 1.50 (150, 2) becomes (15, 1). Every zero becomes (0, 0).
Decimal Decimal::normalized() const {
    if (m_units == 0)
        return Decimal();
    std::int64_t u = m_units;
    int s = m_scale;
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    return Decimal(u, s);
}

size_t qHash(const Decimal& value, size_t seed) noexcept {
    const Decimal n = value.normalized();
    // Hashing the normalized form keeps qHash consistent with operator==, which treats 1,5 and
    // 1,50 as equal.
    return ::qHash(n.units(), seed) ^ ::qHash(n.scale(), seed * 31 + 7);
}

}  // namespace karvo
