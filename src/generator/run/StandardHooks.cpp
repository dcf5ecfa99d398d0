#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/analysis/AnaliseMensal.h"
#include "generator/checks/VerificacoesPreGeracao.h"
#include "generator/engine/RunHooks.h"
#include "generator/registries/Registros.h"

namespace karvo::generator {

RunHooks RunHooks::standard() {
    RunHooks hooks;
    // Each default lets the run go on; replace one here when its step exists.
    hooks.checks = std::make_unique<VerificacoesPreGeracao>();
    hooks.adjustments = std::make_unique<AjustesPreGeracao>();
    hooks.analysis = std::make_unique<AnaliseMensal>();
    hooks.registries = std::make_unique<Registros>();
    return hooks;
}

}  // namespace karvo::generator
