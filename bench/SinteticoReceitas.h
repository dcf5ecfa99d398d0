#pragma once

// The revenue and budget amendments of the synthetic municipality (after geraMunicipio's fichas
// and accounts): per entity three revenue fichas (IPTU, FPM and its deduction), per month revenue
// entries on its accounts, one in ten a deduction and one in twenty an annulment, and one
// amendment of each expense ficha under a decree of its own law.

#include "MunicipioSintetico.h"

namespace karvo::bench {

void geraReceitasEAlteracoes(db::Connection& connection, const Escala& escala,
                             const std::function<void(const QString&)>& log);

}  // namespace karvo::bench
