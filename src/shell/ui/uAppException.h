#pragma once

#include "shell/ErrorExplanations.h"

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace karvo::shell::ui {

// The application-wide handler: explains an error that no window handled in one box. A dropped
// connection attaches the data module's connection anew in place (the windows keep it), then shows
// "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" with, when that failed too, connectionFailureText() (which
// names the INI file) in the same box. `falha`, when given, is what the user's action could not do (a
// save's "Erro ao Gravar o Registro!"): it heads the same box (caption "Erro"), so that one failure
// shows one box. A missing Firebird client library shows its box and ends the program with a failure
// status.
void AppException(std::exception_ptr error, QWidget* parent = nullptr, const QString& falha = {});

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
