#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// The law number as the tax-benefit reports print it: a number padded with zeros to six digits
// ("123" as "000123"), any other text as stored.
QString numeroLei(const QString& lei);

// SUBANEXO XXIV: the tax benefits granted by laws dated in the month, a row each (law and date,
// segment, term, estimated value, kind, purpose), with the values' total. Refused when the month has
// none.
class TFrmPrest_Anexo_XXIV final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXIV(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner);
    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QString campoTotal() const override { return QStringLiteral("VALOR"); }
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND ENTIDADE"); }
    bool recusaSemDados() const override { return true; }
    void montaCorpo() override;
};

// SUBANEXO XXV: the beneficiaries of tax benefits by laws dated in the month (law and date, company,
// term). Refused when the month has none.
class TFrmPrest_Anexo_XXV final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XXV(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                        QWidget* owner);
    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND ENTIDADE"); }
    bool recusaSemDados() const override { return true; }
    void montaCorpo() override;
};

}  // namespace karvo::reports
