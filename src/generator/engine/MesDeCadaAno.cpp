/*
 * Turns a month into one date range for each year the column has rows in, with the bounds as
 * parameters.
 */
#include "generator/engine/MesDeCadaAno.h"

#include <QStringList>

namespace karvo::generator {

MesDeCadaAno mesDeCadaAno(const QString& coluna, int mes,
                          const std::function<QDate(const QDate&)>& primeiraDesde) {
    MesDeCadaAno resultado;
    QStringList faixas;
    if (mes >= 1 && mes <= 12) {
        // Each pass asks for the first date from desde, adds that year's month, then jumps to 1
        // January of the next year; e.g. month 2 with rows in 2021 and 2023 gives
        // 2021-02-01..2021-02-28 and 2023-02-01..2023-02-28, and the next query finds nothing.
        for (QDate desde(1, 1, 1); desde.isValid();) {
            const QDate primeira = primeiraDesde(desde);
            if (!primeira.isValid())
                break;
            const int ano = primeira.year();
            const QDate inicio(ano, mes, 1);
            faixas << coluna + QStringLiteral(" BETWEEN ? AND ?");
            resultado.params << inicio << inicio.addMonths(1).addDays(-1);
            if (ano >= 9999)
                break;
            desde = QDate(ano + 1, 1, 1);
        }
    }
    // No dated row at all: a condition that finds none, as the month would.
    resultado.condicao = faixas.isEmpty() ? QStringLiteral("1 = 0") : faixas.join(QStringLiteral(" OR "));
    return resultado;
}

}  // namespace karvo::generator
