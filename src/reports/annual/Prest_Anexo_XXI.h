#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XXI: the agreement amendments entered in the month, with the agreement's number and name
// and its first commitment. The rows print white first; an empty month prints the blank report.
class TFrmPrest_Anexo_XXI final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXI(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                        QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VALOR"); }
    QColor corInicial() const override { return corPorLinhasInvertida(); }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND B.EMPRESA"); }
};

}  // namespace karvo::reports
