#pragma once

#include "reports/monthly/MensalOrcamentario.h"

namespace karvo::reports {

// "TCE MS - ANEXO V - RELAÇÃO DOS EMPENHOS EMITIDOS": the budget commitments dated in the month, by
// date and number, on alternating row colours; "Total de Empenhos Emitidos" at the end.
class TFrmMen_Anexo_V final : public RelatorioMensal {
  public:
    TFrmMen_Anexo_V(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Anexo_V() override;

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VADEM"); }
    QString rotuloTotal() const override { return QStringLiteral("Total de Empenhos Emitidos"); }
    // Money green when the month has rows, so that the first prints white.
    QColor corInicial() const override { return corPorLinhasInvertida(); }
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
