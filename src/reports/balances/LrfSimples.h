#pragma once

#include "reports/common/RelatorioCalculado.h"

#include <QDate>

namespace karvo::reports {

// The first and last day of a bimester (1 to 6) of a year, and of the bimester before it (for the
// first bimester, 1 January of the year before, both).
struct PeriodoBimestre {
    QDate inicio;
    QDate fim;
    QDate inicioAnterior;
    QDate fimAnterior;
};
PeriodoBimestre periodoBimestre(int bimestre, int ano);

// "LRF - Simples": the bimester's revenue and expense figures the user types into the fiscal
// forms. The chooser puts the bimester in Tag. Every figure, the previous bimester's included, is
// restricted to the chosen entity or group.
class LrfSimples : public RelatorioCalculado {
  protected:
    using RelatorioCalculado::RelatorioCalculado;
    QString linhaPeriodo() const override;
    LinhaTitulo segundoTitulo() const override;
    PeriodoBimestre periodo() const;
};

// "RECEITA - LRF Simples - Dados para Digitação": per level-6 revenue rubric, the updated estimate,
// the amount collected in the previous bimester and in the bimester.
class TLrfSimplesReceita final : public LrfSimples {
  public:
    TLrfSimplesReceita(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    QString titulo() const override;
    void Imprimir() { SpeedButton1Click(); }

  protected:
    QList<ColunaAnexo> colunas() const override;
    QColor corInicial() const override { return QColor(); }
    void montaCorpo() override;
    bool calcula() override;
};

// "DESPESA - LRF Simples - Dados para Digitação": per function, sub-function and economic category
// liquidated in the bimester, its supplements, reductions, commitments and cancellations; sums per
// function and sub-function.
class TLrfSimplesDespesa final : public LrfSimples {
  public:
    TLrfSimplesDespesa(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    QString titulo() const override;
    void Imprimir() { SpeedButton1Click(); }

  protected:
    QList<ColunaAnexo> colunas() const override;
    QColor corInicial() const override { return QColor(); }
    void montaCorpo() override;
    bool calcula() override;
};

}  // namespace karvo::reports
