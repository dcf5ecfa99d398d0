#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XXXI, XXXII and XXXIII: the month's typed amounts of the entities concerned summed into a
// table of labels and values: the origins of the social-security resources (XXXI, its stored totals
// summed, not recomputed), their uses (XXXII) and the remuneration that is the contribution base
// (XXXIII). Refused when no amount was typed for the month.
class RelatorioRotulosValores : public RelatorioAnexo {
  public:
    struct LinhaValor {
        const char* rotulo;
        const char* nota;  // a second line under the label, or null
        const char* campo;
    };

  protected:
    RelatorioRotulosValores(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                            QWidget* owner, const char* tabela, const char* cabecalho,
                            QList<LinhaValor> linhas);

    QList<ColunaAnexo> colunas() const override { return {}; }
    Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND Entidade"); }
    QColor corInicial() const override { return QColor(); }
    bool recusaSemDados() const override { return true; }
    QStringList camposSoma() const override;
    void montaCorpo() override;

  private:
    QString m_tabela;
    QString m_cabecalho;
    QList<LinhaValor> m_linhas;
};

class TFrmPrest_Anexo_XXXI final : public RelatorioRotulosValores {
  public:
    TFrmPrest_Anexo_XXXI(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner);
    QString titulo() const override;
};

class TFrmPrest_Anexo_XXXII final : public RelatorioRotulosValores {
  public:
    TFrmPrest_Anexo_XXXII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                          QWidget* owner);
    QString titulo() const override;
};

class TFrmPrest_Anexo_XXXIII final : public RelatorioRotulosValores {
  public:
    TFrmPrest_Anexo_XXXIII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                           QWidget* owner);
    QString titulo() const override;
};

}  // namespace karvo::reports
