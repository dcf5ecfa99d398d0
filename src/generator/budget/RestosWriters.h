#pragma once

// The carried-over commitment file of the monthly set (after AOP, before CON):
//   RSP  the entity's commitments of earlier exercises on fichas of carried-over commitments, with
//        their value and the month's payments (10); in January every one of them, and for those of
//        2012 or earlier the unit that held them (12); in the other months those paid or liquidated
//        in the month. Neither journal links nor the bank-balance comparison.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_RSP(GenerationRun& run);

}  // namespace karvo::generator
