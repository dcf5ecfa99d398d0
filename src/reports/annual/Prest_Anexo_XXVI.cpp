/*
 * Lists the assets acquired in the chosen month, read from movements of type 'A' in pt_movbem
 * joined to the asset register. instrucao derives the acquisition form and the registration, plus
 * fallbacks for location, commitment and bidding. colunas lays these out in seven columns ending
 * at 280.988.
 */
#include "reports/annual/Prest_Anexo_XXVI.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_XXVI::TFrmPrest_Anexo_XXVI(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXVI::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXVI - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A BENS MÓVEIS E "
        "IMÓVEIS ADQUIRIDOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XXVI::colunas() const {
    return {
        {QStringLiteral("Forma de Aquisição"), QStringLiteral("FORMA"), 0, 30, HAlign::Left, {}, false},
        {QStringLiteral("Registro Patrimonial"), QStringLiteral("REG"), 31, 32, HAlign::Center, {}, false},
        {QStringLiteral("Identificação"), QStringLiteral("DISCR_PAT"), 64, 100, HAlign::Left, {}, true},
        {QStringLiteral("Lotação"), QStringLiteral("CODLO"), 165, 22, HAlign::Center, {}, false},
        {QStringLiteral("Valor R$"), QStringLiteral("VALOR_MOV"), 188, 30, HAlign::Right, mascaraValor(),
         false},
        {QStringLiteral("Nº NE"), QStringLiteral("NEMPG_PAT"), 219, 20, HAlign::Center,
         QStringLiteral("#000000"), false},
        {QStringLiteral("Procedimento Licitatório"),
         QStringLiteral("NUMLIC_MOV"),
         240,
         40.988,
         HAlign::Center,
         {},
         false},
    };
}

Instrucao TFrmPrest_Anexo_XXVI::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // FORMA maps ORIG_PAT without regard to case, so 'd' prints DOAÇÃO; any other code, null
    // included, falls to the ELSE and prints COMPRA. reg joins group and plate, so group 12 and
    // plate 345 give '12/345'. Each coalesce prefers its first source: codlo takes the sector's
    // value, else the destination's; NEMPG_PAT takes the asset's own, else pt_cadpat_empen's;
    // NUMLIC_MOV takes the movement's, else the asset's. Every join is inner, so a movement
    // missing any of those rows is not listed.
    i.sql =
        QStringLiteral(
            "select TRIM(CASE WHEN UPPER(B.ORIG_PAT) = 'D' THEN 'DOAÇÃO' "
            "WHEN UPPER(B.ORIG_PAT) = 'F' THEN 'FAB. PRÓPRIA' WHEN UPPER(B.ORIG_PAT) = 'P' THEN 'PERMUTA' "
            "WHEN UPPER(B.ORIG_PAT) = 'O' THEN 'COMODATO' ELSE 'COMPRA' END) AS FORMA, "
            "b.codigo_gru_pat||'/'||b.chapa_pat as reg, b.discr_pat, a.valor_mov, "
            "Coalesce(c.codLo, d.codLo_Des) as codlo, COALESCE(B.NEMPG_PAT, E.nempg_pte) AS NEMPG_PAT, "
            "coalesce(a.numlic_mov, b.numlic_pat) as NUMLIC_MOV "
            "from pt_movbem a "
            "inner join pt_cadpat b on b.codigo_pat = a.codigo_pat_mov "
            "inner join pt_cadpats c on c.codigo_set = b.codigo_set_atu_pat "
            "inner join pt_cadpatd d on d.codigo_des = c.codigo_des_set "
            "INNER JOIN pt_cadpat_empen E ON E.codigo_pat_pte = B.CODIGO_PAT "
            "where a.tipo_mov = 'A' and extract(month from a.data_mov) = ? "
            "and extract(year from a.data_mov) = (select cadcli.mexer from cadcli) ") +
        filtro.sql;
    // The month goes first, matching the lone ? that comes before the appended filter.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
