/*
 * Prints the rates annex. instrucao reads every column of the month's rows, ordered by entity and
 * code. montaCorpo groups the report by ENTIDADE, starting each group on a new page, and draws a
 * fixed card in the detail band: one title row and four rows of label, rate field and legal-ground
 * field. Each fetched row therefore prints as one such card.
 */
#include "reports/annual/Prest_Anexo_XXXIV.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmPrest_Anexo_XXXIV::TFrmPrest_Anexo_XXXIV(shell::ServicosRelatorio& servicos,
                                             const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXXIV::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO XXXIV - DEMONSTRATIVO DAS ALÍQUOTAS DE CONTRIBUIÇÃO AO RPPS");
}

Instrucao TFrmPrest_Anexo_XXXIV::instrucao(const shell::SqlCondition& filtroEntidade) const {
    Instrucao i;
    i.sql = QStringLiteral(
                "SELECT *  FROM      TCEMT_ANX_XXXIV  WHERE      MES = ?      AND ANO = (SELECT CADCLI.MEXER "
                "FROM "
                "CADCLI) ") +
            filtroEntidade.sql + QStringLiteral(" ORDER BY ENTIDADE, CODIGO");
    // The month fills the single placeholder ahead of the entity filter's values; the year comes
    // from CADCLI.
    i.parametros << contexto().MesATU;
    i.parametros += filtroEntidade.params;
    return i;
}

void TFrmPrest_Anexo_XXXIV::montaCorpo() {
    Report& r = Relatorio();
    Group& g = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("ENTIDADE"));
    g.startOnNewPage = true;

    constexpr double kIdentificacao = 70;
    constexpr double kAliquota = 40;
    // Whatever width is left after the 70 and 40 columns; the three columns sit at x 0, 70 and
    // 110.
    const double kFundamento = kLarguraRelatorio - kIdentificacao - kAliquota;
    Band& det = r.detail();
    const auto celula = [](TextElement* e, bool negrito) {
        e->font = fonteRelatorio(8, negrito);
        e->border.sides = Border::All;
        e->paddingMm = 1;
        e->vAlign = VAlign::Middle;
    };
    double y = 2;
    const char* const titulos[] = {"IDENTIFICAÇÃO", "ALÍQUOTA", "FUNDAMENTO LEGAL"};
    const double xs[] = {0, kIdentificacao, kIdentificacao + kAliquota};
    const double larguras[] = {kIdentificacao, kAliquota, kFundamento};
    for (int i = 0; i < 3; ++i) {
        // Elements are named ppTituloCartao1 to ppTituloCartao3.
        auto* t = det.add<Label>(QStringLiteral("ppTituloCartao%1").arg(i + 1), {xs[i], y, larguras[i], 6});
        celula(t, true);
        t->hAlign = HAlign::Center;
        t->background = corSilver();
        t->text = QString::fromUtf8(titulos[i]);
    }
    y += 6;
    // The rate field's name is reused as the DataField's name and, after "ppRotulo", as the
    // label's name, for example ppRotuloAL_PATRONAL.
    const struct {
        const char* rotulo;
        const char* aliquota;
        const char* fundamento;
    } linhas[] = {{"Contribuição  Patronal", "AL_PATRONAL", "FU_PATRONAL"},
                  {"Contribuição Servidores", "AL_SERVIDOR", "FU_SERVIDOR"},
                  {"Contribuição Inativos", "AL_INATIVOS", "FU_INATIVOS"},
                  {"Contribuição Pensionistas", "AL_PENSIONI", "FU_PENSIONI"}};
    for (const auto& l : linhas) {
        auto* rotulo = det.add<Label>(QStringLiteral("ppRotulo") + QString::fromLatin1(l.aliquota),
                                      {xs[0], y, larguras[0], 6});
        celula(rotulo, false);
        rotulo->text = QString::fromUtf8(l.rotulo);
        auto* aliquota = det.add<DataField>(QString::fromLatin1(l.aliquota), {xs[1], y, larguras[1], 6});
        celula(aliquota, false);
        aliquota->field = QString::fromLatin1(l.aliquota);
        aliquota->format = mascaraValor();
        aliquota->hAlign = HAlign::Right;
        auto* fundamento = det.add<DataField>(QString::fromLatin1(l.fundamento), {xs[2], y, larguras[2], 6});
        celula(fundamento, false);
        fundamento->field = QString::fromLatin1(l.fundamento);
        // Long legal text wraps by word, and the field may grow taller than its 6 units.
        fundamento->wrap = WrapMode::Word;
        fundamento->autoStretch = true;
        y += 6;
    }
    // Height is 2 + 6 + 4*6 + 4 = 36: the title row, four rows and a bottom margin of 4.
    det.height = y + 4;
}

}  // namespace karvo::reports
