#pragma once

// The revenue and budget-amendment files of the monthly set, right after the identification files:
//   REC  revenue of the month per court rubric (10), the accounts that received it (11) and their
//        sources (12); journal links "01" (15 characters) and the comparison's column REC;
//   ARE  revenue annulments of the month per rubric (10), per account (11) and source (12); the
//        comparison's column ARE;
//   AOC  budget amendments of the month per action (10), element (11) and source (12), then the
//        laws that authorised them (90 to 94); journal links "03" (19 characters).
//
// The commitment and works files of the monthly set, in the driver's order (after AOC, before LQD):
//   COB  works register of the entity (record 10 per works);
//   EMP  commitments of the month (10, its source 11 and, for works, 12);
//   ANL  commitment annulments of the month (10, 11 per source, 12 per works);
//   EOC  only its closing record.
// EMP and ANL register the journal links "04" and "05" (33 characters of the record 10 line) while
// "Gerar Arquivos do Plano de Contas" is ticked. None of them feeds the bank-balance comparison.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_REC(GenerationRun& run);
void ANEXO_II_ARE(GenerationRun& run);
void ANEXO_II_AOC(GenerationRun& run);

void ANEXO_II_COB(GenerationRun& run);
void ANEXO_II_EMP(GenerationRun& run);
void ANEXO_II_ANL(GenerationRun& run);
void ANEXO_II_EOC(GenerationRun& run);

}  // namespace karvo::generator
