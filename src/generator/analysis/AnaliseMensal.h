#pragma once

#include "generator/engine/RunHooks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace karvo::db {
class Connection;
}

namespace karvo::generator {

struct RunContext;

// One check of the month analysis that found something: its lines as they go to the analysis
// window (`ListaErros` handed to `GeraErroINI`): the header line, a line holding one blank, then the
// finding lines with the check's explanation lines.
struct AnaliseVerificacao {
    int numero = 0;  // 1 to 14, in the order the checks run
    QStringList linhas;
};

// The findings of `ANALISAR`, only the checks that found something, in check order.
struct AnaliseResultado {
    QList<AnaliseVerificacao> verificacoes;
    // Stopped by the user before its last check: the findings are not the month's whole picture.
    bool cancelada = false;

    bool encontrou() const { return !verificacoes.isEmpty(); }
    // The lines of the check with this number; empty when it found nothing.
    QStringList linhas(int numero) const;
    // The memo text of the window: per check a line holding one blank, its lines, another line
    // holding one blank.
    QStringList memo() const;
};

// Progress of the analysis: called before each check with the checks done, the checks the run
// makes in all and the heading of the check about to run, and once more at the end (done == total,
// empty heading). Returning false stops the analysis before the next check.
using ProgressoAnalise = std::function<bool(int feitas, int total, const QString& proxima)>;

// The fourteen consistency checks of the month `ctx.mes` of the entity `ctx.codEntidade`, with the
// options "Validar CNPJ/CPF dos Fornecedores" and "Validar Códigos dos Fornecedores no Contrato".
// The check of units of measure gives the court code to the units that lack one and can be matched;
// that write is committed at once and stays whatever happens next. `progresso` (may be empty) lets
// a window show the progress and stop the analysis: a stopped analysis comes back `cancelada`.
// Throws db::Error.
AnaliseResultado analisarMes(const RunContext& ctx, db::Connection& connection,
                             const ProgressoAnalise& progresso = {});

// What the user is told when the analysis was cancelled.
QString analiseCanceladaTexto();

// A monthly run, before its folder is made: runs the analysis and, when it finds something, shows
// it and ends the run. The window shows the findings in "Análise de Inconsistências" (see
// ui/UAnalise.h); without a presentation the findings go to one message of the run's observer.
class AnaliseMensal : public MonthAnalysis {
  public:
    using Apresentacao = std::function<void(GenerationRun&, const AnaliseResultado&)>;

    explicit AnaliseMensal(Apresentacao apresentacao = {});
    bool ANALISAR(GenerationRun& run) override;

    // The findings of the last call (tests, diagnosis).
    const AnaliseResultado& ultimoResultado() const { return m_ultimo; }

  protected:
    // Runs the checks. Here on the run's connection, the progress in the generation window's
    // partial bar and "Fechar" stopping it between checks; the window's hook runs them aside.
    virtual AnaliseResultado analisa(GenerationRun& run);

  private:
    Apresentacao m_apresentacao;
    AnaliseResultado m_ultimo;
};

}  // namespace karvo::generator
