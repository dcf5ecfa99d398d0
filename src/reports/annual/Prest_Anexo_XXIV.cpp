/*
 * Builds the two tax-benefit subannexes, XXIV and XXV, which read TCEMT_ANX_XXIV and TCEMT_ANX_XXV
 * for the chosen month. Each keeps a single column for the law and its date. montaCorpo calls
 * leiEData, which looks up the LEI field and splits its area into a padded law number, an optional
 * dash and the date. numeroLei is declared in the header, so other code can use it too.
 */
#include "reports/annual/Prest_Anexo_XXIV.h"

#include <QRegularExpression>

namespace karvo::reports {

using namespace karvo::report;

namespace {

// The law number padded, then " -" and the law's date, inside the first column.
void leiEData(Report& r, double larguraLei, bool traco) {
    auto* lei = r.find<DataField>(QStringLiteral("LEI"));
    // Copied before the width changes, because the date must still end at the column's original
    // right edge. In XXIV the law gets 0..16, the dash 16..20 and the date 20..44. In XXV, which
    // has no dash, the law gets 0..20 and the date 20..44.
    const QRectF area = lei->rect;
    lei->rect.setWidth(larguraLei);
    // The field still reads LEI; only its printed text passes through numeroLei.
    lei->onPrint = [](ElementEvent& e) { e.text = numeroLei(e.value.toString()); };
    Band& det = r.detail();
    double x = area.left() + larguraLei;
    if (traco) {
        auto* t = det.add<Label>(QStringLiteral("ppTracoLei"), {x, area.top(), 4, area.height()});
        t->font = fonteRelatorio(8);
        t->text = QStringLiteral(" -");
        x += 4;
    }
    // The width area.right() - x fills whatever the law and the dash leave, and the field reads
    // DATA from the row.
    auto* data = det.add<DataField>(QStringLiteral("DATA"), {x, area.top(), area.right() - x, area.height()});
    data->field = QStringLiteral("DATA");
    data->format = QStringLiteral("dd/MM/yyyy");
    data->font = fonteRelatorio(8);
}

}  // namespace

QString numeroLei(const QString& lei) {
    // Built once, and it matches only a string made entirely of digits, so empty text never
    // matches.
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    const QString t = lei.trimmed();
    // Text with any non-digit, or empty text, comes back untouched and untrimmed; only all-digit
    // text is trimmed and padded.
    if (!digitos.match(t).hasMatch())
        return lei;
    // Pads on the left to six characters, so ' 12 ' gives '000012'. rightJustified does not
    // truncate by default, so '1234567' keeps all seven digits.
    return t.rightJustified(6, u'0');
}

TFrmPrest_Anexo_XXIV::TFrmPrest_Anexo_XXIV(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXIV::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXIV - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS A BENEFÍCIOS "
        "FISCAIS "
        "CONCEDIDOS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XXIV::colunas() const {
    return {
        {QStringLiteral("Nº Lei - Data"), QStringLiteral("LEI"), 0, 44, HAlign::Left, {}, false},
        {QStringLiteral("Segmento"), QStringLiteral("SEGMENTO"), 45, 60, HAlign::Left, {}, true},
        {QStringLiteral("Vigência da Concessão"), QStringLiteral("VIGENCIA"), 106, 34, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Valor Estimado da Renúncia R$"), QStringLiteral("VALOR"), 141, 40, HAlign::Right,
         mascaraValor(), false},
        {QStringLiteral("Tipo Benefício Fiscal"),
         QStringLiteral("TIPOBENEFICIO"),
         182,
         40,
         HAlign::Left,
         {},
         true},
        {QStringLiteral("Finalidade"), QStringLiteral("FINALIDADE"), 223, 57.988, HAlign::Left, {}, true},
    };
}

Instrucao TFrmPrest_Anexo_XXIV::instrucao(const shell::SqlCondition& filtroEntidade) const {
    Instrucao i;
    i.sql = QStringLiteral(
                "SELECT * FROM TCEMT_ANX_XXIV WHERE EXTRACT(MONTH FROM DATA) = ? "
                "AND EXTRACT(YEAR FROM DATA) = (SELECT CADCLI.MEXER FROM CADCLI) ") +
            filtroEntidade.sql;
    // The month string converts with toInt. Text that is not a number gives 0, which no extracted
    // month equals, so the report then finds no rows.
    i.parametros << contexto().MesATU.toInt();
    i.parametros += filtroEntidade.params;
    return i;
}

void TFrmPrest_Anexo_XXIV::montaCorpo() {
    // 16 units for the law number, followed by the 4-unit dash.
    leiEData(Relatorio(), 16, true);
}

TFrmPrest_Anexo_XXV::TFrmPrest_Anexo_XXV(shell::ServicosRelatorio& servicos,
                                         const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXV::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXV - DEMONSTRATIVO ANALÍTICO DO CADASTRO DE BENEFICIÁRIOS DE BENEFÍCIOS FISCAIS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XXV::colunas() const {
    return {
        {QStringLiteral("N.º Lei/Data"), QStringLiteral("LEI"), 0, 44, HAlign::Left, {}, false},
        {QStringLiteral("Empresa Cadastrada"), QStringLiteral("EMPRESA"), 45, 180, HAlign::Left, {}, true},
        {QStringLiteral("Vigência da Concessão"), QStringLiteral("VIGENCIA"), 226, 54.988, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
    };
}

Instrucao TFrmPrest_Anexo_XXV::instrucao(const shell::SqlCondition& filtroEntidade) const {
    Instrucao i;
    i.sql =
        QStringLiteral(
            "SELECT * FROM TCEMT_ANX_XXV WHERE EXTRACT(MONTH FROM DATA) = ? AND EXTRACT(YEAR FROM DATA) = "
            "(SELECT CADCLI.MEXER FROM CADCLI) ") +
        filtroEntidade.sql;
    // Same month conversion as XXIV: a non-numeric MesATU becomes 0 and matches nothing.
    i.parametros << contexto().MesATU.toInt();
    i.parametros += filtroEntidade.params;
    return i;
}

void TFrmPrest_Anexo_XXV::montaCorpo() {
    // A wider law area of 20 and no dash, so the date still starts at 20.
    leiEData(Relatorio(), 20, false);
}

}  // namespace karvo::reports
