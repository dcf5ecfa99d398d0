#pragma once

#include <QString>
#include <QVariant>

namespace karvo::report {

// The printed text of a value under an element's display format.
//
// - Null and invalid values print empty.
// - Numbers (Decimal, integers, doubles) use NumberFormat with the mask, or, without one, their plain
//   digits with "," for decimals (a Decimal keeps its own decimals: 12,50).
// - blankWhenZero prints a number that shows as zero as an empty text.
// - Dates and times use a Qt date format ("dd/MM/yyyy"); without one a date prints dd/MM/yyyy, a time
//   HH:mm:ss, a timestamp dd/MM/yyyy HH:mm:ss, or only the date when its time is midnight.
// - A text under a numeric mask ("#000000") prints formatted when it holds a plain number and as it is
//   otherwise, so codes kept as text still get their leading zeros.
QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero = false);

// Whether a mask is a numeric one (has a "0" or "#" placeholder outside quotes).
bool isNumericMask(const QString& format);

}  // namespace karvo::report
