#pragma once

// The ledger files of the monthly set and the files the court asks for without detail records.
//   PCT  the court chart of accounts in use, level by level, for the entity's unit type (10, 11 per
//        level, 12 per account), only while "Gerar Arquivos do Plano de Contas" is ticked;
//   LNC  the month's journal entries (10) with their lines (11), each line carrying the court
//        record its entry stands for (the journal links of REC, AOC, EMP, ANL, LQD, ALQ, OPS and
//        TRB), only while the option is ticked; saves the links as CHAVE_LNC.XML;
//   CVC, ECL, DFR, DIC, DCL, PAR  only their closing record;
//   BLC  vetoed by the court: never written.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_PCT(GenerationRun& run);
void ANEXO_II_LNC(GenerationRun& run);

void ANEXO_II_CVC(GenerationRun& run);
void ANEXO_II_ECL(GenerationRun& run);
void ANEXO_II_DFR(GenerationRun& run);
void ANEXO_II_DIC(GenerationRun& run);
void ANEXO_II_DCL(GenerationRun& run);
void ANEXO_II_PAR(GenerationRun& run);
void ANEXO_II_BLC(GenerationRun& run);

}  // namespace karvo::generator
