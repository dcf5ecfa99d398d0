#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace karvo::shell {

// A condition for a WHERE clause whose values travel as bound parameters: sql holds one "?" per
// value of params, in order (each as "cast(? as varchar(n))", n the value's length). The caller appends sql
// to its statement and binds params at the matching positions.
struct SqlCondition {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// A LIKE pattern that matches text literally: "\" , "%" and "_" are escaped with "\" (use with
// ESCAPE '\').
QString escapeLike(const QString& text);

// PESQUISA: the search condition of a typed text. The text is split at ";" (words before a ";"
// trimmed, the last one as typed); the first word must begin the column's upper-cased value, every
// further word be contained in it; conditions joined by " AND ". campo is a column expression of the
// program, never typed text. Letters "a" to "z" of the words are upper-cased; the words match
// literally (a typed "%" or "_" is no wildcard).
//   PESQUISA("NOME", "joa;silva") ->
//     " (Upper(NOME) like cast(? as varchar(4)) escape '\') AND  (Upper(NOME) like cast(? as varchar(7))
//     escape '\')", {"JOA%", "%SILVA%"}
SqlCondition PESQUISA(const QString& campo, const QString& valor);

// DEVOLVE_FILTRO_OU: "campo = ?" for each checked item in list order ("campo IS NULL" for an empty
// item) joined by " or " and put in parentheses; empty when nothing is checked; at most the first 15
// checked items are taken.
//   DEVOLVE_FILTRO_OU({"OR", "ES"}, "TPEM") ->
//     "(  TPEM = cast(? as varchar(2)) or   TPEM = cast(? as varchar(2)))", {"OR", "ES"}
SqlCondition DEVOLVE_FILTRO_OU(const QStringList& checkedItems, const QString& campo);

}  // namespace karvo::shell
