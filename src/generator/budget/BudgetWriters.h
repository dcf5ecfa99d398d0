#pragma once

// The commitment and works files of the monthly set, in the driver's order (after AOC, before LQD):
//   COB  works register of the entity (record 10 per works);
//   EMP  commitments of the month (10, its source 11 and, for works, 12);
//   ANL  commitment annulments of the month (10, 11 per source, 12 per works);
//   EOC  only its closing record.
// EMP and ANL register the journal links "04" and "05" (33 characters of the record 10 line) while
// "Gerar Arquivos do Plano de Contas" is ticked. None of them feeds the bank-balance comparison.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_COB(GenerationRun& run);
void ANEXO_II_EMP(GenerationRun& run);
void ANEXO_II_ANL(GenerationRun& run);
void ANEXO_II_EOC(GenerationRun& run);

}  // namespace karvo::generator
