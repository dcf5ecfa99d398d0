#pragma once

// The planning files: the laws of the plan, the budget guidelines and the budget (LPP, LDO, LOC),
// and the files that carry the numbers of the plan and of the budget: PRO (programmes of the
// multi-year plan), AMP (plan actions with targets and resources, and the plan-action registry
// AMP_DSP.XML), REC (planned revenue by court rubric and source of funds) and DSP (expense budget
// by classification and source of funds, checked against AMP's registry). They cover every entity
// of the municipality.

#include "generator/engine/RecordLayout.h"

#include <QString>

namespace karvo::generator {

class GenerationRun;

void ANEXO_I_LPP(GenerationRun& run);
void ANEXO_I_LDO(GenerationRun& run);
void ANEXO_I_LOC(GenerationRun& run);

// PRO<Exerc>.TXT: one record 10 per programme.
void ANEXO_I_PRO(GenerationRun& run);
// AMP<Exerc>.TXT: one record 10 per action and organ/unit; rebuilds AMP_DSP.XML.
void ANEXO_I_AMP(GenerationRun& run);
// REC<Exerc>.TXT: per organ, unit and rubric a record 10, then one 11 per source.
void ANEXO_I_REC(GenerationRun& run);
// DSP<Exerc>.TXT: per budget line a record 10, then one 11 per source.
void ANEXO_I_DSP(GenerationRun& run);

namespace planejamento {

// Organ and unit code, the key block that REC's and DSP's records 10 and 11 repeat.
const Campos& orgaoUnidade();

// The checks of a source of funds of REC's and DSP's record 11 (group, then especificação; errors
// of the open file). `fonteRecurso` is group and code joined ("100"); `resolver` the
// what-to-do text of an unknown especificação, which names the file's own subject.
void verificaFonteRecurso(GenerationRun& run, const QString& fonteRecurso, const QString& resolver);

// The name of a rubric in the court's revenue table (trimmed), checked as planning and monthly REC
// check it: a rubric the table lacks is logged and gets blanks, a synthetic one carrying `valor`
// (above zero to the cent) is logged.
QString descricaoRubrica(GenerationRun& run, const QString& rubrica, const Decimal& valor);

}  // namespace planejamento

}  // namespace karvo::generator
