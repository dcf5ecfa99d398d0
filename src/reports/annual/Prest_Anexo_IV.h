#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO IV: the month's transfers paid to other bodies. Every payment (VIEWVAPAG) of a commitment
// whose budget line is extra-budgetary and booked on an account beginning with "3237", paid in the
// chosen month of the database's exercise year, with the beneficiary, the account's title as the
// purpose and the first 255 characters of the commitment's description as the legal ground; ordered
// by payment date. Shading from money green (the first row prints white); an empty month prints the
// blank report.
class TFrmPrest_Anexo_IV final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_IV(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VAPAG"); }
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" and B.EMPRESA"); }
    // "Total:" in the body weight; names and positions wrap inside their signature region.
    void montaCorpo() override;
};

}  // namespace karvo::reports
