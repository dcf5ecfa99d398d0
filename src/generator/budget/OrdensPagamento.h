#pragma once

// What the payment-order files OPS and AOP share: the head of their records, and the court's codes
// of an order (its type), of a bank movement (document type, document number and the total a
// document's value is read from) and of a retention, as SQL CASE expressions over the caller's
// aliases.

#include "generator/engine/RecordLayout.h"

#include <QString>

namespace karvo::generator::ordens {

// The head of an order's records: the expense head (classification, 21 zeros, commitment) and the
// order number. A writer formats it once per order:
//   const BlocoFormatado cabeca = run.formata(cabecaOrdem(), {empenho, nroOp});
const Campos& cabecaOrdem();

// TIPOOP of the ficha `b` (a `DESDIS` alias) of the commitment paid: "2" budget, "3" carried-over on
// an extra-budgetary ficha of ledger 3211, "9" extra-budgetary, "8" anything else.
QString tipoOrdemSql(const QString& b);
// The order type of an extra-budgetary order.
inline constexpr char16_t kOrdemExtra[] = u"9";

// TIPODOCUMENTO of a split `a` (`RATEIO_PAGAMENTO`) paid from the account `h` (`DESCON`): "05" from
// a cash account, else by TIPODOCFINAN ("01" cheque, "02", "03", "99" for anything else).
QString tipoDocumentoSql(const QString& a, const QString& h);
// NRDOCUMENTO: a kind letter, ";" and a text. "A;999999999999999" from a cash account; "B;" and the
// split's key ID when the split has no cheque number ('', '0', or none at all) or one that begins
// with a letter; "C;" and the cheque number otherwise.
QString numeroDocumentoSql(const QString& a, const QString& h);
// The same two of a split whatever its account: what they are when the account is not a cash one.
// A cash account's are these.
QString tipoDocumentoDaParcelaSql(const QString& a);
QString numeroDocumentoDaParcelaSql(const QString& a);
inline constexpr char16_t kTipoDocumentoCaixa[] = u"05";
inline constexpr char16_t kNumeroDocumentoCaixa[] = u"A;999999999999999";
// The number the records write for an NRDOCUMENTO: the text after ";" up to its first blank, its
// digits, zero-padded to fifteen (the last fifteen when longer).
QString numeroDocumento(const QString& nrDocumento);

// Which total a movement's document value is: the month's cash payments for a cash account (class
// "3"), the month's payments with the same cheque for a "C" document, else the order's total.
enum class ValorDocumento { Caixa, Cheque, Ordem };
ValorDocumento valorDocumento(const QString& tipoConta, const QString& nrDocumento);
// The cheque number of a "C" document.
QString chequeDoDocumento(const QString& nrDocumento);

// TIPORETENCAO of a discount by the revenue ficha `e` (`RECDIS`) and the type `te` (`TIPO_EXTRA`) of
// its extra ficha: "01" to "04" for the types and rubrics the court lists, "99" for any other.
QString tipoRetencaoSql(const QString& e, const QString& te);
// The description of a retention: "DESCONTO EXTRA" for type "99", empty for the others.
QString descricaoRetencao(const QString& tipoRetencao);

}  // namespace karvo::generator::ordens
