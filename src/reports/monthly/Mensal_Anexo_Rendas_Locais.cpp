/*
 * Lists the municipality's own-revenue rubrics through the shared revenue-level code. calcula
 * restricts the level query to a fixed set of N7 prefixes through abreNiveis. montaCorpo groups
 * the rows by N3 and then N4 before fechaCorpo closes the body. The columns are receita_nivel's
 * columns built with false.
 */
#include "reports/monthly/Mensal_Anexo_Rendas_Locais.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmMen_Anexo_rendas_Locais::TFrmMen_Anexo_rendas_Locais(shell::ServicosRelatorio& servicos,
                                                         const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioReceitaNivel(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_rendas_Locais::~TFrmMen_Anexo_rendas_Locais() = default;

QString TFrmMen_Anexo_rendas_Locais::titulo() const {
    return QStringLiteral("TCE MS - QUADRO DE RENDAS LOCAIS");
}

QList<ColunaAnexo> TFrmMen_Anexo_rendas_Locais::colunas() const {
    return receita_nivel::colunas(false);
}

void TFrmMen_Anexo_rendas_Locais::montaCorpo() {
    grupoCodigoNome(3, QStringLiteral("N3"), QStringLiteral("NOME3"), 28, 84);
    Group& g4 = grupoCodigoNome(4, QStringLiteral("N4"), QStringLiteral("NOME4"), 28, 84);
    // The N4 header is hidden when the row's N4 equals its N3, so a level that repeats its parent
    // prints only once.
    g4.header().beforePrint = [](BandEvent& e) {
        e.visible = e.context.value(QStringLiteral("N3")).toString() !=
                    e.context.value(QStringLiteral("N4")).toString();
    };
    fechaCorpo();
}

bool TFrmMen_Anexo_rendas_Locais::calcula() {
    // The text starts with " AND ", so abreNiveis must append it after an existing condition. Each
    // LIKE matches an N7 that begins with the given prefix.
    const QString rubricas = QStringLiteral(
        " AND (A.N7 LIKE '111%' OR A.N7 LIKE '112%' OR A.N7 LIKE '1911%' OR A.N7 LIKE '1931%' OR "
        "A.N7 LIKE '1932%' OR A.N7 LIKE '1220%' OR A.N7 LIKE '1390%' OR A.N7 LIKE '1990%' OR "
        "A.N7 LIKE '1130.04%')");
    abreNiveis(rubricas);
    return true;
}

}  // namespace karvo::reports
