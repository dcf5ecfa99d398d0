#pragma once

#include "reports/balances/FechamentoExercicio.h"
#include "reports/common/RelatorioCalculado.h"

#include <optional>

namespace karvo::reports {

// "ORÇAMENTO - Análise da Execução para o Exercício seguinte": the trial balance of the family's own
// chart (six-character codes, grouped by their first character, the system) up to the chosen month's
// end, as it would stand after the year-end closing. The database's closing postings are left out
// and the closing is computed (FechamentoExercicio: CALCULO every month, REVERSO in December) into a
// working set kept in memory for the run; nothing is written anywhere. Each system closes with
// "TOTAL DO SISTEMA", the sum of its two-character accounts. A closing that fails stops the print
// with a message: a missing or half closing is never printed.
class TFrmAnexo_I final : public RelatorioCalculado {
  public:
    TFrmAnexo_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmAnexo_I() override;

    QString titulo() const override;

    // The printed code of an account: the whole code when characters 5 and 6 are not "00", else the
    // code with its trailing zeros cut (at least one character).
    static QString codigoImpresso(const QString& balco);

    // The closing of the last print (none before one, or when it failed).
    const FechamentoExercicio* fechamento() const { return m_fechamento ? &*m_fechamento : nullptr; }

  protected:
    QList<ColunaAnexo> colunas() const override;
    QColor corInicial() const override { return QColor(); }
    void montaCorpo() override;
    bool calcula() override;

  private:
    std::optional<FechamentoExercicio> m_fechamento;
};

}  // namespace karvo::reports
