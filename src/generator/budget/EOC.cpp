// EOC: commitments linked to works or contracts. The file carries only its closing record.
#include "generator/budget/BudgetWriters.h"
#include "generator/engine/GenerationRun.h"

namespace karvo::generator {

void ANEXO_II_EOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("EOC")), 77))
        return;
    run.setDescrREG(QStringLiteral("10 - Detalhamento dos Empenhos com Vínculo com Obra e/ou Contrato"));
    run.Fechar_Arquivo(69);
}

}  // namespace karvo::generator
