#pragma once

// The court chart of the synthetic municipality's journal accounts, so that a run with the plan of
// accounts ticked writes PCT and LNC: every commitment and annulment of the synthetic journal is an
// entry of its own (its key), the other entries gather by event and day.

#include "MunicipioSintetico.h"

namespace karvo::bench {

void geraPlanoContas(db::Connection& connection, const Escala& escala,
                     const std::function<void(const QString&)>& log);

}  // namespace karvo::bench
