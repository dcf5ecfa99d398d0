#pragma once

// The identification and law writers: who reports (organ, software supplier, budget units) and
// under which laws (multi-year plan, budget guidelines, budget law). Registered in Writers.cpp.

namespace karvo::generator {

class GenerationRun;

// Monthly set.
void ANEXO_II_ORGAO(GenerationRun& run);  // AnexoOrgao.cpp
void ANEXO_II_ISI(GenerationRun& run);    // AnexoIsi.cpp
void ANEXO_II_UOC(GenerationRun& run);    // AnexoUoc.cpp

// Planning set.
void ANEXO_I_ORGAO(GenerationRun& run);  // AnexoOrgao.cpp
void ANEXO_I_ISI(GenerationRun& run);    // AnexoIsi.cpp
void ANEXO_I_UOC(GenerationRun& run);    // AnexoUoc.cpp
void ANEXO_I_LPP(GenerationRun& run);    // AnexoLpp.cpp
void ANEXO_I_LDO(GenerationRun& run);    // AnexoLdo.cpp
void ANEXO_I_LOC(GenerationRun& run);    // AnexoLoc.cpp

}  // namespace karvo::generator
