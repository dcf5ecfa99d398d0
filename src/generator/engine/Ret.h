#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <variant>

namespace karvo::generator {

// The five field kinds of a court record.
enum class RetKind {
    S,            // text: blank-padded on the right, cut to the width
    N,            // number or code: "." and "," removed, zero-padded on the left
    V,            // money: two decimals with a decimal comma, zero-padded, sign in the first position
    DSBarra,      // date: DDMMYYYY, blanks when there is no date
    CPFSemPontos  // tax id: ".", "-", "/" and "," removed, zero-padded on the left
};

// A typed field value. Money travels as Decimal, dates as QDate; nothing depends on the locale.
using FieldValue = std::variant<std::monostate, QString, qint64, Decimal, QDate>;

// A database value as a field value: null -> empty, text, integers, Decimal, dates (a timestamp
// gives its date), double (rounded to 2 decimals through Decimal::fromDouble), bool -> 1/0.
// Anything else throws std::invalid_argument.
FieldValue fieldValue(const QVariant& value);

struct RetResult {
    QString text;           // always exactly `width` characters, each one Windows-1252 byte
    bool overflow = false;  // the value did not fit and was cut
    QString uncut;          // with overflow: the field as it would have been written whole
};

// Formats one field of a court record.
//
// Text values are first made safe for a fixed-width line: canonical composition (NFC); each CR LF
// pair removed; every other control character (C0, DEL, C1) turned into a blank; each character
// without a Windows-1252 byte (a surrogate pair counts as one) turned into '?'.
//
// S: the text cut to `width` and blank-padded; leading blanks stay; empty gives blanks. Never an
//    overflow (texts are cut by design).
// N: "." and "," removed, surrounding blanks trimmed, '0' put in front up to `width`. An integer is
//    written in decimal; a Decimal without trailing zeros in its decimals (1234,50 -> 12345).
// V: an empty value is zero; text is read as a number (1234,56 / 1.234,56 / 1234.56); the amount
//    is rounded half away from zero to two decimals and written with a decimal comma; a negative
//    amount has its digits zero-padded to `width` - 1 behind a leading '-'. A value rounding to
//    zero is written without sign.
// DSBarra: empty or blank gives blanks; a date, or text "dd/mm/yyyy", "dd.mm.yyyy" or
//    "yyyy-mm-dd", gives DDMMYYYY (blank-padded when `width` is above 8).
// CPFSemPontos: ".", "-", "/" and "," removed, trimmed, '0' put in front up to `width`.
//
// Overflow (N, V, CPFSemPontos, DSBarra narrower than 8): the field keeps its last `width`
// characters (for a negative amount the '-' and the last `width` - 1), so the fields after it
// never move; `overflow` is set for the caller to report.
//
// Throws std::invalid_argument for a value that does not convert (V that is not a number,
// DSBarra that is not a date, a date given to N, V or CPFSemPontos).
RetResult formatField(RetKind kind, const FieldValue& value, int width);

// A date as DDMMYYYY; eight blanks for no date.
QString dateText(const QDate& date);

// formatField's text appended to `out`, the common values without a string of their own (every
// court line passes here); true when the value did not fit, `uncut` then set.
bool appendField(RetKind kind, const FieldValue& value, int width, QString& out, QString& uncut);

// The text cleaning applied to text values of every kind (see above).
QString courtText(const QString& text);

// Short name of a kind for messages ("S", "N", "V", "DSBarra", "CPFSemPontos").
QString kindName(RetKind kind);

}  // namespace karvo::generator
