#pragma once

// The liquidations, annulments and payment orders of the synthetic municipality, made from its
// commitments once they are all in place (see SinteticoLiquidacoes.cpp).

#include <QString>
#include <functional>

namespace karvo::db {
class Connection;
}

namespace karvo::bench {

struct Escala;

// Fills them for every synthetic commitment (keys from `primeiraChave`); `log` gets one line per
// step. Throws db::Error.
void geraLiquidacoes(db::Connection& connection, const Escala& escala, qint64 primeiraChave,
                     const std::function<void(const QString&)>& log);

}  // namespace karvo::bench
