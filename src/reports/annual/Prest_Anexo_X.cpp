/*
 * Builds the Subanexo X report of travel allowances. The base layout is made from eight columns.
 * montaCorpo then reshapes the period cell and adds a group on EMPRESA that starts each entity on
 * a new page and ends it with a group-scoped sum of VALOR. The query sorts by EMPRESA first, which
 * the grouping needs so each entity's rows are contiguous. An empty result is refused with a
 * message explaining where the allowances are entered.
 */
#include "reports/annual/Prest_Anexo_X.h"

#include "platform/report/Calc.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmPrest_Anexo_X::TFrmPrest_Anexo_X(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                     QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_X::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO X - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A DIÁRIAS "
        "CONCEDIDAS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_X::colunas() const {
    // The DATASAIDA column is 40 wide at x = 225. Its heading covers the whole period, and
    // montaCorpo splits that space afterwards.
    return {
        {QStringLiteral("Nº Empenho"), QStringLiteral("NEMPG"), 0, 18, HAlign::Center,
         QStringLiteral("#000000"), false},
        {QStringLiteral("Data"), QStringLiteral("DATA_EMPENHO"), 19, 20, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Valor R$"), QStringLiteral("VALOR"), 40, 26, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Beneficiário"), QStringLiteral("BENEFICIARIO"), 67, 55, HAlign::Left, {}, true},
        {QStringLiteral("Localidade/Destino"), QStringLiteral("DESTINO"), 123, 40, HAlign::Left, {}, true},
        {QStringLiteral("Motivo Viagem"), QStringLiteral("MOTIVO"), 164, 60, HAlign::Left, {}, true},
        // The return date and the "à" between the dates are placed by montaCorpo.
        {QStringLiteral("Período Viagem"), QStringLiteral("DATASAIDA"), 225, 40, HAlign::Left,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Qtde. Diárias"), QStringLiteral("DIARIAS"), 266, 14.988, HAlign::Center,
         QStringLiteral("0.##"), false},
    };
}

// The \r characters break the refusal text into separate lines.
QString TFrmPrest_Anexo_X::textoSemInformacao() const {
    return QStringLiteral(
        "Relatório sem Informação!\r\rObs.: Para ter informações neste anexo é necessário ter Despesas com "
        "categoria \"3.3.90.14\", ter feito liquidação do empenho e ter informado os dados de diaria no "
        "MODULO "
        "VORNIS >> Grupo Despesa \r>> Opção Liquidação >> Botão \"Diárias\".");
}

void TFrmPrest_Anexo_X::montaCorpo() {
    Report& r = Relatorio();
    Band& det = r.detail();
    // Narrowing the departure field from 40 to 18 leaves room for the other two parts. The result
    // is: departure 225–243, "à" 243–247, return 247–265. All three fit within the column's 40
    // width.
    auto* saida = r.find<DataField>(QStringLiteral("DATASAIDA"));
    saida->rect.setWidth(18);
    // The 0.5 top offset and height of 4 give the "à" the same vertical placement as the
    // return-date field next to it.
    auto* a = det.add<Label>(QStringLiteral("ppLabelA"), {243, 0.5, 4, 4});
    a->font = fonteRelatorio(8);
    a->hAlign = HAlign::Center;
    a->text = QStringLiteral("à");
    auto* retorno = det.add<DataField>(QStringLiteral("DATARETORNO"), {247, 0.5, 18, 4});
    retorno->font = fonteRelatorio(8);
    retorno->field = QStringLiteral("DATARETORNO");
    retorno->format = QStringLiteral("dd/MM/yyyy");
    // The motive wraps at any character.
    r.find<DataField>(QStringLiteral("MOTIVO"))->wrap = WrapMode::Anywhere;

    // One entity per page, closed by its own total.
    Group& g = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("EMPRESA"));
    // The group breaks on every change of EMPRESA. This works only because the query's ORDER BY 1
    // keeps each entity's rows together.
    g.startOnNewPage = true;
    Band& rodape = g.footer();
    rodape.name = QStringLiteral("ppGroupFooterBand1");
    rodape.height = 7;
    // The label spans 14 to 39, ending just left of the total, which starts at 40.
    auto* rotulo = rodape.add<Label>(QStringLiteral("ppRotuloValorTotal"), {14, 2, 25, 4});
    rotulo->font = fonteRelatorio(8, true);
    rotulo->hAlign = HAlign::Right;
    rotulo->text = QStringLiteral("Valor Total:");
    // The total uses the Valor column's x of 40 and width of 26, so it prints under the amounts.
    // Its group scope restarts the sum for each entity.
    auto* total = rodape.add<Calc>(QStringLiteral("ppValorTotal"), {40, 2, 26, 4});
    total->font = fonteRelatorio(8, true);
    total->hAlign = HAlign::Right;
    total->field = QStringLiteral("VALOR");
    total->scope = CalcScope::Group;
    total->group = g.name;
    total->format = mascaraValor();
}

Instrucao TFrmPrest_Anexo_X::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    i.sql = QStringLiteral(
                "select B.EMPRESA, A.NEMPG AS NEMPG, A.datae AS DATA_EMPENHO, T.nome as BENEFICIARIO, "
                "T.vlr_total AS VALOR, coalesce(T.cidade,'') || ' - ' || coalesce(T.uf,'') AS DESTINO, "
                "T.motivo AS MOTIVO, T.qtd AS DIARIAS, T.dt_saida AS DATASAIDA, T.dt_chegada AS DATARETORNO "
                "from DESPES A "
                "INNER JOIN TCMCE_DIARIA T ON T.pkemp = A.pkemp "
                "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                "WHERE EXTRACT(MONTH FROM A.datae) = ? "
                "AND EXTRACT(YEAR FROM A.datae) = (SELECT CADCLI.MEXER FROM CADCLI) "
                "AND A.CATEC LIKE '%3.3.90.14%' ") +
            filtro.sql + QStringLiteral(" ORDER BY 1,2,3");
    // mes() comes before the filter's parameters because the month placeholder precedes the
    // appended filter text.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
