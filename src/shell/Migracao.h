#pragma once

namespace karvo::shell {

class TDM;

// AplicaUpdate, the one-time data migration run before the generation window, the entity window and
// the extra-budgetary configuration open: when TIPO_EXTRA is empty it is seeded from ZOZAV_TIPOEXTRA,
// EXTRA.COD_TIPOEXTRA re-pointed to the seeded types and the old EXTRA.TIPO_TCE/SUBTIPO_TCE cleared;
// on every call a null TABEMPRESA.COD_UNID takes CODAUDESP.
//
// All of it runs in one transaction: a statement that fails rolls everything back and the error is
// thrown (db::Error), so the extra-budgetary fichas never lose their old classification to a seeding
// that did not happen.
void AplicaUpdate(TDM& dm);

}  // namespace karvo::shell
