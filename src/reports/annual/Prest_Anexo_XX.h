#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XX: the agreements dated in the month, with their party and granting party (both
// registered creditors). The box switches after each row: the first row prints money green; an empty
// month prints the blank report.
class TFrmPrest_Anexo_XX final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XX(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VALOR"); }
    bool sombraDepoisDaLinha() const override { return true; }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND A.EMPRESA"); }
};

}  // namespace karvo::reports
