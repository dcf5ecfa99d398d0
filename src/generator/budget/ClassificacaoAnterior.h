#pragma once

// The budget classification a carried-over commitment had in its own exercise, kept on the
// commitment (`DESPES.CFPRO_ANT`, `CATEC_ANT` and the preserved `CATEC_ANT2`): the carried-over
// commitment file RSP and the payment-order files report it instead of the current ficha's.
//
//   const restos::ClassificacaoAnterior c = restos::classificacaoAnterior(
//       q.value("CFPRO_ANT"), q.value("CATEC_ANT"), q.value("CATEC_ANT2"), q.asDate("DATAE"),
//       run.ctx().options.dotacao2012, 2014);
//   ... c.programa, c.funcao, c.subFuncao, c.natureza, c.projAtiv, c.elemento.left(6), c.elemento.mid(6, 2)

#include <QDate>
#include <QString>
#include <QVariant>

namespace karvo::generator::restos {

struct ClassificacaoAnterior {
    QString programa;   // characters 8-11 of CFPRO_ANT ("04.122.0002.2002.0001" -> "0002")
    QString funcao;     // characters 1-2
    QString subFuncao;  // characters 4-6
    QString natureza;   // character 13
    QString projAtiv;   // characters 14-16
    // The element and sub-element, every "." removed, whole ("3.3.90.39.19" -> "33903919").
    QString elemento;
    // The element came from CATEC_ANT2 (the option ticked, a commitment up to the year limit).
    bool preservada = false;
    // CFPRO_ANT or the element code is missing (null or blank): the commitment has no old
    // classification.
    bool vazia = true;
};

// `preservarDotacao` is "Preservar Dotação Antiga": ticked, a commitment dated in `anoLimite` or
// earlier takes its element from CATEC_ANT2 when that is filled (else from CATEC_ANT); later ones
// and an unticked option always from CATEC_ANT. Each file names its own year limit.
ClassificacaoAnterior classificacaoAnterior(const QVariant& cfproAnt, const QVariant& catecAnt,
                                            const QVariant& catecAnt2, const QDate& dataEmpenho,
                                            bool preservarDotacao, int anoLimite);

}  // namespace karvo::generator::restos
