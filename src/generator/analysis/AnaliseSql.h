#pragma once

// Small helpers of the month analysis and the pre-generation adjustments: reading rows with bound
// values, and the display formats of the analysis lines.

#include "generator/engine/MesDeCadaAno.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace karvo::db {
class Statement;
class Transaction;
}  // namespace karvo::db

namespace karvo::generator::analise {

// Runs a SELECT inside `transaction` and calls `row` once per row it returns.
void cadaLinha(db::Transaction& transaction, const QString& sql, const QVariantList& params,
               const std::function<void(const db::Statement&)>& row);

// Every row of a SELECT, read before the caller writes to the tables it came from. Columns are
// looked up by their alias, letter case ignored.
class Linhas {
  public:
    Linhas(db::Transaction& transaction, const QString& sql, const QVariantList& params = {});

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QVariant value(int row, const QString& column) const;

  private:
    QStringList m_columns;  // upper case
    QVector<QVector<QVariant>> m_rows;
};

// A value as its text: null empty, a date in the short date format (dd/MM/yyyy), a Decimal with its
// own decimals.
QString texto(const QVariant& value);
// The text of a row's column, as `texto` gives it.
QString col(const db::Statement& row, const char* name);
// The picture "000000": a whole number with leading zeros to six digits; a text that is no number
// stays as it is.
QString seisDigitos(const QVariant& value);
// A commitment amount, "##.##0.00;-###.##0.00" in the workstation's number format: thousands
// grouped with ".", two decimals after ",", a minus sign in front of a negative amount.
QString valorFormatado(const QVariant& value);
// A numeric value (null 0) as an exact number.
Decimal decimal(const QVariant& value);

// The date `coluna` from `primeiro` to `ultimo`, to be added beside a query's own tests of the same
// dates so that the date's index answers it: " AND coluna BETWEEN ? AND ? " and its two dates, or
// nothing when a date is invalid (the query's own tests then stand alone).
struct FaixaDeDatas {
    QString condicao;
    QVariantList datas;
};
FaixaDeDatas faixaDeDatas(const QString& coluna, const QDate& primeiro, const QDate& ultimo);

// The month `mes` of every year `tabela` has rows of by the date `coluna` (mesDeCadaAno), the years
// found through the column's index; `referencia` is the column as the query names it.
MesDeCadaAno mesEmCadaAno(db::Transaction& transaction, const QString& tabela, const QString& coluna,
                          const QString& referencia, int mes);

}  // namespace karvo::generator::analise
