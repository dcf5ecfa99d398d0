/*
 * Builds the SQL CASE fragments that the payment-order writers share, and small helpers that read
 * back the "kind;text" document numbers those fragments produce. Each fragment is filled in with
 * QString::arg over the caller's table aliases. The cash-account variants put one WHEN on the
 * account alias (%2) in front of a shared tail that uses %1. The same tail therefore serves both
 * the per-split form and the per-account form.
 */
#include "generator/budget/OrdensPagamento.h"

#include "generator/budget/Liquidacoes.h"
#include "shell/Funcoes.h"

namespace karvo::generator::ordens {

using enum RetKind;

// Built on the first call as a function-local static and returned by reference, so every caller
// shares one field list.
const Campos& cabecaOrdem() {
    static const Campos campos{
        bloco(liquidacoes::cabecaDespesa()),
        campo(QStringLiteral("Número da Ordem de Pagamento"), N, 6),
    };
    return campos;
}

// Every %1 becomes b. The '%' in the LIKE patterns is followed by a quote, not a digit, so arg
// leaves it as it is.
QString tipoOrdemSql(const QString& b) {
    return QStringLiteral(
               "CASE WHEN %1.EXTRA = 'N' THEN '2' WHEN %1.BALCO LIKE '3211%' AND %1.EXTRA = 'S' THEN '3' "
               "WHEN %1.BALCO NOT LIKE '3211%' AND %1.EXTRA = 'S' THEN '9' ELSE '8' END")
        .arg(b);
}

namespace {

// The cases of a split's own document, after the cash account's.
const QString kTiposDocumento = QStringLiteral(
    "WHEN %1.TIPODOCFINAN = '1' THEN '99' "
    "WHEN %1.TIPODOCFINAN = '2' THEN '01' WHEN %1.TIPODOCFINAN = '3' THEN '99' "
    "WHEN %1.TIPODOCFINAN = '4' THEN '99' WHEN %1.TIPODOCFINAN = '5' THEN '03' "
    "WHEN %1.TIPODOCFINAN = '6' THEN '02' ELSE '99' END");
// A split without cheque number is a document of kind B like an empty one.
const QString kNumerosDocumento = QStringLiteral(
    "WHEN COALESCE(%1.CHEQN, '') IN ('', '0') THEN 'B;'||%1.ID "
    "WHEN SUBSTRING(UPPER(%1.CHEQN) FROM 1 FOR 1) BETWEEN 'A' AND 'Z' THEN 'B;'||%1.ID "
    "ELSE 'C;'||%1.CHEQN END");

}  // namespace

// arg(a, h) puts a in %1 and h in %2. The END that closes the CASE opened here comes from the
// kTiposDocumento tail.
QString tipoDocumentoSql(const QString& a, const QString& h) {
    return (QStringLiteral("CASE WHEN %2.CLASSPI = '3' THEN '05' ") + kTiposDocumento).arg(a, h);
}
// Without the cash-account WHEN, the CASE goes straight into the tail's first WHEN.
QString tipoDocumentoDaParcelaSql(const QString& a) {
    return (QStringLiteral("CASE ") + kTiposDocumento).arg(a);
}

QString numeroDocumentoSql(const QString& a, const QString& h) {
    return (QStringLiteral("CASE WHEN %2.CLASSPI = '3' THEN 'A;999999999999999' ") + kNumerosDocumento)
        .arg(a, h);
}
QString numeroDocumentoDaParcelaSql(const QString& a) {
    return (QStringLiteral("CASE ") + kNumerosDocumento).arg(a);
}

// If there is no ';', indexOf gives -1 and mid(0) keeps the whole text. For example, "C;12345 X"
// keeps "12345 X", then its first blank-separated section "12345", which is passed to StrZero with
// width 15.
QString numeroDocumento(const QString& nrDocumento) {
    const QString texto = nrDocumento.mid(nrDocumento.indexOf(u';') + 1);
    return funcoes::StrZero(texto.section(u' ', 0, 0), 15);
}

// The class is compared after trimming blanks. Otherwise only a leading 'C' picks Cheque, so both
// "A;" and "B;" documents give Ordem.
ValorDocumento valorDocumento(const QString& tipoConta, const QString& nrDocumento) {
    if (tipoConta.trimmed() == u"3")
        return ValorDocumento::Caixa;
    return nrDocumento.startsWith(u'C') ? ValorDocumento::Cheque : ValorDocumento::Ordem;
}

// Makes the same cut as numeroDocumento, but keeps the whole remainder without padding.
QString chequeDoDocumento(const QString& nrDocumento) {
    return nrDocumento.mid(nrDocumento.indexOf(u';') + 1);
}

// The CODTIPO/CODSUBTIPO pairs on %2 are tested before the COD_MS rubrics on %1, so a matching
// type wins over a rubric.
QString tipoRetencaoSql(const QString& e, const QString& te) {
    return QStringLiteral(
               "CASE WHEN %2.CODTIPO = 1 AND %2.CODSUBTIPO = 1 THEN '01' "
               "WHEN %2.CODTIPO = 1 AND %2.CODSUBTIPO = 2 THEN '04' "
               "WHEN %2.CODTIPO = 1 AND %2.CODSUBTIPO = 3 THEN '02' "
               "WHEN %2.CODTIPO = 1 AND %2.CODSUBTIPO = 4 THEN '03' WHEN %1.COD_MS = '11130501' THEN '03' "
               "WHEN %1.COD_MS = '11120431' THEN '02' WHEN %1.COD_MS = '11120434' THEN '02' ELSE '99' END")
        .arg(e, te);
}

// Only the exact, untrimmed "99" gets a description.
QString descricaoRetencao(const QString& tipoRetencao) {
    return tipoRetencao == u"99" ? QStringLiteral("DESCONTO EXTRA") : QString();
}

}  // namespace karvo::generator::ordens
