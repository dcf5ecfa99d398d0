#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO VII and VIII: the social-security contributions typed (or filled) for the month, the rows of
// the entities concerned summed into one grid: a row per area (education, health, FUNDEB, other insured)
// and the employer's ("PATRONAL") and the employees' ("SERVIDORES") four amounts each. Refused when no
// typed value exists for the month.
class RelatorioPrevidencia : public RelatorioAnexo {
  protected:
    RelatorioPrevidencia(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner, bool regimeProprio);

    QList<ColunaAnexo> colunas() const override { return {}; }
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND ENTIDADE"); }
    QColor corInicial() const override { return QColor(); }
    bool recusaSemDados() const override { return true; }
    QStringList camposSoma() const override;
    void montaCorpo() override;

  private:
    bool m_regimeProprio;
};

class TFrmPrest_Anexo_VII final : public RelatorioPrevidencia {
  public:
    TFrmPrest_Anexo_VII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                        QWidget* owner);
    QString titulo() const override;

  protected:
    LinhaTitulo segundoTitulo() const override;
};

class TFrmPrest_Anexo_VIII final : public RelatorioPrevidencia {
  public:
    TFrmPrest_Anexo_VIII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner);
    QString titulo() const override;

  protected:
    LinhaTitulo segundoTitulo() const override;
};

}  // namespace karvo::reports
