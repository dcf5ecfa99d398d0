#pragma once

// Amounts in words in Brazilian Portuguese, from exact cents: "um real e um centavo",
// "um milhão de reais", "mil e duzentos reais".

#include "platform/core/Decimal.h"

#include <QString>

namespace karvo {

// A whole number in words: 0 "zero", 100 "cem", 1000 "mil", 1234 "mil, duzentos e trinta e quatro".
QString numeroPorExtenso(std::int64_t numero);

// An amount of money, rounded to cents, with the currency words "real", "reais", "centavo",
// "centavos". Zero reads "zero reais"; a negative amount reads "menos " and the words of its
// absolute value ("menos dez reais").
QString valorPorExtenso(const Decimal& valor);

}  // namespace karvo
