/*
 * Builds WHERE conditions whose typed values travel only as bound parameters. escapeLike makes a
 * text match literally. PESQUISA turns a ";"-separated search into LIKE terms, and
 * DEVOLVE_FILTRO_OU turns checked items into an OR of equalities. Every "?" goes through
 * textParameter, which casts it to its value's own length.
 */
#include "shell/SqlFilters.h"

#include "shell/Funcoes.h"

namespace karvo::shell {

namespace {

// A text parameter typed by its own length: Firebird would otherwise give it the column's length
// and refuse a longer value with a truncation error instead of finding nothing.
QString textParameter(const QString& value) {
    // An empty value still gets varchar(1), so the cast always has a positive length.
    return QStringLiteral("cast(? as varchar(%1))").arg(qMax<qsizetype>(1, value.size()));
}

}  // namespace

QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

SqlCondition PESQUISA(const QString& campo, const QString& valor) {
    QStringList words = valor.split(u';');
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        words[i] = words[i].trimmed();
    SqlCondition c;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = escapeLike(funcoes::Upper(words.at(i)));
        if (i > 0)
            c.sql += QStringLiteral(" AND ");
        // The cast length counts the escape marks and wildcards: "jo_" gives "JO\_%", which is
        // varchar(5).
        const QString pattern = i == 0 ? word + u'%' : u'%' + word + u'%';
        c.sql += QStringLiteral(" (Upper(") + campo + QStringLiteral(") like ") + textParameter(pattern) +
                 QStringLiteral(" escape '\\')");
        c.params << pattern;
    }
    return c;
}

SqlCondition DEVOLVE_FILTRO_OU(const QStringList& checkedItems, const QString& campo) {
    const QStringList items = checkedItems.mid(0, 15);
    SqlCondition c;
    if (items.isEmpty())
        return c;
    QString joined;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString term;
        // An empty item binds nothing, so params can hold fewer values than there are items, while
        // still matching the "?" marks one to one.
        if (items.at(i).isEmpty()) {
            term = u' ' + campo + QStringLiteral(" IS NULL");
        } else {
            term = u' ' + campo + QStringLiteral(" = ") + textParameter(items.at(i));
            c.params << items.at(i);
        }
        joined += u' ' + term;
        if (i + 1 < items.size())
            joined += QStringLiteral(" or ");
    }
    c.sql = u'(' + joined + u')';
    return c;
}

}  // namespace karvo::shell
