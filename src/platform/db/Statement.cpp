/*
 * Wraps a prepared Firebird statement. The constructor converts named parameters, encodes the text
 * and prepares it, attaching anew once if the attachment is gone. Values are bound by position or
 * name. execute runs the statement in a transaction, either once or by opening a cursor that next
 * reads row by row. Each Impl is listed in its connection's statements and, while a cursor is
 * open, in its transaction's openCursors; through these lists the connection and the transaction
 * end or re-prepare it. Lock conflicts are waited out through LockWait.
 */
#include "platform/db/Statement.h"

#include "platform/core/Cp1252.h"
#include "platform/core/UserMessage.h"
#include "platform/db/StatementImpl.h"

#include <ibase.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace karvo::db {
namespace {

// A quick mix of bytes (not for storage: a row's value is only compared with the same row read
// again by this process). Short values, the most, are read in one or two loads.
inline std::uint64_t load64(const unsigned char* p) {
    // memcpy reads eight bytes at any alignment, in host byte order, which is enough because
    // hashes are only compared within this process.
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
    // With eight bytes or more, sixteen bytes are read per round in two lanes, then one more full
    // eight bytes if they remain. Last, the final eight bytes are read again, overlapping, so a
    // short tail is still covered.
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
        // With four to seven bytes, two 32-bit loads overlap: for n = 6 they read bytes 0–3 and
        // 2–5. With one to three bytes, the first, middle and last bytes are taken.
        w = load32(p) | (load32(p + n - 4) << 32);
    } else {
        w = n == 0 ? 0
                   : (std::uint64_t(p[0]) | (std::uint64_t(p[n / 2]) << 8) | (std::uint64_t(p[n - 1]) << 16));
    }
    h = (h ^ w ^ (std::uint64_t(n) << 56)) * kMul;
    return size_t(h ^ (h >> 32));
}

}  // namespace

void Statement_forget(Statement::Impl* s) {
    if (!s)
        return;
    // The handle goes and the metadata is released. conn is cleared, so a later release does
    // nothing.
    Statement_loseHandle(s);
    if (s->inMeta)
        s->inMeta->release();
    if (s->outMeta)
        s->outMeta->release();
    s->inMeta = s->outMeta = nullptr;
    if (s->conn)
        s->conn->statements.erase(s);
    s->conn = nullptr;
}

void Statement_loseHandle(Statement::Impl* s) {
    // Keeps the metadata, parameters and encoded text; the null handle makes the next execute
    // prepare again.
    if (s->cursorTx)
        s->cursorTx->openCursors.erase(s);
    if (s->cursor)
        s->cursor->release();
    s->cursor = nullptr;
    s->cursorTx = nullptr;
    s->singletonPending = false;
    if (s->handle)
        s->handle->release();
    s->handle = nullptr;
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
    // A failed close is turned into an error through toError, so the connection-lost action can
    // run, and that error is dropped. Only after a failed close is release needed.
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
        // As with the cursor, a failed free gives an error that is dropped, and the handle is
        // released instead.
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

size_t Statement::Impl::rowHash(size_t seed) const {
    // Each column mixed on its own and the mixes added: the columns do not wait on each other,
    // and a column's place in the row is in its salt.
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    constexpr std::uint64_t kNull = 0xA0761D6478BD642Full;
    const unsigned char* buf = outBuffer.data();
    std::uint64_t sum = 0;
    // A NULL column hashes to a fixed value, whatever bytes its buffer holds. A VARCHAR hashes
    // only its used length, and 4- and 8-byte values are taken as they are.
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
    // Seeding with the previous result chains the rows: next keeps deliveredHash =
    // rowHash(deliveredHash), so each result depends on every row given before it.
    const std::uint64_t h = (seed ^ sum) * kMul;
    return size_t(h ^ (h >> 32));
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
    d.preparedText = cp1252::encode(text);
    Connection::Impl& conn = *d.conn;
    // Prepared while no transaction is active, it may be the first call on an attachment that went
    // away: the connection attaches anew and it is prepared there.
    for (int attempt = 0;; ++attempt) {
        // release() clears conn, so conn is set again before each attempt.
        d.conn = &conn;
        try {
            d.prepare();
            return;
        } catch (const Error& e) {
            d.release();
            // Only the first failure may attach anew. A second failure, or one that attachAnew
            // does not handle, is thrown after the partly made statement is released.
            if (attempt > 0 || !conn.attachAnew(e))
                throw;
        } catch (...) {
            d.release();
            throw;
        }
    }
}

void Statement::Impl::prepare() {
    Status& st = status();
    // Registered first: a failure below releases what was made.
    conn->statements.insert(this);
    Firebird::ITransaction* tra = conn->preparing();
    // Prepared in the connection's preparing transaction with SQL dialect 3, fetching the metadata
    // along with it.
    handle = conn->attachment->prepare(&st, tra, static_cast<unsigned>(preparedText.size()),
                                       preparedText.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    if (inMeta)
        inMeta->release();
    if (outMeta)
        outMeta->release();
    inMeta = outMeta = nullptr;
    columns.clear();
    columnByName.clear();
    outFields.clear();
    blobColumns.clear();
    // describe rebuilds params. The values bound before a new prepare are kept when the parameter
    // count is unchanged.
    const QVariantList bound = params;
    describe();
    if (bound.size() == params.size())
        params = bound;
}

Statement::~Statement() {
    if (m_impl)
        m_impl->release();
}

Statement::Statement(Statement&&) noexcept = default;

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held before is released first. The moved-from object keeps no Impl, and
        // the destructor checks for that.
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
    // Names compare without case, and every place where a repeated name appears gets the value.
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
    // The count must match exactly; when it does not, the bound values stay as they were.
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
    // conn is null after a release, or after the connection forgot the statement.
    if (!d.conn)
        throw Error({QStringLiteral("A conexão com a base de dados está fechada.")}, isc_bad_db_handle);
    if (const ExecuteTrace& trace = executeTrace())
        trace(d.names.isEmpty() ? d.sql : toPositional(d.sql).sql, d.params);
    Transaction::Impl& tx = transaction.impl();
    if (!tx.handle)
        throw Error({QStringLiteral("A transação já foi encerrada.")});
    // Prepared on an attachment that went away and was replaced since.
    if (!d.handle) {
        try {
            d.prepare();
        } catch (...) {
            // loseHandle drops what the failed prepare left, so the handle stays null and the next
            // execute prepares again.
            Statement_loseHandle(&d);
            throw;
        }
    }
    // A cursor or single row left pending by an earlier run is closed first.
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
    // A statement with a cursor flag opens a cursor and returns -1 instead of a count; next then
    // reads its rows.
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
    // The input metadata is released before the status is checked, so a failure does not keep it.
    in->release();
    st.check();
    const auto affected = static_cast<qint64>(handle->getAffectedRecords(&st));
    st.check();
    // Output here is one row. It is decoded now, and next returns true once for it without a
    // fetch.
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
    // cursorTx and openCursors let the transaction close the cursor. The parameters are kept and
    // the counts reset so that reopenCursor can run the statement again.
    cursorTx = &tx;
    tx.openCursors.insert(this);
    cursorParams = values;
    delivered = 0;
    deliveredHash = 0;
}

bool Statement::Impl::fetchRaw() {
    Status& st = status();
    // The row is fetched into fetchBuffer and swapped into outBuffer only on success, so a failed
    // fetch leaves outBuffer holding the last row given.
    const int rc = cursor->fetchNext(&st, fetchBuffer.data());
    if (st.failed()) {
        Error e = st.toError();
        closeCursor();
        throw e;
    }
    // Any result but RESULT_OK, including the end of the rows, closes the cursor.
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
    // The counts are saved because openCursor resets them. For example, with 3 rows given and a
    // conflict on the fourth fetch, the cursor is opened again and 3 rows are read and hashed.
    // Only a matching hash lets next fetch the fourth row again.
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
            // Fewer rows, or another hash, means the rows already given have changed. Then false
            // is returned, and next throws the lock conflict.
            if (hash != givenHash) {
                closeCursor();
                return false;
            }
            delivered = given;
            deliveredHash = hash;
            return true;
        } catch (const Error& e) {
            // A conflict while the rows are read again is waited on with the same LockWait, so one
            // limit covers the whole fetch.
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
            // A lock conflict on a fetch is met by reopening the cursor and passing over the rows
            // already given; if any step refuses, the original error goes on.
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
