/*
 * Derives values for the print context: the optional vínculo condition added to a report query,
 * the first and last day of a month as day.month.year text, and the date line printed above the
 * signatures.
 */
#include "reports/common/ContextoImpressao.h"

#include "shell/Funcoes.h"

namespace karvo::reports {

using namespace karvo::funcoes;

shell::SqlCondition ContextoImpressao::RETORNA_FILTRO(const QString& alias) const {
    shell::SqlCondition c;
    // Each code is tested after trimming but bound as typed; with both blank the sql and params
    // stay empty. Example: alias "E" and EdVingrupo "3" give " AND E.VINGRUPO=?" with parameter
    // "3".
    if (!EdVingrupo.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND ") + alias + QStringLiteral(".VINGRUPO=?");
        c.params << EdVingrupo;
    }
    if (!EdVinCodigo.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND ") + alias + QStringLiteral(".VINCODIGO=?");
        c.params << EdVinCodigo;
    }
    return c;
}

QString primeiroDiaMes(const QString& mes, const QString& ano) {
    return QStringLiteral("01.") + mes + u'.' + ano;
}

QString ultimoDiaMes(const QString& mes, const QString& ano) {
    // IntZero pads the day to two digits; mes "02" and ano "2016" give last day 29, so the result
    // is "29.02.2016".
    return IntZero(retorna_ultimo_dia_mes(mes.toInt(), ano.toInt()), 2) + u'.' + mes + u'.' + ano;
}

QString linhaDataAssinatura(bool ultimaData, bool bimestre, const QString& textoMes, const QString& ano,
                            const QDate& hoje) {
    if (!ultimaData) {
        return QString::number(hoje.day()) + QStringLiteral(" de ") +
               MesExtenso(QString::number(hoje.month())) + QStringLiteral(" de ") +
               QString::number(hoje.year());
    }
    QString mes;
    if (bimestre) {
        static const QStringList ultimos{QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("06"),
                                         QStringLiteral("08"), QStringLiteral("10")};
        // The bimester number is the first character of the row text: "3º Bimestre" gives 3, which
        // maps to "06"; a 6, or any value outside 1..5, gives "12".
        const int b = textoMes.left(1).toInt();
        mes = b >= 1 && b <= 5 ? ultimos.at(b - 1) : QStringLiteral("12");
    } else {
        mes = textoMes.left(2);
    }
    // Example: mes "03" and ano "2014" make UltDia read "01/03/2014" and return 31, giving "31 de
    // " + MesExtenso("03") + " de 2014".
    const QString dia = IntZero(UltDia(QStringLiteral("01/") + mes + u'/' + ano), 2);
    return dia + QStringLiteral(" de ") + MesExtenso(mes) + QStringLiteral(" de ") + ano;
}

}  // namespace karvo::reports
