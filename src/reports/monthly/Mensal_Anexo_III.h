#pragma once

#include "reports/monthly/MensalOrcamentario.h"

namespace karvo::reports {

// "TCE MS - ANEXO III - COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA": every revenue budget line of
// the scope with its forecast and collection before, in and up to the month, grouped by the levels of
// its rubric (N1 to N5, each header with its sums); "TOTAL GERAL" at the end.
class TFrmMen_Anexo_III final : public RelatorioReceitaNivel {
  public:
    TFrmMen_Anexo_III(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Anexo_III() override;

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
