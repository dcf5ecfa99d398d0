#include "ServidorProprio.h"
#include "TestDatabase.h"
#include "Vigia.h"
#include "platform/core/Decimal.h"
#include "platform/core/Encerramento.h"
#include "platform/db/ProcessEnd.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>

using karvo::Decimal;
using namespace karvo::db;

namespace {

class DatabaseTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        db = new karvo::test::TestDatabase();
        db->run(QStringLiteral(
            "CREATE TABLE T_TEXT (ID INTEGER NOT NULL PRIMARY KEY, W VARCHAR(40), N VARCHAR(40) CHARACTER "
            "SET NONE,"
            " C CHAR(6), M BLOB SUB_TYPE TEXT);"
            "CREATE TABLE T_NUM (ID INTEGER NOT NULL PRIMARY KEY, V NUMERIC(18,2), D DOUBLE PRECISION,"
            " S SMALLINT, B BIGINT, DT DATE, TM TIME, TS TIMESTAMP);"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    static karvo::test::TestDatabase* db;
};

karvo::test::TestDatabase* DatabaseTest::db = nullptr;

TEST_F(DatabaseTest, AccentedTextRoundTripsThroughWin1252AndNoneColumns) {
    const QString text = QStringLiteral("Ação São João – € ÇÉÍÕÚ");
    Connection& c = db->connection();
    c.execute(QStringLiteral("INSERT INTO T_TEXT (ID, W, N, C, M) VALUES (?, ?, ?, ?, ?)"),
              {1, text, text, QStringLiteral("ÃÉ"), text + text});
    Transaction tx(c, Transaction::Mode::ReadOnly);
    Statement s(c, QStringLiteral("SELECT W, N, C, M, OCTET_LENGTH(N) FROM T_TEXT WHERE ID = ?"));
    s.execute(tx, {1});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toString(), text);
    EXPECT_EQ(s.value(QStringLiteral("n")).toString(), text);
    EXPECT_EQ(s.value(2).toString(), QStringLiteral("ÃÉ    "));  // CHAR keeps its padding
    EXPECT_EQ(s.value(3).toString(), text + text);
    EXPECT_EQ(s.value(4).toInt(), text.size());  // one byte per character in NONE: stored as Windows-1252
    EXPECT_EQ(s.column(0).type, FieldType::Text);
    EXPECT_EQ(s.column(2).type, FieldType::FixedText);
    EXPECT_EQ(s.column(3).type, FieldType::Memo);
    EXPECT_FALSE(s.next());
}

// Text the database cannot store is refused with the character named; nothing is written as '?'.
TEST_F(DatabaseTest, TextOutsideWindows1252IsRefusedNotChanged) {
    Connection& c = db->connection();
    for (const QString& texto : {QStringLiteral("Győr"), QStringLiteral("nota 🙂")}) {
        try {
            c.execute(QStringLiteral("INSERT INTO T_TEXT (ID, W) VALUES (?, ?)"), {90, texto});
            FAIL() << "the text must be refused";
        } catch (const karvo::InvalidValue& e) {
            EXPECT_TRUE(e.userText().contains(QStringLiteral("contém o caractere"))) << e.what();
        }
        // As a blob too.
        EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO T_TEXT (ID, M) VALUES (?, ?)"), {91, texto}),
                     karvo::InvalidValue);
    }
    Transaction tx(c, Transaction::Mode::ReadOnly);
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE ID IN (90, 91)")).toInt(), 0);
}

TEST_F(DatabaseTest, ExactNumericsDatesAndNulls) {
    Connection& c = db->connection();
    const Decimal max(999999999999999999LL, 2);
    const Decimal min(-999999999999999999LL, 2);
    const QDate date(2014, 3, 5);
    const QTime time(13, 45, 30, 250);
    const QDateTime ts(QDate(1999, 12, 31), QTime(23, 59, 59));
    Statement ins(
        c, QStringLiteral("INSERT INTO T_NUM (ID, V, D, S, B, DT, TM, TS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    Transaction tx(c);
    ins.execute(tx, {1, QVariant::fromValue(max), 0.1, 7, Q_INT64_C(9000000000), date, time, ts});
    ins.execute(tx, {2, QVariant::fromValue(min), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                     QVariant()});
    // A value with more decimals is rounded by the database to the column's scale.
    ins.execute(tx,
                {3, QVariant::fromValue(Decimal(12345, 3)), 1.5, 1, 1, QDate(1858, 11, 17), QTime(0, 0), ts});
    tx.commit();

    Transaction rd(c, Transaction::Mode::ReadOnly);
    Statement s(c, QStringLiteral("SELECT ID, V, D, S, B, DT, TM, TS FROM T_NUM ORDER BY ID"));
    s.execute(rd);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(1).value<Decimal>(), max);
    EXPECT_EQ(s.value(1).value<Decimal>().toString(), QStringLiteral("9999999999999999.99"));
    EXPECT_EQ(s.column(1).type, FieldType::Decimal);
    EXPECT_EQ(s.column(1).scale, 2);
    EXPECT_DOUBLE_EQ(s.value(2).toDouble(), 0.1);
    EXPECT_EQ(s.value(3).toInt(), 7);
    EXPECT_EQ(s.value(4).toLongLong(), Q_INT64_C(9000000000));
    EXPECT_EQ(s.value(5).toDate(), date);
    EXPECT_EQ(s.value(6).toTime(), time);
    EXPECT_EQ(s.value(7).toDateTime().date(), ts.date());
    EXPECT_EQ(s.value(7).toDateTime().time(), ts.time());
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(1).value<Decimal>(), min);
    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE(s.isNull(i)) << i;
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(1).value<Decimal>().toString(), QStringLiteral("12.35"));
    EXPECT_EQ(s.value(5).toDate(), QDate(1858, 11, 17));
    EXPECT_FALSE(s.next());
}

TEST_F(DatabaseTest, ValuesAreTheCurrentRowsInAnyOrderAndAfterTheLastRow) {
    Connection& c = db->connection();
    Transaction tx(c);
    tx.execute(QStringLiteral("INSERT INTO T_TEXT (ID, W, C, M) VALUES (951, 'um', 'A', 'memo um')"));
    tx.execute(QStringLiteral("INSERT INTO T_TEXT (ID, W, C, M) VALUES (952, 'dois', NULL, 'memo dois')"));
    Statement s(c, QStringLiteral("SELECT ID, W, C, M FROM T_TEXT WHERE ID IN (951, 952) ORDER BY ID"));
    s.execute(tx);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(u"w").toString(), QStringLiteral("um"));
    EXPECT_EQ(s.value(0).toInt(), 951);
    EXPECT_EQ(s.value(1).toString(), QStringLiteral("um"));
    EXPECT_EQ(s.value(2).toString(), QStringLiteral("A     "));
    ASSERT_TRUE(s.next());
    EXPECT_TRUE(s.isNull(2));
    EXPECT_FALSE(s.next());
    // Read only now, after the cursor ended: still the last row's.
    EXPECT_EQ(s.value(0).toInt(), 952);
    EXPECT_EQ(s.value(QStringLiteral("W")).toString(), QStringLiteral("dois"));
    EXPECT_EQ(s.value(3).toString(), QStringLiteral("memo dois"));
    EXPECT_EQ(s.columnIndex(u"m"), 3);
    EXPECT_EQ(s.columnIndex(u"NADA"), -1);
    tx.rollback();
}

TEST_F(DatabaseTest, PreparedStatementIsReusedAndNamedParametersRepeat) {
    Connection& c = db->connection();
    Statement ins(c, QStringLiteral("INSERT INTO T_TEXT (ID, W) VALUES (:ID, :W || :W)"),
                  Statement::ParamStyle::NamedParameters);
    EXPECT_EQ(ins.paramNames(), (QStringList{"ID", "W", "W"}));
    Transaction tx(c);
    for (int i = 100; i < 110; ++i) {
        ins.bind(QStringLiteral("id"), i);
        ins.bind(QStringLiteral("W"), QString::number(i));
        EXPECT_EQ(ins.execute(tx), 1);
    }
    // A quote typed into a value stays data.
    ins.bind(QStringLiteral("ID"), 200);
    ins.bind(QStringLiteral("W"), QStringLiteral("O'Brien"));
    ins.execute(tx);
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE ID BETWEEN 100 AND 109")).toInt(),
              10);
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT W FROM T_TEXT WHERE ID = ?"), {105}).toString(),
              QStringLiteral("105105"));
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT W FROM T_TEXT WHERE ID = ?"), {200}).toString(),
              QStringLiteral("O'BrienO'Brien"));
    tx.rollback();
}

TEST_F(DatabaseTest, ErrorsKeepFirebirdLinesAndCodes) {
    Connection& c = db->connection();
    c.execute(QStringLiteral("INSERT INTO T_TEXT (ID) VALUES (500)"));
    try {
        c.execute(QStringLiteral("INSERT INTO T_TEXT (ID) VALUES (500)"));
        FAIL() << "duplicate key accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isUniqueViolation());
        ASSERT_GE(e.lines().size(), 2);
        EXPECT_TRUE(
            e.lines().first().startsWith(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")))
            << e.text().toStdString();
        EXPECT_EQ(e.sqlCode(), -803);
    }
    try {
        Statement s(c, QStringLiteral("SELECT NO_SUCH_COLUMN FROM T_TEXT"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Column unknown"))) << e.text().toStdString();
    }
}

// The id of the transaction a row's wait names as its holder.
qint64 transactionId(Transaction& tx) {
    return tx.scalar(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")).toLongLong();
}

// How many times the engine has had a transaction wait on a record (its monitoring tables, read in a
// transaction of their own: their snapshot lasts a transaction). The count grows when a wait begins.
qint64 recordWaitsOf(Connection& c, qint64 transaction) {
    Transaction rd(c, Transaction::Mode::ReadOnly);
    return rd
        .scalar(QStringLiteral("SELECT R.MON$RECORD_WAITS FROM MON$TRANSACTIONS T JOIN MON$RECORD_STATS R "
                               "ON R.MON$STAT_ID = T.MON$STAT_ID WHERE T.MON$TRANSACTION_ID = ?"),
                {transaction})
        .toLongLong();
}

// The holder rolls back while the update waits inside a step: the engine lets the update go on, as
// its own wait does. The step is longer than the test, so the rollback cannot land at a step's end,
// however late this thread runs; the engine's count of waits says the update is waiting.
TEST_F(DatabaseTest, LockConflictWaitsForTheOtherTransaction) {
    Connection& c = db->connection();
    c.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (900, 1)"));
    auto other = db->attachAnother();
    auto watcher = db->attachAnother();

    Transaction first(c);
    first.execute(QStringLiteral("UPDATE T_NUM SET S = 2 WHERE ID = 900"));

    other->setLockWaitStep(std::chrono::hours(1));
    std::atomic<int> steps{0};
    other->setLockWaitHook([&] { ++steps; });
    std::atomic<qint64> waiting{0};  // the waiting transaction, -1 when it could not start
    std::atomic<bool> done{false};
    std::string failure;  // what the waiting update threw; read once its thread has ended
    std::thread waiter([&] {
        try {
            Transaction second(*other);
            waiting = transactionId(second);
            waiting.notify_all();
            second.execute(QStringLiteral("UPDATE T_NUM SET S = 3 WHERE ID = 900"));
            second.commit();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        waiting = waiting.load() == 0 ? -1 : waiting.load();
        waiting.notify_all();
        done = true;
    });
    waiting.wait(0);
    {
        const karvo::test::Vigia vigia("the waiting update was never seen waiting");
        // The next look at the engine's count comes after a pause; the order comes from what it shows.
        while (waiting.load() > 0 && !done.load() && recordWaitsOf(*watcher, waiting.load()) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(done.load()) << "the update did not wait on the held row: " << failure;
    first.rollback();
    waiter.join();
    EXPECT_TRUE(failure.empty()) << "the waiting update failed: " << failure;
    EXPECT_EQ(steps.load(), 0) << "a step of the wait ran out";
    Transaction rd(c, Transaction::Mode::ReadOnly);
    EXPECT_EQ(rd.scalar(QStringLiteral("SELECT S FROM T_NUM WHERE ID = 900")).toInt(), 3);
}

// The lock-wait settings of the suite's connection for one test, restored afterwards.
class LockWaitSettings {
  public:
    LockWaitSettings(Connection& connection, std::chrono::milliseconds limit, std::function<void()> hook)
        : m_connection(connection), m_limit(connection.lockWaitLimit()) {
        connection.setLockWaitLimit(limit);
        connection.setLockWaitHook(std::move(hook));
    }
    ~LockWaitSettings() {
        m_connection.setLockWaitLimit(m_limit);
        m_connection.setLockWaitHook({});
    }

  private:
    Connection& m_connection;
    std::chrono::milliseconds m_limit;
};

// The monotonic clock's milliseconds, fine or as of its last tick (CLOCK_MONOTONIC_COARSE), which is
// never ahead of the fine one.
qint64 monotonicMilliseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TEST_F(DatabaseTest, HeldRowIsWaitedOnInStepsUntilTheLimitThenIsALockConflict) {
    Connection& c = db->connection();
    auto other = db->attachAnother();
    EXPECT_EQ(other->lockWaitLimit(), Connection::kDefaultLockWaitLimit);
    c.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (910, 1)"));
    Transaction holder(*other);
    holder.execute(QStringLiteral("UPDATE T_NUM SET S = 2 WHERE ID = 910"));
    const qint64 holderId = transactionId(holder);

    constexpr std::chrono::seconds kLimit{3};
    int steps = 0;
    LockWaitSettings settings(c, kLimit, [&] { ++steps; });
    const qint64 start = monotonicMilliseconds(CLOCK_MONOTONIC_COARSE);
    try {
        c.execute(QStringLiteral("UPDATE T_NUM SET S = 3 WHERE ID = 910"));
        FAIL() << "the held row was updated";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        EXPECT_EQ(e.concurrentTransaction(), holderId);
    }
    // The one bound the code keeps on any machine: it does not give up before its limit. Begun on the
    // coarse clock and ended on the fine one, this span holds the wait's own, whichever it reads.
    EXPECT_GE(monotonicMilliseconds(CLOCK_MONOTONIC) - start, std::chrono::milliseconds(kLimit).count());
    // The hook ran between the steps: the window could repaint.
    EXPECT_GE(steps, 1);
    // It gave up at the limit set, not at the default one of some twenty steps: a step lasts the
    // engine's second (the first may end early, at the turn of the engine's second), a loaded machine
    // only makes it longer.
    EXPECT_LE(steps, kLimit.count() + 1);
    holder.rollback();
}

// Log-out, shutdown or Ctrl+C while a save waits on another user's row: the wait stops at the end of
// the step in which the end was asked, as at its limit, and the save's transaction keeps nothing.
TEST_F(DatabaseTest, AWaitOnAHeldRowStopsWhenTheProgramIsAskedToEnd) {
    Connection& c = db->connection();
    c.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (926, 1)"));
    c.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (927, 1)"));
    auto other = db->attachAnother();
    Transaction holder(*other);
    holder.execute(QStringLiteral("UPDATE T_NUM SET S = 5 WHERE ID = 927"));
    int steps = 0;
    LockWaitSettings settings(c, std::chrono::seconds(20), [&] {
        ++steps;
        karvo::pedeEncerramento();
    });
    const std::unique_ptr<void, void (*)(void*)> forgetTheEnd(&steps,
                                                              [](void*) { karvo::esqueceEncerramento(); });
    {
        Transaction save(c);
        save.execute(QStringLiteral("UPDATE T_NUM SET S = 2 WHERE ID = 926"));
        try {
            save.execute(QStringLiteral("UPDATE T_NUM SET S = 2 WHERE ID = 927"));
            FAIL() << "the held row was updated";
        } catch (const Error& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        }
    }
    EXPECT_EQ(steps, 1);
    holder.rollback();
    Transaction rd(c, Transaction::Mode::ReadOnly);
    EXPECT_EQ(rd.scalar(QStringLiteral("SELECT SUM(S) FROM T_NUM WHERE ID IN (926, 927)")).toInt(), 2);
}

TEST_F(DatabaseTest, UpdateWaitingOnARowWhoseHolderCommitsIsALockConflict) {
    // It read the row before the other change: writing over it would lose that change.
    Connection& c = db->connection();
    c.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (925, 1)"));
    auto other = db->attachAnother();
    auto watcher = db->attachAnother();
    Transaction holder(*other);
    holder.execute(QStringLiteral("UPDATE T_NUM SET S = 5 WHERE ID = 925"));
    const qint64 holderId = transactionId(holder);
    std::atomic<int> steps{0};
    std::atomic<int> stepsAfterTheCommit{0};
    std::atomic<bool> committed{false};
    std::atomic<bool> done{false};
    // Given after the update's first step, or when it is over.
    std::atomic<bool> waitedOrDone{false};
    auto give = [&] {
        waitedOrDone = true;
        waitedOrDone.notify_all();
    };
    LockWaitSettings settings(c, std::chrono::seconds(20), [&] {
        ++steps;
        if (committed)
            ++stepsAfterTheCommit;
        give();
    });
    // The holder commits while the update waits inside the engine: once it has waited a step and is
    // seen waiting again (a commit between two steps would let the update start anew on the saved
    // row).
    std::thread otherUser([&] {
        waitedOrDone.wait(false);
        karvo::test::waitUntilRunning(*watcher, QStringLiteral("S = S + 10 WHERE ID = 925"),
                                      [&] { return done.load(); });
        holder.commit();
        committed = true;
    });
    try {
        c.execute(QStringLiteral("UPDATE T_NUM SET S = S + 10 WHERE ID = 925"));
        ADD_FAILURE() << "the other user's change was written over";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        EXPECT_EQ(e.concurrentTransaction(), holderId);
    }
    done = true;
    give();
    otherUser.join();
    // It waited on the holder past its first step, and ended in the step the commit came in: no
    // step began after it, as they would until the limit.
    EXPECT_GE(steps.load(), 1);
    EXPECT_EQ(stepsAfterTheCommit.load(), 0);
    EXPECT_EQ(c.execute(QStringLiteral("UPDATE T_NUM SET S = S WHERE ID = 925 AND S = 5")), 1);
}

// The holder undoes its change to the savepoint HELD between two steps and stays at work: the row
// is free at the next step, with no end of the holder for the wait to take for a commit.
void letGo(Transaction& holder) {
    holder.execute(QStringLiteral("ROLLBACK TO SAVEPOINT HELD"));
}

TEST_F(DatabaseTest, LockingCursorWaitsOnAHeldRowAndGivesEveryRowOnce) {
    Connection& c = db->connection();
    for (int id = 931; id <= 935; ++id)
        c.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (?, 0)"), {id});
    auto other = db->attachAnother();
    Transaction holder(*other);
    holder.execute(QStringLiteral("SAVEPOINT HELD"));
    holder.execute(QStringLiteral("UPDATE T_NUM SET S = 1 WHERE ID = 933"));
    int hookCalls = 0;
    LockWaitSettings settings(c, std::chrono::seconds(20), [&] {
        if (++hookCalls == 1)
            letGo(holder);
    });
    Transaction tx(c);
    Statement s(c, QStringLiteral("SELECT ID FROM T_NUM WHERE ID BETWEEN 931 AND 935 ORDER BY ID WITH LOCK"));
    s.execute(tx);
    QList<int> ids;
    while (s.next())
        ids << s.value(0).toInt();
    EXPECT_EQ(ids, (QList<int>{931, 932, 933, 934, 935}));
    EXPECT_EQ(hookCalls, 1);
}

// The rows already given are recognised again after the wait whatever they hold: texts of
// shrinking length (the buffer keeps the end of the longer one before), nulls, padded CHARs.
TEST_F(DatabaseTest, LockingCursorOfTextRowsGivesEveryRowOnceAfterTheWait) {
    struct Row {
        int id;
        QVariant w, n, c;
    };
    const QList<Row> rows{
        {961, QStringLiteral("the longest description of all, Ação"), QStringLiteral("x"),
         QStringLiteral("AB")},
        {962, QStringLiteral("shorter"), QVariant(), QStringLiteral("ÇÃ")},
        {963, QString(), QStringLiteral("held by the other user"), QVariant()},
        {964, QVariant(), QVariant(), QStringLiteral("ABCDEF")},
    };
    Connection& c = db->connection();
    for (const Row& r : rows)
        c.execute(QStringLiteral("INSERT INTO T_TEXT (ID, W, N, C) VALUES (?, ?, ?, ?)"),
                  {r.id, r.w, r.n, r.c});
    auto other = db->attachAnother();
    Transaction holder(*other);
    holder.execute(QStringLiteral("SAVEPOINT HELD"));
    holder.execute(QStringLiteral("UPDATE T_TEXT SET N = 'changing' WHERE ID = 963"));
    int hookCalls = 0;
    LockWaitSettings settings(c, std::chrono::seconds(20), [&] {
        if (++hookCalls == 1)
            letGo(holder);
    });
    Transaction tx(c);
    Statement s(c, QStringLiteral(
                       "SELECT ID, W, N, C FROM T_TEXT WHERE ID BETWEEN 961 AND 964 ORDER BY ID WITH LOCK"));
    s.execute(tx);
    for (const Row& r : rows) {
        ASSERT_TRUE(s.next()) << r.id;
        EXPECT_EQ(s.value(0).toInt(), r.id);
        EXPECT_EQ(s.value(1).isNull(), r.w.isNull()) << r.id;
        EXPECT_EQ(s.value(1).toString(), r.w.toString()) << r.id;
        EXPECT_EQ(s.value(2).isNull(), r.n.isNull()) << r.id;
        EXPECT_EQ(s.value(2).toString(), r.n.toString()) << r.id;
        EXPECT_EQ(s.value(3).toString().trimmed(), r.c.toString()) << r.id;
    }
    EXPECT_FALSE(s.next());
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(DatabaseTest, LockingCursorWhoseRowsChangedWhileWaitingIsALockConflict) {
    Connection& c = db->connection();
    for (int id = 942; id <= 943; ++id)
        c.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (?, 0)"), {id});
    auto other = db->attachAnother();
    Transaction holder(*other);
    holder.execute(QStringLiteral("UPDATE T_NUM SET S = 1 WHERE ID = 943"));
    int hookCalls = 0;
    // Meanwhile a row comes before the one already given: the cursor cannot go on where it was.
    LockWaitSettings settings(c, std::chrono::seconds(20), [&] {
        if (++hookCalls == 1) {
            holder.execute(QStringLiteral("INSERT INTO T_NUM (ID, S) VALUES (941, 0)"));
            holder.commit();
        }
    });
    Transaction tx(c);
    Statement s(c, QStringLiteral("SELECT ID FROM T_NUM WHERE ID BETWEEN 941 AND 943 ORDER BY ID WITH LOCK"));
    s.execute(tx);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toInt(), 942);
    try {
        s.next();
        FAIL() << "the cursor went on over changed rows";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
    }
    EXPECT_EQ(hookCalls, 1);
    EXPECT_FALSE(s.hasCursor());
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    Connection& c = db->connection();
    {
        Transaction tx(c);
        tx.execute(QStringLiteral("INSERT INTO T_TEXT (ID) VALUES (700)"));
    }
    Transaction check(c, Transaction::Mode::ReadOnly);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE ID = 700")).toInt(), 0);
}

// What a unit of work asks before it starts: the attachment answers until it is ended on the
// server (as a server restart ends it) or detached.
TEST_F(DatabaseTest, AConnectionIsAliveUntilItsAttachmentIsEndedOrDetached) {
    std::unique_ptr<Connection> outra = db->attachAnother();
    EXPECT_TRUE(outra->isAlive());
    db->endAttachmentOf(*outra);
    EXPECT_TRUE(outra->isOpen());  // the program has not noticed yet
    EXPECT_FALSE(outra->isAlive());
    EXPECT_TRUE(db->connection().isAlive());
    outra->detach();
    EXPECT_FALSE(outra->isAlive());
}

// The attachment is ended on the server (as a server restart ends it) while the connection stands
// idle: the next unit of work, however it begins, runs on a new attachment without an error, and a
// statement prepared before keeps its values and is prepared again there.
TEST_F(DatabaseTest, WorkThatStartsOnAnAttachmentEndedWhileIdleRunsOnANewOne) {
    const QString kAttachment = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    const QString kCount = QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE ID >= ?");
    struct Case {
        const char* name;
        // What the work does first, the attachment being gone: returns the count it read.
        std::function<int(Connection&, Statement& keptFromBefore)> work;
    };
    const QList<Case> cases{
        {"a_transaction_first",
         [&](Connection& c, Statement&) {
             Transaction tx(c, Transaction::Mode::ReadOnly);
             return tx.scalar(kCount, {1500}).toInt();
         }},
        {"a_statement_prepared_first",
         [&](Connection& c, Statement&) {
             Statement st(c, kCount);
             Transaction tx(c, Transaction::Mode::ReadOnly);
             st.execute(tx, {1500});
             return st.next() ? st.value(0).toInt() : -1;
         }},
        {"a_statement_prepared_before_with_its_value",
         [&](Connection& c, Statement& kept) {
             Transaction tx(c, Transaction::Mode::ReadOnly);
             kept.execute(tx);
             return kept.next() ? kept.value(0).toInt() : -1;
         }},
    };
    db->connection().execute(QStringLiteral("INSERT INTO T_TEXT (ID) VALUES (1500)"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<Connection> c = db->attachAnother();
        Statement kept(*c, kCount);
        kept.bind(0, 1500);
        Transaction before(*c, Transaction::Mode::ReadOnly);
        const QVariant first = before.scalar(kAttachment);
        before.commit();
        db->endAttachmentOf(*c);
        EXPECT_FALSE(c->isAlive());
        EXPECT_EQ(k.work(*c, kept), 1);
        EXPECT_TRUE(c->isAlive());
        Transaction after(*c, Transaction::Mode::ReadOnly);
        EXPECT_NE(after.scalar(kAttachment), first);
    }
    db->connection().execute(QStringLiteral("DELETE FROM T_TEXT WHERE ID = 1500"));
}

// Ended in the middle of a transaction, the work fails as a lost connection, with the engine's
// words: nothing starts anew under it, not even another transaction or statement of the same
// connection. Once it is over, the next work runs on a new attachment. When no new attachment can be
// made, the start fails with the first error.
TEST_F(DatabaseTest, AnAttachmentEndedDuringATransactionFailsItsWorkAsBefore) {
    std::unique_ptr<Connection> c = db->attachAnother();
    auto lost = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.isConnectionLost() && !e.text().isEmpty();
        }
        return false;
    };
    {
        Transaction tx(*c);
        tx.execute(QStringLiteral("INSERT INTO T_TEXT (ID) VALUES (1510)"));
        db->endAttachmentOf(*c);
        EXPECT_TRUE(lost([&] { tx.execute(QStringLiteral("INSERT INTO T_TEXT (ID) VALUES (1511)")); }));
        EXPECT_TRUE(lost([&] { Transaction other(*c, Transaction::Mode::ReadOnly); }));
        EXPECT_TRUE(lost([&] { Statement st(*c, QStringLiteral("SELECT 1 FROM RDB$DATABASE")); }));
        EXPECT_TRUE(lost([&] { tx.commit(); }));
    }
    EXPECT_EQ(db->connection().execute(QStringLiteral("DELETE FROM T_TEXT WHERE ID IN (1510, 1511)")), 0);

    ConnectParams nowhere = db->params();
    nowhere.database += QStringLiteral(".NENHUMA");
    c->setNewAttachmentParams([&] { return nowhere; });
    EXPECT_TRUE(lost([&] { Transaction tx(*c, Transaction::Mode::ReadOnly); }));
    c->setNewAttachmentParams([&] { return db->params(); });
    Transaction tx(*c, Transaction::Mode::ReadOnly);
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE ID = 1510")).toInt(), 0);
}

TEST_F(DatabaseTest, SubstrFunctionCountsFromOneToLastPosition) {
    Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT SUBSTR('0102001', 1, 2) FROM RDB$DATABASE")).toString(), "01");
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT SUBSTR('0102001', 3, 7) FROM RDB$DATABASE")).toString(),
              "02001");
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT SUBSTR('ABC', 2, 10) FROM RDB$DATABASE")).toString(), "BC");
}

// An administrator ends the attachment between two steps of a lock wait, and the server then may
// never read the next request (here it stops answering altogether): after the error that says the
// attachment is lost, the rollback, the statements' release and the question whether it is alive
// fail at once instead of waiting on the server. Once the server answers again, the next work
// attaches anew. Twice on the same connection: the second loss meets the attachment that took the
// lost one's place, and is told as the first was.
TEST(LostAttachment, NoCallWaitsOnTheServerAfterTheLoss) {
    if (const QString motivo = karvo::test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    QTemporaryDir dados, estado;
    ASSERT_TRUE(dados.isValid() && estado.isValid());
    karvo::test::abreAoServidor(dados.path());
    const QString arquivo = QDir(dados.path()).filePath(QStringLiteral("PERDIDA.FDB"));
    {
        ConnectParams local;
        local.database = arquivo;
        auto c = Connection::create(local, 8192, false);
        c->execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, W VARCHAR(10))"));
        c->execute(QStringLiteral("INSERT INTO T VALUES (1, 'antes')"));
        c->detach();
    }
    karvo::test::abreAoServidor(arquivo);
    karvo::test::ServidorProprio servidor(QDir(estado.path()).filePath(QStringLiteral("servidor")), 8);
    ASSERT_TRUE(servidor.iniciar()) << servidor.saida().toStdString();

    const auto admin = Connection::attach(servidor.params(arquivo));
    const auto outro = Connection::attach(servidor.params(arquivo));
    const auto c = Connection::attach(servidor.params(arquivo));
    c->setNewAttachmentParams([&] { return servidor.params(arquivo); });
    const QString kAttachment = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    QVariant id;
    {
        Transaction t(*c, Transaction::Mode::ReadOnly);
        id = t.scalar(kAttachment);
        t.commit();
    }
    for (int rodada = 1; rodada <= 2; ++rodada) {
        SCOPED_TRACE(rodada);
        std::optional<Statement> preparada(std::in_place, *c, QStringLiteral("SELECT W FROM T WHERE ID = ?"));
        Transaction segura(*outro);
        segura.execute(QStringLiteral("UPDATE T SET W = W WHERE ID = 1"));
        int passos = 0;
        c->setLockWaitHook([&] {
            if (passos++ == 0)
                admin->execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"),
                               {id});
        });

        std::optional<Transaction> tx(std::in_place, *c);
        try {
            tx->execute(QStringLiteral("UPDATE T SET W = 'depois' WHERE ID = 1"));
            ADD_FAILURE() << "the update saved on an ended attachment";
        } catch (const Error& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
        }
        EXPECT_EQ(passos, 1);
        EXPECT_TRUE(c->isLost());

        ASSERT_TRUE(servidor.congela());
        {
            // A call that waits on the frozen server is let go by stopping the server under it.
            const karvo::test::Vigia vigia("", [&] { servidor.parar(); });
            try {
                tx->rollback();
            } catch (const Error& e) {
                EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
            }
            EXPECT_FALSE(tx->isActive());
            tx.reset();
            preparada.reset();
            EXPECT_FALSE(c->isAlive());
            ASSERT_FALSE(vigia.soltou()) << "a call waited on the server after the attachment was lost";
        }

        servidor.descongela();
        segura.rollback();
        c->setLockWaitHook({});
        Transaction depois(*c, Transaction::Mode::ReadOnly);
        const QVariant novo = depois.scalar(kAttachment);
        EXPECT_NE(novo, id);
        EXPECT_FALSE(c->isLost());
        EXPECT_EQ(depois.scalar(QStringLiteral("SELECT W FROM T WHERE ID = 1")).toString(),
                  QStringLiteral("antes"));
        depois.commit();
        id = novo;
    }
}

// A way out that never ends (an engine spinning in its detach or in its own exit handler) still ends
// the process, with the status it was to end with, soon after the limit.
void hangsForever() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(ProcessEndDeathTest, EndsWithItsStatusWhenTheWayOutHangs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            endProcessWithin(std::chrono::milliseconds(200), 7);
            hangsForever();
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EXIT(
        {
            endProcessWithin(std::chrono::milliseconds(200), 3);
            std::atexit(hangsForever);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    // Only the first call counts: a later, longer limit does not put the end off.
    EXPECT_EXIT(
        {
            endProcessWithin(std::chrono::milliseconds(200), 5);
            endProcessWithin(std::chrono::hours(1), 9);
            hangsForever();
        },
        ::testing::ExitedWithCode(5), "");
}

}  // namespace
