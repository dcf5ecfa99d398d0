/*
 * Builds the Subanexo VI balance report from a stored procedure over the month's date range, one
 * row per extra-budgetary code. It totals all four amount columns. It replaces the base print step
 * with its own preview settings. The two date parameters must come before the entity filter's
 * parameters.
 */
#include "reports/annual/Prest_Anexo_VI.h"

#include "reports/common/RBPrint.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_VI::TFrmPrest_Anexo_VI(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_VI::titulo() const {
    return QStringLiteral(
        "TCE-MS - SUBANEXO VI - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS ÀS RECEITAS E "
        "DESPESAS EXTRAORÇAMENTÁRIAS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_VI::colunas() const {
    // The identification column wraps. The four amount columns are 44 wide, and the last ends at
    // 236 + 44.988 = 280.988.
    return {
        {QStringLiteral("Identificação Individualizada"),
         QStringLiteral("IDENTIFICACAO"),
         0,
         100,
         HAlign::Left,
         {},
         true},
        {QStringLiteral("Saldo Mês Anterior (R$)"), QStringLiteral("SALDO_INICIAL"), 101, 44, HAlign::Right,
         mascaraValor(), false},
        {QStringLiteral("Retenções no Mês (R$)"), QStringLiteral("RETENCOES"), 146, 44, HAlign::Right,
         mascaraValor(), false},
        {QStringLiteral("Recolhimento no Mês (R$)"), QStringLiteral("RECOLHIMENTOS"), 191, 44, HAlign::Right,
         mascaraValor(), false},
        {QStringLiteral("Saldo até o Mês (R$)"), QStringLiteral("SALDO_FINAL"), 236, 44.988, HAlign::Right,
         mascaraValor(), false},
    };
}

Instrucao TFrmPrest_Anexo_VI::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // RAZAO_EXTRA has no WHERE of its own, which is why prefixoEntidade starts with " WHERE
    // A.EMPRESA". saldo_final is initial + credits − debits: 1000 + 300 − 200 = 1100. Credits
    // appear as RETENCOES and debits as RECOLHIMENTOS.
    i.sql = QStringLiteral(
                "SELECT a.extra||' - '||a.titco as identificacao, Sum(a.saldo_inicial) as saldo_inicial, "
                "Sum(a.debit) as recolhimentos, Sum(a.credi) as retencoes, "
                "Sum((a.saldo_inicial + a.credi) - a.debit) as saldo_final "
                "FROM RAZAO_EXTRA(null, '323%', ?, ?) A ") +
            filtro.sql + QStringLiteral(" group by 1");
    // The start date is parsed from DataIni text in "dd.MM.yyyy" form. The end date comes from
    // dataFim(). Both are bound before the filter parameters.
    i.parametros << QDate::fromString(contexto().DataIni, QStringLiteral("dd.MM.yyyy")) << dataFim();
    i.parametros += filtro.params;
    return i;
}

// One total per amount column, in the same order as the columns.
QStringList TFrmPrest_Anexo_VI::camposTotal() const {
    return {QStringLiteral("SALDO_INICIAL"), QStringLiteral("RETENCOES"), QStringLiteral("RECOLHIMENTOS"),
            QStringLiteral("SALDO_FINAL")};
}

// This override replaces the base print step, so it must run the report and show the preview
// itself.
void TFrmPrest_Anexo_VI::imprime(report::Report& relatorio) {
    // The report's own preview: page width, maximised, PDF as it comes (no PDF/A, no author), the
    // spreadsheet not opened after export.
    relatorio.blankWhenEmpty = true;
    const report::Document documento = relatorio.run();
    report::PreviewOptions opcoes;
    opcoes.zoomMode = report::ZoomMode::PageWidth;
    opcoes.maximised = true;
    opcoes.pdf.title = documento.title;
    opcoes.xlsx.title = documento.title;
    RBPrintSeam::show(documento, opcoes, owner());
}

}  // namespace karvo::reports
