/*
 * Lists the assets written off in the chosen month, from pt_movbem movements of type 'B', with the
 * write-off reason taken from pt_cadbai. colunas positions six columns that end at 280.988, and
 * instrucao binds the month before the entity filter's values.
 */
#include "reports/annual/Prest_Anexo_XXVII.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_XXVII::TFrmPrest_Anexo_XXVII(shell::ServicosRelatorio& servicos,
                                             const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXVII::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXVII - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A BENS MÓVEIS E "
        "IMÓVEIS BAIXADOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XXVII::colunas() const {
    return {
        {QStringLiteral("Motivo Baixa"), QStringLiteral("MOTIVO_BAIXA"), 0, 45, HAlign::Left, {}, true},
        {QStringLiteral("Registro Patrimonial"), QStringLiteral("REG"), 46, 32, HAlign::Center, {}, false},
        {QStringLiteral("Identificação"), QStringLiteral("DISCR_PAT"), 79, 105, HAlign::Left, {}, true},
        {QStringLiteral("Lotação"), QStringLiteral(""), 185, 22, HAlign::Center, {}, false},
        {QStringLiteral("Valor"), QStringLiteral("VALOR_MOV"), 208, 30, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Procedimento Licitatório"),
         QStringLiteral(""),
         239,
         41.988,
         HAlign::Center,
         {},
         false},
    };
}

Instrucao TFrmPrest_Anexo_XXVII::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // c and d add no column, but as inner joins they still require the asset's sector and that
    // sector's destination to exist, as the reason in pt_cadbai must too. reg joins group and
    // plate with '/'. The year is the mexer value read from cadcli by a scalar subquery.
    i.sql = QStringLiteral(
                "select e.descricao_bai as motivo_baixa, b.codigo_gru_pat||'/'||b.chapa_pat as reg, "
                "b.discr_pat, a.valor_mov from pt_movbem a "
                "inner join pt_cadpat b on b.codigo_pat = a.codigo_pat_mov "
                "inner join pt_cadpats c on c.codigo_set = b.codigo_set_atu_pat "
                "inner join pt_cadpatd d on d.codigo_des = c.codigo_des_set "
                "inner join pt_cadbai e on e.codigo_bai = a.codigo_bai_mov "
                "where a.tipo_mov = 'B' and extract(month from a.data_mov) = ? "
                "and extract(year from a.data_mov) = (select cadcli.mexer from cadcli) ") +
            filtro.sql;
    // The month is bound first, for the ? in the fixed text, and the filter values follow.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
