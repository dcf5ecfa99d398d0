#pragma once

// The synthetic municipality's extra-budgetary movements and their annulments (EXT, AEX), its
// carried-over commitments of 2013 with payments in every month (RSP) and contracts of its own
// signed and amended month by month (CON), for every entity the scale fills.

#include "MunicipioSintetico.h"

namespace karvo::bench {

void geraExtrasRestosContratos(db::Connection& connection, const Escala& escala,
                               const std::function<void(const QString&)>& log);

}  // namespace karvo::bench
