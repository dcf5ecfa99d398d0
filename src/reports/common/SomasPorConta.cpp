/*
 * Holds running sums of the four totals over postings sorted by code, so any code or prefix query
 * is the difference of two running-sum entries.
 */
#include "reports/common/SomasPorConta.h"

#include <algorithm>

namespace karvo::reports {

SomasPorConta::SomasPorConta(std::vector<Lancamento> lancamentos, const Criterio& anterior,
                             const Criterio& movimento) {
    // stable_sort keeps postings of equal code in input order; the binary searches in soma rely on
    // this sorted order.
    std::stable_sort(lancamentos.begin(), lancamentos.end(),
                     [](const Lancamento& a, const Lancamento& b) { return a.balco < b.balco; });
    m_codigos.reserve(lancamentos.size());
    m_acumulado.reserve(lancamentos.size() + 1);
    std::array<Decimal, 4> soma{};
    // Entry 0 holds all zeros, so a run starting at the first posting subtracts nothing.
    m_acumulado.push_back(soma);
    for (const Lancamento& l : lancamentos) {
        m_codigos.push_back(l.balco);
        if (anterior(l)) {
            soma[0] += l.debito;
            soma[1] += l.credito;
        }
        if (movimento(l)) {
            soma[2] += l.debito;
            soma[3] += l.credito;
        }
        m_acumulado.push_back(soma);
    }
}

// Every code beginning with padrao sorts at or after it and before any code that does not, so the
// matches form one run. For example, codes [1, 11, 12, 2] with padrao "1", not exact, give inicio
// 0 and fim 3, and the result is m_acumulado[3] minus m_acumulado[0]. No match gives equal indices
// and zero sums.
SomasPorConta::Somas SomasPorConta::soma(const QString& padrao, bool exato) const {
    const auto inicio = std::lower_bound(m_codigos.begin(), m_codigos.end(), padrao);
    const auto fim = exato ? std::upper_bound(inicio, m_codigos.end(), padrao)
                           : std::partition_point(inicio, m_codigos.end(),
                                                  [&](const QString& c) { return c.startsWith(padrao); });
    const auto& a = m_acumulado[static_cast<size_t>(inicio - m_codigos.begin())];
    const auto& b = m_acumulado[static_cast<size_t>(fim - m_codigos.begin())];
    return {b[0] - a[0], b[1] - a[1], b[2] - a[2], b[3] - a[3]};
}

}  // namespace karvo::reports
