// The wait on a row another transaction holds, driven one step at a time, so that the moment between
// the engine's answer to a step and the wait's question about the holder is the test's to choose: a
// holder that rolls back just as a step ran out is gone when asked about, and the engine's answer then
// reads as the holder's commit during the step. The statement must run again, as after any step.
#include "TestDatabase.h"
#include "platform/db/Internal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace karvo::db;

namespace {

TEST(LockWait, AHolderGoneJustAfterAStepRanOutIsWaitedOnAgain) {
    karvo::test::TestDatabase db;
    db.run(
        QStringLiteral("CREATE TABLE T_ESPERA (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT);"
                       "INSERT INTO T_ESPERA VALUES (1, 1);"));
    Connection& c = db.connection();
    const auto other = db.attachAnother();
    Transaction holder(*other);
    holder.execute(QStringLiteral("UPDATE T_ESPERA SET S = 2 WHERE ID = 1"));

    // One step and no more: it runs out while the holder is at work.
    c.setLockWaitLimit(std::chrono::milliseconds(0));
    Transaction waiting(c);
    std::optional<Error> stepRanOut;
    try {
        waiting.execute(QStringLiteral("UPDATE T_ESPERA SET S = 3 WHERE ID = 1"));
    } catch (const Error& e) {
        stepRanOut = e;
    }
    ASSERT_TRUE(stepRanOut.has_value()) << "the update did not wait on the held row";
    ASSERT_TRUE(stepRanOut->isLockConflict()) << stepRanOut->text().toStdString();
    holder.rollback();

    // Asked now, with the holder gone: another step, the hook between the two.
    c.setLockWaitLimit(Connection::kDefaultLockWaitLimit);
    int hook = 0;
    c.setLockWaitHook([&hook] { ++hook; });
    LockWait wait(c.impl(), waiting.impl());
    EXPECT_TRUE(wait.retry(*stepRanOut)) << "the wait failed: " << stepRanOut->text().toStdString();
    c.setLockWaitHook({});
    EXPECT_EQ(hook, 1);
    EXPECT_EQ(waiting.execute(QStringLiteral("UPDATE T_ESPERA SET S = 3 WHERE ID = 1")), 1);
    waiting.commit();
    Transaction rd(c, Transaction::Mode::ReadOnly);
    EXPECT_EQ(rd.scalar(QStringLiteral("SELECT S FROM T_ESPERA WHERE ID = 1")).toInt(), 3);
}

}  // namespace
