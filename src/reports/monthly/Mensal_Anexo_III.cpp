#include "reports/monthly/Mensal_Anexo_III.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmMen_Anexo_III::TFrmMen_Anexo_III(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                     QWidget* owner)
    : RelatorioMensal(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_III::~TFrmMen_Anexo_III() = default;

QString TFrmMen_Anexo_III::titulo() const {
    return QStringLiteral("TCE MS - ANEXO III - COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA");
}

QList<ColunaAnexo> TFrmMen_Anexo_III::colunas() const {
    return receita_nivel::colunas(true);
}

QStringList TFrmMen_Anexo_III::camposTotal() const {
    return receita_nivel::valores();
}

void TFrmMen_Anexo_III::montaCorpo() {
    for (int n = 1; n <= 5; ++n) {
        Group& g = grupoCodigoNome(n, QStringLiteral("N%1").arg(n), QStringLiteral("NOME%1").arg(n), 28, 84);
        somas(g.header(), n, g.name, receita_nivel::valores());
    }
    Band& det = Relatorio().detail();
    det.beforePrint = [anterior = det.beforePrint](BandEvent& e) {
        if (anterior)
            anterior(e);
        e.visible = receita_nivel::linhaVisivel(e.context);
    };
    colocaRotuloTotal(29, 80);
    paraCarta(Orientation::Portrait);
}

bool TFrmMen_Anexo_III::calcula() {
    const PeriodoMes p = periodo();
    const shell::SqlCondition f = filtro(QStringLiteral("RECDIS"));
    QVariantList params{p.inicio, p.fim};
    params += f.params;
    // Rubric order, so that the level groups follow one another.
    abre(receita_nivel::selecao() + f.sql + QStringLiteral(" ORDER BY A.N7, A.FICHA"), params);
    return true;
}

}  // namespace karvo::reports
