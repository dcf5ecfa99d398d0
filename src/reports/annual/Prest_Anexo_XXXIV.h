#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XXXIV: the contribution rates of the own regime typed for the month, with their legal
// grounds, a card per row; each entity starts a new page (the rows come ordered by entity so that
// one entity is one group). Refused when the month has none.
class TFrmPrest_Anexo_XXXIV final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXXIV(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                          QWidget* owner);
    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override { return {}; }
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND Entidade"); }
    QColor corInicial() const override { return QColor(); }
    bool recusaSemDados() const override { return true; }
    void montaCorpo() override;
};

}  // namespace karvo::reports
