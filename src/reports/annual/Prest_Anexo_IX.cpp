/*
 * Builds the Subanexo IX report of advance payments from the base layout, this class's seven
 * columns and its query. The query has three groups of placeholders, and the parameters must be
 * appended in that same order: the DataFim value in the select list, then the entity filter's
 * placeholders, then the month after the filter. Rows are ordered by commitment number.
 */
#include "reports/annual/Prest_Anexo_IX.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_IX::TFrmPrest_Anexo_IX(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_IX::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO IX - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A ADIANTAMENTOS "
        "CONCEDIDOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_IX::colunas() const {
    // The last column ends at 212 + 68.988 = 280.988. The number mask "#000000" pads the
    // commitment number to six digits.
    return {
        {QStringLiteral("Nº Empenho"), QStringLiteral("NEMPG"), 0, 18, HAlign::Center,
         QStringLiteral("#000000"), false},
        {QStringLiteral("Data"), QStringLiteral("DATA_EMPENHO"), 19, 20, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Beneficiário"), QStringLiteral("BENEFICIARIO"), 40, 80, HAlign::Left, {}, false},
        {QStringLiteral("Elemento Despesa"),
         QStringLiteral("ELEMENTO_DESPESA"),
         121,
         30,
         HAlign::Center,
         {},
         false},
        {QStringLiteral("Valor R$"), QStringLiteral("VALOR"), 152, 28, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Data Recebimento"), QStringLiteral("DATA_RECEBIMENTO"), 181, 30, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Prazo Prestação de Contas"),
         QStringLiteral("PRAZO"),
         212,
         68.988,
         HAlign::Center,
         {},
         false},
    };
}

Instrucao TFrmPrest_Anexo_IX::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // The month condition follows the filter text, so the filter must be bare conditions starting
    // with AND. The query checks only the payment month, with no year condition. PRAZO is the same
    // DataFim value on every row, cast to varchar(10).
    i.sql = QStringLiteral(
                "select A.NEMPG, a.datae AS DATA_EMPENHO, B.NOME AS BENEFICIARIO, "
                "A.CATEC AS ELEMENTO_DESPESA, x.vapag AS VALOR, x.dtpag AS DATA_RECEBIMENTO, "
                "CAST(? AS VARCHAR(10)) AS PRAZO "
                "from despes A "
                "INNER JOIN viewvaPag x ON x.pkemp = A.pkemp "
                "INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                "INNER JOIN DESDIS C ON C.FICHA = A.FICHA "
                "INNER JOIN DESPESAD D ON D.PKEMP = A.PKEMP "
                "WHERE A.TPEM = 'AD' AND D.TIPO = 'M' ") +
            filtro.sql + QStringLiteral(" AND EXTRACT(MONTH FROM x.dtpag) = ? ORDER BY 1");
    // DataFim binds to the CAST(? ...) in the select list, which is the first placeholder in the
    // statement.
    i.parametros << contexto().DataFim;
    i.parametros += filtro.params;
    // mes() must be appended last, because its placeholder comes after all the filter's
    // placeholders.
    i.parametros << mes();
    return i;
}

}  // namespace karvo::reports
