#pragma once

// The extra-budgetary files of the monthly set, in the driver's order (after ALQ, before OPS):
//   EXT  the month's extra-budgetary receipts and payments (10), each with its bank movements (11)
//        and their sources of funds (12); receipts enter and payments leave the bank-balance
//        comparison (column "EXT");
//   AEX  the month's annulments of such movements in four passes (receipts, transfer receipts,
//        transfer payments, payments), with the same records; annulled receipts leave and annulled
//        payments enter the comparison (column "AEX").
// Neither registers journal links.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_EXT(GenerationRun& run);
void ANEXO_II_AEX(GenerationRun& run);

}  // namespace karvo::generator
