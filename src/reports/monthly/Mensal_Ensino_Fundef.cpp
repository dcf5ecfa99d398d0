/*
 * Gives the FUNDEB application its title by exercise year and decides which detail rows get the
 * "%" label. Everything else comes from the shared minimum-application base, with colunasFundeb
 * switching on the extra column titles.
 */
#include "reports/monthly/Mensal_Ensino_Fundef.h"

#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

TFrm_Ensino_FUNDEF::TFrm_Ensino_FUNDEF(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : AplicacaoMinima(servicos, contexto, owner) {
    montaLayout();
}

QString TFrm_Ensino_FUNDEF::tituloDoAno(int exercicio) {
    // Example: 2007 gives the FUNDEB title and 2006 the FUNDEF one. A year that does not parse
    // becomes 0 through toInt and also gets the FUNDEF title.
    if (exercicio > 2006)
        return QStringLiteral("TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEB - Lei 11.494/07");
    return QStringLiteral("TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEF - Lei 9424/96");
}

QString TFrm_Ensino_FUNDEF::titulo() const {
    return tituloDoAno(servicos().dm().ExercicioAtual.toInt());
}

bool TFrm_Ensino_FUNDEF::linhaPercentual(const QString& codigo, const QString& nome) {
    // The procedure writes the marker in CODIGO; a NOME written so counts too.
    const QString marca = QStringLiteral("   5");
    // The marker is three blanks then "5", so a NOME of "   5 ..." or a CODIGO of "   50" both
    // match.
    return nome.startsWith(marca) || codigo.startsWith(marca);
}

}  // namespace karvo::reports
