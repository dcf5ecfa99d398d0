#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO X: the travel allowances of the commitments dated in the month whose economic category
// holds 3.3.90.14, one page per entity ending with the entity's "Valor Total:" (no grand total).
// Shading from money green; an empty month is refused with where the allowances are kept.
class TFrmPrest_Anexo_X final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_X(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND B.EMPRESA"); }
    bool recusaSemDados() const override { return true; }
    QString textoSemInformacao() const override;
    void montaCorpo() override;
};

}  // namespace karvo::reports
