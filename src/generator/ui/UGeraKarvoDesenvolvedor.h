#pragma once

#include <QString>

namespace karvo::generator {

// The developer's reload of the court's revenue table: MS_RECEITAS_2014.txt of `pasta` (lines of
// fields separated by "|": 1 the code, 2 the parent code, 3 the kind, 4 the description) becomes
// the table file MS_RECEITAS_2014.xml in the same folder. Returns the message to show.
QString importaReceitasTce(const QString& pasta);

}  // namespace karvo::generator
