#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace karvo::db {
class Connection;
}

namespace karvo::reports {

// One posting of the working set of the budget execution analysis: a database posting of CONDIA or
// a computed closing posting (calculado).
struct LancamentoDiario {
    int sequencia = 0;
    int seq = 0;
    int empresa = 0;
    QString balco;
    QDate data;
    Decimal debito;
    Decimal credito;
    int ie = 0;
    QVariant histo;  // null: no history code
    QString tipo;
    QString discri;
    bool calculado = false;
};

// The year-end closing as the budget execution analysis simulates it, without touching the
// database. The working set holds the postings of CONDIA up to the closing date except the closing
// postings of kind 35, for the chosen entities (every entity when the list is empty); CALCULO adds
// the closing of the result (kind 35) and REVERSO, in December, replaces the database's postings of
// kinds 34 and 36 by the computed closing of the budgetary, patrimonial and financial accounts
// (kind 36). Computed postings are always added, numbered after the database's highest number;
// they never replace a posting. The balances are exact; a fault of a statement throws, and the
// caller prints nothing.
class FechamentoExercicio {
  public:
    FechamentoExercicio(db::Connection& conexao, QList<int> entidades, QDate dataFechamento);

    // Reads the working set.
    void abre();
    // Closes the result of the patrimonial and economic systems.
    void CALCULO();
    // December: the budgetary, patrimonial and financial closing.
    void REVERSO();

    const std::vector<LancamentoDiario>& lancamentos() const { return m_lancamentos; }

    // The balances CALCULO read and the patrimonial group it closed the result with ('a' to 'h';
    // blank when the result is zero).
    struct Resultado {
        Decimal O351;
        Decimal O361;
        Decimal R491;
        QChar grupo = u' ';
    };
    const Resultado& resultado() const { return m_resultado; }

  private:
    struct Soma {
        Decimal debito;
        Decimal credito;
    };
    // The sums of the database postings of one account (or, with prefixo, of every account that
    // begins with it) for which `conta` holds.
    template <class Pred>
    Soma soma(Pred&& conta) const;
    void Salva_condia(const QString& balco, const QVariant& histo, bool debito, int ie, const Decimal& valor,
                      const QString& discri = QString(), const QString& tipo = QString());
    void encerraPatrimonial(const Decimal& c491, const Decimal& d491);
    void distribui325(const Decimal& e325);

    db::Connection& m_conexao;
    QList<int> m_entidades;
    QDate m_data;
    std::vector<LancamentoDiario> m_lancamentos;
    int m_contador = 1;
    Resultado m_resultado;
};

}  // namespace karvo::reports
