#pragma once

#include "platform/core/Decimal.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace karvo::report {

// A display mask for numbers, printed the Brazilian way: "." groups thousands and "," separates decimals.
//
// Mask syntax (the masks of the report layouts): up to three sections separated by ";" for positive,
// negative and zero values. In a section, "0" is a digit always shown, "#" a digit shown when
// significant, "," anywhere in the integer part turns on thousands grouping, the first "." marks the
// decimals; text between single or double quotes and every other character print as they are
// ("R$,0.00", "\0000", "Pag #00").
//
// - "#,0.00" and "#,##0.00": 1234.5 -> "1.234,50"; "#000000": 42 -> "000042"; "#,#00.00": 5 -> "05,00".
// - The value is rounded half away from zero to the decimals of the section that prints it.
// - Without a negative section, negatives print the positive section after a "-"; an empty negative
//   or zero section also falls back to the positive one.
// - A negative value that rounds to zero prints as zero (never "-0,00").
class NumberFormat {
  public:
    explicit NumberFormat(const QString& mask);

    const QString& mask() const { return m_mask; }
    QString format(const Decimal& value) const;
    // The value format(value) stands for: rounded to the decimals of the section that prints it, zero
    // when the zero section prints it (whatever it shows); nothing when a section without digits does.
    std::optional<Decimal> shownValue(const Decimal& value) const;
    // The same mask as an Excel number format (locale-neutral: "," groups and "." separates).
    QString toExcel() const;

    // A number carried by a value: Decimal, integers, doubles (through their 15 significant digits),
    // and texts holding a plain number ("1234,56", "-7"). Nothing for anything else.
    static std::optional<Decimal> toDecimal(const QVariant& value);

  private:
    struct Token {
        enum Kind { Zero, Hash, Literal } kind;
        QString text;  // literal text
    };
    struct Section {
        QString prefix;          // literals before the first digit placeholder
        QVector<Token> integer;  // placeholders and literals of the integer part
        QString suffix;          // literals after the last placeholder
        int minDecimals = 0;     // decimals always shown
        int maxDecimals = 0;     // decimals shown when significant
        bool grouping = false;
        bool hasPlaceholders = false;
        bool empty = true;
    };

    static Section parseSection(const QString& text);
    static QString formatSection(const Section& section, const Decimal& absValue);
    static QString sectionToExcel(const Section& section);

    QString m_mask;
    QVector<Section> m_sections;
};

}  // namespace karvo::report
