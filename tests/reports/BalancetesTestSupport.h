#pragma once

// Rows of a laid-out report read from its text dump: the texts of one band that share a line,
// left to right, joined with " | " (an empty cell leaves nothing); the lines of a financial balance
// as text.
#include "platform/report/Document.h"
#include "platform/report/TextDump.h"
#include "reports/monthly/BalanceteFinanceiro.h"

#include <QMap>
#include <QStringList>
#include <utility>

namespace karvo::reports::test {

inline QStringList linhasDaBanda(const report::Document& doc, const QString& banda,
                                 const QString& primeiroElemento = QString()) {
    // page, y -> x -> text
    QMap<std::pair<int, double>, QMap<double, QString>> linhas;
    QMap<std::pair<int, double>, bool> comPrimeiro;
    for (const QString& linha : report::dumpText(doc).split(u'\n')) {
        const QStringList p = linha.split(u'\t');
        if (p.size() < 6 || p.at(1) != banda || p.mid(5).join(u'\t').isEmpty())
            continue;
        const std::pair<int, double> chave{p.at(0).toInt(), p.at(4).toDouble()};
        linhas[chave][p.at(3).toDouble()] = p.mid(5).join(u'\t');
        if (p.at(2) == primeiroElemento)
            comPrimeiro[chave] = true;
    }
    QStringList out;
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it) {
        if (!primeiroElemento.isEmpty() && !comPrimeiro.value(it.key()))
            continue;
        out << it.value().values().join(QStringLiteral(" | "));
    }
    return out;
}

// A financial balance's lines as "GRUPO|GRUPO2|GRUPO3|CODIGO|NOME|ANTERIOR|MES|TOTAL", an empty
// amount as nothing.
inline QStringList escritas(const ListaBalancete& lista) {
    QStringList out;
    auto v = [](const std::optional<Decimal>& d) { return d ? d->toString(2) : QString(); };
    for (const LinhaBalancete& l : lista)
        out << QStringList{l.GRUPO, l.GRUPO2, l.GRUPO3, l.CODIGO, l.NOME, v(l.ANTERIOR), v(l.MES), v(l.TOTAL)}
                   .join(u'|');
    return out;
}

}  // namespace karvo::reports::test
