/*
 * Lists each agreement's commitments and receipts for the chosen month as separate rows. The query
 * is a union of two grouped queries: one sums despes.vadem per agreement and date, the other sums
 * receit.varec, and each pads the other amount with zero. camposTotal totals both amounts, and
 * segundoTitulo adds a second title line.
 */
#include "reports/annual/Prest_Anexo_XXII.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_XXII::TFrmPrest_Anexo_XXII(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXII::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXII - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A TRANSFERÊNCIAS "
        "DE CONVÊNIOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XXII::colunas() const {
    return {
        {QStringLiteral("N.º Convênio"), QStringLiteral("NUMCONV"), 0, 30, HAlign::Center, {}, false},
        {QStringLiteral("Identificação do Convênio"),
         QStringLiteral("NOME"),
         31,
         110,
         HAlign::Left,
         {},
         true},
        {QStringLiteral("Valor Transferência Concedida R$"), QStringLiteral("VALOR_CONCEDIDO"), 142, 50,
         HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Valor Transferência Recebido R$"), QStringLiteral("VALOR_RECEBIDO"), 193, 50,
         HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Data"), QStringLiteral("DATAE"), 244, 36.988, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
    };
}

Instrucao TFrmPrest_Anexo_XXII::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // The entity filter is spliced into each branch's where clause before its group by, so it
    // applies to both sources. The branches line up by position (valor_recebido fourth,
    // valor_concedido fifth), as union requires, and the first branch's names become the result's.
    // order by 1, 3, 5 desc sorts by number, then date, then granted amount downward. So a
    // positive granted row prints before the received row of the same agreement and day.
    i.sql = QStringLiteral(
                "select a.numconv, a.nome, b.datae, cast(0 as numeric(18,2)) as valor_recebido, "
                "cast(sum(b.vadem) as numeric(18,2)) as valor_concedido "
                "from cadconv a inner join despes b on b.convenio = a.convenio "
                "where extract(month from b.datae) = ? "
                "and extract(year from b.datae) = (select cadcli.mexer from cadcli) ") +
            filtro.sql +
            QStringLiteral(
                " group by a.numconv, a.nome, b.datae "
                "union "
                "select a.numconv, a.nome, c.dtlan, cast(sum(c.varec) as numeric(18,2)) as valor_recebido, "
                "cast(0 as numeric(18,2)) as valor_concedido "
                "from cadconv a "
                "inner join receit c on c.convenio = a.convenio and c.convenio is not null "
                "where extract(month from c.dtlan) = ? "
                "and extract(year from c.dtlan) = (select cadcli.mexer from cadcli) ") +
            filtro.sql + QStringLiteral(" group by a.numconv, a.nome, c.dtlan order by 1, 3, 5 desc");
    // Bound in placeholder order: the first branch's month and filter values, then the second
    // branch's. The filter's parameters are added twice because its text appears twice.
    i.parametros << mes();
    i.parametros += filtro.params;
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

QStringList TFrmPrest_Anexo_XXII::camposTotal() const {
    return {QStringLiteral("VALOR_CONCEDIDO"), QStringLiteral("VALOR_RECEBIDO")};
}

RelatorioAnexo::LinhaTitulo TFrmPrest_Anexo_XXII::segundoTitulo() const {
    return {QStringLiteral("ppTitulo3"), QStringLiteral("RECEBIDAS E CONCEDIDAS")};
}

}  // namespace karvo::reports
