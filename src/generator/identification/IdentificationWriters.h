#pragma once

// The identification writers: who reports (municipality, organ, software supplier, budget units)
// and, monthly, the month's changes of organ or budget unit (AAL).
// Registered in run/Writers.cpp.

namespace karvo::generator {

class GenerationRun;

// Monthly set.
void ANEXO_II_IDE(GenerationRun& run);
void ANEXO_II_ORGAO(GenerationRun& run);
void ANEXO_II_ISI(GenerationRun& run);
void ANEXO_II_UOC(GenerationRun& run);
void ANEXO_II_AAL(GenerationRun& run);

// Planning set.
void ANEXO_I_IDE(GenerationRun& run);
void ANEXO_I_ORGAO(GenerationRun& run);
void ANEXO_I_ISI(GenerationRun& run);
void ANEXO_I_UOC(GenerationRun& run);

}  // namespace karvo::generator
