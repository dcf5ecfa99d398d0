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
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The entity a character is written as in a value: markup and the line breaks and tab (that an
// attribute would otherwise lose). Empty for any other.
std::string_view entidade(char16_t c) {
    switch (c) {
        case u'&':
            return "&amp;";
        case u'<':
            return "&lt;";
        case u'>':
            return "&gt;";
        case u'"':
            return "&quot;";
        case u'\n':
            return "&#10;";
        case u'\r':
            return "&#13;";
        case u'\t':
            return "&#9;";
        default:
            return {};
    }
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
        if (const std::string_view e = entidade(c.unicode()); !e.empty()) {
            out += QLatin1StringView(e.data(), qsizetype(e.size()));
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Other control characters and non-characters cannot appear in XML 1.0 at all; a
            // surrogate goes only with its pair.
            out += c;
            out += text[++i];
        }
        ++i;
    }
}

// The text in bytes of an encoding written whole (UTF-8, or another the system knows; one it does
// not know is written as UTF-8).
QByteArray encode(const QString& text, Charset charset, const QString& encoding) {
    if (charset == Charset::Other) {
        QStringEncoder enc(qPrintable(encoding));
        if (enc.isValid())
            return enc.encode(text);
    }
    return text.toUtf8();
}

// The packet's text as it is written. Windows-1252 and Latin-1 go straight into bytes, a character
// at a time, those the code page lacks as character references so that nothing is lost; other
// encodings gather the text to encode it at once.
class Texto {
  public:
    explicit Texto(Charset charset)
        : m_charset(charset), m_direto(charset == Charset::Cp1252 || charset == Charset::Latin1) {}

    Charset charset() const { return m_charset; }
    qsizetype size() const { return m_direto ? m_tamanho : m_xml.size(); }
    bool isEmpty() const { return size() == 0; }
    void reserve(qsizetype n) {
        if (m_direto)
            m_bytes.resize(n);
        else
            m_xml.reserve(n);
    }

    // Markup and numbers: ASCII, the same bytes in any encoding these hold.
    void ascii(QLatin1StringView s) {
        if (!m_direto) {
            m_xml += s;
            return;
        }
        char* p = espaco(s.size());
        std::memcpy(p, s.data(), size_t(s.size()));
        m_tamanho += s.size();
    }
    void ascii(char c) { ascii(QLatin1StringView(&c, 1)); }
    // Text as it is, not escaped (the tags of nested fields).
    void raw(QStringView s) {
        if (!m_direto) {
            m_xml += s;
            return;
        }
        char* const inicio = espaco(s.size() * 10);
        char* p = inicio;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
                p = referencia(p, QChar::surrogateToUcs4(c, s[++i].unicode()));
            else
                p = caractere(p, c);
        }
        m_tamanho += p - inicio;
    }
    // A value or a name, escaped as appendEscaped() does.
    void escaped(QStringView text) {
        if (!m_direto) {
            appendEscaped(m_xml, text);
            return;
        }
        // At most eight bytes a character ("&#65533;"), ten for a pair ("&#1114111;").
        char* const inicio = espaco(text.size() * 10);
        char* p = inicio;
        const char16_t* s = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
#ifdef __SSE2__
            // Eight characters at a time while each is its own byte and needs no escape.
            if (i + 8 <= n) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                if (umByteCada8(v)) {
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
                    p += 8;
                    i += 8;
                    continue;
                }
            }
            for (const qsizetype fim = std::min(i + 8, n); i < fim;)
                p = escapado(p, s, i, n);
#else
            p = escapado(p, s, i, n);
#endif
        }
        m_tamanho += p - inicio;
    }
    void append(const Texto& other) {
        if (!m_direto) {
            m_xml += other.m_xml;
            return;
        }
        char* p = espaco(other.m_tamanho);
        std::memcpy(p, other.m_bytes.constData(), size_t(other.m_tamanho));
        m_tamanho += other.m_tamanho;
    }
    // The text so far in the packet's encoding.
    QByteArray bytes(const QString& encoding) const {
        if (m_direto)
            return QByteArray::fromRawData(m_bytes.constData(), m_tamanho);
        return encode(m_xml, m_charset, encoding);
    }
    void clear() {
        m_xml.clear();
        m_tamanho = 0;
    }

  private:
#ifdef __SSE2__
    // Whether each of eight characters is a printable ASCII or Latin-1 one, not markup: its own
    // byte in both encodings.
    static bool umByteCada8(__m128i v) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i ascii =
            _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x20)), _mm_set1_epi16(0x5F));  // 0x20..0x7F
        const __m128i latin =
            _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0xA0)), _mm_set1_epi16(0x5F));  // 0xA0..0xFF
        const __m128i proprio = _mm_or_si128(_mm_cmpeq_epi16(ascii, zero), _mm_cmpeq_epi16(latin, zero));
        const __m128i marca = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('&')), _mm_cmpeq_epi16(v, _mm_set1_epi16('<'))),
            _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('>')), _mm_cmpeq_epi16(v, _mm_set1_epi16('"'))));
        return _mm_movemask_epi8(_mm_andnot_si128(marca, proprio)) == 0xFFFF;
    }
#endif
    // Character i of s escaped and encoded (a surrogate pair whole); i moves past it.
    char* escapado(char* p, const char16_t* s, qsizetype& i, qsizetype n) const {
        const char16_t c = s[i++];
        if (c < 0x80) {
            if (c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && c != u'"') {
                *p++ = char(c);
                return p;
            }
            // Its entity; other control characters cannot appear in XML 1.0 and are left out.
            const std::string_view e = entidade(c);
            if (!e.empty())
                std::memcpy(p, e.data(), e.size());
            return p + e.size();
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate goes only with its pair.
            if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(s[i]))
                return referencia(p, QChar::surrogateToUcs4(c, s[i++]));
            return p;
        }
        if (c == 0xFFFE || c == 0xFFFF)
            return p;
        return caractere(p, c);
    }
    // Room for n more bytes, at the end of what is written.
    char* espaco(qsizetype n) {
        if (m_tamanho + n > m_bytes.size())
            m_bytes.resize(std::max(m_tamanho + n, 2 * m_bytes.size()));
        return m_bytes.data() + m_tamanho;
    }
    static char* referencia(char* p, char32_t code) {
        *p++ = '&';
        *p++ = '#';
        p = std::to_chars(p, p + 8, static_cast<quint32>(code)).ptr;
        *p++ = ';';
        return p;
    }
    // One character (not a surrogate): its byte, or a character reference when it has none.
    char* caractere(char* p, char16_t c) const {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *p++ = char(c);
            return p;
        }
        if (QChar::isSurrogate(c))
            return referencia(p, c);
        if (m_charset == Charset::Cp1252 && cp1252::canEncode(QStringView(&c, 1))) {
            *p++ = cp1252::encode(QStringView(&c, 1)).at(0);
            return p;
        }
        if (m_charset == Charset::Latin1 && c <= 0xFF) {
            *p++ = char(c);
            return p;
        }
        return referencia(p, c);
    }

    Charset m_charset;
    bool m_direto;
    QString m_xml;
    QByteArray m_bytes;  // sized ahead; m_tamanho of them written
    qsizetype m_tamanho = 0;
};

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

void writeFields(Texto& out, const QList<FieldDef>& fields) {
    out.ascii(QLatin1StringView("<FIELDS>"));
    for (const FieldDef& f : fields) {
        out.ascii(QLatin1StringView("<FIELD attrname=\""));
        out.escaped(f.name);
        out.ascii('"');
        out.raw(typeAttributes(f));
        if (f.type == FieldType::Nested) {
            out.ascii('>');
            writeFields(out, f.children);
            out.ascii(QLatin1StringView("<PARAMS/></FIELD>"));
        } else {
            out.ascii(QLatin1StringView("/>"));
        }
    }
    out.ascii(QLatin1StringView("</FIELDS>"));
}

QString doubleText(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Numbers of fixed width one after the other, as a date or time format writes them (a log saves
// one of each per finding); `separador` after each of the first `separados`. Returns the end.
char* digitos(char* out, std::initializer_list<std::pair<int, int>> partes, char separador = 0,
              int separados = 0) {
    int n = 0;
    for (const auto& [valor, largura] : partes) {
        int x = valor;
        for (int i = largura - 1; i >= 0; --i, x /= 10)
            out[i] = char('0' + x % 10);
        out += largura;
        if (n++ < separados)
            *out++ = separador;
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
        case FieldType::Date:
            return v.toDate().toString(QStringLiteral("yyyyMMdd"));
        case FieldType::Time: {
            const QTime t = v.toTime();
            if (!t.isValid())
                return QString();
            char buf[16];
            char* fim =
                digitos(buf, {{t.hour(), 2}, {t.minute(), 2}, {t.second(), 2}, {t.msec(), 3}}, ':', 2);
            return QString::fromLatin1(buf, fim - buf);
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

// A value's text written as it goes: texts and the numbers, dates and times a log has on every
// row need no text of their own.
void writeValue(Texto& out, const FieldDef& f, const QVariant& v) {
    char buf[32];
    switch (f.type) {
        case FieldType::String:
        case FieldType::FixedString:
        case FieldType::Memo:
            if (v.metaType().id() == QMetaType::QString) {
                out.escaped(*static_cast<const QString*>(v.constData()));
                return;
            }
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt: {
            const auto r = std::to_chars(buf, buf + sizeof buf, v.toLongLong());
            out.ascii(QLatin1StringView(buf, r.ptr - buf));
            return;
        }
        case FieldType::Date: {
            const QDate d = v.toDate();
            int ano = 0, mes = 0, dia = 0;
            d.getDate(&ano, &mes, &dia);
            if (!d.isValid() || ano < 1 || ano > 9999)
                break;
            out.ascii(QLatin1StringView(buf, digitos(buf, {{ano, 4}, {mes, 2}, {dia, 2}})));
            return;
        }
        case FieldType::Time: {
            const QTime t = v.toTime();
            if (!t.isValid())
                return;
            char* fim =
                digitos(buf, {{t.hour(), 2}, {t.minute(), 2}, {t.second(), 2}, {t.msec(), 3}}, ':', 2);
            out.ascii(QLatin1StringView(buf, fim));
            return;
        }
        default:
            break;
    }
    out.escaped(valueText(f, v));
}

void writeRows(Texto& out, const QString& rowTag, const DataSet::Impl& d);

// One row; `values` in field order.
template <typename Values>
void writeRow(Texto& out, const QString& rowTag, const QList<FieldDef>& fields, const Values& values) {
    out.ascii('<');
    out.raw(rowTag);
    std::optional<Texto> nestedPart;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        const QVariant& v = std::data(values)[i];
        if (values::isNull(v))
            continue;
        if (f.type == FieldType::Nested) {
            const NestedTable table = v.value<NestedTable>();
            if (!table || DataSet::Impl::of(*table).rows.empty())
                continue;
            if (!nestedPart)
                nestedPart.emplace(out.charset());
            nestedPart->ascii('<');
            nestedPart->raw(f.name);
            nestedPart->ascii('>');
            writeRows(*nestedPart, QStringLiteral("ROW") + f.name, DataSet::Impl::of(*table));
            nestedPart->ascii(QLatin1StringView("</"));
            nestedPart->raw(f.name);
            nestedPart->ascii('>');
            continue;
        }
        out.ascii(' ');
        out.escaped(f.name);
        out.ascii(QLatin1StringView("=\""));
        writeValue(out, f, v);
        out.ascii('"');
    }
    if (!nestedPart || nestedPart->isEmpty()) {
        out.ascii(QLatin1StringView("/>"));
    } else {
        out.ascii('>');
        out.append(*nestedPart);
        out.ascii(QLatin1StringView("</"));
        out.raw(rowTag);
        out.ascii('>');
    }
}

void writeRows(Texto& out, const QString& rowTag, const DataSet::Impl& d) {
    for (const auto& r : d.rows)
        writeRow(out, rowTag, d.fields, r->values);
}

// Writes the packet a piece at a time: a large table is never held again as one text. The
// encoding works character by character and a piece always ends at a row's end, so the bytes
// are those of the whole text encoded at once.
class Saida {
  public:
    Saida(QIODevice& out, const PacketProlog& prolog)
        : m_out(out), m_prolog(prolog), m_xml(charsetOf(prolog.encoding)) {
        m_xml.reserve(kPedaco + 4096);
        m_xml.ascii(QLatin1StringView("<?xml version=\"1.0\""));
        if (!prolog.encoding.isEmpty())
            m_xml.raw(QStringLiteral(" encoding=\"%1\"").arg(prolog.encoding));
        if (!prolog.standalone.isEmpty())
            m_xml.raw(QStringLiteral(" standalone=\"%1\"").arg(prolog.standalone));
        m_xml.ascii(QLatin1StringView("?>  <DATAPACKET Version=\"2.0\"><METADATA>"));
    }
    Texto& xml() { return m_xml; }
    void talvezGrave() {
        if (m_xml.size() >= kPedaco)
            grava();
    }
    void fim() {
        m_xml.ascii(QLatin1StringView("</ROWDATA></DATAPACKET>\r\n"));
        grava();
    }

  private:
    static constexpr qsizetype kPedaco = 1 << 16;
    void grava() {
        QString motivo;
        if (!gravaTudo(m_out, m_xml.bytes(m_prolog.encoding), &motivo))
            throw DataPacketError(
                QStringLiteral("Não foi possível gravar o pacote de dados: %1").arg(motivo));
        m_xml.clear();
    }

    QIODevice& m_out;
    const PacketProlog& m_prolog;
    Texto m_xml;
};

}  // namespace

void write(QIODevice& out, const DataSet& source) {
    const DataSet::Impl& d = DataSet::Impl::of(source);
    Saida saida(out, d.prolog);
    writeFields(saida.xml(), d.fields);
    saida.xml().ascii(QLatin1StringView("<PARAMS/></METADATA><ROWDATA>"));
    const QString rowTag = QStringLiteral("ROW");
    for (const auto& r : d.rows) {
        writeRow(saida.xml(), rowTag, d.fields, r->values);
        saida.talvezGrave();
    }
    saida.fim();
}

void write(QIODevice& out, const QList<FieldDef>& fields, qsizetype rowCount,
           const std::function<QVariantList(qsizetype)>& row) {
    const PacketProlog prolog;
    Saida saida(out, prolog);
    writeFields(saida.xml(), fields);
    saida.xml().ascii(QLatin1StringView("<PARAMS/></METADATA><ROWDATA>"));
    const QString rowTag = QStringLiteral("ROW");
    for (qsizetype i = 0; i < rowCount; ++i) {
        writeRow(saida.xml(), rowTag, fields, row(i));
        saida.talvezGrave();
    }
    saida.fim();
}

}  // namespace karvo::dataset::packet
