#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/core/UserMessage.h"

namespace karvo {

// An amount that leaves the exact range (about ±92 quadrillion at two decimals).
class DecimalOverflow : public std::overflow_error, public UserMessage {
  public:
    DecimalOverflow() : std::overflow_error("decimal overflow") {}
    QString userText() const override {
        return QStringLiteral(
            "Um valor calculado ultrapassa o limite aceito pelo programa. Verifique os "
            "valores lançados no período.");
    }
};

// A division of amounts by zero.
class DecimalDivisionByZero : public std::domain_error, public UserMessage {
  public:
    DecimalDivisionByZero() : std::domain_error("division by zero") {}
    QString userText() const override {
        return QStringLiteral(
            "Um cálculo de valores dividiu por zero. Verifique os valores lançados no período.");
    }
};

// Exact decimal number: an integer count of units of 10^-scale.
//
// Money and every NUMERIC/DECIMAL value of the database travel as Decimal, never as double.
// Rounding, wherever a value loses decimals, is half away from zero (1,005 -> 1,01; -0,125 -> -0,13),
// the rule of the court's amounts. Arithmetic that leaves the 64-bit range throws std::overflow_error.
class Decimal {
  public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // units * 10^-scale; scale in 0..18.
    Decimal(std::int64_t units, int scale);
    static Decimal fromInt(std::int64_t value) { return Decimal(value, 0); }
    // Nearest value with the given decimals; NaN and infinities are not accepted (throws).
    static Decimal fromDouble(double value, int scale);

    // Plain number text: optional sign, digits, optional decimal separator and digits.
    // groupSeparator, when not null, may appear between digits of the integer part.
    // Leading and trailing blanks are allowed. Returns nothing on anything else.
    static std::optional<Decimal> parse(QStringView text, QChar decimalSeparator = u'.',
                                        QChar groupSeparator = QChar());
    // Accepts the forms a person types in Brazil or a program writes: "1.234,56", "1234,56",
    // "1234.56", "-0,5". With both separators present the last one is the decimal separator.
    static std::optional<Decimal> parseLenient(QStringView text);

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }

    // Same value with exactly newScale decimals, rounding half away from zero when decimals are lost.
    Decimal rescaled(int newScale) const;
    Decimal rounded(int decimals) const { return rescaled(decimals); }

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    Decimal abs() const { return m_units < 0 ? -*this : *this; }
    int sign() const { return (m_units > 0) - (m_units < 0); }

    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    // Exact product; its scale is the sum of the scales (capped at 18 with rounding).
    Decimal operator*(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    // Quotient rounded to `scale` decimals; division by zero throws std::domain_error.
    Decimal divided(const Decimal& divisor, int scale) const;

    // Values compare by amount: 1,5 == 1,50.
    bool operator==(const Decimal& other) const { return compare(other) == 0; }
    std::strong_ordering operator<=>(const Decimal& other) const {
        const int c = compare(other);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }
    int compare(const Decimal& other) const;

    // Digits with `decimals` decimals (the own scale when negative), no grouping: "-1234.50".
    QString toString(int decimals = -1, QChar decimalSeparator = u'.') const;
    // With thousands grouping: format(2, ',', '.') gives "1.234,50".
    QString format(int decimals, QChar decimalSeparator, QChar groupSeparator) const;
    double toDouble() const;

    // Equal amounts give equal keys whatever their scale (for hash indexes).
    Decimal normalized() const;

  private:
    std::int64_t m_units = 0;
    int m_scale = 0;
};

size_t qHash(const Decimal& value, size_t seed = 0) noexcept;

}  // namespace karvo

Q_DECLARE_METATYPE(karvo::Decimal)
