/*
 * Lists the agreements dated in the chosen month of the year held in cadcli. instrucao builds the
 * query and its positional parameters, and colunas places and formats the nine result fields. The
 * constructor ends by calling montaLayout.
 */
#include "reports/annual/Prest_Anexo_XX.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_XX::TFrmPrest_Anexo_XX(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    // Called from the derived constructor's body, so any virtual call made inside montaLayout
    // reaches this final class's overrides.
    montaLayout();
}

QString TFrmPrest_Anexo_XX::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XX - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A CONVÊNIOS");
}

// Every text of the row wraps in its cell: an agreement's number (up to twenty characters) and its
// deadline are longer than their columns hold on one line.
QList<ColunaAnexo> TFrmPrest_Anexo_XX::colunas() const {
    // Each column starts one unit past the previous one's end: Nº Convênio ends at 22 and Data
    // starts at 23. The last column ends at 258 + 22.988 = 280.988, like the other tables here.
    return {
        {QStringLiteral("Nº Convênio"), QStringLiteral("NUMCONV"), 0, 22, HAlign::Center,
         QStringLiteral("#000000"), true},
        {QStringLiteral("Data"), QStringLiteral("DATA"), 23, 20, HAlign::Center, QStringLiteral("dd/MM/yyyy"),
         false},
        {QStringLiteral("Convenente"), QStringLiteral("CONVENENTE"), 44, 38, HAlign::Left, {}, true},
        {QStringLiteral("Concedente"), QStringLiteral("CONCEDENTE"), 83, 38, HAlign::Left, {}, true},
        {QStringLiteral("Objeto"), QStringLiteral("OBJETO"), 122, 50, HAlign::Left, {}, true},
        {QStringLiteral("Área de Aplicação"), QStringLiteral("AREA"), 173, 36, HAlign::Left, {}, true},
        {QStringLiteral("Valor Total R$"), QStringLiteral("VALOR"), 210, 26, HAlign::Right, mascaraValor(),
         false},
        {QStringLiteral("Dt. Vigência"), QStringLiteral("VIGENCIA"), 237, 20, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Prazo Prestação\nContas"),
         QStringLiteral("PRAZO"),
         258,
         22.988,
         HAlign::Center,
         {},
         true},
    };
}

Instrucao TFrmPrest_Anexo_XX::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // The inner joins to desfor drop any agreement that lacks either creditor. vigencia reads
    // a.data again, so both date columns show the same day. prazo starts at tipopres's fifth
    // character, so 'abcdtext' gives 'text'. The year comes from a scalar subquery on cadcli, and
    // with no row there nothing matches.
    i.sql = QStringLiteral(
                "select a.numconv, a.data, c.nome as convenente, b.nome as concedente, a.especif as objeto, "
                "a.nome as area, a.valor, a.data as vigencia, substring(a.tipopres from 5) as prazo "
                "from cadconv a inner join desfor b on b.codif = a.codif_conc "
                "inner join desfor c on c.codif = a.codif "
                "where extract(month from a.data) = ? "
                "and extract(year from a.data) = (select cadcli.mexer from cadcli) ") +
            filtro.sql;
    // The month fills the only ? in the fixed text, which comes before the appended filter, so it
    // is bound before the filter's values.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
