/*
 * Turns a prepared statement's metadata and messages into Qt values and back. describe() runs once
 * per prepare and fills the columns, outFields, the name lookups and equal-sized outBuffer and
 * fetchBuffer. After each fetch, decodeRow() advances rowStamp and reads the BLOB columns. Other
 * columns are decoded only when value() finds their decodedAt entry behind rowStamp. buildInput()
 * makes its own input metadata from each bound value's Qt type, writing BLOB parameters through
 * writeBlob() in the caller's transaction before the message is sent. All text passes through
 * cp1252 both ways.
 */
#include "platform/db/StatementImpl.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Decimal.h"
#include "platform/core/UserMessage.h"
#include "platform/core/VariantTypes.h"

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

// The statement's values both ways: its columns described, a fetched row's values decoded as they
// are read, BLOBs read and written, and the values bound encoded into the input message.
namespace karvo::db {
namespace {

constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr int kJulianDayOfIscEpoch = 2400001;  // 17 November 1858, day 0 of ISC_DATE

bool isTextType(unsigned t) {
    return t == SQL_TEXT || t == SQL_VARYING;
}

// An ISC_DATE plus the epoch's Julian day is a Julian day: d = 1 gives Julian day 2400002, the day
// after the epoch.
QDate decodeDate(ISC_DATE d) {
    return QDate::fromJulianDay(static_cast<qint64>(d) + kJulianDayOfIscEpoch);
}
// ISC_TIME counts tenths of a millisecond, so integer division by 10 gives milliseconds and drops
// the last digit: 36000000 becomes 3600000 ms, 01:00:00.000.
QTime decodeTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}
// Text bound to a statement: a character without a Windows-1252 byte would be stored as '?', so
// it is refused instead, naming the character.
QByteArray encodeParameter(const QString& text) {
    // firstUnencodable yields the first character outside Windows-1252, if there is one; the
    // message quotes both the whole text and that character.
    if (const auto bad = cp1252::firstUnencodable(text))
        throw InvalidValue(
            QStringLiteral("O texto \"%1\" contém o caractere \"%2\", que a base de dados não "
                           "aceita (ela guarda o texto no padrão Windows-1252). Troque-o por outro "
                           "caractere; nada foi gravado.")
                .arg(text, *bad));
    return cp1252::encode(text);
}

// The inverse of decodeDate: 18 November 1858 gives ISC_DATE 1.
ISC_DATE encodeDate(const QDate& d) {
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianDayOfIscEpoch);
}
ISC_TIME encodeTime(const QTime& t) {
    // Milliseconds times 10 gives ISC_TIME units; a time decoded from the database comes back
    // without its sub-millisecond digit.
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

// The type code must already have its nullable bit cleared. A negative scale marks an exact
// numeric, so SQL_LONG with scale -2 is Decimal. Character set OCTETS makes CHAR or VARCHAR
// Binary, and BLOB sub-type 1 is Memo.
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

// A text value into the variant that held the column's last one, in its buffer when no one else
// holds it (an empty text is made as before, null or not).
void setText(QVariant& v, const char* data, unsigned len) {
    // The existing QString buffer is reused only for non-empty text when the variant already holds
    // a QString. After a null (cleared variant) or for empty text, a new QString is set at the
    // last line.
    if (len > 0 && v.metaType() == QMetaType::fromType<QString>()) {
        QString& text = *static_cast<QString*>(v.data());
        // If a reader still shares this string, decoding into it would detach anyway; starting
        // from an empty string leaves the reader's copy untouched.
        if (!text.isDetached())
            text = QString();  // a copy kept by the reader keeps the old text
        cp1252::decodeInto(QByteArrayView(data, len), text);
        return;
    }
    v.setValue(cp1252::decode(QByteArrayView(data, len)));
}

}  // namespace

void Statement::Impl::describe() {
    Status& st = status();
    // Whether the statement yields a cursor decides how execute treats it.
    hasCursorFlag = (handle->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
    st.check();
    inMeta = handle->getInputMetadata(&st);
    st.check();
    outMeta = handle->getOutputMetadata(&st);
    st.check();
    const unsigned inCount = inMeta->getCount(&st);
    // One unset (invalid) value per input parameter.
    params = QVariantList(static_cast<qsizetype>(inCount));
    const unsigned outCount = outMeta->getCount(&st);
    st.check();
    // fetchBuffer gets the same size as outBuffer so that a fetched row can be swapped in whole.
    outBuffer.assign(outMeta->getMessageLength(&st), 0);
    fetchBuffer.assign(outBuffer.size(), 0);
    for (unsigned i = 0; i < outCount; ++i) {
        OutField f{};
        // The low bit of a Firebird type code marks the value as nullable; it is cleared so the
        // code can be compared with the SQL_* constants, and nullability is read separately below.
        f.type = outMeta->getType(&st, i) & ~1u;
        f.offset = outMeta->getOffset(&st, i);
        f.nullOffset = outMeta->getNullOffset(&st, i);
        f.length = outMeta->getLength(&st, i);
        f.charset = outMeta->getCharSet(&st, i);
        f.scale = outMeta->getScale(&st, i);
        f.subType = outMeta->getSubType(&st, i);
        // Each column position gets a distinct salt; i + 1 keeps column 0's salt nonzero.
        f.salt = (std::uint64_t(i) + 1) * 0xD6E8FEB86659FD93ull;
        Column c;
        c.name = QString::fromUtf8(outMeta->getField(&st, i));
        c.alias = QString::fromUtf8(outMeta->getAlias(&st, i));
        c.relation = QString::fromUtf8(outMeta->getRelation(&st, i));
        c.nullable = outMeta->isNullable(&st, i);
        st.check();
        c.type = fieldTypeOf(f.type, f.subType, f.scale, f.charset);
        c.length = static_cast<int>(f.length);
        // Firebird gives decimals as a negative scale: NUMERIC(9,2) reports -2, stored here as 2.
        c.scale = f.scale < 0 ? -f.scale : 0;
        // A column without an alias is looked up by its own name.
        if (c.alias.isEmpty())
            c.alias = c.name;
        // With duplicate aliases the first column wins: two columns aliased ID both stay in
        // columns, but a lookup of "id" finds the first.
        if (const QString upper = c.alias.toUpper(); !columnByName.contains(upper))
            columnByName.insert(upper, static_cast<int>(columns.size()));
        // BLOB columns are listed so decodeRow can read them while the row's transaction is
        // available.
        if (f.type == SQL_BLOB)
            blobColumns.push_back(columns.size());
        columns.push_back(c);
        outFields.push_back(f);
    }
    // The fast ASCII table is built from columnByName, so it must follow the loop.
    buildNameTable();
    row = QVector<QVariant>(columns.size());
    // Every entry equals the current rowStamp, and decodeRow increments the stamp before a row is
    // used, so these empty values count as stale once a row arrives.
    decodedAt.assign(size_t(columns.size()), rowStamp);
}

// Reads the whole BLOB into memory, segment by segment, up to 32768 bytes per call. RESULT_SEGMENT
// means a segment was larger than the chunk and its rest follows in the next call. Any other
// result ends the loop, either at the end of data or on an error.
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
    // The error is taken from the status first, then the blob handle is released, then the error
    // is thrown.
    if (st.failed()) {
        Error e = st.toError();
        blob->release();
        throw e;
    }
    blob->close(&st);
    st.check();
    // Sub-type 1 (text) is decoded from Windows-1252; other BLOBs are returned as raw bytes.
    if (text)
        return cp1252::decode(bytes);
    return bytes;
}

// Creates a BLOB in the given transaction and writes it in pieces of at most 32000 bytes: 70000
// bytes go as 32000, 32000 and 6000. Empty content writes no segment and yields an empty BLOB. The
// returned id is what the message carries.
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
    // A new stamp makes every cached value stale at once without touching them.
    ++rowStamp;
    // BLOBs are decoded here with the transaction because later value() calls pass no transaction;
    // being current, they are never decoded again on that path.
    for (const qsizetype i : blobColumns)
        decodeColumn(i, tra);
}

void Statement::Impl::decodeColumn(qsizetype i, ITransaction* tra) {
    const unsigned char* buf = outBuffer.data();
    {
        const OutField& f = outFields[static_cast<size_t>(i)];
        QVariant& v = row[i];
        decodedAt[size_t(i)] = rowStamp;
        // A nonzero null indicator gives an invalid QVariant.
        if (*reinterpret_cast<const short*>(buf + f.nullOffset)) {
            v.clear();
            return;
        }
        const unsigned char* p = buf + f.offset;
        switch (f.type) {
            // CHAR keeps all f.length bytes, trailing pad spaces included.
            case SQL_TEXT:
                if (f.charset == kCharsetOctets)
                    v.setValue(QByteArray(reinterpret_cast<const char*>(p), f.length));
                else
                    setText(v, reinterpret_cast<const char*>(p), f.length);
                break;
            case SQL_VARYING: {
                unsigned short len;
                // A VARCHAR is a 2-byte length followed by its bytes; memcpy reads the length
                // without assuming alignment.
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
                // A scaled integer becomes a Decimal of those units at -scale decimals: 12345 with
                // scale -2 is 123.45.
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
            // Unscaled BIGINT stays qint64, whereas SMALLINT and INTEGER become int.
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
                // The date and time are taken as UTC, with no zone conversion.
                v.setValue(QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time), Qt::UTC));
                break;
            }
            // BOOLEAN is one byte; any nonzero value is true.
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

// Works in two passes over values. The first sets each parameter's type in a builder and collects
// the bytes for text and BLOBs. The second sizes a zeroed buffer from the resulting metadata and
// writes each value at its offset. BLOB contents are written to the database during the second
// pass, before the statement runs.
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
        // A null keeps the described type, marked nullable; the second pass sets its indicator to
        // -1.
        if (v.isNull() || !v.isValid()) {
            builder->setType(&st, i, described | 1u);
            continue;
        }
        const int tid = v.typeId();
        // This is checked first, so a parameter described as BLOB takes any value. Bytes are sent
        // as they are; everything else is sent as text.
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
            // Any other value, such as a QString, is sent as VARCHAR of its encoded bytes. The
            // length is at least 1 so that empty text still gets a non-zero declared length.
            const bool bytes = tid == QMetaType::QByteArray;
            payload[i] = bytes ? v.toByteArray() : encodeParameter(v.toString());
            builder->setType(&st, i, SQL_VARYING | 1u);
            builder->setScale(&st, i, 0);
            builder->setLength(&st, i, static_cast<unsigned>(std::max<qsizetype>(1, payload[i].size())));
            // A text parameter keeps its described character set. Otherwise the value is sent as
            // NONE for text or OCTETS for bytes, and Firebird converts it to the parameter's type.
            unsigned charset = describedCharset;
            if (!isTextType(described))
                charset = bytes ? kCharsetOctets : kCharsetNone;
            builder->setCharSet(&st, i, charset);
        }
        st.check();
    }
    IMessageMetadata* meta = builder->getMetadata(&st);
    // The builder is released before the status is checked, so it is freed even when getMetadata
    // failed.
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
                // The BLOB is created now in tra, and only its id goes into the message.
                const ISC_QUAD id = writeBlob(tra, payload[i]);
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case SQL_INT64: {
                qint64 x;
                // The INT64 slot holds either a Decimal's units or an integer or bool through
                // toLongLong.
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
                // The date and time parts are written as they stand, with no zone conversion,
                // mirroring the UTC reading on decode.
                ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(p, &ts, sizeof ts);
                break;
            }
            case SQL_VARYING: {
                const QByteArray& b = payload[i];
                // The length written equals the length declared in the first pass, so the bytes
                // fit the slot.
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

}  // namespace karvo::db
