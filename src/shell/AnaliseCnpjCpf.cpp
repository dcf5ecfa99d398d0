#include "shell/AnaliseCnpjCpf.h"

#include <QList>

namespace karvo::funcoes {

namespace {

// The digits of a tax id written with its usual punctuation; empty when anything else is in it.
QString digitos(const QString& text) {
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u'.' && c != u'/' && c != u'-' && c != u' ')
            return {};
    }
    return digits;
}

// Modulus 11 check digit of the first `count` digits with the given weights.
int digitoVerificador(const QString& digits, const QList<int>& pesos) {
    int soma = 0;
    for (qsizetype i = 0; i < pesos.size(); ++i)
        soma += (digits[i].unicode() - u'0') * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool confere(const QString& digits, qsizetype length, const QList<int>& pesos1, const QList<int>& pesos2) {
    if (digits.size() != length)
        return false;
    return digitoVerificador(digits, pesos1) == digits[length - 2].unicode() - u'0' &&
           digitoVerificador(digits, pesos2) == digits[length - 1].unicode() - u'0';
}

}  // namespace

bool CNPJ(const QString& text) {
    return confere(digitos(text), 14, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                   {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool CPF(const QString& text) {
    return confere(digitos(text), 11, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

}  // namespace karvo::funcoes
