#pragma once

#include "reports/monthly/MensalOrcamentario.h"

namespace karvo::reports {

// "TCE MS - ANEXO IV - COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA": the budget lines of the
// scope (CdsAnalitico) with their authorisation and what was committed in and up to the month, by
// power, organ, unit and programme, each with its sums; "Total Orçamentário" at the end.
class TFrmMen_Anexo_IV final : public RelatorioMensal {
  public:
    TFrmMen_Anexo_IV(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Anexo_IV() override;

    QString titulo() const override;

    // The programme header's name: the project or activity's when the action part of the code
    // (characters 18 to 21) is "0000", otherwise the action's.
    static QString nomeFuncional(const QString& cfpro, const QString& projAtiv, const QString& acao);

  protected:
    QList<ColunaAnexo> colunas() const override;
    QStringList camposTotal() const override;
    QString rotuloTotal() const override { return QStringLiteral("Total Orçamentário"); }
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
