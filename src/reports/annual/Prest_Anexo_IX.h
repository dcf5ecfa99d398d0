#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO IX: the month's payments of advances (commitments of kind "AD" with a detail row of type
// "M"), with the month's last day as the accountability deadline of every row; ordered by commitment
// number. The rows print money green first; an empty month prints the blank report.
class TFrmPrest_Anexo_IX final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_IX(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VALOR"); }
    QColor corInicial() const override { return corPorLinhas(); }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND C.EMPRESA"); }
};

}  // namespace karvo::reports
