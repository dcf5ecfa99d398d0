#pragma once

#include "reports/monthly/MensalOrcamentario.h"

namespace karvo::reports {

// "TCE MS - QUADRO DE RENDAS LOCAIS": the revenue lines of the municipality's own revenue (taxes,
// fees, improvement contributions, fines and debt collection, patrimonial and service income)
// as in ANEXO III without the ficha, grouped by N3 and N4; an N4 equal to its N3 prints no header.
class TFrmMen_Anexo_rendas_Locais final : public RelatorioReceitaNivel {
  public:
    TFrmMen_Anexo_rendas_Locais(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                QWidget* owner);
    ~TFrmMen_Anexo_rendas_Locais() override;

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
