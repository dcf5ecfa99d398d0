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

    bool encontrou() const { return !verificacoes.isEmpty(); }
    // The lines of the check with this number; empty when it found nothing.
    QStringList linhas(int numero) const;
    // The memo text of the window: per check a line holding one blank, its lines, another line
    // holding one blank.
    QStringList memo() const;
};

// The fourteen consistency checks of the month `ctx.mes` of the entity `ctx.codEntidade`, with the
// options "Validar CNPJ/CPF dos Fornecedores" and "Validar Códigos dos Fornecedores no Contrato".
// The check of units of measure gives the court code to the units that lack one and can be matched;
// that write is committed at once and stays whatever happens next. `processEvents` (may be empty)
// is called between checks so a window can repaint. Throws db::Error.
AnaliseResultado analisarMes(const RunContext& ctx, db::Connection& connection,
                             const std::function<void()>& processEvents = {});

// Driver step 16: runs the analysis and, when it finds something, shows it and ends the run.
// The window shows the findings in "Análise de Inconsistências" (see ui/UAnalise.h); without a
// presentation the findings go to one message of the run's observer.
class AnaliseMensal : public MonthAnalysis {
  public:
    using Apresentacao = std::function<void(GenerationRun&, const AnaliseResultado&)>;

    explicit AnaliseMensal(Apresentacao apresentacao = {});
    bool ANALISAR(GenerationRun& run) override;

    // The findings of the last call (tests, diagnosis).
    const AnaliseResultado& ultimoResultado() const { return m_ultimo; }

  private:
    Apresentacao m_apresentacao;
    AnaliseResultado m_ultimo;
};

}  // namespace karvo::generator
