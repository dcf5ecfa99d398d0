/*
 * Turns the chooser's month and scope into a date range and an SQL fragment with bound parameters.
 * empresasDoEscopo picks the entity codes, filtroEmpresas renders them, and filtroMensal appends
 * that fragment after the vínculo filter.
 */
#include "reports/monthly/FamiliaMensal.h"

#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

PeriodoMes periodoDoMes(int mes, int ano) {
    mes = qBound(1, mes, 12);
    PeriodoMes p;
    p.inicio = QDate(ano, mes, 1);
    // Month 12 is handled apart because QDate(ano, 13, 1) would be invalid. Any other month takes
    // the next month's first day less one, so mes 2 gives the 28th or 29th, depending on the year.
    p.fim = mes == 12 ? QDate(ano, 12, 31) : QDate(ano, mes + 1, 1).addDays(-1);
    return p;
}

QList<int> empresasDoEscopo(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto) {
    if (contexto.RgEntidade == kEntidade)
        return {contexto.codEmpresa()};
    if (contexto.RgEntidade == kGrupo)
        return servicos.EmpresasDoGrupo(contexto.EdtGrupo);
    return {};
}

bool grupoVazio(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto) {
    return contexto.RgEntidade == kGrupo && servicos.EmpresasDoGrupo(contexto.EdtGrupo).isEmpty();
}

shell::SqlCondition filtroEmpresas(const QList<int>& empresas, bool grupo, const QString& alias) {
    shell::SqlCondition c;
    if (empresas.isEmpty()) {
        // An empty group must match nothing, while an empty consolidated list adds no condition at
        // all.
        if (grupo)
            c.sql = QStringLiteral(" AND 1=0");
        return c;
    }
    if (empresas.size() == 1) {
        c.sql = QStringLiteral(" AND ") + alias + QStringLiteral(".EMPRESA = ?");
        c.params << empresas.first();
        return c;
    }
    QStringList marcas;
    for (int e : empresas) {
        marcas << QStringLiteral("?");
        c.params << e;
    }
    // For {3, 7} and alias E this gives " AND E.EMPRESA IN (?,?)" with params 3, 7: one mark per
    // code, in list order.
    c.sql = QStringLiteral(" AND ") + alias + QStringLiteral(".EMPRESA IN (") + marcas.join(u',') + u')';
    return c;
}

shell::SqlCondition filtroMensal(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                 const QString& aliasVinculo, const QString& aliasEscopo) {
    shell::SqlCondition c = contexto.RETORNA_FILTRO(aliasVinculo);
    const shell::SqlCondition escopo =
        filtroEmpresas(empresasDoEscopo(servicos, contexto), contexto.RgEntidade == kGrupo, aliasEscopo);
    c.sql += escopo.sql;
    c.params += escopo.params;
    return c;
}

}  // namespace karvo::reports
