#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO V: the month's transfers received from other bodies. Revenue receipts with a transfer link
// on extra-budgetary lines of accounts beginning with "3237", summed per date, originating body,
// account title and history. Shading from money green; an empty month prints the blank report.
class TFrmPrest_Anexo_V final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_V(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VALOR"); }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" and B.EMPRESA"); }
};

}  // namespace karvo::reports
