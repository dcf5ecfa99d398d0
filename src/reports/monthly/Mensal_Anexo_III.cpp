/*
 * Prints ANEXO III, budgeted against collected revenue, using the shared revenue-table machinery
 * with a ficha column.
 */
#include "reports/monthly/Mensal_Anexo_III.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmMen_Anexo_III::TFrmMen_Anexo_III(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                     QWidget* owner)
    : RelatorioReceitaNivel(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_III::~TFrmMen_Anexo_III() = default;

QString TFrmMen_Anexo_III::titulo() const {
    return QStringLiteral("TCE MS - ANEXO III - COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA");
}

QList<ColunaAnexo> TFrmMen_Anexo_III::colunas() const {
    return receita_nivel::colunas(true);
}

void TFrmMen_Anexo_III::montaCorpo() {
    // Five nested rubric levels, N1 to N5. Each heading shows the code, the name and the six
    // amount sums on the header line itself.
    for (int n = 1; n <= 5; ++n) {
        Group& g = grupoCodigoNome(n, QStringLiteral("N%1").arg(n), QStringLiteral("NOME%1").arg(n), 28, 84);
        somas(g.header(), n, g.name, receita_nivel::valores());
    }
    fechaCorpo();
}

bool TFrmMen_Anexo_III::calcula() {
    // An empty rubric fragment opens every budget row. Returning true even for an empty month
    // still prints the blank report.
    abreNiveis(QString());
    return true;
}

}  // namespace karvo::reports
