// Reading client-dataset XML packets.

#include "platform/core/Cp1252.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValue.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace karvo::dataset::packet {
namespace {

// The fields and rows read from one packet, before they are handed to a DataSet.
struct Table {
    QList<FieldDef> fields;
    std::vector<Values> rows;
};

// A pull parser over text that is already decoded. Each error goes through fail, which throws, so
// a caller never receives a partial table.
class Reader {
  public:
    Reader(const QString& text, const QString& sourceName) : m_xml(text), m_source(sourceName) {}

    Table readPacket();

  private:
    [[noreturn]] void fail(const QString& what) const;
    QString attr(QStringView name) const;
    bool nextChild(const QString& parentName);
    bool is(QStringView name) const { return m_xml.name().compare(name, Qt::CaseInsensitive) == 0; }
    QList<FieldDef> readFields();
    FieldDef readField();
    Values readRow(const QList<FieldDef>& defs);
    std::vector<Values> readNestedRows(const FieldDef& nestedField);
    QVariant parseValue(const FieldDef& f, const QString& text) const;

    QXmlStreamReader m_xml;
    QString m_source;
};

// The message names the source, or speaks of the packet in general when there is no name, and
// gives the parser's current line.
void Reader::fail(const QString& what) const {
    const QString where = m_source.isEmpty() ? QStringLiteral("O pacote de dados")
                                             : QStringLiteral("O arquivo \"%1\"").arg(m_source);
    throw DataPacketError(
        QStringLiteral("%1 está corrompido ou não é um pacote de dados válido: %2 (linha %3).")
            .arg(where, what)
            .arg(m_xml.lineNumber()));
}

// Names are matched case-insensitively and the first match wins. A missing attribute gives an
// empty string, which callers take as "not given".
QString Reader::attr(QStringView name) const {
    for (const QXmlStreamAttribute& a : m_xml.attributes()) {
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return a.value().toString();
    }
    return QString();
}

// Advances to the next child element of the current element; false at its end tag.
bool Reader::nextChild(const QString& parentName) {
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        if (m_xml.isStartElement())
            return true;
        if (m_xml.isEndElement())
            return false;
    }
    // Reaching the end of input before the parent's end tag is always an error: malformed XML when
    // the parser saw one, a truncated file otherwise.
    if (m_xml.hasError())
        fail(QStringLiteral("XML malformado (%1)").arg(m_xml.errorString()));
    fail(QStringLiteral("fim inesperado do arquivo dentro de %1").arg(parentName));
}

// Skips the prolog, comments and anything else before the first element, which must be DATAPACKET
// in any case.
Table Reader::readPacket() {
    while (!m_xml.atEnd() && !m_xml.isStartElement())
        m_xml.readNext();
    if (m_xml.hasError())
        fail(QStringLiteral("XML malformado (%1)").arg(m_xml.errorString()));
    if (!m_xml.isStartElement() || !is(u"DATAPACKET"))
        fail(QStringLiteral("o elemento DATAPACKET não foi encontrado"));
    Table table;
    bool haveMetadata = false;
    // The children of DATAPACKET may come in any order, except that ROWDATA must follow METADATA,
    // because each row is read against the field list. Unknown elements are skipped.
    while (nextChild(QStringLiteral("DATAPACKET"))) {
        if (is(u"METADATA")) {
            while (nextChild(QStringLiteral("METADATA"))) {
                if (is(u"FIELDS")) {
                    table.fields = readFields();
                    haveMetadata = true;
                } else {
                    m_xml.skipCurrentElement();  // PARAMS and anything unknown
                }
            }
        } else if (is(u"ROWDATA")) {
            if (!haveMetadata)
                fail(QStringLiteral("ROWDATA antes da definição dos campos (METADATA)"));
            while (nextChild(QStringLiteral("ROWDATA"))) {
                if (!is(u"ROW"))
                    fail(QStringLiteral("elemento inesperado <%1> em ROWDATA").arg(m_xml.name().toString()));
                // RowState is read as bit flags: 2 drops the row, and 8 marks the new values of
                // the row before it.
                const bool hasState = !attr(u"RowState").isEmpty();
                const int state = attr(u"RowState").toInt();
                // The row is read before the state test, so its element and any nested children
                // are consumed even when the row is dropped.
                Values row = readRow(table.fields);
                if (hasState && (state & 2))
                    continue;  // a deleted row of a saved change log
                // If a row holding CODIGO="1" NOME="A" is followed by a state-8 row holding only
                // NOME="B", the result is one row with CODIGO 1 and NOME B. Nulls in the change
                // row never overwrite. A state-8 row with no row before it is kept as a new row.
                if (hasState && (state & 8) && !table.rows.empty()) {
                    // new values of a modified row: only its changed fields, over the row before
                    Values& base = table.rows.back();
                    for (size_t i = 0; i < row.size(); ++i) {
                        if (!values::isNull(row[i]))
                            base[i] = row[i];
                    }
                    continue;
                }
                table.rows.push_back(std::move(row));
            }
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (!haveMetadata)
        fail(QStringLiteral("a definição dos campos (METADATA/FIELDS) não foi encontrada"));
    // After DATAPACKET closes, only non-element content may follow; a second element fails.
    m_xml.readNext();
    while (!m_xml.atEnd()) {
        if (m_xml.isStartElement())
            fail(QStringLiteral("conteúdo após o fim de DATAPACKET"));
        m_xml.readNext();
    }
    // A premature-end error is not taken as a failure here; any other parser error is.
    if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        fail(QStringLiteral("XML malformado (%1)").arg(m_xml.errorString()));
    return table;
}

// Names are compared upper-cased, so "Codigo" after "CODIGO" fails as a duplicate. Children other
// than FIELD are skipped, and an empty list fails. Nested fields call this again for their own
// FIELDS.
QList<FieldDef> Reader::readFields() {
    QList<FieldDef> fields;
    QSet<QString> names;
    while (nextChild(QStringLiteral("FIELDS"))) {
        if (!is(u"FIELD")) {
            m_xml.skipCurrentElement();
            continue;
        }
        FieldDef f = readField();
        if (names.contains(f.name.toUpper()))
            fail(QStringLiteral("campo \"%1\" definido duas vezes").arg(f.name));
        names.insert(f.name.toUpper());
        fields << f;
    }
    if (fields.isEmpty())
        fail(QStringLiteral("nenhum campo definido"));
    return fields;
}

// The name comes from attrname, or from fieldname when attrname is absent.
FieldDef Reader::readField() {
    FieldDef f;
    f.name = attr(u"attrname");
    if (f.name.isEmpty())
        f.name = attr(u"fieldname");
    if (f.name.isEmpty())
        fail(QStringLiteral("campo sem nome (attrname)"));
    const QString type = attr(u"fieldtype").toLower();
    const QString subtype = attr(u"SUBTYPE").toLower();
    const QString width = attr(u"WIDTH");
    const QString decimals = attr(u"DECIMALS");
    bool ok = true;
    // A missing WIDTH or DECIMALS means 0. A non-number or a negative value fails, and DECIMALS is
    // also capped at Decimal::kMaxScale.
    const int size = width.isEmpty() ? 0 : width.toInt(&ok);
    if (!ok || size < 0)
        fail(QStringLiteral("largura inválida \"%1\" no campo \"%2\"").arg(width, f.name));
    const int scale = decimals.isEmpty() ? 0 : decimals.toInt(&ok);
    if (!ok || scale < 0 || scale > Decimal::kMaxScale)
        fail(QStringLiteral("decimais inválidos \"%1\" no campo \"%2\"").arg(decimals, f.name));
    f.required = attr(u"required").compare(u"true", Qt::CaseInsensitive) == 0;
    f.size = size;
    if (type == u"string" || type == u"string.uni") {
        f.type = subtype == u"fixedchar" ? FieldType::FixedString : FieldType::String;
    } else if (type == u"fixedchar" || type == u"fixedchar.uni") {
        f.type = FieldType::FixedString;
    } else if (type == u"i1" || type == u"ui1" || type == u"i2" || type == u"ui2") {
        f.type = FieldType::SmallInt;
    } else if (type == u"i4" || type == u"ui4") {
        f.type = FieldType::Integer;
    } else if (type == u"i8") {
        f.type = FieldType::BigInt;
    } else if (type == u"fixed" || type == u"fixedfmt") {
        f.type = FieldType::Decimal;
        f.scale = scale;
    } else if (type == u"r4" || type == u"r8") {
        // FieldDef::currency rebuilds the definition from the name and the required flag only, so
        // the packet's WIDTH and DECIMALS play no part.
        if (subtype == u"money") {
            f = FieldDef::currency(f.name).withRequired(f.required);
        } else {
            f.type = FieldType::Double;
            f.size = 0;
        }
    } else if (type == u"date") {
        f.type = FieldType::Date;
    } else if (type == u"time") {
        f.type = FieldType::Time;
    } else if (type == u"datetime" || type == u"sqldatetime") {
        f.type = FieldType::DateTime;
    } else if (type == u"boolean") {
        f.type = FieldType::Boolean;
    } else if (type == u"bin.hex") {
        f.type = (subtype == u"text" || subtype == u"widetext") ? FieldType::Memo : FieldType::Blob;
    } else if (type == u"nested") {
        f.type = FieldType::Nested;
    } else {
        fail(QStringLiteral("tipo de campo desconhecido \"%1\" no campo \"%2\"")
                 .arg(attr(u"fieldtype"), f.name));
    }
    // Only text, decimal and blob fields keep WIDTH: an i4 field with WIDTH="10" ends with size 0.
    if (f.type != FieldType::String && f.type != FieldType::FixedString && f.type != FieldType::Decimal &&
        f.type != FieldType::Blob)
        f.size = 0;
    // A nested field's own FIELDS element is read recursively; any other child of FIELD is
    // skipped. A nested field left without fields fails.
    while (nextChild(QStringLiteral("FIELD"))) {
        if (f.type == FieldType::Nested && is(u"FIELDS"))
            f.children = readFields();
        else
            m_xml.skipCurrentElement();
    }
    if (f.type == FieldType::Nested && f.children.isEmpty())
        fail(QStringLiteral("tabela aninhada \"%1\" sem campos").arg(f.name));
    return f;
}

// Every value starts null. Attributes fill values through a case-insensitive name lookup; unknown
// attributes such as RowState are ignored. An attribute named after a nested field is ignored too,
// because nested rows arrive as child elements.
Values Reader::readRow(const QList<FieldDef>& defs) {
    Values row(static_cast<size_t>(defs.size()));
    auto indexOf = [&defs](QStringView name) {
        for (int i = 0; i < defs.size(); ++i) {
            if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    for (const QXmlStreamAttribute& a : m_xml.attributes()) {
        const int i = indexOf(a.name());
        if (i < 0 || defs[i].type == FieldType::Nested)
            continue;  // RowState and attributes of no field
        row[static_cast<size_t>(i)] = parseValue(defs[i], a.value().toString());
    }
    int nestedCount = 0;
    int onlyNested = -1;
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].type == FieldType::Nested) {
            ++nestedCount;
            onlyNested = i;
        }
    }
    // A child element named after a nested field holds that field's rows. A bare ROWDATA child is
    // taken as the nested table only when the table has exactly one nested field; with several
    // there is no way to choose, so it is skipped.
    while (nextChild(QStringLiteral("ROW"))) {
        int i = indexOf(m_xml.name());
        if (i < 0 && is(u"ROWDATA") && nestedCount == 1)
            i = onlyNested;
        if (i < 0 || defs[i].type != FieldType::Nested) {
            m_xml.skipCurrentElement();
            continue;
        }
        // Each nested value becomes its own DataSet, which takes the child field list and rows and
        // is held through a NestedTable.
        auto table = std::make_shared<DataSet>();
        DataSet::Impl::of(*table).adopt(defs[i].children, readNestedRows(defs[i]));
        row[static_cast<size_t>(i)] = QVariant::fromValue(NestedTable(table));
    }
    return row;
}

// The container's children are rows, either directly or inside a ROWDATA wrapper. Their element
// names are not checked. Each row is read with the nested field list, so deeper nesting recurses
// through readRow.
std::vector<Values> Reader::readNestedRows(const FieldDef& nestedField) {
    std::vector<Values> rows;
    const QString container = m_xml.name().toString();
    while (nextChild(container)) {
        if (is(u"ROWDATA")) {
            while (nextChild(QStringLiteral("ROWDATA")))
                rows.push_back(readRow(nestedField.children));
        } else {
            rows.push_back(readRow(nestedField.children));
        }
    }
    return rows;
}

// Text fields keep the attribute as it stands, so an empty attribute gives an empty string, not
// null. For the other types an empty attribute means null.
QVariant Reader::parseValue(const FieldDef& f, const QString& text) const {
    // bad throws through fail, so the returns that follow its calls are never reached.
    auto bad = [&]() { fail(QStringLiteral("valor inválido \"%1\" no campo \"%2\"").arg(text, f.name)); };
    switch (f.type) {
        case FieldType::String:
        case FieldType::FixedString:
        case FieldType::Memo:
            return text;
        default:
            break;
    }
    if (text.isEmpty())
        return QVariant();
    switch (f.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        // Integers are parsed as 64-bit first and then converted to the field's kind; a value
        // values::convert refuses fails as invalid.
        case FieldType::BigInt: {
            bool ok = false;
            const qint64 x = text.toLongLong(&ok);
            if (!ok)
                bad();
            const auto v = values::convert(f, QVariant(x));
            if (!v)
                bad();
            return *v;
        }
        // The parsed decimal is rescaled to the field's scale; an exception from rescaling becomes
        // the same invalid-value error.
        case FieldType::Decimal: {
            const auto d = Decimal::parse(text);
            if (!d)
                bad();
            try {
                return QVariant::fromValue(d->rescaled(f.scale));
            } catch (const std::exception&) {
                bad();
            }
            return QVariant();
        }
        case FieldType::Double: {
            bool ok = false;
            const double x = text.toDouble(&ok);
            if (!ok)
                bad();
            return x;
        }
        // The packet form yyyyMMdd is tried first, then the formats values::parseDate accepts.
        case FieldType::Date: {
            const QDate d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
            if (d.isValid())
                return d;
            if (const auto alt = values::parseDate(text))
                return *alt;
            bad();
            return QVariant();
        }
        case FieldType::Time: {
            const auto t = values::parseTime(text);
            if (!t)
                bad();
            return *t;
        }
        case FieldType::DateTime: {
            const auto dt = values::parseDateTime(text);
            if (!dt)
                bad();
            return *dt;
        }
        // Accepts TRUE or FALSE in any case, or 1 and 0, with blanks around them ignored.
        case FieldType::Boolean: {
            const QString u = text.trimmed().toUpper();
            if (u == u"TRUE" || u == u"1")
                return true;
            if (u == u"FALSE" || u == u"0")
                return false;
            bad();
            return QVariant();
        }
        // Any invalid base64 fails the whole value. toLatin1 is enough because base64 text is
        // ASCII.
        case FieldType::Blob: {
            const auto r =
                QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!r)
                bad();
            return *r;
        }
        // Nested fields never reach here, because readRow skips their attributes.
        default:
            return QVariant();
    }
}

// ---------------------------------------------------------------------------- text decoding

struct Declaration {
    // Whether a declaration was found at all; the encoding and standalone values stay empty when
    // it has none.
    bool present = false;
    QString encoding;
    QString standalone;
};

// Only the first 512 bytes are searched, read as Latin-1. The declaration must open the text
// (blanks allowed before it), and either quote style is accepted for its values.
Declaration readDeclaration(const QByteArray& bytes) {
    Declaration decl;
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml\\s[^?]*\\?>"));
    const QString head = QString::fromLatin1(bytes.left(512));
    const auto m = re.match(head);
    if (!m.hasMatch())
        return decl;
    decl.present = true;
    static const QRegularExpression enc(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    static const QRegularExpression sa(QStringLiteral("standalone\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QString text = m.captured();
    if (const auto e = enc.match(text); e.hasMatch())
        decl.encoding = e.captured(1);
    if (const auto s = sa.match(text); s.hasMatch())
        decl.standalone = s.captured(1);
    return decl;
}

// A stateless decoder flags any invalid sequence, so the whole text is rejected and the caller can
// fall back to Windows-1252.
std::optional<QString> decodeUtf8(QByteArrayView bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(bytes);
    if (dec.hasError())
        return std::nullopt;
    return s;
}

// A UTF-8 BOM is removed first. A file that declares UTF-8 but holds a single 0xE9 byte fails
// UTF-8 and is decoded as Windows-1252. The Latin-1 family and ASCII are all decoded as
// Windows-1252. Any other name goes to QStringDecoder, and a name it does not know throws.
QString decodeText(const QByteArray& raw, const QString& encoding, const QString& source) {
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString enc = encoding.trimmed().toUpper();
    if (enc.isEmpty() || enc == u"UTF-8" || enc == u"UTF8") {
        if (const auto s = decodeUtf8(bytes))
            return *s;
        return cp1252::decode(bytes);  // the original program wrote ANSI text whatever it declared
    }
    if (enc == u"ISO-8859-1" || enc == u"LATIN1" || enc == u"LATIN-1" || enc == u"WINDOWS-1252" ||
        enc == u"CP1252" || enc == u"ISO-8859-15" || enc == u"US-ASCII" || enc == u"ASCII")
        return cp1252::decode(bytes);
    QStringDecoder dec(qPrintable(encoding));
    if (!dec.isValid())
        throw DataPacketError(
            QStringLiteral("O arquivo \"%1\" usa uma codificação de texto desconhecida: \"%2\".")
                .arg(source, encoding));
    return dec.decode(raw);
}

}  // namespace

// The whole device is read at once. A blank file fails, and so does a file whose first non-blank
// character after the BOM is not '<', such as a binary packet.
void read(QIODevice& in, const QString& sourceName, DataSet& target) {
    const QByteArray raw = in.readAll();
    const QString source = sourceName.isEmpty() ? QStringLiteral("pacote de dados") : sourceName;
    if (raw.trimmed().isEmpty())
        throw DataPacketError(QStringLiteral("O arquivo \"%1\" está vazio.").arg(source));
    const qsizetype bom = raw.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype start = bom;
    while (start < raw.size() && QChar::isSpace(static_cast<unsigned char>(raw[start])))
        ++start;
    if (start >= raw.size() || raw[start] != '<')
        throw DataPacketError(QStringLiteral("O arquivo \"%1\" não está no formato XML de pacote de dados "
                                             "(pode ser um pacote binário antigo ou outro tipo de arquivo).")
                                  .arg(source));
    // The declaration is searched after the BOM, so a file that starts with a BOM still has its
    // encoding seen.
    const Declaration decl = readDeclaration(raw.sliced(bom));
    QString text = decodeText(raw, decl.encoding, source);
    if (decl.present) {
        // The text is decoded already: the declaration (and its encoding) must not be applied again.
        const qsizetype at = text.indexOf(QStringLiteral("?>"));
        if (at >= 0)
            text.remove(0, at + 2);
    }
    Reader reader(text, sourceName);
    Table table = reader.readPacket();
    // The target is replaced in full: a pending edit or insert is cancelled first, then the fields
    // and rows are adopted and the origins cleared.
    DataSet::Impl& d = DataSet::Impl::of(target);
    if (d.state == DataSet::State::Edit || d.state == DataSet::State::Insert)
        target.cancel();
    d.adopt(std::move(table.fields), std::move(table.rows));
    d.origins.clear();
    // The declaration is kept so that saving writes it back. Without one the prolog is no encoding
    // and standalone "yes", as a new packet gets.
    d.prolog.encoding = decl.present ? decl.encoding : QString();
    d.prolog.standalone = decl.present ? decl.standalone : QString();
    if (!decl.present)
        d.prolog.standalone = QStringLiteral("yes");
}

}  // namespace karvo::dataset::packet
