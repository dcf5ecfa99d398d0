/*
 * Builds the Subanexo V report of transfers received from the base layout, five columns and a
 * grouped query. The month parameter goes first and the entity filter's parameters follow it. This
 * matches the order of the placeholders in the SQL.
 */
#include "reports/annual/Prest_Anexo_V.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_V::TFrmPrest_Anexo_V(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                     QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_V::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO V - DEMONSTRATIVO ANALÍTICO DOS REPASSES RECEBIDOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_V::colunas() const {
    // The last column ends at 194 + 86.988 = 280.988.
    return {
        {QStringLiteral("Data"), QStringLiteral("DTLAN"), 0, 20, HAlign::Center, QStringLiteral("dd/MM/yyyy"),
         false},
        {QStringLiteral("Entidade Repassadora"), QStringLiteral("ENTIDADE"), 21, 80, HAlign::Left, {}, false},
        {QStringLiteral("Valor"), QStringLiteral("VALOR"), 102, 28, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Finalidade"), QStringLiteral("FINALIDADE"), 132, 60, HAlign::Left, {}, true},
        {QStringLiteral("Fundamento Legal"),
         QStringLiteral("FUNDAMENTO"),
         194,
         86.988,
         HAlign::Left,
         {},
         true},
    };
}

Instrucao TFrmPrest_Anexo_V::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // Receipts that share a date, source entity, account title and history collapse into one
    // summed row. For example, 100 and 50 received the same day with the same history print as a
    // single row of 150. There is no ORDER BY, so the row order is whatever the database returns.
    i.sql = QStringLiteral(
                "select a.dtlan, c.nome as entidade, sum(a.varec) as valor, d.titco as finalidade, "
                "a.histo as fundamento from receit a "
                "inner join recdis b on b.ficha = a.ficha "
                "inner join transfentidade tr on tr.transfentidade = a.transfentidade "
                "inner join tabempresa c on c.empresa = tr.entidadeorigem "
                "inner join conpla d on d.balco = b.balco "
                "where substring(b.balco from 1 for 4) = '3237' and extract(month from a.dtlan) = ? "
                "and extract(year from a.dtlan) = (SELECT CADCLI.MEXER FROM CADCLI) and b.extra = 'S' ") +
            filtro.sql + QStringLiteral(" group by a.dtlan, c.nome, d.titco, a.histo");
    // mes() comes before the filter's parameters because the month placeholder precedes the
    // appended filter text.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
