#pragma once

// Small text, number and date functions shared by every window and by the court-file writers.
// Several of them shape fixed-width court records, so their rules are exact: what is kept, what is
// cut and where padding goes. "Blank" means the space character; "letters" are the unaccented ASCII
// letters only.

#include "platform/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace karvo::funcoes {

// ---- text tests and filters

bool Empty(const QString& text);               // empty or blanks only
bool IsDigit(const QString& text);             // text occurs inside "0123456789" (empty: false)
bool IsCarac(const QString& text);             // text occurs inside the letter set (blank first)
bool IsDigit_Carac(const QString& text);       // text occurs inside digits + blank + letters
bool SeTemCaracter(const QString& text);       // some character is not a digit
QString OnlyDigit(const QString& text);        // the digits, in order
QString Peganumero(const QString& text);       // the same as OnlyDigit
QString OnlyDigit_Carac(const QString& text);  // digits, letters and blanks, in order
// Characters that are neither letters nor digits become blanks, then digits are removed.
QString OnlyCarac(const QString& text);
QString AllTrim(const QString& text);       // every blank removed, inner ones too
QString LTrim(const QString& text);         // leading blanks removed
QString RTrim(const QString& text);         // trailing blanks removed; blanks only keep one blank
QString Upper(const QString& text);         // "a" to "z" become capitals, nothing else changes
QString Right(const QString& text, int n);  // the last n characters (whole text when shorter)
QString TiraEnter(const QString& text);     // without carriage returns and line feeds
QString IifStr(bool condition, const QString& a, const QString& b);

// ---- padding and numbers

QString Replic(int count, QChar character);
// Keeps the digits, pads with "0" on the left to `casas` and returns the rightmost `casas`
// characters ("12345", 4 -> "2345"; "A-7", 3 -> "007").
QString StrZero(const QString& text, int casas);
// The integer in decimal, "0" in front up to `casas`, then the rightmost `casas` characters.
QString IntZero(qint64 value, int casas);
// Appends `character` until the text has `tamanho` characters; never cuts.
QString ZerosDireita(const QString& text, QChar character, int tamanho);
// The value rounded to `decimals` decimals, half away from zero.
Decimal Arredonda_Currency(int decimals, const Decimal& value);
// 0 for a null value, else the value as a floating-point number. Not for money: see VarToDecimal.
double VarToFloat(const QVariant& value);
// 0 for a null value, else the value as an exact number (Decimal, integers, numeric text).
Decimal VarToDecimal(const QVariant& value);
// An amount by a picture such as "###.###.##0,00": "," separates decimals, "." groups thousands,
// blanks in front up to the picture's length (a longer text is not cut), and a minus sign that
// would stand before a grouping dot moves past it. Halves are rounded away from zero.
QString Formatar(const QString& forma, const Decimal& campo);
// Digits masked by their count: 14 as CNPJ, 12 as CEI, 11 as CPF, other counts as bare digits.
QString MascaraCnpjCpfCei(const QString& text);
// An account code without its trailing zero groups, as digits.
QString RemoveZeroDireita(const QString& code);

// ---- dates and periods

const QStringList& Meses();                // "Janeiro" .. "Dezembro" ("Marco" without cedilla)
QString MesExtenso(const QString& month);  // "1".."12" (or "01".."12"); other values: empty
bool AnoBiSexto(int year);                 // Gregorian leap year
bool Bissexto(const QString& year);        // divisible by 4 (19xx/20xx for short years)
QString PegaDia(const QString& month, const QString& year);  // "28".."31", empty for a bad month
int UltDia(const QString& date);  // last day of the month of "dd/mm/yy[yy]" or "mm/yy[yy]"
int retorna_ultimo_dia_mes(int month, int year);
// The period moved back qtd months, in its own layout: MM/AA, MM/AAAA, AAMM or AAAAMM.
QString DecPeri(const QString& period, int qtd);

}  // namespace karvo::funcoes

namespace karvo::funcoes_tce {

// "0" in front up to `tamanho` characters; no digit filter and no cut ("12345", 4 stays "12345").
QString STRZERO(const QString& text, int tamanho);

}  // namespace karvo::funcoes_tce
