/*
 * Runs the program's database layer over the Firebird client's object API. Client loads one client
 * library per name and keeps it for the process, and Status turns the engine's status vector into
 * an Error. Connection::Impl owns the attachment along with the transactions, statements and
 * shared read-only preparing transaction that depend on it. Any error read through a connection's
 * own status that says the attachment is lost calls abandon(), which cancels the client's side of
 * it under attachmentMutex. The same mutex guards every replacement of the attachment, so
 * cancelOperation and abandonServerAttachments on other threads see either the old attachment or
 * the new one. A Transaction whose start finds the attachment lost attaches anew once, when
 * nothing else is under way, and starts again.
 */
#include "platform/db/Database.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Cancel.h"
#include "platform/db/Internal.h"
#include "platform/db/ProcessEnd.h"
#include "platform/db/Statement.h"

#include <ibase.h>

#include <unistd.h>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

using namespace Firebird;

namespace karvo::db {

// ---------------------------------------------------------------- Error

Error::Error(QStringList lines, long gdsCode, int sqlCode)
    : std::runtime_error(lines.join(u'\n').toStdString()),
      m_lines(std::move(lines)),
      m_gdsCode(gdsCode),
      m_sqlCode(sqlCode) {}

// The codes that mean the attachment is gone. Status::toError tests this to abandon the
// attachment, and attachAnew tests it to decide whether a new attachment may be tried.
bool Error::isConnectionLost() const {
    switch (m_gdsCode) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_att_shutdown:
        case isc_shutdown:
        case isc_conn_lost:
        case isc_bad_db_handle:
            return true;
        default:
            return false;
    }
}

// Four engine codes count as a lock conflict. The lock-wait loop and callers treat them all alike.
bool Error::isLockConflict() const {
    return m_gdsCode == isc_deadlock || m_gdsCode == isc_lock_conflict || m_gdsCode == isc_update_conflict ||
           m_gdsCode == isc_lock_timeout;
}

bool Error::isUniqueViolation() const {
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_no_dup;
}

bool Error::isForeignKeyViolation() const {
    return m_gdsCode == isc_foreign_key;
}

// ---------------------------------------------------------------- Client

namespace {

// A blank or whitespace-only name selects the system client. Other names are trimmed, so " x " and
// "x" share one cached Client.
QString libraryFileName(const QString& requested) {
    return requested.trimmed().isEmpty() ? QStringLiteral("libfbclient.so.2") : requested.trimmed();
}

// Atomic because the client calls onEngineShutdown from its own thread, while the program may set
// the flag from another.
std::atomic<bool> g_programEndsOnSignals{false};

// Called by the client before it stops its engine; non-zero refuses a stop asked for by a signal.
int onEngineShutdown(const int reason, const int, void*) {
    // Refuses only a stop caused by a signal, and only while the program has said it ends on
    // signals itself. Every other reason is confirmed (0).
    return reason == fb_shutrsn_signal && g_programEndsOnSignals.load() ? 1 : 0;
}

}  // namespace

void setProgramEndsOnTerminationSignals(bool ends) {
    g_programEndsOnSignals = ends;
}

// Only the first call arms the limit; later calls return at once, even with another limit. A
// detached thread sleeps for the limit and then calls _exit, which skips atexit handlers and
// destructors. For example, a limit of 3 s ends the process 3 s after the first call unless it has
// ended sooner.
void endProcessWithin(std::chrono::milliseconds limit, int status) {
    static std::atomic<bool> armed{false};
    if (armed.exchange(true))
        return;
    std::thread([limit, status] {
        std::this_thread::sleep_for(limit);
        ::_exit(status);
    }).detach();
}

namespace {

// Installed with atexit: once normal exit starts, the process ends with status 1 within kExitLimit
// even if the client's shutdown hangs.
void armExitLimit() {
    endProcessWithin(kExitLimit, 1);
}

}  // namespace

// One Client per trimmed library name, kept until the process ends, so references returned here
// stay valid. The mutex serialises loading. A load that fails throws before anything is cached, so
// the next call tries again.
Client& Client::get(const QString& requested) {
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<Client>> clients;
    const QString name = libraryFileName(requested);
    QMutexLocker lock(&mutex);
    auto it = clients.find(name);
    if (it != clients.end())
        return *it->second;
    auto client = std::make_unique<Client>();
    client->library.setFileName(name);
    if (!client->library.load())
        throw Error({QStringLiteral("Biblioteca cliente do Firebird não encontrada: %1").arg(name),
                     client->library.errorString()});
    using MasterFn = IMaster* (*)();
    auto getMaster = reinterpret_cast<MasterFn>(client->library.resolve("fb_get_master_interface"));
    if (!getMaster)
        throw Error({QStringLiteral("A biblioteca %1 não é um cliente do Firebird 3.").arg(name)});
    client->master = getMaster();
    client->util = client->master->getUtilInterface();
    client->provider = client->master->getDispatcher();
    // May be null when the library lacks isc_sqlcode; toError checks it before calling.
    client->sqlcode = reinterpret_cast<SqlCodeFn>(client->library.resolve("isc_sqlcode"));
    using RegisterFn = ISC_STATUS (*)(ISC_STATUS*, FB_SHUTDOWN_CALLBACK, const int, void*);
    // Registered only when the library exports fb_shutdown_callback; the returned status is not
    // examined.
    if (auto registerCallback =
            reinterpret_cast<RegisterFn>(client->library.resolve("fb_shutdown_callback"))) {
        ISC_STATUS status[20] = {};
        registerCallback(status, onEngineShutdown, fb_shut_confirmation, nullptr);
    }
    // Registered after the client's own exit handlers, so it runs before them.
    std::atexit(armExitLimit);
    Client& ref = *client;
    clients.emplace(name, std::move(client));
    return ref;
}

// Loading has a lasting side effect: the client stays cached, so a later attach reuses it.
bool Connection::clientLibraryAvailable(const QString& library, QString* errorText) {
    try {
        Client::get(library);
        return true;
    } catch (const Error& e) {
        if (errorText)
            *errorText = e.text();
        return false;
    }
}

// ---------------------------------------------------------------- Status

Status::Status(Client& client)
    : m_client(client), m_status(client.master->getStatus()), m_wrapper(m_status) {}

Status::~Status() {
    m_status->dispose();
}

bool Status::failed() const {
    // getState is not const on the wrapper, hence the cast; reading the state changes nothing.
    return (const_cast<CheckStatusWrapper&>(m_wrapper).getState() & IStatus::STATE_ERRORS) != 0;
}

// Builds the Error and resets the status so it can serve the next call. Callers also call it only
// to clear a failure, and that still abandons a lost attachment.
Error Status::toError() {
    char buffer[8192];
    m_client.util->formatStatus(buffer, sizeof buffer, m_status);
    QStringList lines =
        cp1252::decode(QByteArrayView(buffer, qstrlen(buffer))).split(u'\n', Qt::SkipEmptyParts);
    const intptr_t* vector = m_wrapper.getErrors();
    long gds = 0;
    // Finds the first isc_arg_gds pair. A cstring argument takes three slots (tag, length,
    // pointer) and the others take two. For example, [cstring, len, ptr, gds, code, end] skips 3
    // slots and then reads code.
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        if (p[0] == isc_arg_gds) {
            gds = static_cast<long>(p[1]);
            break;
        }
        p += (p[0] == isc_arg_cstring) ? 3 : 2;
    }
    // "concurrent transaction number is N" of a lock conflict.
    qint64 concurrent = 0;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        // The number follows as the next argument pair, so it is read from p[2] (its tag) and p[3]
        // (its value).
        if (p[0] == isc_arg_gds && p[1] == isc_concurrent_transaction) {
            if (p[2] == isc_arg_number)
                concurrent = static_cast<qint64>(p[3]);
            else if (p[2] == isc_arg_string)  // Firebird 3 sends the number as text
                concurrent = QByteArray(reinterpret_cast<const char*>(p[3])).toLongLong();
            break;
        }
        p += (p[0] == isc_arg_cstring) ? 3 : 2;
    }
    int sqlcode = 0;
    if (m_client.sqlcode) {
        // isc_sqlcode reads a classic ISC_STATUS vector, the same layout as the OO API errors.
        sqlcode = static_cast<int>(m_client.sqlcode(reinterpret_cast<const long*>(vector)));
    }
    // Must come after both scans and isc_sqlcode, which read the vector the wrapper owns.
    m_wrapper.clearException();
    // Keeps every Error with at least one line, even when formatStatus gives nothing.
    if (lines.isEmpty())
        lines << QStringLiteral("Erro do Firebird %1").arg(gds);
    Error error(lines, gds, sqlcode);
    error.setConcurrentTransaction(concurrent);
    // Set only on a connection's own status. Local Status objects (attachTo, abandonLocked,
    // cancelOperation) never abandon anything.
    if (m_onConnectionLost && error.isConnectionLost())
        m_onConnectionLost();
    return error;
}

void Status::check() {
    if (failed())
        throw toError();
}

// ---------------------------------------------------------------- Connection

namespace {

QByteArray encoded(const QString& s) {
    return cp1252::encode(s);
}

// The caller disposes the builder. The user is always sent, while password and role go only when
// non-empty. Insert failures are checked once, after the last insert.
IXpbBuilder* makeDpb(Client& client, Status& st, const ConnectParams& p) {
    IXpbBuilder* dpb = client.util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    dpb->insertString(&st, isc_dpb_user_name, encoded(p.user).constData());
    if (!p.password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, encoded(p.password).constData());
    if (!p.role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, encoded(p.role).constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    st.check();
    return dpb;
}

}  // namespace

namespace {

// Every connection of the process, for abandonServerAttachments. Never destroyed: a signal's thread
// may still look while the process ends.
struct Registry {
    std::mutex mutex;
    std::set<Connection::Impl*> connections;
};

// Allocated and never deleted, so static destruction at exit cannot free it under a thread still
// walking it.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

// "host:path" or "host/port:path": through a server (a local path is the embedded engine's).
bool throughServer(const QString& database) {
    // Two or more characters without '/', '\' or ':', an optional /port, then ':'.
    // "srv:/data/x.fdb" and "srv/3050:/x.fdb" match. "C:\x.fdb" (one letter before the colon) and
    // "/data/x.fdb" do not.
    static const QRegularExpression server(QStringLiteral("^[^/\\\\:]{2,}(/[0-9]+)?:"));
    return server.match(database).hasMatch();
}

Error endingError() {
    // isc_att_shutdown makes isConnectionLost() true for this Error.
    return Error({QStringLiteral("O programa está sendo encerrado: nenhuma nova conexão com a base de dados "
                                 "é feita.")},
                 isc_att_shutdown);
}

}  // namespace

Connection::Connection(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    Impl* d = m_impl.get();
    // Captures the raw Impl, which lives as long as this Connection; the status is owned by that
    // Impl.
    d->status->setOnConnectionLost([d] { d->abandon(); });
    const std::lock_guard lock(registry().mutex);
    registry().connections.insert(d);
}

Connection::~Connection() {
    {
        const std::lock_guard lock(registry().mutex);
        registry().connections.erase(m_impl.get());
    }
    detach();
}

namespace {

// With a status of its own: a new attachment that the server refuses says nothing of the current one.
IAttachment* attachTo(Client& client, const ConnectParams& params) {
    Status st(client);
    IXpbBuilder* dpb = makeDpb(client, st, params);
    const QByteArray path = encoded(params.database);
    IAttachment* attachment = client.provider->attachDatabase(&st, path.constData(),
                                                              dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    st.check();
    return attachment;
}

}  // namespace

// If loading or attaching throws, the Impl is freed and nothing is registered, because
// registration happens in the constructor.
std::unique_ptr<Connection> Connection::attach(const ConnectParams& params) {
    auto impl = std::make_unique<Impl>();
    impl->client = &Client::get(params.clientLibrary);
    impl->params = params;
    impl->status = std::make_unique<Status>(*impl->client);
    impl->attachment = attachTo(*impl->client, params);
    return std::unique_ptr<Connection>(new Connection(std::move(impl)));
}

// The same parameter block as attach, plus page size, default character set and forced writes. A
// failed create throws from st.check() with no Connection made.
std::unique_ptr<Connection> Connection::create(const ConnectParams& params, int pageSize, bool forcedWrites) {
    auto impl = std::make_unique<Impl>();
    impl->client = &Client::get(params.clientLibrary);
    impl->params = params;
    impl->status = std::make_unique<Status>(*impl->client);
    Status& st = *impl->status;
    IXpbBuilder* dpb = makeDpb(*impl->client, st, params);
    dpb->insertInt(&st, isc_dpb_page_size, pageSize);
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
    dpb->insertInt(&st, isc_dpb_force_write, forcedWrites ? 1 : 0);
    const QByteArray path = encoded(params.database);
    impl->attachment = impl->client->provider->createDatabase(&st, path.constData(),
                                                              dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    st.check();
    return std::unique_ptr<Connection>(new Connection(std::move(impl)));
}

const ConnectParams& Connection::params() const {
    return m_impl->params;
}

// No lock: attachment is replaced only by the owning thread. isLost locks because abandon may set
// the flag from another thread.
bool Connection::isOpen() const {
    return m_impl && m_impl->attachment;
}

bool Connection::isLost() const {
    const std::lock_guard lock(m_impl->attachmentMutex);
    return m_impl->attachment && m_impl->abandoned;
}

// A ping error that says the attachment is lost also abandons it through toError. Any other error
// counts as alive.
bool Connection::isAlive() {
    if (!isOpen())
        return false;
    Status& st = *m_impl->status;
    m_impl->attachment->ping(&st);
    if (!st.failed())
        return true;
    return !st.toError().isConnectionLost();
}

void Connection::Impl::ensureOpen() const {
    // Thrown directly, not through Status, so nothing is abandoned. isc_bad_db_handle still reads
    // as a lost connection to callers.
    if (!attachment)
        throw Error({QStringLiteral("A conexão com a base de dados está fechada.")}, isc_bad_db_handle);
}

ITransaction* Connection::Impl::startTransaction(bool readOnly) {
    ensureOpen();
    Status& st = *status;
    IXpbBuilder* tpb = client->util->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    st.check();
    tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_wait);
    // The engine's lock timeout is whole seconds of the current step. A step of 1 s lets a wait
    // inside the client last about 1 s before the statement layer retries.
    tpb->insertInt(&st, isc_tpb_lock_timeout, static_cast<int>(lockWaitStep.count()));
    ITransaction* tra = attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
    st.check();
    return tra;
}

// Attaches anew only when all four hold: the error is a lost connection, an attachment exists, the
// program is not ending, and no transaction has a handle. Any failure to attach returns false, so
// the caller rethrows the original error.
bool Connection::Impl::attachAnew(const Error& error) {
    // Once the program is asked to end, no new attachment: a server that stopped answering would
    // hold the way out.
    if (!error.isConnectionLost() || !attachment || encerramentoPedido())
        return false;
    // Work of the program is under way on the old attachment: it fails as it is, with its message.
    for (const Transaction::Impl* t : transactions) {
        if (t->handle)
            return false;
    }
    IAttachment* fresh = nullptr;
    ConnectParams freshParams;
    try {
        freshParams = newAttachmentParams ? newAttachmentParams() : params;
        fresh = attachTo(*client, freshParams);
    } catch (...) {
        return false;  // the server is still away: the first error stands
    }
    takeAttachment(fresh, freshParams, true);
    return true;
}

// With oldLost false, it tries to end each old object on the server; with it true, it only frees
// them. Active transactions are rolled back, statements drop their handles, and the preparing
// transaction is committed before the attachment itself ends.
void Connection::Impl::takeAttachment(IAttachment* fresh, const ConnectParams& freshParams, bool oldLost) {
    Status& st = *status;
    // Ends an object of the old attachment: what it cannot end any more is just freed.
    const auto endOld = [&](auto* object, auto endIt) {
        if (!oldLost) {
            endIt(object);
            if (!st.failed())
                return;
            st.toError();
        }
        object->release();
    };
    // What is still under way on the old attachment ends with it.
    for (Transaction::Impl* t : std::set<Transaction::Impl*>(transactions)) {
        if (!t->handle)
            continue;
        t->closeCursors();
        endOld(t->handle, [&](ITransaction* h) { h->rollback(&st); });
        // The Transaction stays registered but inactive, so a later commit throws and a rollback
        // returns.
        t->handle = nullptr;
    }
    for (Statement::Impl* s : statements)
        Statement_loseHandle(s);
    if (prepareTransaction) {
        endOld(prepareTransaction, [&](ITransaction* h) { h->commit(&st); });
        prepareTransaction = nullptr;
    }
    endAttachment(fresh, &freshParams, oldLost);
}

// Replaces the attachment with next, or with none. Without lost it detaches the old one first;
// otherwise it only frees it.
void Connection::Impl::endAttachment(IAttachment* next, const ConnectParams* nextParams, bool lost) {
    IAttachment* old = attachment;
    if (old) {
        Status& st = *status;
        // A reference of its own: a detach that succeeds frees the object, and a cancel from
        // another thread may reach it until it has left its place.
        old->addRef();
        bool ended = false;
        if (!lost) {
            old->detach(&st);
            // A failed detach is treated like a lost attachment: the object is freed without
            // further calls.
            ended = !st.failed();
            if (!ended)
                st.toError();
        }
        putInPlace(next, nextParams);
        old->release();
        if (!ended)
            old->release();  // a lost attachment cannot detach; just free it
        return;
    }
    putInPlace(next, nextParams);
}

void Connection::Impl::putInPlace(IAttachment* next, const ConnectParams* nextParams) {
    // Under the mutex that cancelOperation and abandon take, so they never see a freed attachment.
    const std::lock_guard lock(attachmentMutex);
    attachment = next;
    abandoned = false;
    // Parameters change only when new ones are given; detach keeps the last ones for reattach.
    if (nextParams)
        params = *nextParams;
}

void Connection::Impl::abandon() {
    const std::lock_guard lock(attachmentMutex);
    abandonLocked();
}

// The caller holds attachmentMutex. The flag makes repeated losses cancel only once.
// fb_cancel_abort closes the client side without waiting on the server.
void Connection::Impl::abandonLocked() {
    if (!attachment || abandoned)
        return;
    abandoned = true;
    // A status of its own: the connection's one may be the one telling the loss, on another thread.
    Status st(*client);
    attachment->cancelOperation(&st, fb_cancel_abort);
}

// Started on first use and shared by prepares until releaseDependents or takeAttachment ends it.
ITransaction* Connection::Impl::preparing() {
    if (!prepareTransaction)
        prepareTransaction = startTransaction(true);
    return prepareTransaction;
}

// Statements and transactions that outlive the attachment become inert; the preparing
// transaction ends. Returns false when that commit failed (a lost attachment).
bool Connection::Impl::releaseDependents() {
    // Iterates copies because forget erases each transaction from the set being walked.
    for (Statement::Impl* s : std::set<Statement::Impl*>(statements))
        Statement_forget(s);
    for (Transaction::Impl* t : std::set<Transaction::Impl*>(transactions))
        t->forget();
    if (!prepareTransaction)
        return true;
    Status& st = *status;
    prepareTransaction->commit(&st);
    const bool ok = !st.failed();
    if (!ok) {
        st.toError();
        // A failed commit does not consume the object, so it is released here.
        prepareTransaction->release();
    }
    prepareTransaction = nullptr;
    return ok;
}

// Returns at once when already detached. A failed commit of the preparing transaction does not
// stop the detach.
void Connection::detach() {
    if (!m_impl || !m_impl->attachment)
        return;
    Impl& d = *m_impl;
    d.releaseDependents();
    d.endAttachment(nullptr, nullptr, false);
}

// Throws before touching anything when ending, or when attachTo fails. Only after the new
// attachment exists does the old one end.
void Connection::reattach() {
    if (encerramentoPedido())
        throw endingError();
    Impl& d = *m_impl;
    const ConnectParams freshParams = d.newAttachmentParams ? d.newAttachmentParams() : d.params;
    IAttachment* fresh = attachTo(*d.client, freshParams);
    d.takeAttachment(fresh, freshParams, false);
}

void Connection::dropDatabase() {
    if (!m_impl->attachment)
        return;
    Impl& d = *m_impl;
    // A failed commit of the preparing transaction means the attachment is gone, so it is reported
    // as lost.
    if (!d.releaseDependents())
        throw Error({QStringLiteral("A conexão com a base de dados foi perdida.")}, isc_network_error);
    Status& st = *d.status;
    IAttachment* a = d.attachment;
    a->addRef();  // a cancel from another thread may still reach it (see endAttachment)
    a->dropDatabase(&st);
    // On failure the attachment stays in place and check() throws. On success dropDatabase
    // consumed the original reference, and only this one is left to release.
    if (st.failed()) {
        a->release();
        st.check();
    }
    d.putInPlace(nullptr, nullptr);
    a->release();
}

// Plain stores, read by the statements' lock-wait loop.
void Connection::setLockWaitLimit(std::chrono::milliseconds limit) {
    m_impl->lockWaitLimit = limit;
}

std::chrono::milliseconds Connection::lockWaitLimit() const {
    return m_impl->lockWaitLimit;
}

void Connection::setLockWaitStep(std::chrono::seconds step) {
    // Read by startTransaction, so transactions already started keep their old step.
    m_impl->lockWaitStep = step;
}

void Connection::setLockWaitHook(std::function<void()> hook) {
    m_impl->lockWaitHook = std::move(hook);
}

void Connection::setLockWaitNotice(std::function<void(bool waiting)> notice) {
    m_impl->lockWaitNotice = std::move(notice);
}

void Connection::setNewAttachmentParams(std::function<ConnectParams()> source) {
    m_impl->newAttachmentParams = std::move(source);
}

void cancelOperation(Connection& connection) {
    Connection::Impl& d = connection.impl();
    // Holding the mutex keeps the attachment from being replaced or freed during the cancel.
    const std::lock_guard lock(d.attachmentMutex);
    if (!d.attachment)
        return;
    // A status of its own: the connection's one belongs to the thread running the statement.
    Status st(*d.client);
    // fb_cancel_raise makes the running statement fail with isc_cancelled, which isCancelled
    // recognises.
    d.attachment->cancelOperation(&st, fb_cancel_raise);
    // Nothing running is no fault: the caller's own flag stops what comes next.
}

bool isCancelled(const Error& error) {
    return error.gdsCode() == isc_cancelled;
}

void abandonServerAttachments() {
    Registry& r = registry();
    // Locks the registry first and then each connection's attachmentMutex, one at a time.
    const std::lock_guard lock(r.mutex);
    for (Connection::Impl* d : r.connections) {
        const std::lock_guard attachmentLock(d->attachmentMutex);
        // Only attachments through a server are abandoned; throughServer reads the path the
        // connection last attached with.
        if (throughServer(d->params.database))
            d->abandonLocked();
    }
}

qint64 Connection::execute(const QString& sql, const QVariantList& params) {
    // If execute throws, the destructor of tr rolls back.
    Transaction tr(*this);
    const qint64 n = tr.execute(sql, params);
    tr.commit();
    return n;
}

// ---------------------------------------------------------------- Transaction

void Transaction::Impl::closeCursors() {
    // Iterates a copy and then empties the set, leaving no cursor registered with the transaction.
    for (Statement::Impl* s : std::set<Statement::Impl*>(openCursors))
        Statement_closeCursor(s);
    openCursors.clear();
}

// Frees the handle without ending it and unlinks from the connection. A later destructor then
// touches neither.
void Transaction::Impl::forget() {
    closeCursors();
    if (handle) {
        handle->release();
        handle = nullptr;
    }
    if (connection)
        connection->transactions.erase(this);
    connection = nullptr;
}

Transaction::Transaction(Connection& connection, Mode mode)
    : m_connection(connection), m_impl(std::make_unique<Impl>()) {
    Connection::Impl& d = connection.impl();
    m_impl->connection = &d;
    // Retries the start once, only when attachAnew made a new attachment; otherwise the original
    // error is rethrown.
    try {
        m_impl->handle = d.startTransaction(mode == Mode::ReadOnly);
    } catch (const Error& e) {
        // The attachment went away while the program stood idle (a server restart): the work starts
        // on a new one.
        if (!d.attachAnew(e))
            throw;
        m_impl->handle = d.startTransaction(mode == Mode::ReadOnly);
    }
    // Registered only after a handle exists, so a constructor that throws leaves nothing in the
    // connection.
    d.transactions.insert(m_impl.get());
}

Transaction::~Transaction() {
    try {
        if (isActive())
            rollback();
    } catch (...) {
        // A rollback that fails (the connection is gone) leaves nothing to undo here.
    }
    // Null after forget, when the connection already dropped this transaction.
    if (m_impl->connection)
        m_impl->connection->transactions.erase(m_impl.get());
}

bool Transaction::isActive() const {
    return m_impl->handle != nullptr;
}

void Transaction::commit() {
    if (!m_impl->handle)
        throw Error({QStringLiteral("A transação já foi encerrada.")});
    // Cursors close before the commit, which ends the transaction they read through.
    m_impl->closeCursors();
    Status& st = *m_impl->connection->status;
    m_impl->handle->commit(&st);
    if (st.failed()) {
        Error e = st.toError();
        // Only a lost connection unlinks the transaction. Other failures keep the handle, so the
        // caller can still roll back.
        if (e.isConnectionLost())
            m_impl->forget();
        throw e;
    }
    m_impl->handle = nullptr;
}

void Transaction::rollback() {
    if (!m_impl->handle)
        return;
    m_impl->closeCursors();
    Status& st = *m_impl->connection->status;
    m_impl->handle->rollback(&st);
    // On failure the handle is freed and cleared anyway: the transaction counts as ended whether
    // or not the rollback reached the server.
    if (st.failed()) {
        Error e = st.toError();
        m_impl->handle->release();
        m_impl->handle = nullptr;
        throw e;
    }
    m_impl->handle = nullptr;
}

qint64 Transaction::execute(const QString& sql, const QVariantList& params) {
    // Prepared anew on every call; a Statement kept by the caller avoids the repeated prepare.
    Statement s(m_connection, sql);
    return s.execute(*this, params);
}

QVariant Transaction::scalar(const QString& sql, const QVariantList& params) {
    Statement s(m_connection, sql);
    s.execute(*this, params);
    // Null both when there is no row and when the statement returns no columns.
    if (!s.next() || s.columnCount() == 0)
        return {};
    QVariant v = s.value(0);
    s.close();
    return v;
}

}  // namespace karvo::db
