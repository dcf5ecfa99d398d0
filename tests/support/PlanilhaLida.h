#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace karvo::test {

// An exported .xlsx read back the way a spreadsheet reader reads it: the zip listed, every XML part
// parsed, and every number in it converted as the file format writes numbers (a dot before the
// decimals, never a comma). The numbers are the attributes that the format defines as numbers
// (margins, column widths, row heights, sizes, indexes...) and the values of the number cells; any
// other attribute written as digits with a decimal comma is a failure too.
struct PlanilhaLida {
    struct Celula {
        bool numero = false;  // a number cell: valor is the number as the file writes it
        QString valor;        // or the text a reader shows
    };

    bool lida = false;              // the zip listed and every XML part parsed
    QStringList partes;             // the XML parts
    QStringList falhas;             // "part: element@attribute = value" of what a reader cannot convert
    int numeros = 0;                // numbers converted
    QSet<QString> vistos;           // "element@attribute" (or "element" for a cell value) of the numbers
    QString aplicacao;              // the Application of docProps/app.xml; null when it has none
    QMap<QString, Celula> celulas;  // the worksheet's cells by reference ("B3"): an export writes one sheet
};

PlanilhaLida lePlanilha(const QString& path);

}  // namespace karvo::test
