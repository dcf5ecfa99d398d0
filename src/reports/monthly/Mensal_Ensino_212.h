#pragma once

#include "reports/monthly/Mensal_Saude_I.h"

namespace karvo::reports {

// "TCE MS - APLICAÇÃO NO ENSINO - Art. 212 C.F." (ENSINO_MS), laid out as the health application.
class TFrm_Ensino_212 : public AplicacaoMinima {
  public:
    TFrm_Ensino_212(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    QString titulo() const override;

  protected:
    QString procedimento() const override { return QStringLiteral("ENSINO_MS"); }
};

}  // namespace karvo::reports
