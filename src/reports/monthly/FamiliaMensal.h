#pragma once

// What the monthly report windows of "Balancetes Mensais" share: the month the chooser leaves in Tag,
// its first and last day, and the filter of the chooser's scope. Every value is bound.
//
// Entity scope: one entity filters on its code; a group on the group's entities (the window prints
// the group's name, ContextoImpressao::NomeGrupo); consolidated on nothing.

#include "reports/common/ContextoImpressao.h"
#include "shell/SqlFilters.h"

#include <QDate>
#include <QList>
#include <QString>

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

struct PeriodoMes {
    QDate inicio;  // the month's first day
    QDate fim;     // its last day (31 December for month 12)
};

// The month (clamped to 1..12) of the exercise year.
PeriodoMes periodoDoMes(int mes, int ano);

// The entities of the scope: {code} for one entity, the group's entities, empty for consolidated.
// A group without entities gives {}: callers that must print nothing for it check grupoVazio.
QList<int> empresasDoEscopo(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto);
bool grupoVazio(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto);

// The chooser's vínculo filter (RETORNA_FILTRO) on aliasVinculo, then the scope on
// aliasEscopo.EMPRESA: " AND E.EMPRESA = ?" or " AND E.EMPRESA IN (?,?)"; consolidated adds nothing.
// A group without entities matches no row (" AND 1=0").
shell::SqlCondition filtroMensal(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                 const QString& aliasVinculo, const QString& aliasEscopo);
inline shell::SqlCondition filtroMensal(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                        const QString& alias) {
    return filtroMensal(servicos, contexto, alias, alias);
}

// Only the scope part of filtroMensal (for statements whose vínculo filter sits elsewhere).
shell::SqlCondition filtroEmpresas(const QList<int>& empresas, bool grupo, const QString& alias);

}  // namespace karvo::reports
