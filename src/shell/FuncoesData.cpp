// Month names, last days of months and period arithmetic of Funcoes.
#include "shell/Funcoes.h"

#include <QDate>

namespace karvo::funcoes {

const QStringList& Meses() {
    static const QStringList names{
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Marco"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return names;
}

QString MesExtenso(const QString& month) {
    bool ok = false;
    const int n = month.trimmed().toInt(&ok);
    // Trimmed and read as an integer, so "1" and "01" both give "Janeiro"; "13" or "x" give empty.
    return ok && n >= 1 && n <= 12 ? Meses().at(n - 1) : QString();
}

bool AnoBiSexto(int year) {
    // Full Gregorian rule: 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool Bissexto(const QString& year) {
    bool ok = false;
    const QString trimmed = year.trimmed();
    int y = trimmed.toInt(&ok);
    if (!ok)
        return false;
    // Short years above 19 go to 19xx, others to 20xx ("24" is 1924, "05" is 2005); only
    // divisibility by 4 is tested afterwards, so "1900" also counts as leap.
    if (trimmed.size() <= 2)
        y += y > 19 ? 1900 : 2000;
    return y % 4 == 0;
}

QString PegaDia(const QString& month, const QString& year) {
    bool ok = false;
    const int m = month.trimmed().toInt(&ok);
    if (!ok)
        return {};
    // The month is brought to two digits so "2" and "02" both match; a month outside 1..12 matches
    // none of the lists and gives empty.
    const QString mm = m >= 0 && m < 10 ? QStringLiteral("0%1").arg(m) : QString::number(m);
    if (mm == QLatin1String("02"))
        return AnoBiSexto(year.trimmed().toInt()) ? QStringLiteral("29") : QStringLiteral("28");
    if (mm == QLatin1String("04") || mm == QLatin1String("06") || mm == QLatin1String("09") ||
        mm == QLatin1String("11"))
        return QStringLiteral("30");
    static const QStringList others{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("05"),
                                    QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"),
                                    QStringLiteral("12")};
    return others.contains(mm) ? QStringLiteral("31") : QString();
}

int UltDia(const QString& date) {
    QString d = date;
    // "mm/yy" (5) and "mm/yyyy" (7) get a day in front, so the month always sits at index 3; any
    // month other than 02, 04, 06, 09 and 11 gives 31.
    if (d.size() == 5 || d.size() == 7)
        d.prepend(QStringLiteral("01/"));
    const QString month = d.mid(3, 2);
    if (month != QLatin1String("02")) {
        if (month == QLatin1String("04") || month == QLatin1String("06") || month == QLatin1String("09") ||
            month == QLatin1String("11"))
            return 30;
        return 31;
    }
    // The last two year digits go to Bissexto: "15/02/2024" gives "24", taken as 1924, divisible
    // by 4, so 29.
    const QString year = d.size() == 8 ? d.mid(6, 2) : d.mid(8, 2);
    return Bissexto(year) ? 29 : 28;
}

int retorna_ultimo_dia_mes(int month, int year) {
    const QDate first(year, month, 1);
    // An invalid month or year gives 0; QDate handles leap years.
    return first.isValid() ? first.addMonths(1).addDays(-1).day() : 0;
}

QString DecPeri(const QString& period, int qtd) {
    const bool slash = period.contains(u'/');
    // Long forms are "MM/AAAA" (7) and "AAAAMM" (6); the short ones are 5 and 4 characters.
    const bool longForm = period.trimmed().size() > 5;
    int month = 0;
    int year = 0;
    // Character positions below are 1-based in the layouts MM/AA(AA) and AA(AA)MM.
    if (slash) {
        month = period.mid(0, 2).toInt();
        year = (longForm ? period.mid(3, 4) : period.mid(3, 2)).toInt();
    } else if (longForm) {
        month = period.mid(4, 2).toInt();
        year = period.mid(0, 4).toInt();
    } else {
        month = period.mid(2, 2).toInt();
        year = period.mid(0, 2).toInt();
    }
    month -= qtd;
    // Borrows whole years, also for qtd above 12: "03/24" with qtd 5 gives month -2, then 10 of
    // year 23, "10/23".
    while (month <= 0) {
        month += 12;
        year -= 1;
    }
    // A short year going below 00 wraps to 99: "01/00" with qtd 1 gives "12/99".
    if (year < 0)
        year = 99;
    const QString mm = IntZero(month, 2);
    // Years of 100 and over print with 4 digits, so the layout is kept: "202401" with qtd 1 gives
    // "202312".
    const QString yy = IntZero(year, year >= 100 ? 4 : 2);
    return slash ? mm + u'/' + yy : yy + mm;
}

}  // namespace karvo::funcoes
