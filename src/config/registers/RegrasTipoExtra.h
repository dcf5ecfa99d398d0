#pragma once

#include <QString>
#include <QStringList>

namespace karvo::config {

// The court's numbering of the extra-budgetary types: a type of entry (01 to 05), a subtype and a
// breakdown of the subtype (three digits each). Subtypes and breakdowns are compared as their digits
// zero-padded to three ("3" is "003").

// The five types, in the order of the type list ("01 - Depósitos e Consignações", ...); a type's
// number is the first two characters of its item.
const QStringList& tiposExtra();

// The three digits of a typed code.
QString tresDigitos(const QString& codigo);

// The description a type and subtype always carry ("INSS" for 01/001...); empty for the other pairs.
QString descricaoFixa(int tipo, const QString& subtipo);

// Whether the pair numbers its breakdowns from 001 (01/001 to 01/004, 04/001, 04/003); every other
// pair has the breakdown 000.
bool desdobramentoNumerado(int tipo, const QString& subtipo);

// Why a breakdown is refused for its type and subtype (the message the register shows); empty when
// it is accepted.
QString recusaDesdobramento(int tipo, const QString& subtipo, const QString& desdobramento);

// The rules in words, as the register shows them beside its fields, and the subtype's part of them.
QString textoRegras();
QString textoRegraSubTipo();

}  // namespace karvo::config
