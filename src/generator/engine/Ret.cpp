#include "generator/engine/Ret.h"

#include "platform/core/Cp1252.h"

#include <QDateTime>
#include <algorithm>
#include <stdexcept>

namespace karvo::generator {
namespace {

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

QString valueText(const FieldValue& value) {
    if (const auto* s = std::get_if<QString>(&value))
        return courtText(*s);
    if (const auto* i = std::get_if<qint64>(&value))
        return QString::number(*i);
    if (const auto* d = std::get_if<Decimal>(&value))
        return d->normalized().toString();
    return {};
}

[[noreturn]] void notConvertible(RetKind kind, const QString& what) {
    throw InvalidValue(
        QStringLiteral("valor \"%1\" não pode ser escrito como campo %2").arg(what, kindName(kind)));
}

RetResult fitDigits(const QString& text, int width) {
    if (text.size() <= width)
        return {text.rightJustified(width, u'0'), false, {}};
    return {text.right(width), true, text};
}

RetResult formatText(const FieldValue& value, int width) {
    QString text = valueText(value);
    if (text.size() > width)
        text.truncate(width);
    return {text.leftJustified(width, u' '), false, {}};
}

RetResult formatNumber(const FieldValue& value, int width) {
    if (std::holds_alternative<QDate>(value))
        notConvertible(RetKind::N, std::get<QDate>(value).toString(Qt::ISODate));
    QString text = valueText(value);
    text.remove(u'.');
    text.remove(u',');
    return fitDigits(text.trimmed(), width);
}

RetResult formatTaxId(const FieldValue& value, int width) {
    if (std::holds_alternative<QDate>(value))
        notConvertible(RetKind::CPFSemPontos, std::get<QDate>(value).toString(Qt::ISODate));
    QString text = valueText(value);
    for (QChar c : {u'.', u'-', u'/', u','})
        text.remove(c);
    return fitDigits(text.trimmed(), width);
}

Decimal amountOf(const FieldValue& value) {
    if (const auto* d = std::get_if<Decimal>(&value))
        return *d;
    if (const auto* i = std::get_if<qint64>(&value))
        return Decimal::fromInt(*i);
    if (const auto* s = std::get_if<QString>(&value)) {
        const QString text = courtText(*s).trimmed();
        if (text.isEmpty())
            return {};
        const auto parsed = Decimal::parseLenient(text);
        if (!parsed)
            notConvertible(RetKind::V, text);
        return *parsed;
    }
    if (const auto* date = std::get_if<QDate>(&value))
        notConvertible(RetKind::V, date->toString(Qt::ISODate));
    return {};
}

RetResult formatMoney(const FieldValue& value, int width) {
    const Decimal amount = amountOf(value).rounded(2);
    const QString digits = amount.abs().toString(2, u',');
    if (!amount.isNegative())
        return fitDigits(digits, width);
    if (width < 1)
        return {QString(), true, u'-' + digits};
    RetResult r = fitDigits(digits, width - 1);
    r.text.prepend(u'-');
    if (r.overflow)
        r.uncut.prepend(u'-');
    return r;
}

QDate dateOf(const FieldValue& value) {
    if (const auto* d = std::get_if<QDate>(&value))
        return *d;
    if (const auto* s = std::get_if<QString>(&value)) {
        const QString text = courtText(*s).trimmed();
        if (text.isEmpty())
            return {};
        for (const char* format : {"dd/MM/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yyyy", "d.M.yyyy"}) {
            const QDate d = QDate::fromString(text, QLatin1String(format));
            if (d.isValid())
                return d;
        }
        notConvertible(RetKind::DSBarra, text);
    }
    if (std::holds_alternative<std::monostate>(value))
        return {};
    notConvertible(RetKind::DSBarra, valueText(value));
}

RetResult formatDate(const FieldValue& value, int width) {
    const QDate date = dateOf(value);
    const QString text = date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QString(8, u' ');
    if (text.size() <= width)
        return {text.leftJustified(width, u' '), false, {}};
    return {text.right(width), true, text};
}

}  // namespace

QString courtText(const QString& input) {
    // Most values are plain printable ASCII, which needs no cleaning.
    const bool plain = std::all_of(input.cbegin(), input.cend(),
                                   [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (plain)
        return input;
    const QString text = input.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;  // a line break inside a value would split the record
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        }
        if (isControl(code))
            out.append(u' ');
        else if (code > 0xFFFF || !cp1252::canEncode(QStringView(&c, 1)))
            out.append(u'?');
        else
            out.append(c);
    }
    return out;
}

QString kindName(RetKind kind) {
    switch (kind) {
        case RetKind::S:
            return QStringLiteral("S");
        case RetKind::N:
            return QStringLiteral("N");
        case RetKind::V:
            return QStringLiteral("V");
        case RetKind::DSBarra:
            return QStringLiteral("DSBarra");
        case RetKind::CPFSemPontos:
            return QStringLiteral("CPFSemPontos");
    }
    return {};
}

FieldValue fieldValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::monostate{};
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString();
        case QMetaType::QByteArray:
            return cp1252::decode(value.toByteArray());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::UShort:
            return value.toLongLong();
        case QMetaType::Bool:
            return qint64(value.toBool() ? 1 : 0);
        case QMetaType::Double:
        case QMetaType::Float:
            return Decimal::fromDouble(value.toDouble(), 2);
        case QMetaType::QDate:
            return value.toDate();
        case QMetaType::QDateTime:
            return value.toDateTime().date();
        default:
            break;
    }
    if (value.canConvert<Decimal>() && value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    throw std::logic_error(std::string("court field of an unsupported value type: ") + value.typeName());
}

RetResult formatField(RetKind kind, const FieldValue& value, int width) {
    if (width <= 0)
        return {};
    switch (kind) {
        case RetKind::S:
            return formatText(value, width);
        case RetKind::N:
            return formatNumber(value, width);
        case RetKind::V:
            return formatMoney(value, width);
        case RetKind::DSBarra:
            return formatDate(value, width);
        case RetKind::CPFSemPontos:
            return formatTaxId(value, width);
    }
    return {};
}

}  // namespace karvo::generator
