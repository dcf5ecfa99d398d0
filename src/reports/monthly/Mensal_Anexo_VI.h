#pragma once

#include "reports/monthly/MensalOrcamentario.h"

namespace karvo::reports {

// "TCE MS - ANEXO VI - RELAÇÃO DOS EMPENHOS PAGOS POR SECRETARIA": the budget payments of the month
// by power; then, when the user asks for it ("Imprimir também os pagamentos extra?"), a second
// preview of the extra-budgetary payments by unit (TFrmMen_Anexo_VI_Extra).
class TFrmMen_Anexo_VI final : public RelatorioMensal {
  public:
    TFrmMen_Anexo_VI(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Anexo_VI() override;

    QString titulo() const override;
    void SpeedButton1Click() override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VAPAG"); }
    QString rotuloTotal() const override { return QStringLiteral("Total Geral"); }
    void montaCorpo() override;
    bool calcula() override;
};

// "TCE MS - ANEXO VI - RELAÇÃO DOS EMPENHOS EXTRA ORÇAMENTÁRIOS PAGOS NO MÊS": the month's payments
// of extra-budgetary lines, by unit.
class TFrmMen_Anexo_VI_Extra final : public RelatorioMensal {
  public:
    TFrmMen_Anexo_VI_Extra(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                           QWidget* owner);
    ~TFrmMen_Anexo_VI_Extra() override;

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VAPAG"); }
    QString rotuloTotal() const override { return QStringLiteral("Total Geral"); }
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
