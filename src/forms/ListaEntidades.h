#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {

// The entity list of the configuration windows: one item per entity of
// "SELECT * FROM TABEMPRESA ORDER BY EMPRESA ", the code formatted "0000", " - " and the name.
QStringList itensEntidades(shell::TDM& dm);

// The code of a list item: its first four characters read as a number; nothing when they are none.
std::optional<int> codigoDoItem(const QString& item);

// The name of the entity whose code is typed in `codigo` (the code travels as a bound value);
// nothing when the text is no code or no entity has it.
std::optional<QString> nomeEntidade(shell::TDM& dm, const QString& codigo);

}  // namespace karvo::forms
