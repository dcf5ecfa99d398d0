/*
 * Formats Decimal values for reports from a spreadsheet-style mask, and translates that mask into
 * an Excel number format. The constructor splits the mask at unquoted semicolons, and parseSection
 * turns each section into a prefix, integer tokens, minimum and maximum decimals, and a suffix.
 * The first three sections serve positive, negative and zero values. format picks a section by
 * sign and by whether the value rescales to zero, then formatSection lays out the digits with ','
 * as the decimal mark and '.' between thousands. shownValue gives the number the text stands for,
 * toExcel rebuilds the mask in Excel syntax, and toDecimal turns loose QVariant data into a
 * Decimal or nothing.
 */
#include "platform/report/NumberFormat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace karvo::report {
namespace {

// Splits at ";" outside quotes.
QStringList splitSections(const QString& mask) {
    // Quote characters stay in the section text for parseSection to read. A trailing ';' yields an
    // empty last section, so "0;" gives "0" and "".
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// Puts a '.' before every run of three digits counted from the right, so "1234567" becomes
// "1.234.567"; three digits or fewer come back unchanged.
QString groupThousands(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

// Empty text stays empty, so an absent prefix or suffix adds nothing to the Excel code.
QString excelLiteral(const QString& text) {
    if (text.isEmpty())
        return QString();
    // Excel shows these as they are; anything else goes between quotes.
    static const QString plain = QStringLiteral("$-+/():!^&'~{}<>= ");
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return plain.contains(c); }))
        return text;
    // Double quotes inside are backslash-escaped within the added quotes, so ab"c becomes "ab\"c".
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

}  // namespace

// An empty mask keeps no sections, which format, shownValue and toExcel treat as unformatted.
// Otherwise every section is parsed, including any past the third.
NumberFormat::NumberFormat(const QString& mask) : m_mask(mask) {
    if (mask.isEmpty())
        return;
    for (const QString& text : splitSections(mask))
        m_sections.push_back(parseSection(text));
}

// Works in two passes: first find which '.' is the decimal point, then walk the text sorting
// literals and placeholders. Literals before the first placeholder form the prefix, and literals
// between integer placeholders become Literal tokens. Every literal after the decimal point, or
// after the last placeholder, lands in the suffix. For example, "R$ "#,##0.00 gives prefix "R$ "
// and integer tokens #, #, #, 0 with grouping on, plus two decimals minimum and maximum.
NumberFormat::Section NumberFormat::parseSection(const QString& text) {
    Section s;
    s.empty = text.isEmpty();
    // A "." is the decimal point only when a digit placeholder follows it.
    qsizetype decimalPoint = -1;
    {
        QChar quote;
        for (qsizetype i = 0; i < text.size() && decimalPoint < 0; ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'.') {
                // Only the first unquoted '.' is tested, and the look-ahead scans the rest of the
                // text, quoted parts included. If no placeholder follows it, the search stops with
                // no decimal point, and every '.' prints as a literal.
                for (qsizetype j = i + 1; j < text.size(); ++j) {
                    if (text[j] == u'0' || text[j] == u'#') {
                        decimalPoint = i;
                        break;
                    }
                }
                if (decimalPoint < 0)
                    break;
            }
        }
    }

    QString pending;  // literal text not yet placed
    // Runs at each placeholder to place the literal text gathered since the previous one. In the
    // decimals, a '0' raises minDecimals to its own position, so ".#0" always shows two digits and
    // ".0#" at least one.
    auto placeholder = [&](Token::Kind kind, bool inDecimals) {
        if (!s.hasPlaceholders) {
            s.prefix += pending;
        } else if (!inDecimals) {
            if (!pending.isEmpty())
                s.integer.push_back({Token::Literal, pending});
        } else {
            s.suffix += pending;
        }
        pending.clear();
        s.hasPlaceholders = true;
        if (inDecimals) {
            ++s.maxDecimals;
            if (kind == Token::Zero)
                s.minDecimals = s.maxDecimals;
        } else {
            s.integer.push_back({kind, QString()});
        }
    };

    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool inDecimals = decimalPoint >= 0 && i > decimalPoint;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                pending += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0') {
            placeholder(Token::Zero, inDecimals);
        } else if (c == u'#') {
            placeholder(Token::Hash, inDecimals);
        } else if (c == u',') {
            // A ',' anywhere turns on thousands grouping and prints nothing itself. Under
            // grouping, formatSection also drops any literals inside the integer part.
            s.grouping = true;
        } else if (i == decimalPoint) {
            if (!s.hasPlaceholders) {
                s.prefix += pending;
                pending.clear();
            } else if (!pending.isEmpty()) {
                s.integer.push_back({Token::Literal, pending});
                pending.clear();
            }
        } else {
            pending += c;
        }
    }
    // Text after the last placeholder is the suffix. A section without placeholders keeps all its
    // text as the prefix and prints only that.
    if (!s.hasPlaceholders)
        s.prefix += pending;
    else
        s.suffix += pending;
    return s;
}

// Works on the absolute value and leaves the sign to the caller. Integer digits beyond the
// placeholders are never cut, so mask "0" with 12345 still prints 12345.
QString NumberFormat::formatSection(const Section& section, const Decimal& absValue) {
    if (!section.hasPlaceholders)
        return section.prefix;
    // Rescaled to maxDecimals before any text is built. The string uses '.' so it can be split
    // here, and ',' replaces it on output.
    const Decimal rounded = absValue.rescaled(section.maxDecimals);
    const QString plain = rounded.toString(section.maxDecimals, u'.');
    const qsizetype point = plain.indexOf(u'.');
    QString intDigits = point < 0 ? plain : plain.left(point);
    QString decDigits = point < 0 ? QString() : plain.mid(point + 1);
    if (intDigits.startsWith(u'-'))
        intDigits.remove(0, 1);
    // Leading zeros go, so only '0' placeholders decide how many integer digits show: "#.00" with
    // 0.5 prints ",50".
    while (intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);

    // Digits always shown: every placeholder from the first "0" to the end of the integer part.
    int placeholders = 0;
    // For example, tokens #, #, 0, # give 2 and "0#0" gives 3.
    int minInt = 0;
    bool innerLiterals = false;
    for (const Token& t : section.integer) {
        if (t.kind == Token::Literal) {
            innerLiterals = true;
            continue;
        }
        ++placeholders;
        if (t.kind == Token::Zero && minInt == 0)
            minInt = 1;
        else if (minInt > 0)
            ++minInt;
    }
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), u'0') + intDigits;

    QString integer;
    // With grouping, or with no literals among the placeholders, the digits print directly;
    // grouping drops any inner literals.
    if (section.grouping || !innerLiterals || placeholders == 0) {
        integer = section.grouping ? groupThousands(intDigits) : intDigits;
    } else {
        // Literals between placeholders print where they stand when digits remain on their left.
        qsizetype j = intDigits.size();
        // Walks tokens and digits from the right, building the text backwards. Mask "00-00" with
        // 12345 gives 123-45, while "##-00" with 45 gives 45 because no digit is left for the '-'.
        // Leftover digits are put in front at the end.
        QString reversed;
        for (auto it = section.integer.crbegin(); it != section.integer.crend(); ++it) {
            if (it->kind == Token::Literal) {
                if (j > 0) {
                    QString lit = it->text;
                    std::reverse(lit.begin(), lit.end());
                    reversed += lit;
                }
            } else if (j > 0) {
                reversed += intDigits[--j];
            }
        }
        QString rest = intDigits.left(j);
        std::reverse(rest.begin(), rest.end());
        reversed += rest;
        std::reverse(reversed.begin(), reversed.end());
        integer = reversed;
    }

    // Trailing zeros beyond minDecimals are dropped, so "0.0#" with 2.50 prints 2,5, and the comma
    // appears only if decimals remain.
    while (decDigits.size() > section.minDecimals && decDigits.endsWith(u'0'))
        decDigits.chop(1);
    QString out = section.prefix + integer;
    if (!decDigits.isEmpty())
        out += u',' + decDigits;
    return out + section.suffix;
}

// An empty mask falls back to Decimal::toString with a comma mark. The zero test uses the positive
// section's decimals, so with "0.00;(0.00);-" any value that rescales to 0.00 prints "-", whatever
// its sign.
QString NumberFormat::format(const Decimal& value) const {
    if (m_sections.isEmpty())
        return value.toString(-1, u',');
    const Section& positive = m_sections[0];
    const Section* negative = m_sections.size() > 1 && !m_sections[1].empty ? &m_sections[1] : nullptr;
    const Section* zero = m_sections.size() > 2 && !m_sections[2].empty ? &m_sections[2] : nullptr;

    // With no zero section, the positive one formats a plain zero, so a mask of only '#'
    // placeholders prints just its literals for zero.
    if (value.rescaled(positive.maxDecimals).isZero())
        return formatSection(zero ? *zero : positive, Decimal());
    // A missing or empty negative section gives '-' plus the positive layout. A present one
    // receives the absolute value and must show the sign itself, for example with parentheses.
    if (value.isNegative()) {
        if (negative)
            return formatSection(*negative, value.abs());
        return u'-' + formatSection(positive, value.abs());
    }
    return formatSection(positive, value);
}

// Returns zero when the value rescales to zero, nullopt when the chosen section prints only text,
// and otherwise the value rescaled to that section's decimals. The zero section is never
// consulted, so even a text-only zero section yields zero here.
std::optional<Decimal> NumberFormat::shownValue(const Decimal& value) const {
    if (m_sections.isEmpty())
        return value;
    const Section& positive = m_sections[0];
    const Section* negative = m_sections.size() > 1 && !m_sections[1].empty ? &m_sections[1] : nullptr;
    if (value.rescaled(positive.maxDecimals).isZero())
        return Decimal();
    const Section& section = value.isNegative() && negative ? *negative : positive;
    if (!section.hasPlaceholders)
        return std::nullopt;
    return value.rescaled(section.maxDecimals);
}

// Rebuilds a section from its parsed parts rather than its source text. Inner literals are
// therefore dropped, and the integer part becomes the required '0's with '#' in front.
QString NumberFormat::sectionToExcel(const Section& section) {
    if (!section.hasPlaceholders)
        return excelLiteral(section.prefix);
    int minInt = 0;
    for (const Token& t : section.integer) {
        if (t.kind == Token::Literal)
            continue;
        if (t.kind == Token::Zero && minInt == 0)
            minInt = 1;
        else if (minInt > 0)
            ++minInt;
    }
    QString integer;
    if (section.grouping) {
        // The grouped form always has at least four digit places so that Excel sees a thousands
        // comma: minInt 1 gives "#,##0" and minInt 6 gives "000,000".
        QString digits = QString(std::max(0, 4 - minInt), u'#') + QString(minInt, u'0');
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, u',');
        integer = digits;
    } else {
        integer = minInt == 0 ? QStringLiteral("#") : QString(minInt, u'0');
    }
    QString out = excelLiteral(section.prefix) + integer;
    // Excel format codes use '.' for the decimal point; required decimals come first as '0's,
    // optional ones as '#'.
    if (section.maxDecimals > 0)
        out += u'.' + QString(section.minDecimals, u'0') +
               QString(section.maxDecimals - section.minDecimals, u'#');
    return out + excelLiteral(section.suffix);
}

QString NumberFormat::toExcel() const {
    // An empty mask maps to Excel's General format.
    if (m_sections.isEmpty())
        return QStringLiteral("General");
    QStringList parts;
    for (const Section& s : m_sections)
        parts << (s.empty ? QString() : sectionToExcel(s));
    // Excel has no "fall back to the positive section" rule: spell the fallbacks out.
    if (parts.size() > 1 && parts[1].isEmpty())
        parts[1] = u'-' + parts[0];
    if (parts.size() > 2 && parts[2].isEmpty())
        parts[2] = parts[0];
    return parts.join(u';');
}

// Returns nullopt for invalid or null variants, for unsigned values above the int64 maximum, for
// non-finite doubles, for strings outside the two patterns and for every other type, such as bool.
std::optional<Decimal> NumberFormat::toDecimal(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
            return Decimal::fromInt(value.toLongLong());
        case QMetaType::ULongLong:
        case QMetaType::ULong: {
            const qulonglong v = value.toULongLong();
            if (v > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return Decimal::fromInt(static_cast<std::int64_t>(v));
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            if (!std::isfinite(d))
                return std::nullopt;
            const double magnitude = std::fabs(d);
            // The scale keeps about 15 significant digits, the precision a double reliably
            // carries, so binary noise is cut off. For example, 1234.5678 has 4 integer digits and
            // gets scale 11, values below 1 count as one digit, and the scale is clamped to
            // 0..kMaxScale.
            const int intDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
            // Any std::exception from the conversion becomes nullopt instead of escaping.
            try {
                return Decimal::fromDouble(d, std::clamp(15 - intDigits, 0, Decimal::kMaxScale)).normalized();
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
        case QMetaType::QString: {
            // Only plain numbers: "1234,56", "1234.56", "-7", "1.234,56" grouped by thousands.
            static const QRegularExpression grouped(
                QStringLiteral("^\\s*-?\\d{1,3}(\\.\\d{3})+(,\\d+)?\\s*$"));
            static const QRegularExpression plainNumber(QStringLiteral("^\\s*-?\\d+([.,]\\d+)?\\s*$"));
            const QString text = value.toString();
            // The grouped pattern is tried first, so "1.234" goes to the grouped parse as
            // thousands rather than to the plain one. Mixed separators such as "1,234.5" match
            // neither pattern and give nullopt.
            if (grouped.match(text).hasMatch())
                return Decimal::parse(text.trimmed(), u',', u'.');
            if (plainNumber.match(text).hasMatch())
                return Decimal::parse(text.trimmed(), text.contains(u',') ? u',' : u'.');
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace karvo::report
