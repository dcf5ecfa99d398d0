#pragma once

#include "platform/db/Database.h"

#include <QString>

class QWidget;

namespace karvo::shell::ui {

// Tratar_Erro: explains a database error message in one or more boxes (see
// explainDatabaseError). The look-ups it needs read the database through a second attachment of the
// data module (TDM::instance()). Returns true when a box was shown (always).
// A deadlock is explained with a request to try again; the program goes on.
bool Tratar_Erro(const QString& msg, QWidget* parent = nullptr);
// The same for a caught database error (a unique-key violation worded by the server counts as a
// primary-key violation).
bool Tratar_Erro(const db::Error& error, QWidget* parent = nullptr);

}  // namespace karvo::shell::ui
