/*
 * Builds Subanexos VII and VIII on a shared base that differs only in a flag. The flag picks the
 * source table, the column headings and the second title line. The query sums 32 named fields into
 * one row. colunas() is empty, so montaCorpo draws the whole detail band itself as a fixed grid:
 * four areas by eight amounts, under the PATRONAL and SERVIDORES headings. camposSoma lists the
 * same 32 field names for the query and the grid. montaCorpo must therefore stay in step with
 * kPrefixos, kLinhas and the eight-column count.
 */
#include "reports/annual/Prest_Anexo_VII.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// kPrefixos and kLinhas are parallel arrays. For example, index 2 gives the "FU_" fields on the
// "Fundeb 60%" row.
const char* const kPrefixos[] = {"ED_", "SA_", "FU_", "DE_"};
const char* const kLinhas[] = {"Educação", "Saúde", "Fundeb 60%", "Demais Segurados"};

// The grid width is 40.988 + 8 × 30 = 280.988, the same right edge as the other anexos.
constexpr double kColunaTitulo = 40.988;  // the row titles
constexpr double kColuna = 30;            // each amount

// Every grid cell label is bordered, word-wrapped and vertically centred. The pointer is returned
// so callers can set a background or padding directly on the call.
Label* rotulo(Band& band, const QString& nome, const QRectF& rect, const QString& texto, double pontos,
              bool negrito, HAlign alinhamento = HAlign::Center) {
    auto* l = band.add<Label>(nome, rect);
    l->font = fonteRelatorio(pontos, negrito);
    l->hAlign = alinhamento;
    l->vAlign = VAlign::Middle;
    l->wrap = WrapMode::Word;
    l->border.sides = Border::All;
    l->text = texto;
    return l;
}

}  // namespace

RelatorioPrevidencia::RelatorioPrevidencia(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner,
                                           bool regimeProprio)
    : RelatorioAnexo(servicos, contexto, owner), m_regimeProprio(regimeProprio) {}

// 4 prefixes × 8 give 32 names, ED_VALOR1 through DE_VALOR8, grouped by prefix.
QStringList RelatorioPrevidencia::camposSoma() const {
    QStringList campos;
    for (const char* p : kPrefixos) {
        for (int i = 1; i <= 8; ++i)
            campos << QString::fromLatin1(p) + QStringLiteral("VALOR") + QString::number(i);
    }
    return campos;
}

// Each name becomes CAST(SUM(x) AS NUMERIC(18,2)) as x. With no GROUP BY, every matching entity
// row is summed into a single result row.
Instrucao RelatorioPrevidencia::instrucao(const shell::SqlCondition& filtroEntidade) const {
    QStringList somas;
    for (const QString& c : camposSoma())
        somas << QStringLiteral("  CAST(SUM(") + c + QStringLiteral(") AS NUMERIC(18,2)) as ") + c;
    Instrucao i;
    // The flag chooses the table: TCEMT_ANX_VII for the own-regime report and TCEMT_ANX_VIII
    // otherwise. The filter text is appended after the year condition.
    i.sql = QStringLiteral("SELECT") + somas.join(u',') + QStringLiteral("   FROM      ") +
            (m_regimeProprio ? QStringLiteral("TCEMT_ANX_VII") : QStringLiteral("TCEMT_ANX_VIII")) +
            QStringLiteral("  WHERE      MES = ?      AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) ") +
            filtroEntidade.sql;
    // The month is bound as the raw MesATU text, unlike the anexos that convert it or use mes().
    i.parametros << contexto().MesATU;
    i.parametros += filtroEntidade.params;
    return i;
}

void RelatorioPrevidencia::montaCorpo() {
    Band& det = Relatorio().detail();
    // The height adds up as 2 top margin + 6 heading + 14 titles + 4 rows × 6 + 2 bottom margin =
    // 48.
    det.height = 2 + 6 + 14 + 4 * 6 + 2;
    const double topo = 2;
    // Headings: "SEGURADOS" over the row titles, "PATRONAL" over columns 1 to 4, "SERVIDORES" over 5 to 8.
    rotulo(det, QStringLiteral("ppSegurados"), {0, topo, kColunaTitulo, 20}, QStringLiteral("SEGURADOS"), 8,
           true)
        ->background = corSilver();
    rotulo(det, QStringLiteral("ppPatronal"), {kColunaTitulo, topo, 4 * kColuna, 6},
           QStringLiteral("PATRONAL"), 8, true)
        ->background = corSilver();
    rotulo(det, QStringLiteral("ppServidores"), {kColunaTitulo + 4 * kColuna, topo, 4 * kColuna, 6},
           QStringLiteral("SERVIDORES"), 8, true)
        ->background = corSilver();
    // Title c labels column c + 1 and the fields ending in c + 1. Both regimes keep the same
    // eight-column shape.
    const QStringList titulos = m_regimeProprio
                                    ? QStringList{QStringLiteral("Saldo Anterior não Transferido"),
                                                  QStringLiteral("Liquidado no Mês R$"),
                                                  QStringLiteral("Transferido no Mês R$"),
                                                  QStringLiteral("Saldo Devedor p/ o Mês Seguinte"),
                                                  QStringLiteral("Saldo Anterior não recolhido"),
                                                  QStringLiteral("Retido no Mês R$"),
                                                  QStringLiteral("Recolhido no Mês R$"),
                                                  QStringLiteral("Saldo Devedor p/ o Mês Seguinte")}
                                    : QStringList{QStringLiteral("Saldo Anterior não Pago"),
                                                  QStringLiteral("Liquidado no Mês R$"),
                                                  QStringLiteral("Pago no Mês R$"),
                                                  QStringLiteral("Saldo Devedor p/ o Mês Seguinte"),
                                                  QStringLiteral("Saldo Anterior não recolhido"),
                                                  QStringLiteral("Retido R$"),
                                                  QStringLiteral("Recolhido R$"),
                                                  QStringLiteral("Saldo Devedor p/ o Mês Seguinte")};
    // The column titles sit at y = topo + 6, directly under the two 6-high headings.
    for (int c = 0; c < 8; ++c) {
        rotulo(det, QStringLiteral("ppTituloValor%1").arg(c + 1),
               {kColunaTitulo + c * kColuna, topo + 6, kColuna, 14}, titulos.at(c), 7, true)
            ->background = corSilver();
    }
    // A row per area.
    for (int l = 0; l < 4; ++l) {
        // For example, l = 3 gives y = 22 + 18 = 40, so the row ends at 46 and leaves the 2 bottom
        // margin.
        const double y = topo + 20 + l * 6;
        rotulo(det, QStringLiteral("ppLinha%1").arg(l + 1), {0, y, kColunaTitulo, 6},
               QString::fromUtf8(kLinhas[l]), 8, true, HAlign::Left)
            ->paddingMm = 1;
        for (int c = 0; c < 8; ++c) {
            // Each data field's component name equals its field name. For example, SA_VALOR5 sits
            // at x = 40.988 + 4 × 30 = 160.988.
            const QString campo =
                QString::fromLatin1(kPrefixos[l]) + QStringLiteral("VALOR") + QString::number(c + 1);
            auto* f = det.add<DataField>(campo, {kColunaTitulo + c * kColuna, y, kColuna, 6});
            f->field = campo;
            f->format = mascaraValor();
            f->font = fonteRelatorio(8);
            f->hAlign = HAlign::Right;
            f->vAlign = VAlign::Middle;
            f->border.sides = Border::All;
            f->paddingMm = 1;
        }
    }
}

TFrmPrest_Anexo_VII::TFrmPrest_Anexo_VII(shell::ServicosRelatorio& servicos,
                                         const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioPrevidencia(servicos, contexto, owner, true) {
    montaLayout();
}

QString TFrmPrest_Anexo_VII::titulo() const {
    return QStringLiteral(
        "TCE-MS - SUBANEXO VII - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS ÀS CONTRIBUIÇÕES "
        "PREVIDENCIARIAS");
}

// This supplies a component name and text pair for the base layout's second title line.
RelatorioAnexo::LinhaTitulo TFrmPrest_Anexo_VII::segundoTitulo() const {
    return {QStringLiteral("ppTitulo4"), QStringLiteral("AO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL (RPPS)")};
}

TFrmPrest_Anexo_VIII::TFrmPrest_Anexo_VIII(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioPrevidencia(servicos, contexto, owner, false) {
    montaLayout();
}

QString TFrmPrest_Anexo_VIII::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO VIII - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS ÀS CONTRIBUIÇÕES "
        "PREVIDENCIARIAS");
}

RelatorioAnexo::LinhaTitulo TFrmPrest_Anexo_VIII::segundoTitulo() const {
    return {QStringLiteral("ppTitulo3"),
            QStringLiteral("AO REGIME GERAL DE PREVIDÊNCIA SOCIAL (RGPS - INSS)")};
}

}  // namespace karvo::reports
