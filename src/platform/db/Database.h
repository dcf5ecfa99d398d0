#pragma once

// The program's database layer over the Firebird client's object API.
//
// One Connection is one attachment, always with character set WIN1252 and SQL dialect 3; it is used
// by one thread at a time. Work runs inside a Transaction (read committed, record versions, waiting
// on locks) that rolls back unless commit() is called. Statements are prepared once and executed
// many times with bound parameters; see Statement.h.
//
// Waiting on locks: a statement that meets a row held by another transaction waits for it, but in
// steps of Connection::kLockWaitStep, so that the thread is not stuck inside the client library.
// After each step in which the holder's transaction stayed open, the connection's lock-wait hook
// runs (the program lets its window repaint) and the statement runs again in the same transaction.
// As with an endless wait, a holder that rolls back during a step frees the row, and a holder that
// commits while the statement waits makes it fail with an update conflict (it read the row before
// that change). The engine answers a step that ran out and a commit during it with the same error,
// and nothing tells a commit from a rollback once the holder has ended: a holder found ended after a
// step ran out, or after the hook ran, ends the wait with the conflict, so that the statement never
// writes over a row the holder committed. After a rollback the user only saves again.
// After the connection's lock-wait limit, or at the first step after the program was asked to end
// (platform/core/Encerramento.h), the conflict is thrown as an Error whose isLockConflict() is true.
// A statement that fails leaves no change behind, so running it again is the same as having waited.
// An open cursor (SELECT ... WITH LOCK) is opened again and passes the rows it gave already; when
// these are not the same rows any more, the conflict is thrown.
//
// A lost attachment (a server restart, a network failure, the attachment ended on the server) is
// seen at the next call on it. When that call starts a unit of work (a Transaction, or a Statement
// prepared while no transaction of the connection is active), the connection attaches anew and the
// call goes on there: nothing of the program's was under way on the old attachment. The statements
// prepared on it are prepared again when next run. While a transaction is active, a call that finds
// the attachment gone fails with an Error whose isConnectionLost() is true, as does the start when
// the new attachment cannot be made. The check costs nothing: it is the call's own answer.
// Connection::reattach attaches anew in place on demand, whatever is under way (after such a failure).
// Once a call has said the attachment is lost, the client's side of it is closed without asking the
// server: a server may never read another request on it (an attachment ended by an administrator
// between two calls, a host that stopped answering), and a rollback or a statement's release would
// wait on it forever. Every later call on it fails at once, until a new attachment takes its place.
// Once the program is asked to end (platform/core/Encerramento.h), no new attachment is made.
//
// Values travel as QVariant:
//   null                      -> invalid QVariant (QVariant())
//   CHAR/VARCHAR, text BLOB   -> QString (decoded from Windows-1252; CHAR keeps its padding)
//   OCTETS text, binary BLOB  -> QByteArray
//   SMALLINT, INTEGER         -> int
//   BIGINT                    -> qint64
//   NUMERIC/DECIMAL (scale>0) -> karvo::Decimal (exact)
//   FLOAT, DOUBLE PRECISION   -> double
//   DATE, TIME, TIMESTAMP     -> QDate, QTime, QDateTime (no time zone conversion)
//   BOOLEAN                   -> bool

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace karvo::db {

// A failure reported by Firebird (or by the layer itself, with gdsCode 0).
class Error : public std::runtime_error {
  public:
    Error(QStringList lines, long gdsCode = 0, int sqlCode = 0);
    // The message lines exactly as Firebird formats them, first line first.
    const QStringList& lines() const { return m_lines; }
    QString text() const { return m_lines.join(u'\n'); }
    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }
    // The attachment is gone (network failure, server shut down, connection dropped).
    bool isConnectionLost() const;
    bool isLockConflict() const;  // deadlock / update conflict / lock timeout
    // The other transaction that a lock conflict names ("concurrent transaction number is"), 0 when
    // none.
    qint64 concurrentTransaction() const { return m_concurrentTransaction; }
    void setConcurrentTransaction(qint64 id) { m_concurrentTransaction = id; }
    bool isUniqueViolation() const;
    bool isForeignKeyViolation() const;

  private:
    QStringList m_lines;
    long m_gdsCode;
    int m_sqlCode;
    qint64 m_concurrentTransaction = 0;
};

struct ConnectParams {
    // A file path (embedded engine) or "host:path" / "host/port:path" (server).
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    // The client library to load; empty means the system's libfbclient.
    QString clientLibrary;
};

class Statement;
class Transaction;

// The Firebird client catches SIGINT and SIGTERM and then stops its engine, which leaves the program
// running without a database (and, when the program ends meanwhile, can hang its exit). A program
// that ends itself on these signals (its own handler, installed before the client is loaded, is
// called by the client too) sets this: the engine then stays up until the program has closed its
// connections and ends. Without it the client behaves as it always does.
void setProgramEndsOnTerminationSignals(bool ends);

class Connection {
  public:
    // Attaches to an existing database; throws Error.
    static std::unique_ptr<Connection> attach(const ConnectParams& params);
    // Creates a new database (dialect 3, default character set WIN1252) and stays attached.
    // forcedWrites=false suits throw-away databases (tests, benchmarks).
    static std::unique_ptr<Connection> create(const ConnectParams& params, int pageSize = 8192,
                                              bool forcedWrites = true);
    // Whether the client library can be loaded (the start-up check of the program).
    static bool clientLibraryAvailable(const QString& library, QString* errorText = nullptr);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectParams& params() const;
    bool isOpen() const;
    // Whether a call found the attachment lost and no new attachment has taken its place yet; no
    // round trip. From then on no call on it waits on the server (see the top of this file).
    bool isLost() const;
    // Whether the attachment still answers: one round trip to the engine (Firebird's ping), cheap
    // enough to ask before each unit of work. False when it is closed or gone (the server restarted
    // or stopped, the network fell, the attachment was ended on the server); an error that says
    // nothing of the attachment itself counts as alive.
    bool isAlive();
    // Ends the attachment; open transactions are rolled back. Safe to call twice.
    void detach();
    // Attaches anew in place, as the start of a unit of work does after a lost attachment but whatever
    // is under way: the object stays the same, so whoever keeps it (a window, a dataset) goes on through
    // the new attachment. Transactions still active on the old one end (rolled back when it still
    // answers; afterwards they are ended), statements prepared on it are prepared again when next run.
    // The parameters come from setNewAttachmentParams, else are the last ones. Throws when the new
    // attachment cannot be made, with nothing changed: a lost attachment stays, and the next unit of
    // work tries again.
    void reattach();
    // Removes the database file (the connection ends). For tests and tools.
    void dropDatabase();

    // One statement in its own transaction, committed. Returns the rows affected.
    qint64 execute(const QString& sql, const QVariantList& params = {});

    // How long Firebird waits on a lock before the statement is tried again (see the top of this
    // file), and how long a statement waits on a lock in all by default.
    static constexpr std::chrono::seconds kLockWaitStep{1};
    static constexpr std::chrono::seconds kDefaultLockWaitLimit{20};
    // The total wait of one statement on a lock; zero or less: the first step only.
    void setLockWaitLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds lockWaitLimit() const;
    // The length of a step, for the transactions started afterwards (kLockWaitStep unless a test
    // sets its own).
    void setLockWaitStep(std::chrono::seconds step);
    // Runs after each step of a wait on a lock, on the thread of the statement. It must not use this
    // connection. Empty: nothing runs between the steps.
    void setLockWaitHook(std::function<void()> hook);
    // Told, on the thread of the statement, true when a statement starts to wait on a row that
    // another transaction holds (its first step ran out, before the hook), and false when that wait
    // is over, however it ended (done, refused, the limit, a lost attachment, the program's end).
    // It must not use this connection nor throw. Empty: nothing is told.
    void setLockWaitNotice(std::function<void(bool waiting)> notice);
    // Where a new attachment, after a lost one, takes its parameters from (read anew at that moment);
    // it may throw, and the start of the work then fails as it would have. Empty: the parameters of
    // the first attachment.
    void setNewAttachmentParams(std::function<ConnectParams()> source);

    struct Impl;
    Impl& impl() { return *m_impl; }

  private:
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

class Transaction {
  public:
    enum class Mode { ReadWrite, ReadOnly };
    // Starts a read-committed transaction that waits on locks (in steps: see the top of this file).
    explicit Transaction(Connection& connection, Mode mode = Mode::ReadWrite);
    // Rolls back when still active; never throws.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const;
    Connection& connection() { return m_connection; }

    // One-shot helpers: prepare, run and forget.
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    struct Impl;
    Impl& impl() { return *m_impl; }

  private:
    Connection& m_connection;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace karvo::db
