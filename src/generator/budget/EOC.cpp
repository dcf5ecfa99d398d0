// EOC: commitments linked to works or contracts. The file carries only its closing record.
#include "generator/budget/BudgetWriters.h"
#include "generator/engine/GenerationRun.h"

namespace karvo::generator {

namespace {

// No detail record: only the closing record.
const FileLayout kEoc{"EOC", 77};

}  // namespace

void ANEXO_II_EOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(kEoc))
        return;
    run.setDescrREG(QStringLiteral("10 - Detalhamento dos Empenhos com Vínculo com Obra e/ou Contrato"));
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
