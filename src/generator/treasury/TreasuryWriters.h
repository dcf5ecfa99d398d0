#pragma once

// The bank and cash account files of the monthly set.
//   TRB  the month's transfers between different court accounts: per origin account and destination
//        source a record 10, per destination account a record 11; both sides in the comparison,
//        records 11 linked to the journal.
//   TFR  the month's transfers between different sources of funds, inside the origin account.
//   CTB  last writer of the monthly order: per court account a record 10 (opening balance, entries,
//        exits, final balance) and its records 11 per source of funds, then the totals of the run's
//        organ and unit (90) and per source (91). Its records 11 feed the CTB column of the
//        bank-balance comparison.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_TRB(GenerationRun& run);
void ANEXO_II_TFR(GenerationRun& run);
void ANEXO_II_CTB(GenerationRun& run);

}  // namespace karvo::generator
