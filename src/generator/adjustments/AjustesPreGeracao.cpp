/*
 * Runs the pre-generation adjustments for the run's entity, in this order: moving the discounts
 * (only with detalhamento, under a wait box), filling the court account fields, and numbering
 * documents when the run has a month from 1 to 12 and a positive year. AguardeAberto ties the wait
 * box to a scope, so the box closes even when an adjustment throws.
 */
#include "generator/adjustments/AjustesPreGeracao.h"

#include "generator/engine/GenerationRun.h"
#include "generator/engine/RunContext.h"

namespace karvo::generator {

namespace {

// Shows the wait box and closes it on every way out of the block.
class AguardeAberto {
  public:
    AguardeAberto(const AguardeVista& aguarde, GenerationRun& run) : m_aguarde(aguarde) {
        if (m_aguarde.mostrar)
            m_aguarde.mostrar();
        // Called right after the box is shown and before the blocking work starts.
        run.processEvents();
    }
    ~AguardeAberto() {
        if (m_aguarde.fechar)
            m_aguarde.fechar();
    }
    AguardeAberto(const AguardeAberto&) = delete;
    AguardeAberto& operator=(const AguardeAberto&) = delete;

  private:
    // Only a reference is held, so the AguardeVista must outlive this object; here it is the
    // member m_aguarde.
    const AguardeVista& m_aguarde;
};

}  // namespace

AjustesPreGeracao::AjustesPreGeracao(AguardeVista aguarde) : m_aguarde(std::move(aguarde)) {}

void AjustesPreGeracao::FazAjustes(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    // A run without an entity gets no adjustments.
    if (!ctx.codEntidade)
        return;
    const int entidade = *ctx.codEntidade;
    db::Connection& connection = run.db();
    if (ctx.options.detalhamento) {
        AguardeAberto aguarde(m_aguarde, run);
        ajustes::ajustaDescontos(connection, entidade);
    }
    ajustes::ajustaContasTce(connection, entidade);
    if (ctx.mesNum() >= 1 && ctx.mesNum() <= 12 && ctx.exercNum() > 0)
        ajustes::numeraDocumentos(connection, entidade, ctx.exercNum(), ctx.mesNum());
}

}  // namespace karvo::generator
