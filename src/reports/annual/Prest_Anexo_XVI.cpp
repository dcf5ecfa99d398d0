/*
 * Builds SUBANEXO XVI: its columns and band titles, a detail band that blanks repeated commitment
 * and order cells, a summary with totals, and the statement behind them. instrucao adds two flag
 * columns per row, abreEmp and abreOrd, computed with lag() over the same ordering the rows come
 * back in. montaCorpo reads those flags through abre() in the cells' print handlers, in the detail
 * band's fill and in the totals' value handlers. The ISS and IRF fields and the ppQuadro box must
 * already be in the report when montaCorpo runs, since the pointers it finds are used directly.
 */
#include "reports/annual/Prest_Anexo_XVI.h"

#include "platform/report/Calc.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// A flag column holds 1 on the row that opens its commitment or order and 0 otherwise; a missing
// or non-numeric value converts to 0 and reads as not opening.
bool abre(const PrintContext& c, const QString& campo) {
    return c.value(campo).toInt() == 1;
}

}  // namespace

TFrmPrest_Anexo_XVI::TFrmPrest_Anexo_XVI(shell::ServicosRelatorio& servicos,
                                         const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XVI::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XVI - DEMONSTRATIVO/PLANILHA DOS CONTRATOS COM VIGÊNCIA ULTRAPASSANDO O EXERCÍCIO "
        "FINANCEIRO");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XVI::colunas() const {
    // One format shared by the three date columns.
    const QString data = QStringLiteral("dd/MM/yyyy");
    // Column positions leave a one or two unit gap: CODEMP spans 0 to 20, DATEMP starts at 21 and
    // ends at 43, VALEMP starts at 44; IR at 256 with width 24.988 ends the row at 280.988.
    return {
        {QStringLiteral("N°"), QStringLiteral("CODEMP"), 0, 20, HAlign::Center, {}, false},
        {QStringLiteral("DATA"), QStringLiteral("DATEMP"), 21, 22, HAlign::Center, data, false},
        {QStringLiteral("VALOR"), QStringLiteral("VALEMP"), 44, 30, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("N°"), QStringLiteral("CODORD"), 76, 20, HAlign::Center, {}, false},
        {QStringLiteral("DATA"), QStringLiteral("DATORD"), 97, 22, HAlign::Center, data, false},
        {QStringLiteral("VALOR"), QStringLiteral("VALORD"), 120, 30, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("N°"), QStringLiteral("CODNOT"), 152, 22, HAlign::Center, {}, false},
        {QStringLiteral("DATA"), QStringLiteral("DATNOT"), 175, 22, HAlign::Center, data, false},
        {QStringLiteral("VALOR"), QStringLiteral("VALNOT"), 198, 30, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("ISS"), QStringLiteral("ISS"), 230, 25, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("IR"), QStringLiteral("IRF"), 256, 24.988, HAlign::Right, mascaraValor(), false},
    };
}

QList<TituloFaixa> TFrmPrest_Anexo_XVI::titulosFaixa() const {
    // Each band title spans the columns under it: NOTA DE EMPENHO runs 0 to 74, ending where
    // VALEMP ends (44 + 30); RETENÇÕES starts at 230 and its width 50.988 ends where IR ends (256
    // + 24.988).
    return {{QStringLiteral("NOTA DE EMPENHO"), 0, 74, 0},
            {QStringLiteral("ORDEM DE PAGAMENTO"), 76, 74, 0},
            {QStringLiteral("NOTA FISCAL"), 152, 76, 0},
            {QStringLiteral("RETENÇÕES"), 230, 50.988, 0}};
}

void TFrmPrest_Anexo_XVI::montaCorpo() {
    Report& r = Relatorio();
    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    // Renamed so the loop below finds the withholding cells by these names and shows them only
    // with their commitment's columns.
    r.find<DataField>(QStringLiteral("ISS"))->name = QStringLiteral("ppLabIss");
    r.find<DataField>(QStringLiteral("IRF"))->name = QStringLiteral("ppLabIRF");
    // A commitment's columns print on its first row, an order's on its first row.
    const QString empenho[] = {QStringLiteral("CODEMP"), QStringLiteral("DATEMP"), QStringLiteral("VALEMP"),
                               QStringLiteral("ppLabIss"), QStringLiteral("ppLabIRF")};
    // A row that does not open its commitment leaves these cells blank, while its order and
    // invoice cells still print.
    for (const QString& nome : empenho)
        r.findElement(nome)->onPrint = [](ElementEvent& e) {
            e.visible = abre(e.context, QStringLiteral("ABREEMP"));
        };
    // ABREORD is 1 on a new order number or a new entity, so an order's cells show once per order
    // within an entity.
    for (const QString& nome : {QStringLiteral("CODORD"), QStringLiteral("DATORD"), QStringLiteral("VALORD")})
        r.findElement(nome)->onPrint = [](ElementEvent& e) {
            e.visible = abre(e.context, QStringLiteral("ABREORD"));
        };
    // The row opening a commitment prints money green, the others white.
    auto* quadro = r.find<Box>(QStringLiteral("ppQuadro"));
    // The box is shown and refilled before each detail band prints, so its colour follows the
    // current row: ABREEMP 1 gives money green, 0 gives white.
    quadro->visible = true;
    det.beforePrint = [quadro](BandEvent& e) {
        quadro->fill = abre(e.context, QStringLiteral("ABREEMP")) ? corMoneyGreen() : QColor(Qt::white);
    };

    // Each entity's rows together on a page where they fit.
    Group& g = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("EMPRESA"));
    // The group breaks on EMPRESA, which the statement orders first, so each entity forms one
    // group.
    g.keepTogether = true;

    // Totals: a commitment and an order count once, every invoice counts.
    Band& sum = r.summary();
    // The date line and the signatures go down under the silver box of the totals.
    for (const auto& el : sum.elements())
        el->rect.translate(0, 6);
    // Every summary element moved down 6 units and the band grew by 6, leaving the strip from y 1
    // to 7 for the silver totals box.
    sum.height += 6;
    auto* caixa = sum.add<Box>(QStringLiteral("ppQuadroTotais"), {0, 1, kLarguraRelatorio, 6});
    caixa->fill = corSilver();
    // Each total gives its element name, summed field, gating flag (empty for none), and the x of
    // its TOTAL: label and of its value; the value x matches its column's x in colunas().
    const struct {
        const char* nome;
        const char* campo;
        const char* abre;
        double xRotulo;
        double x;
    } totais[] = {{"ppTotValEmp", "VALEMP", "ABREEMP", 0, 44},
                  {"ppTotValOrd", "VALORD", "ABREORD", 76, 120},
                  {"ppTotValNot", "VALNOT", "", 152, 198}};
    for (const auto& t : totais) {
        // The label name drops the leading "pp" of the total's name: ppTotValEmp gives
        // ppRotuloTotValEmp.
        auto* rotulo = sum.add<Label>(QStringLiteral("ppRotulo") + QString::fromLatin1(t.nome).mid(2),
                                      {t.xRotulo, 2, 20, 4});
        rotulo->font = fonteRelatorio(8, true);
        rotulo->text = QStringLiteral("TOTAL:");
        auto* calc = sum.add<Calc>(QString::fromLatin1(t.nome), {t.x, 2, 30, 4});
        calc->font = fonteRelatorio(8, true);
        calc->hAlign = HAlign::Right;
        calc->field = QString::fromLatin1(t.campo);
        // Report scope sums across every entity group rather than resetting per group.
        calc->scope = CalcScope::Report;
        calc->format = mascaraValor();
        const QString campo = QString::fromLatin1(t.campo);
        const QString chave = QString::fromLatin1(t.abre);
        // A gated total returns the value only on the opening row and an empty value elsewhere, so
        // a commitment on three invoice rows adds its VALEMP once; VALNOT has no flag and every
        // row adds.
        if (!chave.isEmpty())
            calc->valueHandler = [campo, chave](const PrintContext& c) {
                return abre(c, chave) ? c.value(campo) : QVariant();
            };
    }
}

Instrucao TFrmPrest_Anexo_XVI::instrucao(const shell::SqlCondition& filtro) const {
    // Ordered by entity, commitment, order and invoice; a row opens its commitment (or its order) when
    // the row before it is of another one.
    const QString ordem = QStringLiteral("t.empresa, t.codEmp, t.pkemp, t.codOrd, t.codNot");
    // Sums descsub values of the row's commitment whose recdis code starts with the 7-character
    // prefix put in %1, only where extra = 'N'; coalesce turns no match into 0.
    const QString retencao = QStringLiteral(
        "coalesce((select sum(b.valor) from recdis a inner join descsub b on b.ficha = a.ficha "
        "where b.pkemp = t.pkemp and substring(a.codre from 1 for 7) = '%1' and a.extra = 'N'), 0)");
    Instrucao i;
    // The first prefix feeds the iss column and the second irf. The first row gets abreEmp 1,
    // since lag() gives null there and pkemp, from an inner join equality, is never null. select
    // distinct collapses the rows that extra amendment matches would otherwise repeat.
    i.sql =
        QStringLiteral("select t.*, case when t.pkemp is not distinct from lag(t.pkemp) over (order by ") +
        ordem +
        QStringLiteral(
            ") then 0 else 1 end as abreEmp, case when t.codOrd is not distinct from lag(t.codOrd) over "
            "(order by ") +
        ordem + QStringLiteral(") and t.empresa is not distinct from lag(t.empresa) over (order by ") +
        ordem + QStringLiteral(") then 0 else 1 end as abreOrd, cast(") +
        retencao.arg(QStringLiteral("1113.05")) + QStringLiteral(" as numeric(18,2)) as iss, cast(") +
        retencao.arg(QStringLiteral("1112.04")) +
        QStringLiteral(
            " as numeric(18,2)) as irf from ("
            "select distinct a.pkemp, j.empresa as empresa, a.nempg as codEmp, a.datae as datEmp, "
            "CAST(a.vadem AS NUMERIC(18,2)) as valEmp, e.ordpgseq as codOrd, e.datae as datOrd, "
            "CAST(e.valor AS NUMERIC(18,2)) as valOrd, f.nota as codNot, f.dtlan as datNot, "
            "CAST(f.valor AS NUMERIC(18,2)) as valNot "
            "from despes a "
            "inner join contratos i on i.codigo = a.contrato "
            "inner join desdis j on j.ficha = a.ficha "
            "inner join contratosaditamento k on k.contrato = a.contrato "
            "inner join nota f on f.pkemp = a.pkemp "
            "inner join subord d on d.pkemp = f.pkemp and d.numsub = f.numsub "
            "inner join ordpag e on e.ordpg = d.ordpg "
            "where (extract(year from i.vigenf) > (select cadcli.mexer from cadcli) "
            "or extract(year from k.dataencerramento) > (select cadcli.mexer from cadcli)) ") +
        filtro.sql + QStringLiteral(") t order by ") + ordem;
    // filtro.sql sits inside the inner select after the where, so it must begin with AND; its
    // parameters are the only ones in the statement.
    i.parametros = filtro.params;
    return i;
}

}  // namespace karvo::reports
