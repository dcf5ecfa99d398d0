#pragma once

#include "reports/monthly/MensalOrcamentario.h"

namespace karvo::reports {

// "TCE MS - ANEXO VIII - RELAÇÃO DAS ALTERAÇÕES ORÇAMENTÁRIAS": the budget changes of the month:
// reductions with a resource code below 5 as cancellations (positive), increases of lines with an
// initial allocation as supplementary credits, of lines without one as special credits. Every
// change prints, two equal ones too, by date, decree and ficha.
class TFrmMen_Anexo_VIII final : public RelatorioMensal {
  public:
    TFrmMen_Anexo_VIII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Anexo_VIII() override;

    QString titulo() const override;
    static QString legenda();

  protected:
    QList<ColunaAnexo> colunas() const override;
    QStringList camposTotal() const override;
    QString rotuloTotal() const override { return QStringLiteral("Total Geral"); }
    QList<TituloFaixa> titulosFaixa() const override;
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
