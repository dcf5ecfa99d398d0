/*
 * Builds the Subanexo XIX report of contract amendments from the base layout, six columns and one
 * query. Each amendment registered in the month becomes a row showing its contract, reason,
 * validity, value and a commitment number. The month parameter is followed by the entity filter's
 * parameters.
 */
#include "reports/annual/Prest_Anexo_XIX.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_XIX::TFrmPrest_Anexo_XIX(shell::ServicosRelatorio& servicos,
                                         const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XIX::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XIX - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A ALTERAÇÕES "
        "CONTRATUAIS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XIX::colunas() const {
    // The last column ends at 260 + 20.988 = 280.988. The headings use \n to print on two lines.
    return {
        {QStringLiteral("Tipo Alteração/N.º"), QStringLiteral("TIPO"), 0, 40, HAlign::Left, {}, false},
        {QStringLiteral("Nº Contrato Original"), QStringLiteral("CODIGO"), 41, 30, HAlign::Center, {}, false},
        {QStringLiteral("Motivo da Alteração"), QStringLiteral("MOTIVO"), 72, 110, HAlign::Left, {}, true},
        {QStringLiteral("Vigência\n(Se for o Caso)"),
         QStringLiteral("VIGENCIA"),
         183,
         45,
         HAlign::Center,
         {},
         false},
        {QStringLiteral("Valor R$\n(Se for o Caso)"), QStringLiteral("VALOR"), 229, 30, HAlign::Right,
         mascaraValor(), false},
        {QStringLiteral("N.º NE\n(Se for o Caso)"), QStringLiteral("NEMPG"), 260, 20.988, HAlign::Center,
         QStringLiteral("#000000"), false},
    };
}

Instrucao TFrmPrest_Anexo_XIX::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // The validity text takes characters 9–10, 6–7 and 1–4 of each date and rearranges them into
    // day/month/year. The end of the period is dataencerramento when set, otherwise the contract's
    // vigenf. Any of the contract's commitment numbers may be returned, because "first 1" has no
    // ORDER BY. The query has no ORDER BY either.
    i.sql = QStringLiteral(
                "select 'Aditamento n.º '||a.termo as tipo, b.codigo, b.objeto as ident, "
                "cast(substring(a.descricao from 1 for 255) as varchar(255)) as motivo, "
                "Cast(substring(b.vigeni from 9 for 2)||'/'||substring(b.vigeni from 6 for 2)||'/'||"
                "substring(b.vigeni from 1 for 4)||' a '||"
                "substring(Coalesce(a.dataencerramento, b.vigenf) from 9 for 2)||'/'||"
                "substring(Coalesce(a.dataencerramento, b.vigenf) from 6 for 2)||'/'||"
                "substring(Coalesce(a.dataencerramento, b.vigenf) from 1 for 4) as varchar(25)) as vigencia, "
                "a.valor, "
                "(select first 1 des.nempg from despes des where des.contrato = a.contrato) as nempg "
                "from CONTRATOSADITAMENTO a inner join contratos b on b.codigo = a.contrato "
                "where extract(month from a.dtlan) = ? "
                "and extract(year from a.dtlan) = (select cadcli.mexer from cadcli) ") +
            filtro.sql;
    // mes() goes first because its placeholder comes before the appended filter text.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
