#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO VI: per extra-budgetary code of the 323 accounts (RAZAO_EXTRA over the month), the
// balance of the month before, the month's withholdings and payments out, and the balance at the
// month's end. The rows print money green first; an empty month prints the blank report. It previews
// with its own settings (page width, no PDF/A nor author), not RBPrint's.
class TFrmPrest_Anexo_VI final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_VI(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QStringList camposTotal() const override;
    QColor corInicial() const override { return corPorLinhas(); }
    void imprime(report::Report& relatorio) override;
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" WHERE A.EMPRESA"); }
};

}  // namespace karvo::reports
