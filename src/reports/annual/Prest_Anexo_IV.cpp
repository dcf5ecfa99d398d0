/*
 * Builds the Subanexo IV report of transfers paid. The constructor starts the base-class layout,
 * and the layout then calls back into this class for the title, the five columns, the query and
 * the body adjustments. The query's month placeholder is filled from the context's current month.
 * The entity filter's parameters come after it, in the same order as their placeholders in the
 * SQL.
 */
#include "reports/annual/Prest_Anexo_IV.h"

namespace karvo::reports {

using report::HAlign;

TFrmPrest_Anexo_IV::TFrmPrest_Anexo_IV(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    // montaLayout is called here rather than from the base constructor because virtual calls made
    // while the base is being built would not reach this class's overrides.
    montaLayout();
}

QString TFrmPrest_Anexo_IV::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO IV - DEMONSTRATIVO DAS OCORRÊNCIAS MENSAIS RELATIVAS AOS REPASSES CONCEDIDOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_IV::colunas() const {
    // The last column ends at 200 + 80.988 = 280.988, the same right edge the other anexos use.
    // The two free-text columns set the final flag to true.
    return {
        {QStringLiteral("Data"), QStringLiteral("DTPAG"), 0, 20, HAlign::Center, QStringLiteral("dd/MM/yyyy"),
         false},
        {QStringLiteral("Entidade Beneficiária"),
         QStringLiteral("ENTIDADE"),
         21,
         86,
         HAlign::Left,
         {},
         false},
        {QStringLiteral("Valor"), QStringLiteral("VAPAG"), 108, 28, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Finalidade"), QStringLiteral("FINALIDADE"), 138, 60, HAlign::Left, {}, true},
        {QStringLiteral("Fundamento Legal"),
         QStringLiteral("FUNDAMENTO"),
         200,
         80.988,
         HAlign::Left,
         {},
         true},
    };
}

void TFrmPrest_Anexo_IV::montaCorpo() {
    report::Report& r = Relatorio();
    // "Total:" in the body weight. It stays right beside the amount column rather than inside it: in
    // the spreadsheet export a label inside the column would share the total's cell and turn the
    // total into text.
    if (auto* rotulo = r.find<report::Label>(QStringLiteral("ppRotuloTotal")))
        rotulo->font.bold = false;
}

Instrucao TFrmPrest_Anexo_IV::instrucao(const shell::SqlCondition& filtroEntidade) const {
    Instrucao i;
    // The WHERE text ends with a space so the appended entity filter, which begins with " and
    // B.EMPRESA", joins cleanly. The year always comes from cadcli.mexer, not from the context.
    i.sql = QStringLiteral(
                "select x.dtpag, e.nome as entidade, d.titco as finalidade, "
                "cast(substring(a.produ from 1 for 255) as varchar(255)) as fundamento, x.vapag "
                "from despes a "
                "inner join viewvaPag x on x.pkemp = a.pkemp "
                "inner join desdis b on b.ficha = a.ficha "
                "inner join tabempresa c on c.empresa = b.empresa "
                "inner join conpla d on d.balco = b.balco "
                "inner join desfor e on e.codif = a.codif "
                "where substring(b.balco from 1 for 4) = '3237' "
                "and extract(month from x.dtpag) = ? "
                "and extract(year from x.dtpag) = (select cadcli.mexer from cadcli) "
                "and b.extra = 'S' ") +
            filtroEntidade.sql + QStringLiteral(" ORDER BY 1");
    // The month is bound first because its placeholder comes before the filter text. toInt turns
    // non-numeric text into 0, which matches no month.
    i.parametros << contexto().MesATU.toInt();
    i.parametros += filtroEntidade.params;
    return i;
}

}  // namespace karvo::reports
