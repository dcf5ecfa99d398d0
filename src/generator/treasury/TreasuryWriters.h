#pragma once

// The bank and cash account file of the monthly set.
//   CTB  last writer of the monthly order: per court account a record 10 (opening balance, entries,
//        exits, final balance) and its records 11 per source of funds, then the totals of the run's
//        organ and unit (90) and per source (91). Its records 11 feed the CTB column of the
//        bank-balance comparison.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_CTB(GenerationRun& run);

}  // namespace karvo::generator
