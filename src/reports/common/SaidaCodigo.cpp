/*
 * Handles the leaving of the entity and group code edits. saidaCodigo parses the text with
 * inteiro, reads the name through primeiraLinha from the company or group table, and either shows
 * it in the label or clears the label and runs the pick-list callback. saindo is true for the
 * duration of one call and restored on return.
 */
#include "reports/common/SaidaCodigo.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "shell/BaseDados.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace karvo::reports {

// Each call runs in its own read-only transaction, which is committed even when no row came back.
QVariantMap primeiraLinha(shell::TDM& dm, const QString& sql, const QVariantList& params) {
    db::Connection& c = dm.Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, sql);
    s.execute(tr, params);
    QVariantMap row;
    if (s.next()) {
        row = shell::rowValues(s);
        s.close();
    }
    tr.commit();
    return row;
}

// Surrounding spaces are ignored: " 12 " gives 12, while "12a" or blank text gives none.
std::optional<int> inteiro(const QString& texto) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

void saidaCodigo(shell::TDM& dm, CodigoDigitado tipo, const QLineEdit& edit, QLabel& nome, bool& saindo,
                 const std::function<void()>& pesquisa) {
    if (saindo)
        return;
    // The rollback restores saindo on every return below, including after pesquisa() ran.
    const QScopedValueRollback guarda(saindo, true);
    const QString t = edit.text();
    if (t.trimmed().isEmpty()) {
        nome.clear();
        return;
    }
    const bool empresa = tipo == CodigoDigitado::Empresa;
    const std::optional<int> codigo = inteiro(t);
    // Text that is not a number skips the query and, like an unknown code, clears the name and
    // opens the pick list.
    const QVariantMap row =
        codigo ? primeiraLinha(dm,
                               empresa ? QStringLiteral("select nome from TABEMPRESA where empresa = ?")
                                       : QStringLiteral("select descricao from TABEMPGRUPO where GRUPO = ?"),
                               {*codigo})
               : QVariantMap();
    if (!row.isEmpty()) {
        nome.setText(row.value(empresa ? QStringLiteral("NOME") : QStringLiteral("DESCRICAO")).toString());
    } else {
        nome.clear();
        pesquisa();
    }
}

}  // namespace karvo::reports
