#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XVIII: one card per contract signed in the month and per contract amendment entered in it
// (a contract signed and amended in the month prints two cards), ordered by entity, contract and
// signing date. The contracting party is the row's own entity, so a consolidated print names each
// contract's entity. No totals, no shading; an empty month prints the blank report.
class TFrmPrest_Anexo_XVIII final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XVIII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                          QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override { return {}; }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND B.EMPRESA"); }
    QColor corInicial() const override { return QColor(); }
    void montaCorpo() override;
};

}  // namespace karvo::reports
