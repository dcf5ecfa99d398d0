#pragma once

// The contract file of the monthly set (after RSP, before CVC):
//   CON  the entity's contracts signed in the month or amended in it: the contract (10), its works
//        linked through the month's commitments (11), its addenda extending the term (21),
//        increasing the value (22, with the contract's running value) and rescinding it (23).
//        Neither journal links nor the bank-balance comparison.

#include <QString>

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_CON(GenerationRun& run);

namespace contratos {

// What a contract's bidding modality and legal ground require of record 10. Codes are compared
// whole as stored ("1" is neither "10" nor "01").
struct Exigencias {
    bool dispensa = false;       // 10 or 11: ground, justification and reason are reported
    bool fundamento = false;     // the legal ground is required
    bool justificativa = false;  // justification and reason for the choice are required
    bool processo = false;       // the procurement's number and year are required (10, 11, 99)
};
Exigencias exigencias(const QString& modalidade, const QString& fundamentoLegal);

}  // namespace contratos

}  // namespace karvo::generator
