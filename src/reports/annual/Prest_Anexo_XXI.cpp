/*
 * Lists the agreement amendments entered in the chosen month. instrucao joins each amendment to
 * its agreement and binds the month before the entity filter's values, and colunas lays the seven
 * fields out from 0 to 280.988.
 */
#include "reports/annual/Prest_Anexo_XXI.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_XXI::TFrmPrest_Anexo_XXI(shell::ServicosRelatorio& servicos,
                                         const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXI::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXI - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A ALTERAÇÕES DE "
        "CONVÊNIOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XXI::colunas() const {
    // Each left edge is the previous edge plus its width plus one: 0 + 40 + 1 = 41, 41 + 26 + 1 =
    // 68, and so on up to 259 + 21.988.
    return {
        {QStringLiteral("Tipo Alteração/N.º"), QStringLiteral("TIPO"), 0, 40, HAlign::Left, {}, false},
        {QStringLiteral("Nº Convênio Original"),
         QStringLiteral("NUMCONV"),
         41,
         26,
         HAlign::Center,
         {},
         false},
        {QStringLiteral("Identificação do Convênio"),
         QStringLiteral("IDENT"),
         68,
         55,
         HAlign::Left,
         {},
         true},
        {QStringLiteral("Motivo"), QStringLiteral("MOTIVO"), 124, 80, HAlign::Left, {}, true},
        {QStringLiteral("Vigência\n(Se for o Caso)"), QStringLiteral("VIGENCIA"), 205, 22, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Valor R$\n(Se for o Caso)"), QStringLiteral("VALOR"), 228, 30, HAlign::Right,
         mascaraValor(), false},
        {QStringLiteral("N.º NE\n(Se for o Caso)"), QStringLiteral("NEMPG"), 259, 21.988, HAlign::Center,
         QStringLiteral("#000000"), false},
    };
}

Instrucao TFrmPrest_Anexo_XXI::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // tipo joins a fixed label to termo, so termo 3 prints 'Aditamento n.º 3'. motivo keeps the
    // first 255 characters of descricao as a varchar. nempg takes one commitment of the agreement
    // from despes and is null when the agreement has none. The inner join drops any amendment
    // whose agreement is absent from cadconv.
    i.sql =
        QStringLiteral(
            "select 'Aditamento n.º '||a.termo as tipo, b.numconv, b.nome as ident, "
            "cast(substring(a.descricao from 1 for 255) as varchar(255)) as motivo, a.dtlan as vigencia, "
            "a.valor, (select first 1 des.nempg from despes des where des.convenio = a.convenio) as nempg "
            "from cadconvaditamento a inner join cadconv b on b.convenio = a.convenio "
            "where extract(month from a.dtlan) = ? "
            "and extract(year from a.dtlan) = (select cadcli.mexer from cadcli) ") +
        filtro.sql;
    // The month comes first and the filter values after it, matching the order of the placeholders
    // in i.sql.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
