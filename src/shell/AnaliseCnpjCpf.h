#pragma once

#include <QString>

namespace karvo::funcoes {

// The published check-digit rules of the Brazilian tax ids. The id may carry its usual dots, blanks,
// slash and dash; every other non-digit character makes it invalid, and so does a count of digits
// other than 14 (CNPJ) or 11 (CPF).
bool CNPJ(const QString& text);
bool CPF(const QString& text);

}  // namespace karvo::funcoes
