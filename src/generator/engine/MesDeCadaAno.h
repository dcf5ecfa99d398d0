#pragma once

// A month of every year, for the queries that take a month whatever its year: taking the month out
// of each date makes the base read the whole table, every year of it. The years a date column has
// rows of are found through its index (one row each), and the month of each becomes a date range
// the same index reads.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

namespace karvo::generator {

struct MesDeCadaAno {
    QString condicao;  // "C BETWEEN ? AND ? OR ...", to be put in brackets; "1 = 0" when no row has a date
    QVariantList params;
};

// `primeiraDesde(d)` gives the column's first date on or after d, or an invalid date when none.
MesDeCadaAno mesDeCadaAno(const QString& coluna, int mes,
                          const std::function<QDate(const QDate&)>& primeiraDesde);

}  // namespace karvo::generator
