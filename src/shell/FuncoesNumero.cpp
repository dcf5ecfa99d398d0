// Padding, amounts, document masks and account codes of Funcoes and funcoes_tce.
#include "shell/Funcoes.h"

namespace karvo::funcoes {

QString Replic(int count, QChar character) {
    // Zero or a negative count gives empty.
    return count <= 0 ? QString() : QString(count, character);
}

QString StrZero(const QString& text, int casas) {
    if (casas <= 0)
        return {};
    const QString digits = OnlyDigit(text);
    // Text without digits gives all zeros: "ABC" with 3 gives "000".
    const QString padded = digits.size() < casas ? QString(casas - digits.size(), u'0') + digits : digits;
    return padded.right(casas);
}

QString IntZero(qint64 value, int casas) {
    if (casas <= 0)
        return {};
    const QString text = QString::number(value);
    // Longer values keep only their rightmost digits: 12345 with 3 gives "345".
    const QString padded = text.size() < casas ? QString(casas - text.size(), u'0') + text : text;
    return padded.right(casas);
}

QString ZerosDireita(const QString& text, QChar character, int tamanho) {
    return text.size() >= tamanho ? text : text + QString(tamanho - text.size(), character);
}

Decimal Arredonda_Currency(int decimals, const Decimal& value) {
    // Decimals outside 0..18 are clamped to that range.
    return value.rounded(qBound(0, decimals, 18));
}

double VarToFloat(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return 0.0;
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toDouble();
    return value.toDouble();
}

Decimal VarToDecimal(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    const int type = value.userType();
    if (type == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short ||
        type == QMetaType::UInt)
        return Decimal::fromInt(value.toLongLong());
    // Floating-point values are converted keeping 6 decimals; every other type is parsed from its
    // text, and unparsable text gives zero.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return Decimal::fromDouble(value.toDouble(), 6);
    if (auto parsed = Decimal::parseLenient(value.toString()))
        return *parsed;
    return {};
}

QString Formatar(const QString& forma, const Decimal& campo) {
    const qsizetype comma = forma.indexOf(u',');
    // The decimals are the picture's characters after its comma: "###.##0,00" gives 2.
    const int decimals = comma < 0 ? 0 : static_cast<int>(forma.size() - comma - 1);

    // Grouped and with the decimals, then only digits, the sign and the decimal comma.
    const QString grouped = campo.format(decimals, u',', u'.');
    QString text;
    for (QChar c : grouped)
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u',')
            text.append(c);
    if (!text.contains(u','))
        text.append(u',');
    const qsizetype sep = text.indexOf(u',');
    QString fraction = text.mid(sep + 1).left(decimals);
    fraction += QString(decimals - fraction.size(), u'0');
    text = text.left(sep + 1) + fraction;

    // Walk the picture and the text from their right ends together.
    qsizetype pos = text.size();
    // Each picture character other than '.' consumes one text character, the comma too.
    // "###.##0,00" with 1234.5: text "1234,50" gets a dot before the "1", giving "1.234,50", then
    // two leading blanks up to the picture's 10 characters.
    for (qsizetype i = forma.size() - 1; i >= 0 && pos > 0; --i) {
        if (forma.at(i) == u'.')
            text.insert(pos, u'.');
        else
            --pos;
    }
    if (text.size() < forma.size())
        text.prepend(QString(forma.size() - text.size(), u' '));
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u' ')
        ++first;
    // With -234.5 the walk gives "  -.234,50"; the sign and dot swap into " -", giving "
    // -234,50".
    if (first < text.size() && text.mid(first, 2) == QLatin1String("-."))
        text.replace(first, 2, QStringLiteral(" -"));
    return text;
}

QString MascaraCnpjCpfCei(const QString& text) {
    const QString d = OnlyDigit(text);
    switch (d.size()) {
        case 14:
            // 14 digits are grouped 2.3.3/4-2, 12 digits 2.3.5-2, 11 digits 3.3.3-2.
            return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
                   d.mid(12, 2);
        case 12:
            return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 5) + u'-' + d.mid(10, 2);
        case 11:
            return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
        default:
            return d;
    }
}

QString RemoveZeroDireita(const QString& code) {
    QString dotted = code;
    // Codes under 15 characters are taken as undotted: five 1-digit groups then two 2-digit
    // groups. "110100000" becomes "1.1.0.1.0.00.00".
    if (code.size() < 15) {
        QStringList parts;
        for (int i = 0; i < 5; ++i)
            parts << code.mid(i, 1);
        parts << code.mid(5, 2) << code.mid(7, 2);
        dotted = parts.join(u'.');
    }
    QStringList groups = dotted.split(u'.');
    // StrZero turns "0" and an empty group into "00", so all of them drop from the end.
    // "1.1.0.1.0.00.00" stops at the "1" and gives "1101".
    while (!groups.isEmpty() && StrZero(groups.last(), 2) == QLatin1String("00"))
        groups.removeLast();
    return OnlyDigit(groups.join(QString()));
}

}  // namespace karvo::funcoes

namespace karvo::funcoes_tce {

QString STRZERO(const QString& text, int tamanho) {
    // Unlike StrZero, nothing is filtered or cut: "A-7" with 5 gives "00A-7".
    return text.size() >= tamanho ? text : QString(tamanho - text.size(), u'0') + text;
}

}  // namespace karvo::funcoes_tce
