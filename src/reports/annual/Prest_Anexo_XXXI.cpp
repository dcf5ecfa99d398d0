/*
 * Holds a label-and-value annex base plus three annexes built on it. The base keeps a table name,
 * a header caption and a list of rows, each with a label, an optional note and a field. Its
 * instrucao sums each row's field over the month's rows, and montaCorpo draws those rows as a
 * two-column card in the detail band. The three annexes only supply table, caption, rows and
 * title, and each calls montaLayout from its own constructor.
 */
#include "reports/annual/Prest_Anexo_XXXI.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// Width of the label column; the value column starts at this x.
constexpr double kRotulo = 180;
constexpr double kValor = 60;

}  // namespace

// The table name is read as Latin-1 and the caption as UTF-8, so accented captions such as
// "DESTINAÇÃO" keep their letters. The row list is moved in.
RelatorioRotulosValores::RelatorioRotulosValores(shell::ServicosRelatorio& servicos,
                                                 const ContextoImpressao& contexto, QWidget* owner,
                                                 const char* tabela, const char* cabecalho,
                                                 QList<LinhaValor> linhas)
    : RelatorioAnexo(servicos, contexto, owner),
      m_tabela(QString::fromLatin1(tabela)),
      m_cabecalho(QString::fromUtf8(cabecalho)),
      m_linhas(std::move(linhas)) {}

// Field names in the same order as m_linhas, so the summed columns follow the printed rows; an
// empty row list gives an empty list.
QStringList RelatorioRotulosValores::camposSoma() const {
    QStringList campos;
    for (const LinhaValor& l : m_linhas)
        campos << QString::fromLatin1(l.campo);
    return campos;
}

// With fields VL_PREF and VL_CAMA this yields "SELECT  CAST(SUM(VL_PREF) AS NUMERIC(18,2)) as
// VL_PREF,  CAST(SUM(VL_CAMA) ...". The leading spaces keep SELECT apart from the first term.
// Having no GROUP BY, the query returns exactly one row, with NULL sums when no row matches.
Instrucao RelatorioRotulosValores::instrucao(const shell::SqlCondition& filtroEntidade) const {
    QStringList somas;
    for (const QString& c : camposSoma())
        somas << QStringLiteral("  CAST(SUM(") + c + QStringLiteral(") AS NUMERIC(18,2)) as ") + c;
    Instrucao i;
    i.sql = QStringLiteral("SELECT") + somas.join(u',') + QStringLiteral("  FROM      ") + m_tabela +
            QStringLiteral("  WHERE      MES = ?      AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) ") +
            filtroEntidade.sql;
    // The month is the only bound value before the entity filter's own values, which matches the
    // placeholder order; the year comes from the CADCLI subquery.
    i.parametros << contexto().MesATU;
    i.parametros += filtroEntidade.params;
    return i;
}

void RelatorioRotulosValores::montaCorpo() {
    Band& det = Relatorio().detail();
    double y = 2;
    // Generic lambda, so the same cell styling serves both Label and DataField elements.
    const auto celula = [](auto* e, double pontos, bool negrito) {
        e->font = fonteRelatorio(pontos, negrito);
        e->border.sides = Border::All;
        e->paddingMm = 1;
        e->vAlign = VAlign::Middle;
    };
    auto* cab = det.add<Label>(QStringLiteral("ppCabecalho"), {0, y, kRotulo, 6});
    celula(cab, 8, true);
    cab->background = corSilver();
    cab->hAlign = HAlign::Center;
    cab->text = m_cabecalho;
    auto* cabValor = det.add<Label>(QStringLiteral("ppCabecalhoValor"), {kRotulo, y, kValor, 6});
    celula(cabValor, 8, true);
    cabValor->background = corSilver();
    cabValor->hAlign = HAlign::Center;
    cabValor->text = QStringLiteral("VALOR R$");
    // Rows are 6 high, or 9 when they carry a note. XXXI has nine plain rows and three noted ones,
    // so y ends at 2 + 6 + 9*6 + 3*9 = 89 and the band is 91 high.
    y += 6;
    for (const LinhaValor& l : m_linhas) {
        const QString campo = QString::fromLatin1(l.campo);
        const double altura = l.nota ? 9 : 6;
        auto* r = det.add<Label>(QStringLiteral("ppRotulo") + campo, {0, y, kRotulo, altura});
        celula(r, 8, false);
        // A noted row keeps its label at the top so that the note, placed at y + 4.5 and 4 high,
        // fits below it inside the same 9-high cell.
        r->vAlign = l.nota ? VAlign::Top : VAlign::Middle;
        r->text = QString::fromUtf8(l.rotulo);
        if (l.nota) {
            auto* n = det.add<Label>(QStringLiteral("ppNota") + campo, {1, y + 4.5, kRotulo - 2, 4});
            n->font = fonteRelatorio(7);
            n->text = QString::fromUtf8(l.nota);
        }
        // Named and bound by the same field, reading the single summed row.
        auto* f = det.add<DataField>(campo, {kRotulo, y, kValor, altura});
        celula(f, 8, false);
        f->field = campo;
        f->format = mascaraValor();
        f->hAlign = HAlign::Right;
        y += altura;
    }
    // Leaves a margin of 2 below the card, matching the starting y of 2.
    det.height = y + 2;
}

// Fields and labels of XXXI; each field must be a column of ZOZAV_ANX_XXXI, since instrucao sums
// it by name.
TFrmPrest_Anexo_XXXI::TFrmPrest_Anexo_XXXI(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioRotulosValores(
          servicos, contexto, owner, "ZOZAV_ANX_XXXI", "ORIGEM",
          {{"CONTRIBUIÇÃO DE SERVIDORES DA PREFEITURA", nullptr, "VALOR_SERV_PRF"},
           {"CONTRIBUIÇÃO DE SERVIDORES DA CÂMARA", nullptr, "VALOR_SERV_CAM"},
           {"CONTRIBUIÇÃO DE SERVIDORES DA ADM. INDIRETA", "(IDENTIFICAR)", "VALOR_SERV_ADM"},
           {"CONTRIBUIÇÃO PATRONAL DA PREFEITURA", nullptr, "VALOR_PATR_PRF"},
           {"CONTRIBUIÇÃO PATRONAL DA CÂMARA", nullptr, "VALOR_PATR_CAM"},
           {"CONTRIBUIÇÃO PATRONAL DA ADM. INDIRETA", "(IDENTIFICAR)", "VALOR_PATR_ADM"},
           {"CONTRIBUIÇÃO DE INATIVOS E PENSIONISTAS", nullptr, "VALOR_INAT_PEN"},
           {"RESULTADO DE APLICAÇÕES FINANCEIRAS", "(receitas brutas do Mês)", "VALOR_APLC_FIN"},
           {"RECEBIMENTOS DE COMPENSAÇÃO FINANCEIRA", nullptr, "VALOR_COMP_FIN"},
           {"RECEBIMENTO DE MULTAS E JUROS DE MORA", nullptr, "VALOR_MULT_JUR"},
           {"OUTRAS RECEITAS", nullptr, "VALOR_OUTR_REC"},
           {"TOTAL", nullptr, "VALOR_TOTAL"}}) {
    // Building here rather than in the base constructor makes titulo resolve to this class.
    montaLayout();
}

QString TFrmPrest_Anexo_XXXI::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXXI - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS RELATIVAS ÀS ORIGENS DOS "
        "RECURSOS "
        "PREVIDENCIÁRIOS");
}

// XXXII reads TCEMT_ANX_XXXII, with four rows and no notes.
TFrmPrest_Anexo_XXXII::TFrmPrest_Anexo_XXXII(shell::ServicosRelatorio& servicos,
                                             const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioRotulosValores(
          servicos, contexto, owner, "TCEMT_ANX_XXXII", "DESTINAÇÃO",
          {{"PROVENTOS E PENSÕES", nullptr, "VL_PROV"},
           {"OUTROS BENEFÍCIOS PREVIDENCIÁRIOS", nullptr, "VL_OUTR"},
           {"DESPESAS ADMINISTRATIVAS (art. 15, Portaria MPS n° 402/2008)", nullptr, "VL_DADM"},
           {"DESPESAS COM APLICAÇÕES FINANCEIRAS (art. 15 II, Portaria MPS n° 402/2008)", nullptr,
            "VL_DAPL"}}) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXXII::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO XXXII - DEMONSTRATIVO ANALÍTICO DA UTILIZAÇÃO DOS RECURSOS");
}

// XXXIII reads TCEMT_ANX_XXXIII, with four rows and no notes.
TFrmPrest_Anexo_XXXIII::TFrmPrest_Anexo_XXXIII(shell::ServicosRelatorio& servicos,
                                               const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioRotulosValores(servicos, contexto, owner, "TCEMT_ANX_XXXIII", "REMUNERAÇÃO",
                              {{"SERVIDORES DA PREFEITURA", nullptr, "VL_PREF"},
                               {"SERVIDORES DA CÂMARA", nullptr, "VL_CAMA"},
                               {"SERVIDORES DA ADMINISTRAÇÃO INDIRETA", nullptr, "VL_ADMI"},
                               {"INATIVOS E PENSIONISTAS ACIMA DO LIMITE DO RGPS", nullptr, "VL_INAT"}}) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXXIII::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXXIII - DEMONSTRATIVO DO VALOR TOTAL DA REMUNERAÇÃO UTILIZADA COMO BASE DE "
        "CÁLCULO DA "
        "CONTRIBUIÇÃO PREVIDENCIÁRIA");
}

}  // namespace karvo::reports
