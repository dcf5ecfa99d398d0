#pragma once

// The budget-execution dataset (CdsAnalitico): one row per budget line (DESDIS, not extra-budgetary)
// of the scope with its power, organ, unit, programme, economic category and action names, and per
// line, up to the month, the budget changes of lines with an initial allocation (ALTDO), those of
// lines without one, the special credits (CRED_ESP), the commitments up to the month's end
// (REALIZADA) and before its start (REALIZADAANT). A line without a sum reads 0. The calculated
// money columns, exact: ORCAMENTARIO = DOTAC + ALTDO, MES = REALIZADA - REALIZADAANT,
// TOTAL = ORCAMENTARIO + CRED_ESP, DIFERENCA = TOTAL - REALIZADA.
//
// With a vínculo the commitments count only when they carry it, and a line shows when it or one of
// its commitments carries it; a line that does not carry it itself has no authorisation
// (ORCAMENTARIO, CRED_ESP, TOTAL 0) and DIFERENCA = -REALIZADA.

#include "platform/dataset/DataSet.h"
#include "reports/monthly/FamiliaMensal.h"

namespace karvo::db {
class Connection;
}

namespace karvo::reports {

struct FiltrosAnalitico {
    QString vinGrupo;   // blank: any
    QString vinCodigo;  // blank: any
    QList<int> empresas;
    bool grupo = false;  // a group print (no entity: no row)
};

// The rows in power, organ, unit, programme, category order, into cds (its definition replaced).
void montaCdsAnalitico(db::Connection& conexao, const FiltrosAnalitico& filtros, const PeriodoMes& periodo,
                       dataset::DataSet& cds);

}  // namespace karvo::reports
