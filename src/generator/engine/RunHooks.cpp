/*
 * Builds the program's standard set of run hooks and gives Registries a convenience overload that
 * unpacks an account identity. The overload forwards to the virtual GravarARQ_FR_Comparativo, so
 * each registry implementation receives the unpacked fields.
 */
#include "generator/engine/RunHooks.h"

#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/analysis/AnaliseMensal.h"
#include "generator/checks/VerificacoesPreGeracao.h"
#include "generator/registries/Registros.h"
#include "generator/validators/ContaCorrente.h"

namespace karvo::generator {

void Registries::GravarARQ_FR_Comparativo(GenerationRun& run, const QString& orgao, const QString& unidade,
                                          const IdentidadeConta& conta, const QString& fr,
                                          const QString& tipo, const QString& registro,
                                          const Decimal& valor) {
    // Only the account's bank, agency, account, check digit and class are passed on; every other
    // argument goes through unchanged.
    GravarARQ_FR_Comparativo(run, orgao, unidade, conta.banco, conta.agencia, conta.contaCor, conta.digVerif,
                             conta.tipoConta, fr, tipo, registro, valor);
}

// Every hook is replaced with a real object; tabelas and semEscritor keep their defaults.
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
