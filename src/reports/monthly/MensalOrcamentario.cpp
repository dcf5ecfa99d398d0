/*
 * Shared machinery of the monthly budget reports. RelatorioMensal turns Tag and the exercise year
 * into a period, builds bound filters, runs statements into CdsRelatorio and reshapes the
 * landscape layout for Letter paper. The receita_nivel helpers define the six amount columns and
 * the zero-line test. RelatorioReceitaNivel combines them: a subclass builds its groups and then
 * calls fechaCorpo to hide all-zero lines and set the page. In calcula it calls abreNiveis to open
 * RECEITA_NIVEL's rows for the month.
 */
#include "reports/monthly/MensalOrcamentario.h"

#include "platform/core/Decimal.h"
#include "platform/report/Calc.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

bool zero(const QVariant& v) {
    if (v.isNull())
        return true;
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().isZero();
    return v.toDouble() == 0;
}

// Laid out on the common landscape width, then scaled to the page.
constexpr double kXValores = 114.0;
// Amount column i starts at 114 + i * 27.8 and is 0.6 narrower than its step, which leaves a gap
// between columns. Column 5 spans 253.0 to 280.2.
constexpr double kLarguraValor = 27.8;

}  // namespace

RelatorioMensal::~RelatorioMensal() = default;

PeriodoMes RelatorioMensal::periodo() const {
    // periodoDoMes clamps Tag, so a Tag of 0 gives January.
    return periodoDoMes(Tag, servicos().dm().ExercicioAtual.toInt());
}

shell::SqlCondition RelatorioMensal::filtro(const QString& aliasVinculo, const QString& aliasEscopo) const {
    return filtroMensal(servicos(), contexto(), aliasVinculo, aliasEscopo);
}

void RelatorioMensal::abre(const QString& sql, const QVariantList& parametros) {
    dataset::DataSet& cds = CdsRelatorio();
    // Closing first lets the same dataset be reopened with a new statement on each print.
    cds.close();
    cds.setConnection(&servicos().dm().Conexao());
    cds.setCommandText(sql);
    cds.setParams(parametros);
    cds.open();
}

void RelatorioMensal::paraCarta(Orientation orientacao) {
    Report& r = Relatorio();
    if (orientacao == Orientation::Portrait) {
        paraRetrato(Paper::Letter, 6.35);
    } else {
        r.page.paper = Paper::Letter;
        r.page.orientation = Orientation::Landscape;
        // Scales from the landscape layout width to Letter's 279.4 mm long side less two 6.35 mm
        // margins. Only x and width are scaled, so heights and row spacing stay as laid out.
        const double f = (279.4 - 2 * 6.35) / kLarguraRelatorio;
        for (Band* b : r.bands()) {
            for (const auto& e : b->elements())
                e->rect = QRectF(e->rect.x() * f, e->rect.y(), e->rect.width() * f, e->rect.height());
            if (b != &r.detail())
                continue;
            for (const auto& e : b->elements()) {
                if (auto* t = dynamic_cast<TextElement*>(e.get()))
                    t->font = fonteRelatorio(7);
            }
        }
    }
    // In group headers and footers every text becomes bold at size 7. In the summary only the Calc
    // totals and the ppRotuloTotal caption change; other summary texts keep their font.
    for (Band* b : r.bands()) {
        if (b->kind() != BandKind::GroupHeader && b->kind() != BandKind::GroupFooter &&
            b->kind() != BandKind::Summary)
            continue;
        for (const auto& e : b->elements()) {
            auto* t = dynamic_cast<TextElement*>(e.get());
            if (t && (b->kind() != BandKind::Summary || e->type() == ElementType::Calc ||
                      e->name == QLatin1String("ppRotuloTotal")))
                t->font = fonteRelatorio(7, true);
        }
    }
}

Group& RelatorioMensal::grupoCodigoNome(int n, const QString& campo, const QString& campoNome,
                                        double larguraCodigo, double larguraNome) {
    Group& g = Relatorio().addGroup(QStringLiteral("ppGroup%1").arg(n), campo);
    Band& cab = g.header();
    cab.name = QStringLiteral("ppGroupHeaderBand%1").arg(n);
    cab.height = 5;
    elementoTexto<DataField>(cab, QStringLiteral("ppCodGrupo%1").arg(n), {0, 0.5, larguraCodigo, 4},
                             fonteRelatorio(7, true), HAlign::Left)
        ->field = campo;
    if (!campoNome.isEmpty()) {
        // A long name is set smaller, down to the legible size, then wraps and its header grows rather
        // than losing its end.
        auto* nome = elementoTexto<DataField>(cab, QStringLiteral("ppNomeGrupo%1").arg(n),
                                              {larguraCodigo + 1, 0.5, larguraNome, 4},
                                              fonteRelatorio(7, true), HAlign::Left);
        nome->field = campoNome;
        nome->autoStretch = true;
    }
    // The footer is only named here; sums go wherever the caller places them through somas.
    g.footer().name = QStringLiteral("ppGroupFooterBand%1").arg(n);
    return g;
}

void RelatorioMensal::somas(Band& band, int n, const QString& grupo, const QStringList& campos) {
    // Walks colunas() rather than campos, so each sum lands at its column's x and width. A field
    // with no column gets no sum.
    for (const ColunaAnexo& c : colunas()) {
        if (!campos.contains(c.campo))
            continue;
        auto* calc = elementoTexto<Calc>(band, QStringLiteral("ppSoma%1").arg(n) + c.campo,
                                         {c.x, 0.5, c.largura, 4}, fonteRelatorio(7, true), HAlign::Right);
        calc->field = c.campo;
        calc->scope = CalcScope::Group;
        calc->group = grupo;
        calc->format = mascaraValor();
    }
}

void RelatorioMensal::colocaRotuloTotal(double x, double largura) {
    // Does nothing when the layout has no ppRotuloTotal.
    if (Element* e = Relatorio().findElement(QStringLiteral("ppRotuloTotal"))) {
        e->rect.setX(x);
        e->rect.setWidth(largura);
        static_cast<TextElement*>(e)->hAlign = HAlign::Left;
    }
}

namespace receita_nivel {

QStringList valores() {
    // This order must match the titles in colunas, which pairs the two by index.
    return {QStringLiteral("ORCADA_ATUAL"), QStringLiteral("ANTERIOR"), QStringLiteral("MES"),
            QStringLiteral("ATUAL"),        QStringLiteral("DIF_MAIS"), QStringLiteral("DIF_MENOS")};
}

QList<ColunaAnexo> colunas(bool ficha) {
    QList<ColunaAnexo> cols{
        {QStringLiteral("Código"), QStringLiteral("N7"), 0, 28, HAlign::Left, {}, false},
        {QStringLiteral("Especificação"),
         QStringLiteral("NOME7"),
         29,
         ficha ? 70.0 : 84.0,
         HAlign::Left,
         {},
         true},
    };
    // With a ficha column the name narrows from 84 to 70, ending at 99. That makes room for the
    // ficha at x 100 before the amounts start at 114.
    if (ficha)
        cols.append({QStringLiteral("Ficha"), QStringLiteral("FICHA"), 100, 13, HAlign::Center,
                     QStringLiteral("#00000"), false});
    const char* const titulos[] = {"Orçada", "Anterior", "No Mês", "Acumulada", "Para Mais", "Para Menos"};
    const QStringList campos = valores();
    for (int i = 0; i < 6; ++i)
        cols.append({QString::fromUtf8(titulos[i]), campos.at(i), kXValores + i * kLarguraValor,
                     kLarguraValor - 0.6, HAlign::Right, mascaraValor(), false});
    return cols;
}

bool linhaVisivel(const PrintContext& contexto) {
    for (const QString& campo : valores()) {
        // A single non-zero amount is enough to show the line.
        if (!zero(contexto.value(campo)))
            return true;
    }
    return false;
}

QString selecao() {
    // Budget fichas only: an extra-budgetary ficha (a deposit) may carry a revenue code too, and
    // ANEXO I already books what it collects as a deposit.
    return QStringLiteral(
        "SELECT A.* FROM RECEITA_NIVEL(?, ?) A INNER JOIN RECDIS ON RECDIS.FICHA = A.FICHA "
        "WHERE RECDIS.EXTRA = 'N'");
}

}  // namespace receita_nivel

RelatorioReceitaNivel::~RelatorioReceitaNivel() = default;

void RelatorioReceitaNivel::fechaCorpo() {
    Band& det = Relatorio().detail();
    // The earlier handler is captured by value and run first, so a handler set before fechaCorpo
    // still runs. This visibility is assigned after it and has the last word.
    det.beforePrint = [anterior = det.beforePrint](BandEvent& e) {
        if (anterior)
            anterior(e);
        e.visible = receita_nivel::linhaVisivel(e.context);
    };
    colocaRotuloTotal(29, 80);
    paraCarta(Orientation::Portrait);
}

void RelatorioReceitaNivel::abreNiveis(const QString& rubricas) {
    const PeriodoMes p = periodo();
    const shell::SqlCondition f = filtro(QStringLiteral("RECDIS"));
    // The period dates fill RECEITA_NIVEL(?, ?) first, followed by the filter's values in the
    // order of its marks.
    QVariantList params{p.inicio, p.fim};
    params += f.params;
    // Rubric order, so that the level groups follow one another.
    abre(receita_nivel::selecao() + rubricas + f.sql + QStringLiteral(" ORDER BY A.N7, A.FICHA"), params);
}

}  // namespace karvo::reports
