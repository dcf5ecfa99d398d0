#pragma once

// The entity and group edits of the report windows that choose their own scope: leaving an edit shows
// the name of the typed code beside it; a code that names nothing (or is no number) clears the name
// and opens the pick list.

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

// The first row of a read-only statement; empty when there is none.
QVariantMap primeiraLinha(shell::TDM& dm, const QString& sql, const QVariantList& params);
// A whole number typed in an edit; none for any other text.
std::optional<int> inteiro(const QString& texto);

enum class CodigoDigitado { Empresa, Grupo };

// What leaving the edit does. saindo keeps the pick list's own focus changes from running it again.
void saidaCodigo(shell::TDM& dm, CodigoDigitado tipo, const QLineEdit& edit, QLabel& nome, bool& saindo,
                 const std::function<void()>& pesquisa);

}  // namespace karvo::reports
