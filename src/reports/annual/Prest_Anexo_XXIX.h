#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XXIX: the special account-taking processes opened in the month (date, process, reason,
// responsible person). Refused when the month has none.
class TFrmPrest_Anexo_XXIX final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXIX(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner);
    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND Entidade"); }
    // The first row prints money green.
    QColor corInicial() const override { return QColor(Qt::white); }
    bool recusaSemDados() const override { return true; }
};

// SUBANEXO XXX: the special account-taking processes concluded in the month, a card each (label at
// the left, value at the right). Refused when the month has none.
class TFrmPrest_Anexo_XXX final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXX(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                        QWidget* owner);
    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override { return {}; }
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND Entidade"); }
    QColor corInicial() const override { return QColor(); }
    bool recusaSemDados() const override { return true; }
    void montaCorpo() override;
};

}  // namespace karvo::reports
