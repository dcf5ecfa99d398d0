#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO XVI: the commitments of contracts whose validity (or an amendment's closing date) runs past
// the exercise year, with their payment orders and invoices, ordered by entity, commitment, order and
// invoice. A commitment's columns and withholdings (ISS, IR) show on the first of its rows, on a money
// green row, and count once in its total; an order's columns show on the first of its rows. Whether a
// row opens its commitment or order comes from the row and the row before it, so a row laid out twice
// prints the same. The summary sums every entity printed; an empty result prints the blank report.
class TFrmPrest_Anexo_XVI final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XVI(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                        QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override;
    QList<TituloFaixa> titulosFaixa() const override;
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND E.EMPRESA"); }
    QColor corInicial() const override { return QColor(); }
    void montaCorpo() override;
};

}  // namespace karvo::reports
