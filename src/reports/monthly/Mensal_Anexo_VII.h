#pragma once

#include "reports/monthly/MensalOrcamentario.h"

namespace karvo::reports {

// "RELAÇÃO DOS EMPENHOS A SEREM PAGOS NO ANO DE " + the exercise year: every budget commitment of the
// year still to pay at the month's end (CALCULA_APAGAR), processed and not processed, grouped by the
// month of its date ("TOTAL A SEREM PAGOS EM MARÇO:"); Letter landscape.
class TFrmMen_Anexo_VII final : public RelatorioMensal {
  public:
    TFrmMen_Anexo_VII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Anexo_VII() override;

    // The designed title, replaced by the year's when the preview opens (on the page and as the
    // preview's and the PDF's title).
    QString titulo() const override;
    // "JANEIRO" to "DEZEMBRO" for 1 to 12; empty otherwise.
    static QString nomeMes(int mes);

  protected:
    QList<ColunaAnexo> colunas() const override;
    QStringList camposTotal() const override;
    QString rotuloTotal() const override { return QStringLiteral("Total Geral"); }
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
