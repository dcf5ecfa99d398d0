/*
 * Writes whole numbers and amounts of money in Portuguese words. numeroPorExtenso splits a number
 * into groups of three digits and writes each with ate999. It names each group's power of a
 * thousand and joins the groups with commas or "e". valorPorExtenso rounds to cents, writes the
 * reais and the centavos through numeroPorExtenso, and adds the currency words.
 */
#include "platform/core/Extenso.h"

#include <QStringList>

namespace karvo {

namespace {

// Indexed by value. Index 0 is empty because zero parts are never written.
const char* const kUnidades[] = {
    "",    "um",   "dois", "três",  "quatro",   "cinco",  "seis",      "sete",      "oito",    "nove",
    "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// Indexes 0 and 1 are unused, since values below 20 come from kUnidades.
const char* const kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// The singular and plural of each power of a thousand above the units.
struct Escala {
    const char* singular;
    const char* plural;
};
// Indexed by a group's position counting from the lowest. An int64 has at most 19 digits, so at
// most seven groups, up to index 6.
const Escala kEscalas[] = {{"", ""},
                           {"mil", "mil"},
                           {"milhão", "milhões"},
                           {"bilhão", "bilhões"},
                           {"trilhão", "trilhões"},
                           {"quatrilhão", "quatrilhões"},
                           {"quintilhão", "quintilhões"}};

// 1 to 999, the parts joined by "e".
QString ate999(int n) {
    // Exactly 100 is "cem", while 101 to 199 use "cento".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    // 345 gives "trezentos", "quarenta" and "cinco", joined as "trezentos e quarenta e cinco".
    return partes.join(QStringLiteral(" e "));
}

}  // namespace

QString numeroPorExtenso(std::int64_t numero) {
    if (numero == 0)
        return QStringLiteral("zero");
    if (numero < 0)
        return QStringLiteral("menos ") + numeroPorExtenso(-numero);
    // Groups of three digits, the lowest first.
    QList<int> grupos;
    // 1234 gives the groups [234, 1].
    for (std::int64_t n = numero; n > 0; n /= 1000)
        grupos << static_cast<int>(n % 1000);
    QString texto;
    int ultimo = -1;  // the lowest group that is not zero
    for (int i = 0; i < grupos.size(); ++i) {
        if (grupos.at(i)) {
            ultimo = i;
            break;
        }
    }
    for (int i = grupos.size() - 1; i >= 0; --i) {
        const int g = grupos.at(i);
        if (g == 0)
            continue;
        QString parte;
        // Only the thousands group reads a 1 as plain "mil". A million reads "um milhão".
        if (i == 1 && g == 1)
            parte = QStringLiteral("mil");  // never "um mil"
        else if (i == 0)
            parte = ate999(g);
        else
            parte = ate999(g) + u' ' + QString::fromUtf8(g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
        if (!texto.isEmpty()) {
            // The last group joins with "e" when it is below a hundred or a round hundred
            // ("mil e cinco", "mil e duzentos"); the others with a comma.
            const bool e = i == ultimo && (g < 100 || g % 100 == 0);
            texto += e ? QStringLiteral(" e ") : QStringLiteral(", ");
        }
        texto += parte;
    }
    return texto;
}

QString valorPorExtenso(const Decimal& valor) {
    // Rounds half away from zero to exact cents before the value is split.
    const Decimal centavos = valor.rounded(2);
    if (centavos.isNegative())
        return QStringLiteral("menos ") + valorPorExtenso(centavos.abs());
    const std::int64_t total = centavos.units();
    const std::int64_t reais = total / 100;
    const int cent = static_cast<int>(total % 100);
    if (reais == 0 && cent == 0)
        return QStringLiteral("zero reais");
    QString texto;
    if (reais > 0) {
        texto = numeroPorExtenso(reais);
        if (reais == 1)
            texto += QStringLiteral(" real");
        else if (reais >= 1000000 && reais % 1000000 == 0)
            texto += QStringLiteral(" de reais");  // "um milhão de reais"
        else
            texto += QStringLiteral(" reais");
    }
    if (cent > 0) {
        // With reais present, the cents join with " e ": 1.01 reads "um real e um centavo".
        if (!texto.isEmpty())
            texto += QStringLiteral(" e ");
        texto +=
            numeroPorExtenso(cent) + (cent == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    return texto;
}

}  // namespace karvo
