#pragma once

#include "reports/monthly/Mensal_Saude_I.h"

namespace karvo::reports {

// The FUNDEB application (FUNDEF_MS): titled by the exercise year (the FUNDEB law from 2007, the
// FUNDEF law before), with the amount column titled "VALOR R$" / "Liquidada" and a "%" beside the
// percentage line (the procedure's line "   5").
class TFrm_Ensino_FUNDEF : public AplicacaoMinima {
  public:
    TFrm_Ensino_FUNDEF(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    QString titulo() const override;
    static QString tituloDoAno(int exercicio);
    // The percentage line: NOME (or CODIGO) begins with three blanks and "5".
    static bool linhaPercentual(const QString& codigo, const QString& nome);

  protected:
    QString procedimento() const override { return QStringLiteral("FUNDEF_MS"); }
    bool colunasFundeb() const override { return true; }
};

}  // namespace karvo::reports
