#pragma once

#include "platform/core/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace karvo::report {

// The printed text of a value under an element's display format.
//
// - Null and invalid values print empty.
// - Numbers (Decimal, integers, doubles) use NumberFormat with the mask, or, without one, their plain
//   digits with "," for decimals (a Decimal keeps its own decimals: 12,50).
// - blankWhenZero prints a number that shows as zero as an empty text.
// - Dates and times use a Qt date format ("dd/MM/yyyy"); without one a date prints dd/MM/yyyy, a time
//   HH:mm:ss, a timestamp dd/MM/yyyy HH:mm:ss, or only the date when its time is midnight.
// - A text under a numeric mask ("#000000") prints formatted when it is made of digits alone, padded or
//   grouped ("15" -> "000015", with blanks around it too); a text with any other sign is an identifier
//   and prints as written, never blanked: "001.002.003", "1.234.567", "123,45" and "-7" print as they
//   are, so an agreement number or a bank code never prints as another number.
QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero = false);

// The number a text prints as under a numeric mask (see formatValue); nothing when it prints as written.
std::optional<Decimal> maskedTextNumber(const QString& text, const QString& format);

// The value `number` shows under `format`, rounded as a numeric mask rounds it (itself under any other
// format). Throws when the rounded value is beyond the exact range.
Decimal shownNumber(const Decimal& number, const QString& format);

// Whether a mask is a numeric one (has a "0" or "#" placeholder outside quotes).
bool isNumericMask(const QString& format);

}  // namespace karvo::report
