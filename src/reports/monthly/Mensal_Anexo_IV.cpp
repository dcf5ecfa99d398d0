/*
 * Builds the expense comparison by power, organ, local and programme. colunas lays out a code
 * column, a title column and six money columns. montaCorpo nests four code/name groups, each with
 * a footer summing those same six fields. calcula fills the report dataset from the print
 * context's filters and the month's period. All three steps read kValores, so the columns, the
 * group sums and the grand total stay in the same order.
 */
#include "reports/monthly/Mensal_Anexo_IV.h"

#include "reports/monthly/CdsAnalitico.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// These are the six money fields in print order. colunas, every group footer's sums and
// camposTotal all read this one list, so a field added or moved here moves in all three places at
// once.
const char* const kValores[] = {"ORCAMENTARIO", "CRED_ESP", "TOTAL", "MES", "REALIZADA", "DIFERENCA"};
// Money column i sits at 96 + i * 30.8. For example the fourth (i = 3, "MES") starts at 188.4, and
// the last ends at 96 + 5 * 30.8 + 30.2 = 280.2.
constexpr double kXValores = 96.0;
constexpr double kLarguraValor = 30.8;

QStringList valores() {
    QStringList out;
    for (const char* v : kValores)
        out << QString::fromLatin1(v);
    return out;
}

}  // namespace

TFrmMen_Anexo_IV::TFrmMen_Anexo_IV(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                   QWidget* owner)
    : RelatorioMensal(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_IV::~TFrmMen_Anexo_IV() = default;

QString TFrmMen_Anexo_IV::titulo() const {
    return QStringLiteral("TCE MS - ANEXO IV - COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA");
}

QString TFrmMen_Anexo_IV::nomeFuncional(const QString& cfpro, const QString& projAtiv, const QString& acao) {
    // mid(17, 4) gives a shorter or empty string when cfpro has fewer than 21 characters. That
    // never equals "0000", so such a code takes the action's name.
    return cfpro.mid(17, 4) == QLatin1String("0000") ? projAtiv : acao;
}

QList<ColunaAnexo> TFrmMen_Anexo_IV::colunas() const {
    QList<ColunaAnexo> cols{
        {QStringLiteral("Código"), QStringLiteral("CATEC"), 0, 26, HAlign::Left, {}, false},
        {QStringLiteral("Título"), QStringLiteral("CATEGORIA"), 27, 68, HAlign::Left, {}, true},
    };
    // These titles pair index for index with kValores. The loop's count of 6 must match both
    // arrays.
    const char* const titulos[] = {"Orçamentário e\nSuplementares",
                                   "Especiais e\nExtraorçamentário",
                                   "Total",
                                   "No Mês",
                                   "Realizada",
                                   "Diferença"};
    for (int i = 0; i < 6; ++i)
        cols.append({QString::fromUtf8(titulos[i]), QString::fromLatin1(kValores[i]),
                     kXValores + i * kLarguraValor, kLarguraValor - 0.6, HAlign::Right, mascaraValor(),
                     false});
    return cols;
}

QStringList TFrmMen_Anexo_IV::camposTotal() const {
    return valores();
}

void TFrmMen_Anexo_IV::montaCorpo() {
    struct Nivel {
        const char* campo;
        const char* nome;
        const char* rodape;
        bool rodapeVisivel;
    };
    // Each level gives its grouping field, its name field, its footer label and whether the footer
    // prints. CFPRO has no name field because its header name comes from nomeFuncional. The ORGAO
    // footer is built with its sums but stays hidden.
    const Nivel niveis[] = {{"PODER", "NPODER", "Total Orgão", true},
                            {"ORGAO", "NORGAO", "Total Unidade", false},
                            {"CODLO", "UNIDADE", "Total Local", true},
                            {"CFPRO", nullptr, "Total Funcional (Projeto/Atividade)", true}};
    for (int i = 0; i < 4; ++i) {
        const Nivel& nv = niveis[i];
        const int n = i + 1;
        // Groups are numbered 1 to 4 from outer to inner. The programme level (i == 3) passes no
        // name field and sizes of its own, because its name label is added just below.
        Group& g = grupoCodigoNome(n, QString::fromLatin1(nv.campo),
                                   nv.nome ? QString::fromLatin1(nv.nome) : QString(), i == 3 ? 44 : 14,
                                   i == 3 ? 150 : 180);
        if (i == 3) {
            auto* nome = elementoTexto<Label>(g.header(), QStringLiteral("ppVariable1"), {45, 0.5, 150, 4},
                                              fonteRelatorio(7, true), HAlign::Left);
            // The name is chosen at print time from the current row's CFPRO, PROJATIV and ACAO.
            nome->onPrint = [](ElementEvent& e) {
                e.text = nomeFuncional(e.context.value(QStringLiteral("CFPRO")).toString(),
                                       e.context.value(QStringLiteral("PROJATIV")).toString(),
                                       e.context.value(QStringLiteral("ACAO")).toString());
            };
        }
        Band& rod = g.footer();
        rod.height = 6;
        rod.visible = nv.rodapeVisivel;
        elementoTexto<Label>(rod, QStringLiteral("ppRotGrupo%1").arg(n), {2, 0.5, 93, 4},
                             fonteRelatorio(7, true), HAlign::Left)
            ->text = QString::fromUtf8(nv.rodape);
        // Each footer sums the six money fields over the group named g.name, and takes n as its
        // number.
        somas(rod, n, g.name, valores());
    }
    colocaRotuloTotal(2, 90);
    paraCarta(Orientation::Portrait);
    // The longest column title in a smaller size, so it fits its column.
    for (int i = 3; i <= 4; ++i)
        Relatorio().find<Label>(QStringLiteral("ppTituloColuna%1").arg(i))->font = fonteRelatorio(6, true);
}

bool TFrmMen_Anexo_IV::calcula() {
    const ContextoImpressao& c = contexto();
    FiltrosAnalitico f;
    // f.grupo is true only when the entity choice is kGrupo. The scope's companies come from
    // empresasDoEscopo.
    f.vinGrupo = c.EdVingrupo;
    f.vinCodigo = c.EdVinCodigo;
    f.empresas = empresasDoEscopo(servicos(), c);
    f.grupo = c.RgEntidade == kGrupo;
    // Fills CdsRelatorio for periodo() over the current connection. calcula then returns true
    // whatever rows result.
    montaCdsAnalitico(servicos().dm().Conexao(), f, periodo(), CdsRelatorio());
    return true;
}

}  // namespace karvo::reports
