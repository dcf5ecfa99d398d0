/*
 * Builds the two LRF Simples listings of a bimester. periodoBimestre turns the bimester in Tag and
 * the current exercise year into a current and a previous date range. Each report's calcula fills
 * CdsRelatorio with the fields that its colunas lays out and that its montaCorpo totals. The
 * revenue listing comes from one query whose correlated subquery reads the previous bimester. The
 * expense listing merges four grouped sums into the rows of a liquidation query through a
 * FUNCAO|SUBFUNCAO|CATEC key. Every query keeps to budget fichas (EXTRA 'N') and to the entity
 * condition.
 */
#include "reports/balances/LrfSimples.h"

#include "platform/report/Calc.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ServicosRelatorio.h"

#include <QHash>

namespace karvo::reports {

using namespace karvo::report;

namespace {

// One mask serves the amount columns (through colunas) and every total that soma builds, so rows
// and totals print alike: a thousands separator and two decimals.
const QString kMascara = QStringLiteral("#,0.00");

// Adds a bold, right-aligned Calc to banda that sums c.campo under column c, at the column's x and
// width, 1 down and 4 high. grupo is passed only for CalcScope::Group totals; report-wide totals
// leave it empty.
Calc* soma(Band& banda, const QString& nome, const ColunaAnexo& c, CalcScope escopo,
           const QString& grupo = {}) {
    auto* calc = banda.add<Calc>(nome, {c.x, 1, c.largura, 4});
    calc->font = fonteRelatorio(8, true);
    calc->hAlign = HAlign::Right;
    calc->field = c.campo;
    calc->scope = escopo;
    calc->group = grupo;
    calc->format = kMascara;
    return calc;
}

// Bold size-8 label. The pointer is returned so the caller can adjust it, as the revenue total
// label's alignment is.
Label* rotulo(Band& banda, const QString& nome, const QRectF& r, const QString& texto) {
    auto* l = banda.add<Label>(nome, r);
    l->font = fonteRelatorio(8, true);
    l->text = texto;
    return l;
}

}  // namespace

// bimestre must lie in 1 to 6 so that mes + 1 stays a valid month.
PeriodoBimestre periodoBimestre(int bimestre, int ano) {
    PeriodoBimestre p;
    // Bimester 3 of year Y gives mes 5: the range runs from 1 May Y to the day that
    // retorna_ultimo_dia_mes gives for June, and the previous range runs from 1 March Y to 30
    // April Y.
    const int mes = 2 * bimestre - 1;
    p.inicio = QDate(ano, mes, 1);
    p.fim = QDate(ano, mes + 1, funcoes::retorna_ultimo_dia_mes(mes + 1, ano));
    // The first bimester has no earlier bimester in the same year, so the previous range shrinks
    // to the single day 1 January of the year before.
    if (bimestre == 1) {
        p.inicioAnterior = p.fimAnterior = QDate(ano - 1, 1, 1);
    } else {
        // Two months back from a first day is again a first day, and the day before inicio ends
        // the month before, so the range covers exactly the two preceding months.
        p.inicioAnterior = p.inicio.addMonths(-2);
        p.fimAnterior = p.inicio.addDays(-1);
    }
    return p;
}

// Header period line: "Bimestre/ANO: ", then the chooser's month text in upper case, then " DE ",
// then the current exercise year as stored.
QString LrfSimples::linhaPeriodo() const {
    return QStringLiteral("Bimestre/ANO: ") + contexto().EdtMes.toUpper() + QStringLiteral(" DE ") +
           servicos().dm().ExercicioAtual;
}

RelatorioAnexo::LinhaTitulo LrfSimples::segundoTitulo() const {
    // An empty month text is replaced by a single space.
    return {QStringLiteral("peri"), contexto().EdtMes.isEmpty() ? QStringLiteral(" ") : contexto().EdtMes};
}

PeriodoBimestre LrfSimples::periodo() const {
    // Tag holds the bimester; the year is the current exercise, read as a number.
    return periodoBimestre(Tag, servicos().dm().ExercicioAtual.toInt());
}

// ---------------------------------------------------------------- revenue

TLrfSimplesReceita::TLrfSimplesReceita(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : LrfSimples(servicos, contexto, owner) {
    // This runs in the body of the final class's own constructor, so any virtual call that
    // montaLayout makes resolves to the overrides declared here.
    montaLayout();
}

QString TLrfSimplesReceita::titulo() const {
    return QStringLiteral("RECEITA - LRF Simples - Dados para Digitação");
}

// The rubric code, an untitled name column, then the three amounts that calcula selects. Each
// amount column is 42 wide with a gap of 1, from x 153 on.
QList<ColunaAnexo> TLrfSimplesReceita::colunas() const {
    // On Letter portrait an amount column is some 30 mm wide: the titles go on two lines, so that
    // "Anterior" and "Atual" are not lost under the box.
    return {
        {QStringLiteral("Rubrica"), QStringLiteral("N6"), 0, 30, HAlign::Left, {}, false},
        {QString(), QStringLiteral("NOME6"), 31, 120, HAlign::Left, {}, true},
        {QStringLiteral("Previsão\nAtualizada"), QStringLiteral("ORCADA_ATUAL"), 153, 42, HAlign::Right,
         kMascara, false},
        {QStringLiteral("Realizado no Bim\nAnterior"), QStringLiteral("MES_ANTERIOR"), 196, 42, HAlign::Right,
         kMascara, false},
        {QStringLiteral("Realizado no Bim\nAtual"), QStringLiteral("MES_ATUAL"), 239, 42, HAlign::Right,
         kMascara, false},
    };
}

void TLrfSimplesReceita::montaCorpo() {
    Report& r = Relatorio();
    Band& sum = r.summary();
    const QList<ColunaAnexo> cols = colunas();
    // "Total:" spans the name column (x 31, width 120) and is right-aligned, so it ends just
    // before the first amount column at x 153.
    rotulo(sum, QStringLiteral("ppRotuloTotais"), {31, 1, 120, 4}, QStringLiteral("Total:"))->hAlign =
        HAlign::Right;
    // Starting at 2 skips N6 and NOME6, which leaves one report-wide sum, named ppTotal plus the
    // field, under each of the three amount columns.
    for (int i = 2; i < cols.size(); ++i)
        soma(sum, QStringLiteral("ppTotal") + cols.at(i).campo, cols.at(i), CalcScope::Report);
    paraRetrato(Paper::Letter, 6.5);
}

bool TLrfSimplesReceita::calcula() {
    const PeriodoBimestre p = periodo();
    // Budget fichas only, in both bimesters: an extra-budgetary ficha (a deposit) may carry a revenue
    // code too.
    const shell::SqlCondition anterior = condicaoEntidade(QStringLiteral("R2.EMPRESA"));
    const shell::SqlCondition atual = condicaoEntidade(QStringLiteral("B.EMPRESA"));
    dataset::DataSet& cds = CdsRelatorio();
    cds.close();
    cds.setConnection(&servicos().dm().Conexao());
    // The previous bimester is a correlated subquery on the same N6, so a rubric with no receipts
    // then gets a NULL MES_ANTERIOR and keeps its row. A rubric appears only if RECEITA_NIVEL
    // returns it for the current range.
    cds.setCommandText(
        QStringLiteral(
            "SELECT A.N6, A.NOME6, SUM(A.ORCADA_ATUAL) AS ORCADA_ATUAL, SUM(A.MES) AS MES_ATUAL, "
            "(SELECT SUM(B2.MES) FROM RECEITA_NIVEL(?, ?) B2 INNER JOIN RECDIS R2 ON R2.FICHA = B2.FICHA "
            "WHERE B2.N6 = A.N6 AND R2.EXTRA = 'N' ") +
        anterior.sql +
        QStringLiteral(
            ") AS MES_ANTERIOR FROM RECEITA_NIVEL(?, ?) A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
            "WHERE B.EXTRA = 'N' ") +
        atual.sql + QStringLiteral(" GROUP BY A.N6, A.NOME6 ORDER BY A.N6"));
    // Parameters follow the order of the placeholders in the text. The subquery's range and its
    // entity parameters come first because the subquery's text precedes the outer FROM. The
    // current range and the outer entity parameters come next. Swapping the blocks would filter
    // each part with the other's dates.
    QVariantList params{p.inicioAnterior, p.fimAnterior};
    params += anterior.params;
    params << p.inicio << p.fim;
    params += atual.params;
    cds.setParams(params);
    cds.open();
    return true;
}

// ---------------------------------------------------------------- expense

TLrfSimplesDespesa::TLrfSimplesDespesa(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : LrfSimples(servicos, contexto, owner) {
    // As in the revenue report, virtual calls made by montaLayout from here resolve to this
    // class's overrides.
    montaLayout();
}

QString TLrfSimplesDespesa::titulo() const {
    return QStringLiteral("DESPESA - LRF Simples - Dados para Digitação");
}

// CATEC, then the five amounts in printed order. The dataset's PAGO field has no column.
QList<ColunaAnexo> TLrfSimplesDespesa::colunas() const {
    return {
        {QStringLiteral("Elemento"), QStringLiteral("CATEC"), 0, 40, HAlign::Left, {}, false},
        {QStringLiteral("Suplementação"), QStringLiteral("SUPLEMENTACAO"), 65, 42, HAlign::Right, kMascara,
         false},
        {QStringLiteral("Anulação"), QStringLiteral("ANULACAO"), 108, 42, HAlign::Right, kMascara, false},
        {QStringLiteral("Empenhos"), QStringLiteral("EMPENHADO"), 151, 42, HAlign::Right, kMascara, false},
        {QStringLiteral("Liquidação"), QStringLiteral("LIQUIADO"), 194, 42, HAlign::Right, kMascara, false},
        {QStringLiteral("Cancelamento"), QStringLiteral("CANCELAMENTO"), 238, 42, HAlign::Right, kMascara,
         false},
    };
}

void TLrfSimplesDespesa::montaCorpo() {
    Report& r = Relatorio();
    const QList<ColunaAnexo> cols = colunas();
    // Function is the outer group and sub-function the inner one. calcula orders the rows by
    // FUNCAO, SUBFUNCAO and CATEC, so each group's rows arrive together.
    const struct {
        const char* nome;
        const char* campo;
        const char* rotulo;
    } grupos[] = {{"ppGroupFuncao", "FUNCAO", "Função:"}, {"ppGroupSubfuncao", "SUBFUNCAO", "Subfunção:"}};
    for (const auto& g : grupos) {
        Group& grupo = r.addGroup(QString::fromLatin1(g.nome), QString::fromLatin1(g.campo));
        grupo.keepTogether = true;
        Band& cab = grupo.header();
        cab.height = 6;
        rotulo(cab, QString::fromLatin1(g.nome) + QStringLiteral("Rotulo"), {0, 1, 30, 4},
               QString::fromUtf8(g.rotulo));
        // The header prints the group's current value; the DataField takes the same name as the
        // field it shows.
        auto* campo = cab.add<DataField>(QString::fromLatin1(g.campo), {31, 1, 40, 4});
        campo->font = fonteRelatorio(8, true);
        campo->field = QString::fromLatin1(g.campo);
        Band& rod = grupo.footer();
        rod.height = 6;
        // Starting at 1 skips CATEC, so each footer sums the five amounts with group scope.
        // Prefixing the group's name keeps the names of the two footers' totals distinct.
        for (int i = 1; i < cols.size(); ++i)
            soma(rod, QString::fromLatin1(g.nome) + cols.at(i).campo, cols.at(i), CalcScope::Group,
                 grupo.name);
    }
    Band& sum = r.summary();
    // "Total:" sits over the CATEC column (x 0, width 40), followed by one report-wide sum per
    // amount column.
    rotulo(sum, QStringLiteral("ppRotuloTotais"), {0, 1, 40, 4}, QStringLiteral("Total:"));
    for (int i = 1; i < cols.size(); ++i)
        soma(sum, QStringLiteral("ppTotal") + cols.at(i).campo, cols.at(i), CalcScope::Report);
    paraRetrato(Paper::A4, 6.5);
}

bool TLrfSimplesDespesa::calcula() {
    const PeriodoBimestre p = periodo();
    const shell::SqlCondition entidade = condicaoEntidade(QStringLiteral("DESDIS.EMPRESA"));
    db::Connection& conexao = servicos().dm().Conexao();
    // Joins the three grouping fields as text with '|' so that rows from different queries can be
    // matched: FUNCAO 10, SUBFUNCAO 301 and CATEC C give the key 10|301|C.
    auto chave = [](const dataset::DataSet& q) {
        return q.asString(QStringLiteral("FUNCAO")) + u'|' + q.asString(QStringLiteral("SUBFUNCAO")) + u'|' +
               q.asString(QStringLiteral("CATEC"));
    };
    // The four sums by function, sub-function and category. They and the list keep to the budget
    // lines (EXTRA 'N'): the commitments and DESPESA_NIVEL also hold the extra-budgetary fichas, which
    // belong to no function of the fiscal report.
    const struct {
        const char* campo;
        const char* sql;
    } somas[] = {
        {"CANCELAMENTO",
         "SELECT DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC, SUM(VADEM) AS VALOR FROM DESPES "
         "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE DESDIS.EXTRA = 'N' AND DATAE BETWEEN ? AND "
         "? "
         "AND VADEM < 0 "},
        {"EMPENHADO",
         "SELECT DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC, SUM(VADEM) AS VALOR FROM DESPES "
         "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE DESDIS.EXTRA = 'N' AND DATAE BETWEEN ? AND "
         "? "
         "AND VADEM > 0 "},
        {"ANULACAO",
         "SELECT DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC, SUM(VALOR) AS VALOR FROM DESALD "
         "INNER JOIN DESDIS ON DESDIS.FICHA = DESALD.FICHA WHERE DESDIS.EXTRA = 'N' AND DTLAN BETWEEN ? AND "
         "? "
         "AND VALOR < 0 "},
        {"SUPLEMENTACAO",
         "SELECT DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC, SUM(VALOR) AS VALOR FROM DESALD "
         "INNER JOIN DESDIS ON DESDIS.FICHA = DESALD.FICHA WHERE DESDIS.EXTRA = 'N' AND DTLAN BETWEEN ? AND "
         "? "
         "AND VALOR > 0 "},
    };
    // valores[field][key] holds each of the four sums, with one inner hash per field; a key that a
    // query does not return is simply absent.
    QHash<QString, QHash<QString, QVariant>> valores;
    dataset::DataSet q;
    q.setConnection(&conexao);
    // The sign splits each table: a negative VADEM is a cancellation and a positive one a
    // commitment; a negative DESALD VALOR is a reduction and a positive one a supplement. Each row
    // therefore counts in exactly one field. One DataSet serves all four queries and is closed
    // before its text and parameters change.
    for (const auto& s : somas) {
        q.close();
        q.setCommandText(QString::fromLatin1(s.sql) + entidade.sql +
                         QStringLiteral(" GROUP BY DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC"));
        // The two dates fill the BETWEEN placeholders, and the entity parameters follow because
        // entity.sql is appended after them.
        q.setParams(QVariantList{p.inicio, p.fim} + entidade.params);
        q.open();
        for (q.first(); !q.eof(); q.next())
            valores[QString::fromLatin1(s.campo)][chave(q)] = q.value(QStringLiteral("VALOR"));
    }
    q.close();

    // The combinations liquidated or paid in the bimester.
    q.setCommandText(
        QStringLiteral(
            "SELECT DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC, SUM(A.LIQMES) AS LIQUIADO, "
            "SUM(A.PAGOMES) AS PAGO FROM DESPESA_NIVEL(?, ?) A INNER JOIN DESDIS ON DESDIS.FICHA = A.FICHA "
            "WHERE DESDIS.EXTRA = 'N' ") +
        entidade.sql +
        QStringLiteral(" GROUP BY DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC "
                       "ORDER BY DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.CATEC"));
    // Same dates and entity parameters as the sums. The ORDER BY gives the group bands their
    // contiguous rows.
    q.setParams(QVariantList{p.inicio, p.fim} + entidade.params);
    q.open();

    // The report dataset is rebuilt on each calcula: it is created empty with the listing's
    // fields, then filled row by row.
    dataset::DataSet& cds = CdsRelatorio();
    cds.close();
    cds.createDataSet({dataset::FieldDef::string(QStringLiteral("FUNCAO"), 2),
                       dataset::FieldDef::string(QStringLiteral("SUBFUNCAO"), 3),
                       dataset::FieldDef::string(QStringLiteral("CATEC"), 12),
                       dataset::FieldDef::decimal(QStringLiteral("LIQUIADO"), 2),
                       dataset::FieldDef::decimal(QStringLiteral("PAGO"), 2),
                       dataset::FieldDef::decimal(QStringLiteral("SUPLEMENTACAO"), 2),
                       dataset::FieldDef::decimal(QStringLiteral("ANULACAO"), 2),
                       dataset::FieldDef::decimal(QStringLiteral("EMPENHADO"), 2),
                       dataset::FieldDef::decimal(QStringLiteral("CANCELAMENTO"), 2)});
    // Only the keys that this query returns become lines. A sum whose key it lacks stays unused in
    // valores.
    for (q.first(); !q.eof(); q.next()) {
        const QString k = chave(q);
        cds.append();
        // These five fields are copied straight from the liquidation row under the same names.
        for (const char* campo : {"FUNCAO", "SUBFUNCAO", "CATEC", "LIQUIADO", "PAGO"})
            cds.setValue(QString::fromLatin1(campo), q.value(QString::fromLatin1(campo)));
        for (const auto& s : somas) {
            const QString campo = QString::fromLatin1(s.campo);
            const QVariant v = valores.value(campo).value(k);
            // A key missing from a sum's hash, or a NULL sum, leaves that field unset rather than
            // writing zero.
            if (v.isValid() && !v.isNull())
                cds.setValue(campo, v);
        }
        cds.post();
    }
    q.close();
    return true;
}

}  // namespace karvo::reports
