/*
 * Builds the bank-accounts annex from seven fixed columns and two band titles. Three of the
 * columns are amounts that are summed at the foot. A single statement of two unioned selects fills
 * the rows, and its parameters are bound in the exact order of its placeholders. The constructor
 * hands the layout build to montaLayout once the object is complete. montaCorpo only restyles the
 * total label that the layout already placed.
 */
#include "reports/annual/Prest_Anexo_XXVIII.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmPrest_Anexo_XXVIII::TFrmPrest_Anexo_XXVIII(shell::ServicosRelatorio& servicos,
                                               const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    // Called in this class's constructor body rather than in the base's, so virtual calls made
    // during the build resolve to this class's overrides, such as titulo and colunas.
    montaLayout();
}

QString TFrmPrest_Anexo_XXVIII::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO XXVIII - DEMONSTRATIVO ANALÍTICO DAS CONTAS BANCÁRIAS");
}

// Each entry gives caption, field, left edge, width, alignment, mask and a flag. Every column
// starts one unit after the previous one ends: for example 0+16 ends at 16 and the next starts at
// 17, up to 232+48.988, which ends at 280.988.
QList<ColunaAnexo> TFrmPrest_Anexo_XXVIII::colunas() const {
    return {
        {QStringLiteral("Banco"), QStringLiteral("BANCO"), 0, 16, HAlign::Center, QStringLiteral("000"),
         false},
        {QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 17, 20, HAlign::Center, {}, false},
        {QStringLiteral("Conta Corrente"), QStringLiteral("CONTA"), 38, 38, HAlign::Center, {}, false},
        {QStringLiteral("Denominação"), QStringLiteral("DENOMINACAO"), 77, 60, HAlign::Left, {}, false},
        {QStringLiteral("Disponível"), QStringLiteral("DISPONIVEL"), 138, 46, HAlign::Right, mascaraValor(),
         false},
        {QStringLiteral("Aplicação Financeira"), QStringLiteral("APLICACAO"), 185, 46, HAlign::Right,
         mascaraValor(), false},
        {QStringLiteral("Conciliado"), QStringLiteral("CONCILIADO"), 232, 48.988, HAlign::Right,
         mascaraValor(), false},
    };
}

QStringList TFrmPrest_Anexo_XXVIII::camposTotal() const {
    return {QStringLiteral("DISPONIVEL"), QStringLiteral("APLICACAO"), QStringLiteral("CONCILIADO")};
}

// "Saldo Final R$" spans from 138 to 280.988, which covers all three amount columns. "Em Conta
// Corrente" spans from 138 to 231, which covers only Disponível and Aplicação Financeira.
QList<TituloFaixa> TFrmPrest_Anexo_XXVIII::titulosFaixa() const {
    return {{QStringLiteral("Saldo Final R$"), 138, 142.988, 0},
            {QStringLiteral("Em Conta Corrente"), 138, 93, 1}};
}

void TFrmPrest_Anexo_XXVIII::montaCorpo() {
    // If the label is not found, the bold 9 pt font is simply not applied.
    if (auto* rotulo = Relatorio().find<Label>(QStringLiteral("ppRotuloTotal")))
        rotulo->font = fonteRelatorio(9, true);
}

Instrucao TFrmPrest_Anexo_XXVIII::instrucao(const shell::SqlCondition& filtro) const {
    // An account without debits (or credits) up to the day has no sum of them: an absent sum is 0.
    const QString saldo = QStringLiteral(
        "cast((select coalesce(sum(b.credi), 0) - coalesce(sum(b.debit), 0) from ordcai b "
        "where b.conta = a.conta and b.dtlan <= ?) as numeric(18,2))");
    // The first select puts the balance under DISPONIVEL for every account outside ledgers 3114
    // and 3111. The second puts it under APLICACAO for ledger 3114 only. The inner join to
    // TABCONTAS drops any account with no group-5 row in concilia. ORDER BY 1, 2, 3 sorts the
    // whole union.
    Instrucao i;
    i.sql =
        QStringLiteral(
            "WITH TABCONTAS AS (SELECT CONTA as CONTABANCO, SUM(C.SALDOBANCO) as SALDOBANCO "
            "FROM concilia(?) c WHERE C.GRUPO = 5 GROUP BY 1) "
            "SELECT a.banco, coalesce(a.agencia,'00000') as agencia, coalesce(a.contac,a.conta) as conta, "
            "a.recur as denominacao, ") +
        saldo +
        QStringLiteral(
            " as disponivel, cast(0 as numeric(18,2)) as aplicacao, TC.SALDOBANCO AS CONCILIADO "
            "FROM descon a INNER JOIN TABCONTAS TC ON TC.CONTABANCO = A.CONTA "
            "WHERE substring(a.balco from 1 for 4) not in ('3114','3111') ") +
        filtro.sql +
        QStringLiteral(
            " UNION ALL "
            "SELECT a.banco, coalesce(a.agencia,'00000') as agencia, coalesce(a.contac,a.conta) as conta, "
            "a.recur as denominacao, cast(0 as numeric(18,2)) as disponivel, ") +
        saldo +
        QStringLiteral(
            " as aplicacao, TC.SALDOBANCO AS CONCILIADO "
            "FROM descon a INNER JOIN TABCONTAS TC ON TC.CONTABANCO = A.CONTA "
            "WHERE substring(a.balco from 1 for 4) = '3114' ") +
        filtro.sql + QStringLiteral(" ORDER BY 1, 2, 3");
    const QDate fim = dataFim();
    // Placeholder order: concilia(?) in the WITH clause, then the first select's balance date,
    // then the first filter's values, then the second select's balance date, then the filter's
    // values again.
    i.parametros << fim << fim;
    i.parametros += filtro.params;
    i.parametros << fim;
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
