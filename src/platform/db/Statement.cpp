#include "platform/db/Statement.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Decimal.h"
#include "platform/core/UserMessage.h"
#include "platform/core/VariantTypes.h"
#include "platform/db/Internal.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace karvo::db {
namespace {

constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr int kJulianDayOfIscEpoch = 2400001;  // 17 November 1858, day 0 of ISC_DATE

bool isTextType(unsigned t) {
    return t == SQL_TEXT || t == SQL_VARYING;
}

QDate decodeDate(ISC_DATE d) {
    return QDate::fromJulianDay(static_cast<qint64>(d) + kJulianDayOfIscEpoch);
}
QTime decodeTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}
// Text bound to a statement: a character without a Windows-1252 byte would be stored as '?', so
// it is refused instead, naming the character.
QByteArray encodeParameter(const QString& text) {
    if (const auto bad = cp1252::firstUnencodable(text))
        throw InvalidValue(
            QStringLiteral("O texto \"%1\" contém o caractere \"%2\", que a base de dados não "
                           "aceita (ela guarda o texto no padrão Windows-1252). Troque-o por outro "
                           "caractere; nada foi gravado.")
                .arg(text, *bad));
    return cp1252::encode(text);
}

ISC_DATE encodeDate(const QDate& d) {
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianDayOfIscEpoch);
}
ISC_TIME encodeTime(const QTime& t) {
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

FieldType fieldTypeOf(unsigned t, int subType, int scale, unsigned charset) {
    switch (t) {
        case SQL_TEXT:
            return charset == kCharsetOctets ? FieldType::Binary : FieldType::FixedText;
        case SQL_VARYING:
            return charset == kCharsetOctets ? FieldType::Binary : FieldType::Text;
        case SQL_SHORT:
            return scale < 0 ? FieldType::Decimal : FieldType::SmallInt;
        case SQL_LONG:
            return scale < 0 ? FieldType::Decimal : FieldType::Integer;
        case SQL_INT64:
            return scale < 0 ? FieldType::Decimal : FieldType::BigInt;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Double;
        case SQL_TYPE_DATE:
            return FieldType::Date;
        case SQL_TYPE_TIME:
            return FieldType::Time;
        case SQL_TIMESTAMP:
            return FieldType::Timestamp;
        case SQL_BLOB:
            return subType == 1 ? FieldType::Memo : FieldType::Blob;
        case SQL_BOOLEAN:
            return FieldType::Boolean;
        default:
            return FieldType::Other;
    }
}

// A quick mix of bytes (not for storage: a row's value is only compared with the same row read
// again by this process). Short values, the most, are read in one or two loads.
inline std::uint64_t load64(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
inline std::uint64_t load32(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline size_t mixBytes(const unsigned char* p, size_t n, size_t seed) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = (seed ^ n) * kMul;
    std::uint64_t w;
    if (n >= 8) {
        std::uint64_t h2 = h ^ 0x5BD1E995ull;
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            h = (h ^ load64(p + i)) * kMul;
            h2 = (h2 ^ load64(p + i + 8)) * kMul;
            h ^= h >> 29;
            h2 ^= h2 >> 31;
        }
        if (i + 8 <= n) {
            h = (h ^ load64(p + i)) * kMul;
            h ^= h >> 29;
        }
        h ^= h2 * kMul;
        w = load64(p + n - 8);  // the last eight, overlapping what was read
    } else if (n >= 4) {
        w = load32(p) | (load32(p + n - 4) << 32);
    } else {
        w = n == 0 ? 0
                   : (std::uint64_t(p[0]) | (std::uint64_t(p[n / 2]) << 8) | (std::uint64_t(p[n - 1]) << 16));
    }
    h = (h ^ w ^ (std::uint64_t(n) << 56)) * kMul;
    return size_t(h ^ (h >> 32));
}

// The upper-case hash of an ASCII column name; false for any other name.
inline bool asciiNameHash(QStringView name, quint32& hash) {
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 0x80)
            return false;
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - (u'a' - u'A'));
        h = (h ^ u) * 16777619u;
    }
    hash = h;
    return true;
}

// Whether an ASCII name equals an upper-cased one, letter case ignored (sizes already equal).
inline bool sameAsciiName(const QString& upper, QStringView name) {
    const QChar* a = upper.constData();
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t u = name[i].unicode();
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - (u'a' - u'A'));
        if (a[i].unicode() != u)
            return false;
    }
    return true;
}

// A text value into the variant that held the column's last one, in its buffer when no one else
// holds it (an empty text is made as before, null or not).
void setText(QVariant& v, const char* data, unsigned len) {
    if (len > 0 && v.metaType() == QMetaType::fromType<QString>()) {
        QString& text = *static_cast<QString*>(v.data());
        if (!text.isDetached())
            text = QString();  // a copy kept by the reader keeps the old text
        cp1252::decodeInto(QByteArrayView(data, len), text);
        return;
    }
    v.setValue(cp1252::decode(QByteArrayView(data, len)));
}

}  // namespace

NamedSql toPositional(const QString& sql) {
    NamedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.sql += sql.mid(start, i - start);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.sql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

struct Statement::Impl {
    Connection::Impl* conn = nullptr;
    QString sql;
    QStringList names;
    IStatement* handle = nullptr;
    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    bool hasCursorFlag = false;
    QVariantList params;

    QVector<Column> columns;
    QHash<QString, int> columnByName;  // upper-cased alias -> first column of that alias
    // The same for ASCII names, open addressing on asciiNameHash: rows are read by name many times
    // each, and this spares the string hash per value read.
    struct NameSlot {
        QString name;
        int index = -1;
        quint32 hash = 0;
    };
    std::vector<NameSlot> nameTable;
    void buildNameTable();
    // The column of an ASCII name, -1 when none; -2 for a name the table does not cover.
    int findAscii(QStringView name) const;
    struct OutField {
        unsigned type, offset, nullOffset, length, charset;
        int scale, subType;
        std::uint64_t salt;  // the column's place, for rowHash
    };
    std::vector<OutField> outFields;
    std::vector<qsizetype> blobColumns;      // read with each row, while the transaction is at hand
    std::vector<unsigned char> outBuffer;    // the current row as fetched
    std::vector<unsigned char> fetchBuffer;  // the next fetch, swapped in when it gives a row
    // The current row's values, each decoded the first time it is read (a writer reads a few of
    // a wide row's columns, and a value read several times is decoded once): column i holds the
    // current row while decodedAt[i] is rowStamp.
    QVector<QVariant> row;
    std::vector<quint64> decodedAt;
    quint64 rowStamp = 0;

    IResultSet* cursor = nullptr;
    Transaction::Impl* cursorTx = nullptr;
    bool singletonPending = false;
    // The open cursor's values, the rows it gave and a hash of them (raw), so that a cursor ended by
    // a lock conflict can be opened again after the rows it gave already.
    QVariantList cursorParams;
    qint64 delivered = 0;
    size_t deliveredHash = 0;

    Status& status() { return *conn->status; }

    void describe();
    // A new current row in outBuffer: its BLOBs are read now (they need the transaction), the
    // other values when asked for.
    void decodeRow(ITransaction* tra);
    void decodeColumn(qsizetype i, ITransaction* tra);
    const QVariant& value(qsizetype i) {
        if (decodedAt[size_t(i)] != rowStamp)
            decodeColumn(i, nullptr);
        return row[i];
    }
    void decodeAll() {
        for (qsizetype i = 0; i < row.size(); ++i)
            value(i);
    }
    // A hash of the fetched row's values as they came (the bytes that hold them, nothing else).
    size_t rowHash(size_t seed) const;
    QVariant readBlob(ITransaction* tra, const ISC_QUAD& id, bool text);
    ISC_QUAD writeBlob(ITransaction* tra, const QByteArray& bytes);
    // Builds the input message from values; returns its metadata (caller releases).
    IMessageMetadata* buildInput(ITransaction* tra, const QVariantList& values,
                                 std::vector<unsigned char>& buffer);
    // One attempt of Statement::execute.
    qint64 executeOnce(Transaction::Impl& tx);
    void openCursor(Transaction::Impl& tx, const QVariantList& values);
    // One fetch into outBuffer; false at the end (the cursor is then closed). A failed fetch closes
    // the cursor and throws.
    bool fetchRaw();
    // After a lock conflict ended the cursor: opens it again and passes the rows it gave. False
    // (cursor closed) when those rows are not found again in the same order; a lock conflict while
    // passing them waits like any other.
    bool reopenCursor(Transaction::Impl& tx, LockWait& wait);
    // Whether the statement and tx are still there after a lock-wait hook (which may have
    // reconnected, ending both).
    bool usable(Transaction::Impl& tx) const {
        return conn && conn->transactions.count(&tx) != 0 && tx.handle;
    }
    void closeCursor();
    void release();
};

void Statement_forget(Statement::Impl* s) {
    if (!s)
        return;
    if (s->cursorTx)
        s->cursorTx->openCursors.erase(s);
    if (s->cursor)
        s->cursor->release();
    s->cursor = nullptr;
    s->cursorTx = nullptr;
    if (s->inMeta)
        s->inMeta->release();
    if (s->outMeta)
        s->outMeta->release();
    if (s->handle)
        s->handle->release();
    s->inMeta = s->outMeta = nullptr;
    s->handle = nullptr;
    if (s->conn)
        s->conn->statements.erase(s);
    s->conn = nullptr;
}

void Statement_closeCursor(Statement::Impl* s) {
    s->closeCursor();
}

void Statement::Impl::closeCursor() {
    singletonPending = false;
    if (!cursor)
        return;
    if (cursorTx)
        cursorTx->openCursors.erase(this);
    Status& st = status();
    cursor->close(&st);
    if (st.failed()) {
        st.toError();
        cursor->release();
    }
    cursor = nullptr;
    cursorTx = nullptr;
}

void Statement::Impl::release() {
    if (!conn)
        return;
    closeCursor();
    Status& st = status();
    if (inMeta)
        inMeta->release();
    if (outMeta)
        outMeta->release();
    inMeta = outMeta = nullptr;
    if (handle) {
        handle->free(&st);
        if (st.failed()) {
            st.toError();
            handle->release();
        }
        handle = nullptr;
    }
    conn->statements.erase(this);
    conn = nullptr;
}

void Statement::Impl::describe() {
    Status& st = status();
    hasCursorFlag = (handle->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
    st.check();
    inMeta = handle->getInputMetadata(&st);
    st.check();
    outMeta = handle->getOutputMetadata(&st);
    st.check();
    const unsigned inCount = inMeta->getCount(&st);
    params = QVariantList(static_cast<qsizetype>(inCount));
    const unsigned outCount = outMeta->getCount(&st);
    st.check();
    outBuffer.assign(outMeta->getMessageLength(&st), 0);
    fetchBuffer.assign(outBuffer.size(), 0);
    for (unsigned i = 0; i < outCount; ++i) {
        OutField f{};
        f.type = outMeta->getType(&st, i) & ~1u;
        f.offset = outMeta->getOffset(&st, i);
        f.nullOffset = outMeta->getNullOffset(&st, i);
        f.length = outMeta->getLength(&st, i);
        f.charset = outMeta->getCharSet(&st, i);
        f.scale = outMeta->getScale(&st, i);
        f.subType = outMeta->getSubType(&st, i);
        f.salt = (std::uint64_t(i) + 1) * 0xD6E8FEB86659FD93ull;
        Column c;
        c.name = QString::fromUtf8(outMeta->getField(&st, i));
        c.alias = QString::fromUtf8(outMeta->getAlias(&st, i));
        c.relation = QString::fromUtf8(outMeta->getRelation(&st, i));
        c.nullable = outMeta->isNullable(&st, i);
        st.check();
        c.type = fieldTypeOf(f.type, f.subType, f.scale, f.charset);
        c.length = static_cast<int>(f.length);
        c.scale = f.scale < 0 ? -f.scale : 0;
        if (c.alias.isEmpty())
            c.alias = c.name;
        if (const QString upper = c.alias.toUpper(); !columnByName.contains(upper))
            columnByName.insert(upper, static_cast<int>(columns.size()));
        if (f.type == SQL_BLOB)
            blobColumns.push_back(columns.size());
        columns.push_back(c);
        outFields.push_back(f);
    }
    buildNameTable();
    row = QVector<QVariant>(columns.size());
    decodedAt.assign(size_t(columns.size()), rowStamp);
}

QVariant Statement::Impl::readBlob(ITransaction* tra, const ISC_QUAD& id, bool text) {
    Status& st = status();
    ISC_QUAD blobId = id;
    IBlob* blob = conn->attachment->openBlob(&st, tra, &blobId, 0, nullptr);
    st.check();
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned len = 0;
        const int rc = blob->getSegment(&st, sizeof chunk, chunk, &len);
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
            bytes.append(chunk, len);
            continue;
        }
        break;
    }
    if (st.failed()) {
        Error e = st.toError();
        blob->release();
        throw e;
    }
    blob->close(&st);
    st.check();
    if (text)
        return cp1252::decode(bytes);
    return bytes;
}

ISC_QUAD Statement::Impl::writeBlob(ITransaction* tra, const QByteArray& bytes) {
    Status& st = status();
    ISC_QUAD id{};
    IBlob* blob = conn->attachment->createBlob(&st, tra, &id, 0, nullptr);
    st.check();
    constexpr qsizetype kSegment = 32000;
    for (qsizetype pos = 0; pos < bytes.size(); pos += kSegment) {
        const qsizetype len = std::min(kSegment, bytes.size() - pos);
        blob->putSegment(&st, static_cast<unsigned>(len), bytes.constData() + pos);
        if (st.failed()) {
            Error e = st.toError();
            blob->release();
            throw e;
        }
    }
    blob->close(&st);
    st.check();
    return id;
}

void Statement::Impl::decodeRow(ITransaction* tra) {
    ++rowStamp;
    for (const qsizetype i : blobColumns)
        decodeColumn(i, tra);
}

void Statement::Impl::decodeColumn(qsizetype i, ITransaction* tra) {
    const unsigned char* buf = outBuffer.data();
    {
        const OutField& f = outFields[static_cast<size_t>(i)];
        QVariant& v = row[i];
        decodedAt[size_t(i)] = rowStamp;
        if (*reinterpret_cast<const short*>(buf + f.nullOffset)) {
            v.clear();
            return;
        }
        const unsigned char* p = buf + f.offset;
        switch (f.type) {
            case SQL_TEXT:
                if (f.charset == kCharsetOctets)
                    v.setValue(QByteArray(reinterpret_cast<const char*>(p), f.length));
                else
                    setText(v, reinterpret_cast<const char*>(p), f.length);
                break;
            case SQL_VARYING: {
                unsigned short len;
                std::memcpy(&len, p, sizeof len);
                const char* data = reinterpret_cast<const char*>(p + 2);
                if (f.charset == kCharsetOctets)
                    v.setValue(QByteArray(data, len));
                else
                    setText(v, data, len);
                break;
            }
            case SQL_SHORT: {
                qint16 x;
                std::memcpy(&x, p, sizeof x);
                if (f.scale < 0)
                    v.setValue(Decimal(x, -f.scale));
                else
                    v.setValue(int(x));
                break;
            }
            case SQL_LONG: {
                qint32 x;
                std::memcpy(&x, p, sizeof x);
                if (f.scale < 0)
                    v.setValue(Decimal(x, -f.scale));
                else
                    v.setValue(int(x));
                break;
            }
            case SQL_INT64: {
                qint64 x;
                std::memcpy(&x, p, sizeof x);
                if (f.scale < 0)
                    v.setValue(Decimal(x, -f.scale));
                else
                    v.setValue(x);
                break;
            }
            case SQL_FLOAT: {
                float x;
                std::memcpy(&x, p, sizeof x);
                v.setValue(double(x));
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double x;
                std::memcpy(&x, p, sizeof x);
                v.setValue(x);
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE d;
                std::memcpy(&d, p, sizeof d);
                v.setValue(decodeDate(d));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME t;
                std::memcpy(&t, p, sizeof t);
                v.setValue(decodeTime(t));
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, p, sizeof ts);
                v.setValue(QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time), Qt::UTC));
                break;
            }
            case SQL_BOOLEAN:
                v.setValue(*p != 0);
                break;
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, p, sizeof id);
                v = readBlob(tra, id, f.subType == 1);
                break;
            }
            default:
                v = QVariant();
                break;
        }
    }
}

void Statement::Impl::buildNameTable() {
    nameTable.clear();
    size_t size = 8;
    while (size < size_t(columnByName.size()) * 2)
        size *= 2;
    std::vector<NameSlot> table(size);
    for (auto it = columnByName.cbegin(); it != columnByName.cend(); ++it) {
        quint32 h = 0;
        if (!asciiNameHash(it.key(), h))
            continue;
        size_t i = h & (size - 1);
        while (table[i].index >= 0)
            i = (i + 1) & (size - 1);
        table[i] = {it.key(), it.value(), h};
    }
    nameTable = std::move(table);
}

int Statement::Impl::findAscii(QStringView name) const {
    quint32 h = 0;
    if (nameTable.empty() || !asciiNameHash(name, h))
        return -2;
    const size_t mask = nameTable.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const NameSlot& slot = nameTable[i];
        if (slot.index < 0)
            return -1;
        if (slot.hash == h && slot.name.size() == name.size() && sameAsciiName(slot.name, name))
            return slot.index;
    }
}

size_t Statement::Impl::rowHash(size_t seed) const {
    // Each column mixed on its own and the mixes added: the columns do not wait on each other,
    // and a column's place in the row is in its salt.
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    constexpr std::uint64_t kNull = 0xA0761D6478BD642Full;
    const unsigned char* buf = outBuffer.data();
    std::uint64_t sum = 0;
    for (const OutField& f : outFields) {
        std::uint64_t w = kNull;
        if (*reinterpret_cast<const short*>(buf + f.nullOffset) == 0) {
            const unsigned char* p = buf + f.offset;
            if (f.type == SQL_VARYING) {
                unsigned short used;
                std::memcpy(&used, p, sizeof used);
                w = mixBytes(p + sizeof used, used, used);
            } else if (f.length == 4) {
                w = load32(p);
            } else if (f.length == 8) {
                w = load64(p);
            } else {
                w = mixBytes(p, f.length, f.length);
            }
        }
        const std::uint64_t x = (w ^ f.salt) * kMul;
        sum += x ^ (x >> 29);
    }
    const std::uint64_t h = (seed ^ sum) * kMul;
    return size_t(h ^ (h >> 32));
}

IMessageMetadata* Statement::Impl::buildInput(ITransaction* tra, const QVariantList& values,
                                              std::vector<unsigned char>& buffer) {
    Status& st = status();
    const unsigned count = static_cast<unsigned>(values.size());
    IMetadataBuilder* builder = inMeta->getBuilder(&st);
    st.check();
    // Per parameter: the bytes to send (text, blob content) decided while building the types.
    std::vector<QByteArray> payload(count);
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = values[static_cast<qsizetype>(i)];
        const unsigned described = inMeta->getType(&st, i) & ~1u;
        const unsigned describedCharset = inMeta->getCharSet(&st, i);
        if (v.isNull() || !v.isValid()) {
            builder->setType(&st, i, described | 1u);
            continue;
        }
        const int tid = v.typeId();
        if (described == SQL_BLOB) {
            payload[i] = tid == QMetaType::QByteArray ? v.toByteArray() : encodeParameter(v.toString());
            builder->setType(&st, i, SQL_BLOB | 1u);
            builder->setLength(&st, i, sizeof(ISC_QUAD));
        } else if (tid == qMetaTypeId<Decimal>()) {
            const Decimal d = v.value<Decimal>();
            builder->setType(&st, i, SQL_INT64 | 1u);
            builder->setLength(&st, i, sizeof(ISC_INT64));
            builder->setScale(&st, i, -d.scale());
        } else if (tid == QMetaType::Bool && described == SQL_BOOLEAN) {
            builder->setType(&st, i, SQL_BOOLEAN | 1u);
            builder->setLength(&st, i, 1);
        } else if (isIntegralType(v.typeId()) || tid == QMetaType::Bool) {
            builder->setType(&st, i, SQL_INT64 | 1u);
            builder->setLength(&st, i, sizeof(ISC_INT64));
            builder->setScale(&st, i, 0);
        } else if (tid == QMetaType::Double || tid == QMetaType::Float) {
            builder->setType(&st, i, SQL_DOUBLE | 1u);
            builder->setLength(&st, i, sizeof(double));
            builder->setScale(&st, i, 0);
        } else if (tid == QMetaType::QDate) {
            builder->setType(&st, i, SQL_TYPE_DATE | 1u);
            builder->setLength(&st, i, sizeof(ISC_DATE));
        } else if (tid == QMetaType::QTime) {
            builder->setType(&st, i, SQL_TYPE_TIME | 1u);
            builder->setLength(&st, i, sizeof(ISC_TIME));
        } else if (tid == QMetaType::QDateTime) {
            builder->setType(&st, i, SQL_TIMESTAMP | 1u);
            builder->setLength(&st, i, sizeof(ISC_TIMESTAMP));
        } else {
            const bool bytes = tid == QMetaType::QByteArray;
            payload[i] = bytes ? v.toByteArray() : encodeParameter(v.toString());
            builder->setType(&st, i, SQL_VARYING | 1u);
            builder->setScale(&st, i, 0);
            builder->setLength(&st, i, static_cast<unsigned>(std::max<qsizetype>(1, payload[i].size())));
            unsigned charset = describedCharset;
            if (!isTextType(described))
                charset = bytes ? kCharsetOctets : kCharsetNone;
            builder->setCharSet(&st, i, charset);
        }
        st.check();
    }
    IMessageMetadata* meta = builder->getMetadata(&st);
    builder->release();
    st.check();
    buffer.assign(meta->getMessageLength(&st), 0);
    unsigned char* buf = buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = values[static_cast<qsizetype>(i)];
        short* nullFlag = reinterpret_cast<short*>(buf + meta->getNullOffset(&st, i));
        unsigned char* p = buf + meta->getOffset(&st, i);
        const unsigned type = meta->getType(&st, i) & ~1u;
        if (v.isNull() || !v.isValid()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        switch (type) {
            case SQL_BLOB: {
                const ISC_QUAD id = writeBlob(tra, payload[i]);
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case SQL_INT64: {
                qint64 x;
                if (v.typeId() == qMetaTypeId<Decimal>())
                    x = v.value<Decimal>().units();
                else
                    x = v.toLongLong();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_BOOLEAN:
                *p = v.toBool() ? 1 : 0;
                break;
            case SQL_DOUBLE: {
                const double x = v.toDouble();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE d = encodeDate(v.toDate());
                std::memcpy(p, &d, sizeof d);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME t = encodeTime(v.toTime());
                std::memcpy(p, &t, sizeof t);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(p, &ts, sizeof ts);
                break;
            }
            case SQL_VARYING: {
                const QByteArray& b = payload[i];
                const unsigned short len = static_cast<unsigned short>(b.size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + 2, b.constData(), static_cast<size_t>(b.size()));
                break;
            }
            default:
                break;
        }
    }
    st.check();
    return meta;
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection& connection, const QString& sql, ParamStyle style)
    : m_impl(std::make_unique<Impl>()) {
    Impl& d = *m_impl;
    d.conn = &connection.impl();
    d.conn->ensureOpen();
    d.sql = sql;
    QString text = sql;
    if (style == ParamStyle::NamedParameters) {
        NamedSql named = toPositional(sql);
        text = named.sql;
        d.names = named.names;
    }
    Status& st = d.status();
    const QByteArray bytes = cp1252::encode(text);
    d.handle = d.conn->attachment->prepare(&st, d.conn->preparing(), static_cast<unsigned>(bytes.size()),
                                           bytes.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed()) {
        Error e = st.toError();
        d.conn = nullptr;
        throw e;
    }
    d.conn->statements.insert(&d);
    try {
        d.describe();
    } catch (...) {
        d.release();
        throw;
    }
}

Statement::~Statement() {
    if (m_impl)
        m_impl->release();
}

Statement::Statement(Statement&&) noexcept = default;

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (m_impl)
            m_impl->release();
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

const QString& Statement::sql() const {
    return m_impl->sql;
}

int Statement::paramCount() const {
    return static_cast<int>(m_impl->params.size());
}

QStringList Statement::paramNames() const {
    return m_impl->names;
}

void Statement::bind(int index, const QVariant& value) {
    if (index < 0 || index >= m_impl->params.size())
        throw Error({QStringLiteral("Parâmetro %1 inexistente na consulta.").arg(index + 1)});
    m_impl->params[index] = value;
}

void Statement::bind(const QString& name, const QVariant& value) {
    bool found = false;
    for (qsizetype i = 0; i < m_impl->names.size(); ++i) {
        if (m_impl->names[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_impl->params[i] = value;
            found = true;
        }
    }
    if (!found)
        throw Error({QStringLiteral("Parâmetro %1 inexistente na consulta.").arg(name)});
}

void Statement::bindAll(const QVariantList& values) {
    if (values.size() != m_impl->params.size())
        throw Error({QStringLiteral("A consulta espera %1 parâmetros e recebeu %2.")
                         .arg(m_impl->params.size())
                         .arg(values.size())});
    m_impl->params = values;
}

void Statement::clearBindings() {
    for (QVariant& v : m_impl->params)
        v = QVariant();
}

qint64 Statement::execute(Transaction& transaction, const QVariantList& values) {
    bindAll(values);
    return execute(transaction);
}

namespace {
ExecuteTrace& executeTrace() {
    static ExecuteTrace trace;
    return trace;
}
}  // namespace

void setExecuteTrace(ExecuteTrace trace) {
    executeTrace() = std::move(trace);
}

qint64 Statement::execute(Transaction& transaction) {
    Impl& d = *m_impl;
    if (!d.conn)
        throw Error({QStringLiteral("A conexão com a base de dados está fechada.")}, isc_bad_db_handle);
    if (const ExecuteTrace& trace = executeTrace())
        trace(d.names.isEmpty() ? d.sql : toPositional(d.sql).sql, d.params);
    Transaction::Impl& tx = transaction.impl();
    if (!tx.handle)
        throw Error({QStringLiteral("A transação já foi encerrada.")});
    d.closeCursor();
    LockWait wait(*d.conn);
    for (;;) {
        try {
            return d.executeOnce(tx);
        } catch (const Error& e) {
            if (!wait.retry(e) || !d.usable(tx))
                throw;
        }
    }
}

qint64 Statement::Impl::executeOnce(Transaction::Impl& tx) {
    if (hasCursorFlag) {
        openCursor(tx, params);
        return -1;
    }
    Status& st = status();
    std::vector<unsigned char> inBuffer;
    IMessageMetadata* in = buildInput(tx.handle, params, inBuffer);
    const bool hasOutput = !columns.isEmpty();
    handle->execute(&st, tx.handle, in, inBuffer.data(), hasOutput ? outMeta : nullptr,
                    hasOutput ? outBuffer.data() : nullptr);
    in->release();
    st.check();
    const auto affected = static_cast<qint64>(handle->getAffectedRecords(&st));
    st.check();
    if (hasOutput) {
        decodeRow(tx.handle);
        singletonPending = true;
    }
    return affected;
}

void Statement::Impl::openCursor(Transaction::Impl& tx, const QVariantList& values) {
    Status& st = status();
    std::vector<unsigned char> inBuffer;
    IMessageMetadata* in = buildInput(tx.handle, values, inBuffer);
    cursor = handle->openCursor(&st, tx.handle, in, inBuffer.data(), outMeta, 0);
    in->release();
    st.check();
    cursorTx = &tx;
    tx.openCursors.insert(this);
    cursorParams = values;
    delivered = 0;
    deliveredHash = 0;
}

bool Statement::Impl::fetchRaw() {
    Status& st = status();
    const int rc = cursor->fetchNext(&st, fetchBuffer.data());
    if (st.failed()) {
        Error e = st.toError();
        closeCursor();
        throw e;
    }
    if (rc != IStatus::RESULT_OK) {
        closeCursor();
        return false;
    }
    outBuffer.swap(fetchBuffer);
    return true;
}

bool Statement::Impl::reopenCursor(Transaction::Impl& tx, LockWait& wait) {
    // The rows passed again go through outBuffer: the current row's values are kept first.
    decodeAll();
    const qint64 given = delivered;
    const size_t givenHash = deliveredHash;
    for (;;) {
        try {
            openCursor(tx, QVariantList(cursorParams));
            size_t hash = 0;
            for (qint64 i = 0; i < given; ++i) {
                if (!fetchRaw())
                    return false;
                hash = rowHash(hash);
            }
            if (hash != givenHash) {
                closeCursor();
                return false;
            }
            delivered = given;
            deliveredHash = hash;
            return true;
        } catch (const Error& e) {
            if (!wait.retry(e) || !usable(tx))
                throw;
        }
    }
}

bool Statement::hasCursor() const {
    return m_impl->cursor != nullptr || m_impl->singletonPending;
}

bool Statement::next() {
    Impl& d = *m_impl;
    if (d.singletonPending) {
        d.singletonPending = false;
        return true;
    }
    if (!d.cursor)
        return false;
    Transaction::Impl& tx = *d.cursorTx;
    LockWait wait(*d.conn);
    for (;;) {
        try {
            if (!d.fetchRaw())
                return false;
            break;
        } catch (const Error& e) {
            if (!wait.retry(e) || !d.usable(tx) || !d.reopenCursor(tx, wait))
                throw;
        }
    }
    ++d.delivered;
    d.deliveredHash = d.rowHash(d.deliveredHash);
    d.decodeRow(tx.handle);
    return true;
}

void Statement::close() {
    m_impl->closeCursor();
}

int Statement::columnCount() const {
    return static_cast<int>(m_impl->columns.size());
}

const Column& Statement::column(int index) const {
    return m_impl->columns.at(index);
}

int Statement::columnIndex(QStringView name) const {
    // Rows are read by column name many times each: the positions are resolved once, when the
    // statement is described. A name already in upper case (the usual) is looked up without a copy.
    if (const int i = m_impl->findAscii(name); i != -2)
        return i;
    const bool upper = std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLower(); });
    const QString key = upper ? QString::fromRawData(name.data(), name.size()) : name.toString().toUpper();
    return m_impl->columnByName.value(key, -1);
}

const QVariant& Statement::value(int index) const {
    if (index < 0 || index >= m_impl->row.size())
        return m_impl->row.at(index);  // out of range: as QList::at does
    return m_impl->value(index);
}

const QVariant& Statement::value(QStringView name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw Error({QStringLiteral("Column unknown\n%1").arg(name.toString())});
    return m_impl->value(i);
}

bool Statement::isNull(int index) const {
    if (index < 0 || index >= m_impl->row.size())
        return m_impl->row.at(index).isNull();
    return m_impl->value(index).isNull();
}

}  // namespace karvo::db
