#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace karvo::reports {

// One journal posting as the trial balances read it.
struct Lancamento {
    QString balco;
    QDate data;
    int ie = 0;
    Decimal debito;
    Decimal credito;
};

// The previous-balance and movement sums of every account of a trial balance in one pass: the
// postings are sorted by code once, so the postings of a code pattern (one code, or every code that
// begins with a prefix) are one run of them, and running sums give each run's totals. Building costs
// the sort of the postings; each account then costs two binary searches.
class SomasPorConta {
  public:
    struct Somas {
        Decimal antDeb;
        Decimal antCre;
        Decimal movDeb;
        Decimal movCre;
    };
    using Criterio = std::function<bool(const Lancamento&)>;

    // A posting counts in the previous balance when `anterior` holds, in the movement when
    // `movimento` holds (both may hold).
    SomasPorConta(std::vector<Lancamento> lancamentos, const Criterio& anterior, const Criterio& movimento);

    // The sums of the postings whose code equals `padrao` (exato) or begins with it.
    Somas soma(const QString& padrao, bool exato) const;

    int quantidade() const { return static_cast<int>(m_codigos.size()); }

  private:
    std::vector<QString> m_codigos;
    // m_acumulado[i]: the sums of the first i postings.
    std::vector<std::array<Decimal, 4>> m_acumulado;
};

}  // namespace karvo::reports
