/*
 * Reads TABEMPRESA inside short read-only transactions. It builds the whole entity list as "code -
 * name" items, parses a code back out of such an item, and looks up one entity's name by a bound
 * code.
 */
#include "forms/ListaEntidades.h"

#include "platform/db/Statement.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"

#include <climits>

namespace karvo::forms {

QStringList itensEntidades(shell::TDM& dm) {
    db::Connection& c = dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA "));
    s.execute(tx);
    QStringList items;
    // The code is zero-padded by IntZero to four digits so that codigoDoItem can read it back from
    // the item's first four characters.
    while (s.next())
        items << funcoes::IntZero(s.value(0).toLongLong(), 4) + QStringLiteral(" - ") + s.value(1).toString();
    tx.commit();
    return items;
}

std::optional<int> codigoDoItem(const QString& item) {
    bool ok = false;
    // "0012 - Name" gives "0012" and so 12; a non-numeric start gives nothing.
    const int code = item.left(4).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

std::optional<QString> nomeEntidade(shell::TDM& dm, const QString& codigo) {
    bool ok = false;
    const qint64 code = codigo.trimmed().toLongLong(&ok);
    // The code is parsed as 64-bit and range-checked before narrowing to the bound int:
    // "99999999999" gives nothing, and so does empty text.
    if (!ok || code < INT_MIN || code > INT_MAX)
        return std::nullopt;
    db::Connection& c = dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ? "));
    s.execute(tx, {static_cast<int>(code)});
    std::optional<QString> nome;
    // Only the first row is read; with no row the name stays empty.
    if (s.next()) {
        nome = s.value(1).toString();
        s.close();
    }
    tx.commit();
    return nome;
}

}  // namespace karvo::forms
