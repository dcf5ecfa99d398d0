#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XXVII: the month's write-offs of assets, with the write-off reason, the register number
// and the asset's description; the location and bidding columns print empty. The rows print money
// green first; an empty month prints the blank report.
class TFrmPrest_Anexo_XXVII final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXVII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                          QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VALOR_MOV"); }
    QString rotuloTotal() const override { return QStringLiteral("Valor Total:"); }
    QColor corInicial() const override { return corPorLinhas(); }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND d.empresa_des"); }
};

}  // namespace karvo::reports
