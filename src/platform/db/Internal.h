#pragma once

// Firebird object API details shared by the layer's sources; nothing outside platform/db and its
// tests includes this.

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <firebird/Interface.h>

#include <QLibrary>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>

namespace karvo::db {

class Statement;

// A loaded client library and its master interface.
struct Client {
    QLibrary library;
    Firebird::IMaster* master = nullptr;
    Firebird::IUtil* util = nullptr;
    Firebird::IProvider* provider = nullptr;
    using SqlCodeFn = long (*)(const long*);  // isc_sqlcode(const ISC_STATUS*)
    SqlCodeFn sqlcode = nullptr;

    // Loads (once) and returns the named library; throws Error when it cannot be loaded.
    static Client& get(const QString& library);
};

// A status vector with its wrapper, checked after each call.
class Status {
  public:
    explicit Status(Client& client);
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    // Throws Error built from the status when it holds an error.
    void check();
    bool failed() const;
    Error toError();
    // Runs in toError when the error says the attachment is lost, before the error goes on.
    void setOnConnectionLost(std::function<void()> action) { m_onConnectionLost = std::move(action); }

  private:
    Client& m_client;
    std::function<void()> m_onConnectionLost;
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

struct Connection::Impl {
    Client* client = nullptr;
    ConnectParams params;
    Firebird::IAttachment* attachment = nullptr;
    std::unique_ptr<Status> status;
    // A read-only transaction used to prepare statements; read-only read-committed transactions
    // hold back no garbage collection.
    Firebird::ITransaction* prepareTransaction = nullptr;
    std::set<Statement::Impl*> statements;
    std::set<Transaction::Impl*> transactions;
    std::chrono::milliseconds lockWaitLimit = Connection::kDefaultLockWaitLimit;
    std::chrono::seconds lockWaitStep = Connection::kLockWaitStep;
    std::function<void()> lockWaitHook;
    std::function<void(bool)> lockWaitNotice;
    std::function<ConnectParams()> newAttachmentParams;
    // Held while another thread cancels through the attachment and while the attachment is replaced.
    // (`params` too: another thread looks at them).
    std::mutex attachmentMutex;
    // The client's side of the attachment was closed (abandon): nothing more reaches the server.
    bool abandoned = false;

    Firebird::ITransaction* startTransaction(bool readOnly);
    // After `error` stopped the start of a unit of work (a transaction, or a statement prepared while
    // none is active): when the attachment is gone and holds no active transaction, a new one takes
    // its place (see Connection::setNewAttachmentParams) and true is returned; the statements
    // prepared on the old one are prepared again when next run. False, with nothing changed, when
    // the error is another or the new attachment cannot be made.
    bool attachAnew(const Error& error);
    // Puts `fresh` in the place of the attachment (none, when the connection was closed): the
    // transactions still active on the old one end (rolled back unless it is lost), the statements
    // prepared on it are prepared again when next run, and the old one is detached (freed when lost).
    void takeAttachment(Firebird::IAttachment* fresh, const ConnectParams& freshParams, bool oldLost);
    // Closes the client's side of the attachment without asking the server, once: after an error
    // that says the attachment is lost, a server may never read the next request (an attachment
    // ended by an administrator between two calls), and a rollback or a statement's release would
    // wait on it forever. From then on every call on it fails at once as a lost connection.
    void abandon();
    void abandonLocked();  // attachmentMutex held
    // Ends the attachment (detached, or only freed when it is lost) and puts `next`, with
    // its parameters when given, in its place. Until then another thread may still cancel through it,
    // so a detach that hangs can be abandoned.
    void endAttachment(Firebird::IAttachment* next, const ConnectParams* nextParams, bool lost);
    void putInPlace(Firebird::IAttachment* next, const ConnectParams* nextParams);
    // Whether the transaction of that number is still active (false when that cannot be told);
    // throws the Error when the attachment is lost.
    bool transactionActive(qint64 id);
    Firebird::ITransaction* preparing();
    void ensureOpen() const;
    bool releaseDependents();
};

struct Transaction::Impl {
    Connection::Impl* connection = nullptr;
    Firebird::ITransaction* handle = nullptr;
    std::set<Statement::Impl*> openCursors;
    // Closes the cursors that still read through this transaction.
    void closeCursors();
    void forget();  // the attachment went away
};

// The wait of one statement (one execution or one fetch) on locks held by other transactions.
class LockWait {
  public:
    explicit LockWait(Connection::Impl& connection);
    // The connection's notice that the wait is over, when it had begun.
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;
    // After a failed attempt: true when the error is a lock conflict, the limit has not passed and
    // the holder is still at work before and after the hook; the hook has then run and the statement
    // is to be tried again.
    bool retry(const Error& error);

  private:
    Connection::Impl& m_connection;
    bool m_waiting = false;  // the connection's notice that the statement waits was given
    // When the first attempt began, in milliseconds of the coarse monotonic clock: every row read
    // starts a wait, and the limit is counted in seconds.
    qint64 m_start;
};

// Called by the connection and the transaction on a statement they outlive or end.
void Statement_forget(Statement::Impl* statement);
// The statement's attachment was replaced: it lets go of what it had there and is prepared again
// when next run.
void Statement_loseHandle(Statement::Impl* statement);
void Statement_closeCursor(Statement::Impl* statement);

}  // namespace karvo::db
