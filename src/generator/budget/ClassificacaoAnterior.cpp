/*
 * Splits a carried-over commitment's old program code into parts by fixed positions, and takes its
 * element code from CATEC_ANT or, under the preservation option and year limit, from CATEC_ANT2.
 */
#include "generator/budget/ClassificacaoAnterior.h"

namespace karvo::generator::restos {

namespace {

QString texto(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

ClassificacaoAnterior classificacaoAnterior(const QVariant& cfproAnt, const QVariant& catecAnt,
                                            const QVariant& catecAnt2, const QDate& dataEmpenho,
                                            bool preservarDotacao, int anoLimite) {
    ClassificacaoAnterior c;
    const QString cfpro = texto(cfproAnt);
    // Fixed offsets: "04.122.0002.2002.0001" gives natureza "2" and projAtiv "002"; a shorter text
    // gives shorter or empty parts.
    c.programa = cfpro.mid(7, 4);
    c.funcao = cfpro.mid(0, 2);
    c.subFuncao = cfpro.mid(3, 3);
    c.natureza = cfpro.mid(12, 1);
    c.projAtiv = cfpro.mid(13, 3);

    QString catec = texto(catecAnt);
    const QString catec2 = texto(catecAnt2);
    if (preservarDotacao && dataEmpenho.isValid() && dataEmpenho.year() <= anoLimite) {
        c.preservada = !catec2.trimmed().isEmpty();
        if (c.preservada)
            catec = catec2;
    }
    c.elemento = QString(catec).remove(u'.');
    // Checked after the dots are removed, so a code of only dots counts as empty.
    c.vazia = cfpro.trimmed().isEmpty() || c.elemento.trimmed().isEmpty();
    return c;
}

}  // namespace karvo::generator::restos
