#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XXII: per agreement and date, the month's commitments linked to it (granted) and the
// month's receipts linked to it (received), one row each. The rows print white first; an empty month
// prints the blank report.
class TFrmPrest_Anexo_XXII final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QStringList camposTotal() const override;
    LinhaTitulo segundoTitulo() const override;
    QColor corInicial() const override { return corPorLinhasInvertida(); }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND A.EMPRESA"); }
};

}  // namespace karvo::reports
