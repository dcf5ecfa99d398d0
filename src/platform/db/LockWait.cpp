// The wait of one statement on a row that another transaction holds, in steps (see the top of
// Database.h).

#include "platform/core/Encerramento.h"
#include "platform/db/Internal.h"

#include <ibase.h>

#include <ctime>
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
        // A lost attachment is told as such, not as the other user's row.
        if (Error e = st.toError(); e.isConnectionLost())
            throw e;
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

}  // namespace

LockWait::LockWait(Connection::Impl& connection) : m_connection(connection), m_start(coarseMilliseconds()) {}

LockWait::~LockWait() {
    if (!m_waiting || !m_connection.lockWaitNotice)
        return;
    try {
        m_connection.lockWaitNotice(false);
    } catch (...) {
        // The wait is over either way; its end is never the reason a statement fails.
    }
}

bool LockWait::retry(const Error& error) {
    // The program is asked to end: the wait stops as at its limit, so the work is undone and the
    // program goes without waiting for the other user.
    if (!error.isLockConflict() || encerramentoPedido() ||
        coarseMilliseconds() - m_start >= m_connection.lockWaitLimit.count())
        return false;
    // A step that ran out and the holder's commit during it come back with the same error, and once
    // the holder has ended nothing tells a commit from a rollback. Only a holder still at work is
    // waited on again: the statement run after a commit would write over the holder's row. A
    // rollback then costs the user a second save, never another user's values.
    const qint64 holder = error.concurrentTransaction();
    if (!m_connection.transactionActive(holder))
        return false;
    if (!m_waiting) {
        m_waiting = true;
        if (m_connection.lockWaitNotice)
            m_connection.lockWaitNotice(true);
    }
    if (m_connection.lockWaitHook)
        m_connection.lockWaitHook();
    // Asked to end while the window's events ran, or the holder ended meanwhile: the same rules, as
    // close as can be to the statement's next run.
    return !encerramentoPedido() && m_connection.transactionActive(holder);
}

}  // namespace karvo::db
