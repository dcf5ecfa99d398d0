// The wait on a row another transaction holds, at the moments between two steps where the holder may
// end: just after a step ran out (the wait driven one step at a time, so that the moment between the
// engine's answer and the wait's question about the holder is the test's to choose) and while the
// hook runs. Once the holder has ended the engine cannot tell its commit from its rollback, so the
// conflict stands: the holder's committed values are never written over.
#include "TestDatabase.h"
#include "platform/db/Internal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace karvo::db;

namespace {

enum class Fim { Commit, Rollback };

struct ComoTermina {
    const char* nome;
    Fim fim;
    int valorQueFica;  // the row's value once the holder has ended
};

const ComoTermina kFins[] = {{"commit", Fim::Commit, 2}, {"rollback", Fim::Rollback, 1}};

void termina(Transaction& holder, Fim fim) {
    if (fim == Fim::Commit)
        holder.commit();
    else
        holder.rollback();
}

class LockWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.run(
            QStringLiteral("CREATE TABLE T_ESPERA (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT);"
                           "INSERT INTO T_ESPERA VALUES (1, 1);"));
    }
    // Another user holds the row, changed to 2 and not yet committed; it held 1 before.
    struct OutroUsuario {
        explicit OutroUsuario(karvo::test::TestDatabase& db) : conexao(db.attachAnother()), holder(*conexao) {
            holder.execute(QStringLiteral("UPDATE T_ESPERA SET S = 2 WHERE ID = 1"));
        }
        std::unique_ptr<Connection> conexao;
        Transaction holder;
    };
    std::unique_ptr<OutroUsuario> outroUsuarioSegura() {
        db.run(QStringLiteral("UPDATE T_ESPERA SET S = 1 WHERE ID = 1;"));
        return std::make_unique<OutroUsuario>(db);
    }
    int valor() {
        Transaction rd(db.connection(), Transaction::Mode::ReadOnly);
        return rd.scalar(QStringLiteral("SELECT S FROM T_ESPERA WHERE ID = 1")).toInt();
    }
    karvo::test::TestDatabase db;
};

TEST_F(LockWaitTest, AHolderThatEndsJustAfterAStepRanOutLeavesTheConflict) {
    for (const ComoTermina& t : kFins) {
        SCOPED_TRACE(t.nome);
        Connection& c = db.connection();
        const auto outro = outroUsuarioSegura();
        Transaction& holder = outro->holder;

        // One step and no more: it runs out while the holder is at work.
        c.setLockWaitLimit(std::chrono::milliseconds(0));
        Transaction waiting(c);
        std::optional<Error> stepRanOut;
        try {
            waiting.execute(QStringLiteral("UPDATE T_ESPERA SET S = 3 WHERE ID = 1"));
        } catch (const Error& e) {
            stepRanOut = e;
        }
        c.setLockWaitLimit(Connection::kDefaultLockWaitLimit);
        ASSERT_TRUE(stepRanOut.has_value()) << "the update did not wait on the held row";
        ASSERT_TRUE(stepRanOut->isLockConflict()) << stepRanOut->text().toStdString();
        termina(holder, t.fim);

        // Asked now, with the holder gone: no other step, no hook, the conflict is thrown.
        int hook = 0;
        c.setLockWaitHook([&hook] { ++hook; });
        LockWait wait(c.impl());
        EXPECT_FALSE(wait.retry(*stepRanOut)) << "the update would run again over the holder's end";
        c.setLockWaitHook({});
        EXPECT_EQ(hook, 0);
        waiting.rollback();
        EXPECT_EQ(valor(), t.valorQueFica);
    }
}

// The hook runs the window's events: another user's commit (or rollback) may land there, and the
// statement is about to run again. The conflict stands; the user is told the row changed and saves
// again, after a rollback with nothing lost.
TEST_F(LockWaitTest, AHolderThatEndsWhileTheHookRunsLeavesTheConflict) {
    for (const ComoTermina& t : kFins) {
        SCOPED_TRACE(t.nome);
        Connection& c = db.connection();
        const auto outro = outroUsuarioSegura();
        Transaction& holder = outro->holder;

        QStringList told;  // the connection's notices and the hook, in their order
        c.setLockWaitNotice(
            [&told](bool waiting) { told << (waiting ? QStringLiteral("waits") : QStringLiteral("over")); });
        c.setLockWaitHook([&] {
            told << QStringLiteral("hook");
            if (holder.isActive())
                termina(holder, t.fim);
        });
        std::optional<Error> failure;
        {
            Transaction waiting(c);
            try {
                waiting.execute(QStringLiteral("UPDATE T_ESPERA SET S = 3 WHERE ID = 1"));
                waiting.commit();
            } catch (const Error& e) {
                failure = e;
            }
        }
        c.setLockWaitHook({});
        c.setLockWaitNotice({});
        ASSERT_TRUE(failure.has_value()) << "the update ran again after the holder's end";
        EXPECT_TRUE(failure->isLockConflict()) << failure->text().toStdString();
        EXPECT_EQ(told.join(u','), QStringLiteral("waits,hook,over"));
        EXPECT_EQ(valor(), t.valorQueFica);

        // Saved again, nobody holding the row: it goes through.
        Transaction again(c);
        EXPECT_EQ(again.execute(QStringLiteral("UPDATE T_ESPERA SET S = 3 WHERE ID = 1")), 1);
        again.commit();
        EXPECT_EQ(valor(), 3);
    }
}

}  // namespace
