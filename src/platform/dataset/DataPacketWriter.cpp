// Writing client-dataset XML packets.

#include "platform/core/Cp1252.h"
#include "platform/core/SaveFile.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValue.h"

#include <QIODevice>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace karvo::dataset::packet {
namespace {

enum class Charset { Cp1252, Latin1, Utf8, Other };

Charset charsetOf(const QString& encoding) {
    const QString e = encoding.trimmed().toUpper();
    if (e.isEmpty() || e == u"WINDOWS-1252" || e == u"CP1252")
        return Charset::Cp1252;
    if (e == u"ISO-8859-1" || e == u"LATIN1" || e == u"LATIN-1")
        return Charset::Latin1;
    if (e == u"UTF-8" || e == u"UTF8")
        return Charset::Utf8;
    return Charset::Other;
}

// A character written as it is: printable, not markup, not a surrogate or a non-character.
bool plain(char16_t c) {
    return c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && c != u'"' && (c < 0xD800 || c > 0xDFFF) &&
           c != 0xFFFE && c != 0xFFFF;
}

void appendEscaped(QString& out, QStringView text) {
    qsizetype i = 0;
    while (i < text.size()) {
        // Plain runs go in whole: a log of many findings is mostly plain text.
        const qsizetype inicio = i;
        while (i < text.size() && plain(text[i].unicode()))
            ++i;
        if (i > inicio)
            out += text.sliced(inicio, i - inicio);
        if (i == text.size())
            break;
        const QChar c = text[i];
        switch (c.unicode()) {
            case u'&':
                out += QLatin1String("&amp;");
                break;
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'>':
                out += QLatin1String("&gt;");
                break;
            case u'"':
                out += QLatin1String("&quot;");
                break;
            case u'\n':
                out += QLatin1String("&#10;");
                break;
            case u'\r':
                out += QLatin1String("&#13;");
                break;
            case u'\t':
                out += QLatin1String("&#9;");
                break;
            default:
                // Other control characters and non-characters cannot appear in XML 1.0 at all; a
                // surrogate goes only with its pair.
                if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    out += c;
                    out += text[++i];
                }
        }
        ++i;
    }
}

// The text in bytes of the packet's encoding; characters it cannot hold become character
// references, so nothing is lost.
QByteArray encode(const QString& text, Charset charset, const QString& encoding) {
    if (charset == Charset::Utf8)
        return text.toUtf8();
    if (charset == Charset::Other) {
        QStringEncoder enc(qPrintable(encoding));
        if (enc.isValid())
            return enc.encode(text);
        return text.toUtf8();
    }
    if (charset == Charset::Cp1252 && cp1252::canEncode(text))
        return cp1252::encode(text);
    if (charset == Charset::Latin1 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out += static_cast<char>(c.unicode());
            continue;
        }
        const bool fits =
            charset == Charset::Latin1 ? c.unicode() <= 0xFF : cp1252::canEncode(QStringView(&c, 1));
        if (fits && !c.isSurrogate()) {
            out += charset == Charset::Latin1 ? QByteArray(1, static_cast<char>(c.unicode()))
                                              : cp1252::encode(QStringView(&c, 1));
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
    }
    return out;
}

QString typeAttributes(const FieldDef& f) {
    QString a = QStringLiteral(" fieldtype=\"");
    auto end = [&a, &f](const char* type) {
        a += QLatin1String(type);
        a += u'"';
        if (f.required)
            a += QLatin1String(" required=\"true\"");
    };
    switch (f.type) {
        case FieldType::String:
            end("string");
            if (f.size > 0)
                a += QStringLiteral(" WIDTH=\"%1\"").arg(f.size);
            break;
        case FieldType::FixedString:
            end("fixedChar");
            if (f.size > 0)
                a += QStringLiteral(" WIDTH=\"%1\"").arg(f.size);
            break;
        case FieldType::SmallInt:
            end("i2");
            break;
        case FieldType::Integer:
            end("i4");
            break;
        case FieldType::BigInt:
            end("i8");
            break;
        case FieldType::Decimal:
            if (f.money) {
                end("r8");
                a += QLatin1String(" SUBTYPE=\"Money\"");
            } else {
                end("fixed");
                a += QStringLiteral(" DECIMALS=\"%1\" WIDTH=\"%2\"")
                         .arg(f.scale)
                         .arg(f.size > 0 ? f.size : 18);
            }
            break;
        case FieldType::Double:
            end("r8");
            break;
        case FieldType::Date:
            end("date");
            break;
        case FieldType::Time:
            end("time");
            break;
        case FieldType::DateTime:
            end("dateTime");
            break;
        case FieldType::Boolean:
            end("boolean");
            break;
        case FieldType::Memo:
            end("bin.hex");
            a += QLatin1String(" SUBTYPE=\"Text\"");
            break;
        case FieldType::Blob:
            end("bin.hex");
            a += QLatin1String(" SUBTYPE=\"Binary\"");
            break;
        case FieldType::Nested:
            end("nested");
            break;
    }
    return a;
}

void writeFields(QString& out, const QList<FieldDef>& fields) {
    out += QLatin1String("<FIELDS>");
    for (const FieldDef& f : fields) {
        out += QLatin1String("<FIELD attrname=\"");
        appendEscaped(out, f.name);
        out += u'"';
        out += typeAttributes(f);
        if (f.type == FieldType::Nested) {
            out += u'>';
            writeFields(out, f.children);
            out += QLatin1String("<PARAMS/></FIELD>");
        } else {
            out += QLatin1String("/>");
        }
    }
    out += QLatin1String("</FIELDS>");
}

QString doubleText(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Numbers of fixed width one after the other, as a date or time format writes them (a log saves
// one of each per finding); `separador` after each of the first `separados`.
QString digitos(std::initializer_list<std::pair<int, int>> partes, char16_t separador = 0,
                int separados = 0) {
    QString out;
    out.reserve(16);
    int n = 0;
    for (const auto& [valor, largura] : partes) {
        char16_t buf[4];
        int x = valor;
        for (int i = largura - 1; i >= 0; --i, x /= 10)
            buf[i] = char16_t(u'0' + x % 10);
        out.append(QStringView(buf, largura));
        if (n++ < separados)
            out.append(QChar(separador));
    }
    return out;
}

QString valueText(const FieldDef& f, const QVariant& v) {
    switch (f.type) {
        case FieldType::String:
        case FieldType::FixedString:
        case FieldType::Memo:
            return v.toString();
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
            return QString::number(v.toLongLong());
        case FieldType::Decimal:
            return v.value<Decimal>().normalized().toString();
        case FieldType::Double:
            return doubleText(v.toDouble());
        case FieldType::Date: {
            const QDate d = v.toDate();
            if (!d.isValid() || d.year() < 1 || d.year() > 9999)
                return d.toString(QStringLiteral("yyyyMMdd"));
            return digitos({{d.year(), 4}, {d.month(), 2}, {d.day(), 2}});
        }
        case FieldType::Time: {
            const QTime t = v.toTime();
            if (!t.isValid())
                return QString();
            return digitos({{t.hour(), 2}, {t.minute(), 2}, {t.second(), 2}, {t.msec(), 3}}, u':', 2);
        }
        case FieldType::DateTime:
            return v.toDateTime().toString(QStringLiteral("yyyyMMdd'T'hh:mm:sszzz"));
        case FieldType::Boolean:
            return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case FieldType::Blob:
            return QString::fromLatin1(v.toByteArray().toBase64());
        case FieldType::Nested:
            break;
    }
    return QString();
}

void writeRows(QString& out, const QString& rowTag, const DataSet::Impl& d);

// One row; `values` in field order.
template <typename Values>
void writeRow(QString& out, const QString& rowTag, const QList<FieldDef>& fields, const Values& values) {
    out += u'<';
    out += rowTag;
    QString nestedPart;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        const QVariant& v = std::data(values)[i];
        if (values::isNull(v))
            continue;
        if (f.type == FieldType::Nested) {
            const NestedTable table = v.value<NestedTable>();
            if (!table || DataSet::Impl::of(*table).rows.empty())
                continue;
            nestedPart += u'<' + f.name + u'>';
            writeRows(nestedPart, QStringLiteral("ROW") + f.name, DataSet::Impl::of(*table));
            nestedPart += QLatin1String("</") + f.name + u'>';
            continue;
        }
        out += u' ';
        appendEscaped(out, f.name);
        out += QLatin1String("=\"");
        appendEscaped(out, valueText(f, v));
        out += u'"';
    }
    if (nestedPart.isEmpty()) {
        out += QLatin1String("/>");
    } else {
        out += u'>';
        out += nestedPart;
        out += QLatin1String("</") + rowTag + u'>';
    }
}

void writeRows(QString& out, const QString& rowTag, const DataSet::Impl& d) {
    for (const auto& r : d.rows)
        writeRow(out, rowTag, d.fields, r->values);
}

// Writes the packet a piece at a time: a large table is never held again as one text. The
// encoding works character by character and a piece always ends at a row's end, so the bytes
// are those of the whole text encoded at once.
class Saida {
  public:
    Saida(QIODevice& out, const PacketProlog& prolog) : m_out(out), m_prolog(prolog) {
        m_charset = charsetOf(prolog.encoding);
        m_xml.reserve(kPedaco + 4096);
        m_xml += QLatin1String("<?xml version=\"1.0\"");
        if (!prolog.encoding.isEmpty())
            m_xml += QStringLiteral(" encoding=\"%1\"").arg(prolog.encoding);
        if (!prolog.standalone.isEmpty())
            m_xml += QStringLiteral(" standalone=\"%1\"").arg(prolog.standalone);
        m_xml += QLatin1String("?>  <DATAPACKET Version=\"2.0\"><METADATA>");
    }
    QString& xml() { return m_xml; }
    void talvezGrave() {
        if (m_xml.size() >= kPedaco)
            grava();
    }
    void fim() {
        m_xml += QLatin1String("</ROWDATA></DATAPACKET>\r\n");
        grava();
    }

  private:
    static constexpr qsizetype kPedaco = 1 << 16;
    void grava() {
        const QByteArray bytes = encode(m_xml, m_charset, m_prolog.encoding);
        QString motivo;
        if (!gravaTudo(m_out, bytes, &motivo))
            throw DataPacketError(
                QStringLiteral("Não foi possível gravar o pacote de dados: %1").arg(motivo));
        m_xml.clear();
    }

    QIODevice& m_out;
    const PacketProlog& m_prolog;
    Charset m_charset;
    QString m_xml;
};

}  // namespace

void write(QIODevice& out, const DataSet& source) {
    const DataSet::Impl& d = DataSet::Impl::of(source);
    Saida saida(out, d.prolog);
    writeFields(saida.xml(), d.fields);
    saida.xml() += QLatin1String("<PARAMS/></METADATA><ROWDATA>");
    for (const auto& r : d.rows) {
        writeRow(saida.xml(), QStringLiteral("ROW"), d.fields, r->values);
        saida.talvezGrave();
    }
    saida.fim();
}

void write(QIODevice& out, const QList<FieldDef>& fields, qsizetype rowCount,
           const std::function<QVariantList(qsizetype)>& row) {
    const PacketProlog prolog;
    Saida saida(out, prolog);
    writeFields(saida.xml(), fields);
    saida.xml() += QLatin1String("<PARAMS/></METADATA><ROWDATA>");
    for (qsizetype i = 0; i < rowCount; ++i) {
        writeRow(saida.xml(), QStringLiteral("ROW"), fields, row(i));
        saida.talvezGrave();
    }
    saida.fim();
}

}  // namespace karvo::dataset::packet
