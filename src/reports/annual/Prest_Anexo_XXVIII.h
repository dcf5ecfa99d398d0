#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XXVIII: every bank account with a reconciled balance (group 5 of CONCILIA at the month's
// last day), its book balance up to that day under "Disponível" or, for an application account
// (ledger 3114), under "Aplicação Financeira"; cash accounts (3111) never print. Ordered by bank,
// agency and account; "Saldo Total:" sums the three amount columns. The rows print money green first.
class TFrmPrest_Anexo_XXVIII final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXVIII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                           QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QStringList camposTotal() const override;
    QString rotuloTotal() const override { return QStringLiteral("Saldo Total:"); }
    QList<TituloFaixa> titulosFaixa() const override;
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND A.empresa"); }
    QColor corInicial() const override { return corPorLinhas(); }
    void montaCorpo() override;
};

}  // namespace karvo::reports
