/*
 * The court's numbering rules for extra-budgetary entries: the list of types, the fixed subtype
 * descriptions, which type and subtype pairs number their breakdowns, the check of a breakdown,
 * and the rules as text. Every check first pads subtype and breakdown through tresDigitos, so "3"
 * and "003" compare the same. recusaDesdobramento builds on desdobramentoNumerado.
 */
#include "config/registers/RegrasTipoExtra.h"

#include "shell/Funcoes.h"

namespace karvo::config {

const QStringList& tiposExtra() {
    // The list is built once, on the first call, and shared by every caller after that.
    static const QStringList tipos{
        QStringLiteral("01 - Depósitos e Consignações"), QStringLiteral("02 - Débitos de Tesouraria"),
        QStringLiteral("03 - Ativo Realizável"), QStringLiteral("04 - Transferências Financeiras"),
        QStringLiteral("05 - Diversos")};
    return tipos;
}

QString tresDigitos(const QString& codigo) {
    return funcoes::StrZero(codigo, 3);
}

// Example: tipo 4 with subtype "2" pads to "002" and returns "FUNDEB"; tipo 2 with any subtype
// returns an empty string.
QString descricaoFixa(int tipo, const QString& subtipo) {
    const QString s = tresDigitos(subtipo);
    if (tipo == 1) {
        if (s == QLatin1String("001"))
            return QStringLiteral("INSS");
        if (s == QLatin1String("002"))
            return QStringLiteral("RPPS");
        if (s == QLatin1String("003"))
            return QStringLiteral("IRRF");
        if (s == QLatin1String("004"))
            return QStringLiteral("ISSQN");
    } else if (tipo == 4) {
        if (s == QLatin1String("001"))
            return QStringLiteral("Câmara Municipal");
        if (s == QLatin1String("002"))
            return QStringLiteral("FUNDEB");
        if (s == QLatin1String("003"))
            return QStringLiteral("FMS");
    }
    return {};
}

// 04/002 has a fixed description but is not numbered here, so its breakdown must be 000.
bool desdobramentoNumerado(int tipo, const QString& subtipo) {
    const QString s = tresDigitos(subtipo);
    if (tipo == 1)
        return s == QLatin1String("001") || s == QLatin1String("002") || s == QLatin1String("003") ||
               s == QLatin1String("004");
    if (tipo == 4)
        return s == QLatin1String("001") || s == QLatin1String("003");
    return false;
}

QString recusaDesdobramento(int tipo, const QString& subtipo, const QString& desdobramento) {
    const QString s = tresDigitos(subtipo);
    const QString d = tresDigitos(desdobramento);
    const bool zero = d == QLatin1String("000");
    // For a pair that is not numbered, only 000 is accepted. For example, tipo 2, subtype "5",
    // breakdown "1" pads to "001" and is refused.
    if (!desdobramentoNumerado(tipo, s))
        return zero ? QString()
                    : QStringLiteral("O Desdobramento de Subtipo do Lançamento precisa ser Zero.");
    // For tipo 1 with subtypes 001 to 004, any breakdown other than 000 is accepted.
    if (tipo == 1)
        return zero ? QStringLiteral(
                          "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo "
                          "for 1 e o SubTipo for 001,002,003 ou 004")
                    : QString();
    // Tipo 4, subtype 001 accepts any nonzero breakdown, e.g. 004.
    if (s == QLatin1String("001"))
        return zero ? QStringLiteral(
                          "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo "
                          "for 4 e o SubTipo for 001")
                    : QString();
    // Only 04/003 reaches this point, and it accepts exactly 001 or 002. For example, "3" pads to
    // "003" and is refused with the last message.
    if (zero)
        return QStringLiteral(
            "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e "
            "o SubTipo for 003");
    if (d != QLatin1String("001") && d != QLatin1String("002"))
        return QStringLiteral(
            "O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 ou 002 "
            "quando o Tipo for 4 e o SubTipo for 003");
    return {};
}

// This text is only shown to the user; none of the functions here checks a subtype against it.
QString textoRegraSubTipo() {
    return QStringLiteral(
        "Regra para o campo SubTipo\n"
        "Tipo 01 - Depósitos e Consignações: 001 INSS, 002 RPPS, 003 IRRF, 004 ISSQN; novos SubTipos a "
        "partir de 005.\n"
        "Tipo 04 - Transferências Financeiras: 001 Câmara Municipal, 002 FUNDEB, 003 FMS; novos SubTipos a "
        "partir de 004.\n"
        "Demais Tipos: SubTipos a partir de 001.");
}

QString textoRegras() {
    return textoRegraSubTipo() +
           QStringLiteral(
               "\n\nRegra para o campo Desdobramento do SubTipo\n"
               "Tipo 01 com SubTipo 001, 002, 003 ou 004: Desdobramento a partir de 001 (nunca 000).\n"
               "Tipo 04 com SubTipo 001 (Câmara Municipal): 001 Duodécimo, 002 Sessão Extraordinária, 003 "
               "Inativos; novos Desdobramentos a partir de 004.\n"
               "Tipo 04 com SubTipo 003 (FMS): 001 Transferência do Fundo Nacional de Saúde, 002 "
               "Transferência "
               "do Poder Executivo.\n"
               "Demais Tipos e SubTipos: Desdobramento 000.");
}

}  // namespace karvo::config
