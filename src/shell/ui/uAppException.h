#pragma once

#include "shell/ErrorExplanations.h"

#include <exception>
#include <utility>

class QWidget;

namespace karvo::shell::ui {

// The application-wide handler: explains an error that no window handled in one box and, for a
// dropped connection, shows "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" and reopens the data module's
// connection (when that fails too: connectionFailureText(), which names the INI file).
// A missing Firebird client library shows its box and ends the program with a failure status.
void AppException(std::exception_ptr error, QWidget* parent = nullptr);

// Shows one explanation through the message seam.
void showExplanation(const Explanation& explanation, QWidget* parent = nullptr);

// Runs f; an exception it throws goes to AppException. Returns false when it threw.
template <class F>
bool guarded(F&& f, QWidget* parent = nullptr) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        AppException(std::current_exception(), parent);
        return false;
    }
}

}  // namespace karvo::shell::ui
