#pragma once

// The fourteen checks of the month analysis, one function each. A check returns its finding lines
// with its own explanation lines (the caller adds the header line and the blank line under it);
// an empty list means it found nothing. Values of the run are bound, never written into the SQL.

#include "generator/analysis/AnaliseSql.h"

#include <QStringList>
#include <QVariant>

namespace karvo::db {
class Connection;
class Transaction;
}  // namespace karvo::db

namespace karvo::generator::analise {

struct Parametros {
    QVariant entidade;  // CodENTIDADE
    int mes = 0;        // Mes, 1 to 12
    int exercicio = 0;  // the base's exercise (CADCLI.MEXER), 0 when unknown
};

// The month of the exercise as a range of `coluna` (faixaDeDatas), nothing when the exercise is
// unknown.
FaixaDeDatas faixaDoMes(const Parametros& p, const QString& coluna);

QStringList verificaCnpjCpf(db::Transaction& tx, const Parametros& p);             // 1
QStringList verificaEmpenhosReforco(db::Transaction& tx, const Parametros& p);     // 2
QStringList verificaUnidadeObra(db::Transaction& tx, const Parametros& p);         // 3
QStringList verificaCadastroObras(db::Transaction& tx, const Parametros& p);       // 4
QStringList verificaFornecedorContrato(db::Transaction& tx, const Parametros& p);  // 5
QStringList verificaVigenciaContrato(db::Transaction& tx, const Parametros& p);    // 6
QStringList verificaPublicacaoContrato(db::Transaction& tx, const Parametros& p);  // 7
QStringList verificaHistoricoOP(db::Transaction& tx, const Parametros& p);         // 8
QStringList verificaFichasExtra(db::Transaction& tx, const Parametros& p);         // 9
QStringList verificaRestosPagar(db::Transaction& tx, const Parametros& p);         // 10
QStringList verificaSaldoContas(db::Transaction& tx, const Parametros& p);         // 11
// Gives the court code to the units that lack one, committed in its own transaction, then lists
// the units still without one.
QStringList verificaUnidadesMedida(db::Connection& connection);              // 12
QStringList verificaFonteRecurso(db::Transaction& tx, const Parametros& p);  // 13
QStringList verificaFechamento(db::Transaction& tx, const Parametros& p);    // 14

// The court code of a unit of measure by its description and symbol; empty when none matches.
QString codigoUnidadeMedida(const QString& descricao, const QString& sigla);

}  // namespace karvo::generator::analise
