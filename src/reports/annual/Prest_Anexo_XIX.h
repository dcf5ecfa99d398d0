#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XIX: the contract amendments entered in the month, with the validity composed from the
// contract's start and the amendment's closing date (or the contract's end) and the first commitment
// of the contract. The rows print money green first; an empty month prints the blank report.
class TFrmPrest_Anexo_XIX final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XIX(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                        QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VALOR"); }
    QColor corInicial() const override { return corPorLinhas(); }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND B.EMPRESA"); }
};

}  // namespace karvo::reports
