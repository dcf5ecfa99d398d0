#pragma once

// The print context of the annex chooser: what a report window reads of the chooser when it prints.
// The chooser rebuilds it at every click of "Imprimir", just before it creates the report window,
// and keeps it between prints; the report windows only read it.

#include "shell/SqlFilters.h"

#include <QDate>
#include <QString>

namespace karvo::reports {

// The items of the chooser's entity radio group (RgEntidade).
enum TipoEntidade { kConsolidado = 0, kEntidade = 1, kGrupo = 2 };

struct ContextoImpressao {
    // "0" for the consolidated and the group prints; for one entity the typed code normalised
    // (shell::codigoEntidade): the one code of the header, the signatures and the entity filter.
    QString CodEMP = QStringLiteral("0");
    // For a group print the group's entities as ACHA_GRUPO gives them ("(1,3,7) "); empty otherwise.
    QString CodEMPRESAS;
    // The month "01" to "12" and its first and last day as day.month.year; empty on "LRF - Simples".
    QString MesATU;
    QString DataIni;
    QString DataFim;
    // The date line above the signatures.
    QString vsDataAssinatura;
    // Print the left, centre and right signature (the entity's stored switches).
    bool RegiaoESQ = false;
    bool RegiaoCEN = false;
    bool RegiaoDIR = false;

    // The chooser's controls as they stood at the click.
    int RgEntidade = kConsolidado;
    QString EdtEmpresa;  // as typed
    QString EdtGrupo;    // as typed
    QString NomeGrupo;   // the chosen group's description
    QString EdtMes;      // text of the month (or bimester) row, "03 - MARÇO"
    int EdtMesIndex = 0;
    bool CheckData = false;  // show the print date in the footer
    QString EdVingrupo;
    QString EdVinCodigo;

    // CodEMP as a number.
    int codEmpresa() const { return CodEMP.toInt(); }
    bool grupo() const { return !CodEMPRESAS.isEmpty(); }

    // RETORNA_FILTRO: the vínculo condition of the monthly windows for a table alias, each typed code
    // bound: " AND E.VINGRUPO=?" and " AND E.VINCODIGO=?" for the codes that are not blank.
    shell::SqlCondition RETORNA_FILTRO(const QString& alias) const;
};

// "01." + month + "." + year (01.03.2014).
QString primeiroDiaMes(const QString& mes, const QString& ano);
// The month's last day + "." + month + "." + year (31.03.2014, 29.02.2016).
QString ultimoDiaMes(const QString& mes, const QString& ano);

// The date line above the signatures. With ultimaData the last day of the reference month of the
// exercise year (for a bimester row, "1º Bimestre".."6º Bimestre", the bimester's last month):
// "31 de Marco de 2014"; without it today's date: "5 de Marco de 2014".
QString linhaDataAssinatura(bool ultimaData, bool bimestre, const QString& textoMes, const QString& ano,
                            const QDate& hoje);

}  // namespace karvo::reports
