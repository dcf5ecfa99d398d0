// The wait of one statement on a row that another transaction holds, in steps (see the top of
// Database.h), and what the engine is asked to tell how a step ended.

#include "platform/core/Encerramento.h"
#include "platform/db/Internal.h"

#include <ibase.h>

#include <QByteArray>

#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

using namespace Firebird;

namespace karvo::db {

bool Connection::Impl::transactionActive(qint64 id) {
    if (!attachment || id <= 0)
        return false;
    Status& st = *status;
    const unsigned char item = isc_info_active_transactions;
    // Under 64 KiB: a server refuses a larger answer buffer, and the lock wait would not wait.
    std::vector<unsigned char> buffer(32768);
    attachment->getInfo(&st, 1, &item, static_cast<unsigned>(buffer.size()), buffer.data());
    if (st.failed()) {
        st.toError();
        return false;
    }
    // One cluster per active transaction: item, length (2 bytes), number (little-endian).
    for (size_t i = 0; i + 3 <= buffer.size() && buffer[i] == isc_info_active_transactions;) {
        const unsigned length = buffer[i + 1] | (buffer[i + 2] << 8);
        if (i + 3 + length > buffer.size())
            break;
        qint64 number = 0;
        for (unsigned b = 0; b < length && b < 8; ++b)
            number |= static_cast<qint64>(buffer[i + 3 + b]) << (8 * b);
        if (number == id)
            return true;
        i += 3 + length;
    }
    return false;
}

namespace {

qint64 coarseMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The number of a transaction of the attachment; 0 when it cannot be told.
qint64 transactionNumber(ITransaction* handle, Status& st) {
    const unsigned char item = isc_info_tra_id;
    unsigned char buffer[16] = {};
    handle->getInfo(&st, 1, &item, sizeof buffer, buffer);
    if (st.failed()) {
        st.toError();
        return 0;
    }
    const unsigned length = buffer[1] | (buffer[2] << 8);
    if (buffer[0] != isc_info_tra_id || length > 8)
        return 0;
    qint64 number = 0;
    for (unsigned b = 0; b < length; ++b)
        number |= static_cast<qint64>(buffer[3 + b]) << (8 * b);
    return number;
}

// How many record conflicts the engine has counted for the transaction `number` (its monitoring
// tables, read in a transaction of their own: the snapshot they give is the same for a whole
// transaction); nothing when it cannot be told (a server without these counts).
std::optional<qint64> recordConflicts(IAttachment* attachment, Status& st, qint64 number) {
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
    ITransaction* reading = attachment->startTransaction(&st, sizeof tpb, tpb);
    if (st.failed()) {
        st.toError();
        return std::nullopt;
    }
    // The number is the engine's own, never a person's: it is written into the text.
    const QByteArray sql =
        "SELECT CAST(R.MON$RECORD_CONFLICTS AS BIGINT) FROM MON$TRANSACTIONS T JOIN MON$RECORD_STATS R "
        "ON R.MON$STAT_ID = T.MON$STAT_ID WHERE T.MON$TRANSACTION_ID = " +
        QByteArray::number(number);
    std::optional<qint64> counted;
    IResultSet* rows =
        attachment->openCursor(&st, reading, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr, 0);
    if (!st.failed()) {
        IMessageMetadata* meta = rows->getMetadata(&st);
        if (!st.failed()) {
            std::vector<unsigned char> row(meta->getMessageLength(&st));
            const unsigned offset = meta->getOffset(&st, 0);
            const unsigned nullOffset = meta->getNullOffset(&st, 0);
            if (!st.failed() && rows->fetchNext(&st, row.data()) == IStatus::RESULT_OK &&
                *reinterpret_cast<const short*>(row.data() + nullOffset) == 0) {
                qint64 value;
                std::memcpy(&value, row.data() + offset, sizeof value);
                counted = value;
            }
            meta->release();
        }
        if (st.failed())
            st.toError();
        rows->close(&st);
        if (st.failed()) {
            st.toError();
            rows->release();
        }
    }
    if (st.failed())
        st.toError();
    reading->commit(&st);
    if (st.failed()) {
        st.toError();
        reading->release();
    }
    return counted;
}

}  // namespace

bool Connection::Impl::stepRanOut(Transaction::Impl& tx) {
    if (!attachment || !tx.handle)
        return false;
    Status& st = *status;
    if (tx.number == 0)
        tx.number = transactionNumber(tx.handle, st);
    if (tx.number == 0)
        return false;
    const std::optional<qint64> counted = recordConflicts(attachment, st, tx.number);
    if (!counted)
        return false;
    const bool ranOut = *counted == tx.conflictsSeen;
    tx.conflictsSeen = *counted;
    return ranOut;
}

LockWait::LockWait(Connection::Impl& connection, Transaction::Impl& transaction)
    : m_connection(connection), m_transaction(transaction), m_start(coarseMilliseconds()) {}

bool LockWait::retry(const Error& error) {
    // The program is asked to end: the wait stops as at its limit, so the work is undone and the
    // program goes without waiting for the other user.
    if (!error.isLockConflict() || encerramentoPedido() ||
        coarseMilliseconds() - m_start >= m_connection.lockWaitLimit.count())
        return false;
    // Only a step that ran out while the holder was at work is waited on again; a holder that
    // committed while the statement waited changed the row under it, which must fail as before. Both
    // come with the same error, and the holder is asked about after it: one that has ended meanwhile
    // either committed during the step, which the engine counts as a record conflict of this
    // transaction, or ended after the step ran out, which it does not count, and the statement runs
    // again as after any step.
    const qint64 holder = error.concurrentTransaction();
    if (!m_connection.transactionActive(holder) && (holder <= 0 || !m_connection.stepRanOut(m_transaction)))
        return false;
    if (m_connection.lockWaitHook)
        m_connection.lockWaitHook();
    return !encerramentoPedido();  // asked while the window's events ran
}

}  // namespace karvo::db
