/*
 * Gives the education application (ENSINO_MS) its title. The layout and the print come from the
 * shared minimum-application base, built in the constructor.
 */
#include "reports/monthly/Mensal_Ensino_212.h"

namespace karvo::reports {

TFrm_Ensino_212::TFrm_Ensino_212(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                 QWidget* owner)
    : AplicacaoMinima(servicos, contexto, owner) {
    // Called here and not in the base constructor because montaLayout calls the virtual titulo()
    // and colunasFundeb(), which only reach this class's overrides once the object is fully built.
    montaLayout();
}

QString TFrm_Ensino_212::titulo() const {
    return QStringLiteral("TCE MS - APLICAÇÃO NO ENSINO - Art. 212 C.F.");
}

}  // namespace karvo::reports
