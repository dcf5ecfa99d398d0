#pragma once

// The revenue and budget-amendment files of the monthly set, right after the identification files:
//   REC  revenue of the month per court rubric (10), the accounts that received it (11) and their
//        sources (12); journal links "01" (15 characters) and the comparison's column REC;
//   ARE  revenue annulments of the month per rubric (10), per account (11) and source (12); the
//        comparison's column ARE;
//   AOC  budget amendments of the month per action (10), element (11) and source (12), then the
//        laws that authorised them (90 to 94); journal links "03" (19 characters).
//
// The budget-execution files of the monthly set, in the driver's order (COB to EOC after AOC, LQD and
// ALQ after EOC, OPS after AEX, AOP after OPS):
//   COB  works register of the entity (record 10 per works);
//   EMP  commitments of the month (10, its source 11 and, for works, 12);
//   ANL  commitment annulments of the month (10, 11 per source, 12 per works);
//   EOC  only its closing record;
//   LQD  liquidations of the month, current and carried-over (10, its source 11, 12 per document);
//   ALQ  annulments of liquidations (10, 11 per source, 12 per document);
//   OPS  payment orders (10, 11 per liquidation paid, 12 and 13 per bank movement, 14 per retention);
//   AOP  payment orders annulled (10, 11 per liquidation, 12 and 13 per bank movement, 14 per retention).
// While "Gerar Arquivos do Plano de Contas" is ticked they register the journal links of their
// records 10: EMP "04" and ANL "05" (33 characters), LQD "06" (76), ALQ "07" (90), OPS "10" (60).
// Of these, OPS and AOP feed the bank-balance comparison (columns OPS, exits, and AOP, entries;
// extra-budgetary orders aside).

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_REC(GenerationRun& run);
void ANEXO_II_ARE(GenerationRun& run);
void ANEXO_II_AOC(GenerationRun& run);

void ANEXO_II_COB(GenerationRun& run);
void ANEXO_II_EMP(GenerationRun& run);
void ANEXO_II_ANL(GenerationRun& run);
void ANEXO_II_EOC(GenerationRun& run);
void ANEXO_II_LQD(GenerationRun& run);
void ANEXO_II_ALQ(GenerationRun& run);
void ANEXO_II_OPS(GenerationRun& run);
void ANEXO_II_AOP(GenerationRun& run);

}  // namespace karvo::generator
