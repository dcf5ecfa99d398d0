#pragma once

#include "reports/balances/AcompOrc.h"

#include <QStringList>

namespace karvo::reports::test {

// A ficha of the budget follow-up as "FICHA|DOTAC|ALTERMAIS|ALTERMENOS|SALDODOT|TOTRESERVA|EMPENHO|
// SALDO|LIQUIDADO|PAGO" (a null sum left empty).
inline QString escrita(const FichaAcompanhamento& f) {
    auto v = [](const std::optional<Decimal>& d) { return d ? d->toString(2) : QString(); };
    return QStringList{QString::number(f.ficha),
                       f.dotac.toString(2),
                       v(f.alterMais),
                       v(f.alterMenos),
                       f.saldoDot().toString(2),
                       f.totReserva().toString(2),
                       v(f.empenho),
                       f.saldo().toString(2),
                       v(f.liquidado),
                       v(f.pago)}
        .join(u'|');
}

}  // namespace karvo::reports::test
