/*
 * Runs the analysis's SELECTs with bound values and turns values into the text of its lines.
 * `cadaLinha` hands each row to a callback while the statement is still open. `Linhas` copies
 * every row first, so the caller may then write to the same tables. `texto` underlies `col` and
 * `seisDigitos`, `faixaDoMes` builds on `faixaDeDatas`, and `mesEmCadaAno` reuses one prepared
 * statement for every probe it makes.
 */
#include "generator/analysis/AnaliseSql.h"
#include "generator/analysis/AnaliseVerificacoes.h"

#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QDate>
#include <QDateTime>

namespace karvo::generator::analise {

void cadaLinha(db::Transaction& transaction, const QString& sql, const QVariantList& params,
               const std::function<void(const db::Statement&)>& row) {
    // The statement lives only for this call, so `row` must take what it needs from the statement
    // before returning; nothing read through it stays reachable afterwards.
    db::Statement statement(transaction.connection(), sql);
    statement.execute(transaction, params);
    while (statement.next())
        row(statement);
}

Linhas::Linhas(db::Transaction& transaction, const QString& sql, const QVariantList& params) {
    db::Statement statement(transaction.connection(), sql);
    statement.execute(transaction, params);
    // Aliases are kept upper case and `value` upper-cases its argument too, so "descricao" and
    // "DESCRICAO" find the same column.
    for (int i = 0; i < statement.columnCount(); ++i)
        m_columns << statement.column(i).alias.toUpper();
    while (statement.next()) {
        QVector<QVariant> row;
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row << statement.value(i);
        m_rows << row;
    }
}

QVariant Linhas::value(int row, const QString& column) const {
    const qsizetype index = m_columns.indexOf(column.toUpper());
    // An unknown column or a row outside 0 to count-1 gives an invalid QVariant, which `texto`
    // turns into empty text.
    if (index < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][index];
}

QString texto(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toString(-1, u',');
    return value.toString();
}

QString col(const db::Statement& row, const char* name) {
    return texto(row.value(QString::fromLatin1(name)));
}

QString seisDigitos(const QVariant& value) {
    const QString text = texto(value).trimmed();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return texto(value);
    // The sign is taken off before padding and put back in front: "42" gives "000042" and "-7"
    // gives "-000007". A number already longer than six digits is kept whole.
    const QString digits = QString::number(number < 0 ? -number : number).rightJustified(6, u'0');
    return number < 0 ? u'-' + digits : digits;
}

Decimal decimal(const QVariant& value) {
    return funcoes::VarToDecimal(value);
}

QString valorFormatado(const QVariant& value) {
    return decimal(value).format(2, u',', u'.');
}

FaixaDeDatas faixaDeDatas(const QString& coluna, const QDate& primeiro, const QDate& ultimo) {
    if (!primeiro.isValid() || !ultimo.isValid())
        return {};
    return {QStringLiteral(" AND %1 BETWEEN ? AND ? ").arg(coluna), {primeiro, ultimo}};
}

MesDeCadaAno mesEmCadaAno(db::Transaction& transaction, const QString& tabela, const QString& coluna,
                          const QString& referencia, int mes) {
    db::Statement primeira(
        transaction.connection(),
        QStringLiteral("SELECT FIRST 1 T.%2 FROM %1 T WHERE T.%2 >= ? ORDER BY T.%2").arg(tabela, coluna));
    return mesDeCadaAno(referencia, mes, [&](const QDate& desde) {
        // The one prepared statement is executed again for each probe and closed after reading its
        // first row, so it is ready for the next probe. When no row is at or after `desde`, the
        // probe gives an invalid date.
        primeira.execute(transaction, {desde});
        const QDate data = primeira.next() ? primeira.value(0).toDate() : QDate();
        primeira.close();
        return data;
    });
}

FaixaDeDatas faixaDoMes(const Parametros& p, const QString& coluna) {
    const QDate inicio(p.exercicio, p.mes, 1);
    if (p.exercicio <= 0)
        return {};
    // The last day is the next month's first day minus one, so the range follows the month's real
    // length.
    return faixaDeDatas(coluna, inicio, inicio.addMonths(1).addDays(-1));
}

}  // namespace karvo::generator::analise
