/*
 * Builds AOP's staged rows: annulments keyed by classification, commitment, order, date and
 * number, each with liquidations keyed by number and date plus one unwritten keyless liquidation,
 * and the padded key lists and keys that match rows read ahead in groups.
 */
#include "generator/budget/AnulacoesOrdem.h"

#include "generator/budget/OrdensPagamento.h"

namespace karvo::generator::aop {

QString ordemData(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QDate dataDe(const QVariant& v) {
    return v.toDate();
}

Anulacao& anulacao(Staging& staging, const Valores& classificacao, const QString& nroEmpenho,
                   const QString& nroOp, const QDate& data, const QString& numero) {
    Chave chave;
    for (const Valor& v : classificacao)  // all texts
        chave.numero(std::get<QString>(v.value()));
    chave.numero(nroEmpenho).numero(nroOp).texto(ordemData(data)).numero(numero);
    Anulacao& a = staging.anulacoes[chave.bytes()];
    // Filled only when new or when its order number is still empty; otherwise the first row's
    // values stay.
    if (a.numeros.isEmpty() || a.nroOp().isEmpty()) {
        // Keyed as plain texts so equal classifications share one stored copy; try_emplace keeps
        // an existing one.
        Chave igual;
        for (const Valor& v : classificacao)
            igual.texto(std::get<QString>(v.value()));
        a.classificacao = staging.classificacoes.try_emplace(igual.bytes(), classificacao).first->second;
        a.numeros = {nroEmpenho, nroOp, numero};
        a.dataAnulacao = data;
    }
    return a;
}

Liquidacao& liquidacao(Anulacao& a, const QString& numeroInteiro, const QString& numero, const QDate& data) {
    Liquidacao& l =
        a.liquidacoes[Chave().numero(numeroInteiro).texto(numeroInteiro).texto(ordemData(data)).bytes()];
    l.numero = numero;
    l.data = data;
    return l;
}

Liquidacao& semLiquidacao(Anulacao& a) {
    Liquidacao& l = a.liquidacoes[QByteArray()];
    l.escrita = false;
    return l;
}

QString contaComDigito(const IdentidadeConta& id) {
    // Types 3, 4 and 5 take the account without its check digit.
    if (id.tipoConta == u"3" || id.tipoConta == u"4" || id.tipoConta == u"5")
        return id.contaCor;
    return id.contaCor + id.digVerif;
}

QVariantList chaves(const QList<QVariant>& ordens) {
    QVariantList out = ordens;
    // Needs at least one order; for example, three orders get thirteen copies of the third, making
    // sixteen.
    while (out.size() < kLote)
        out << ordens.last();
    return out;
}

std::optional<ChaveLote> chave(const QVariant& ordem, const QVariant& nroEmpenho) {
    if (ordem.isNull() || nroEmpenho.isNull())
        return std::nullopt;
    return ChaveLote{ordem.toLongLong(), nroEmpenho.toLongLong()};
}

}  // namespace karvo::generator::aop
