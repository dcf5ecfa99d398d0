// The convention of the data-entry windows on "Confirmar": one transaction in TD, Erros, rollback
// on refused rows, and a lock conflict that rolls back and keeps the user's changes for a retry.
#include "shell/DataEntryTransaction.h"
#include "ShellTestSupport.h"
#include "shell/BaseDados.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

using namespace karvo;
using namespace karvo::shell;

namespace {

class Confirm : public ::testing::Test {
  protected:
    void SetUp() override {
        database.run(QStringLiteral("INSERT INTO CADCLI (CLNT1, CLNT2) VALUES ('TESTE', 'ANTES');"));
        folder.useDatabase(database);
    }

    QString clnt2() {
        db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
        return tr.scalar(QStringLiteral("SELECT CLNT2 FROM CADCLI")).toString();
    }

    // A window's pending edit of CLNT2, written by apply and kept until merge.
    struct Edit {
        QString value;
        bool pending = true;
        int merged = 0;
        PendingChanges changes() {
            PendingChanges c;
            c.hasChanges = [this] { return pending; };
            c.apply = [this](db::Transaction& tr) {
                tr.execute(QStringLiteral("UPDATE CADCLI SET CLNT2 = ?"), {value});
                return dataset::ApplyResult{1, 0, {}};
            };
            c.merge = [this] {
                pending = false;
                ++merged;
            };
            return c;
        }
    };

    test::TestDatabase database;
    test::ProgramFolder folder;
};

TEST_F(Confirm, SavesAndCommits) {
    TDM dm;
    Edit edit{QStringLiteral("DEPOIS")};
    const ConfirmResult r = confirmChanges(dm, edit.changes());
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.erros, 0);
    EXPECT_EQ(dm.Erros, 0);
    EXPECT_FALSE(dm.InTransaction(dm.TD));
    EXPECT_EQ(edit.merged, 1);
    EXPECT_EQ(clnt2(), QStringLiteral("DEPOIS"));
}

// The server restarted while the window stood idle (here the window's attachment is ended on the
// server): the first "Confirmar" saves the edit through a new attachment, and the window's table,
// read before, reads through it afterwards.
TEST_F(Confirm, TheFirstSaveAfterTheConnectionDroppedWhileIdleSavesTheEdit) {
    database.run(
        QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    TDM dm;
    dataset::DataSet tabela;  // as a register window keeps its table
    tabela.setConnection(&dm.Conexao());
    tabela.setCommandText(QStringLiteral("SELECT * FROM CADDECRETOPREGAO"));
    tabela.setUpdateTable({QStringLiteral("CADDECRETOPREGAO"),
                           {QStringLiteral("EMPRESA"), QStringLiteral("TIPO"), QStringLiteral("NUMERO")},
                           {},
                           {}});
    tabela.open();
    ASSERT_EQ(tabela.recordCount(), 1);
    tabela.edit();
    tabela.setValue(QStringLiteral("DATAPUBLICACAO"), QDate(2014, 1, 10));
    database.endAttachmentOf(dm.Conexao());

    const ConfirmResult r = confirmChanges(dm, pendingChangesOf(tabela));
    EXPECT_TRUE(r.committed) << r.motivo().toStdString();
    EXPECT_EQ(r.erros, 0);
    EXPECT_FALSE(r.error.has_value());
    {
        db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
        EXPECT_EQ(tr.scalar(QStringLiteral("SELECT DATAPUBLICACAO FROM CADDECRETOPREGAO")).toDate(),
                  QDate(2014, 1, 10));
    }
    // The window reloads its list after a save.
    EXPECT_EQ(tabela.connection(), &dm.Conexao());
    tabela.refresh();
    ASSERT_EQ(tabela.recordCount(), 1);
    EXPECT_EQ(tabela.value(QStringLiteral("DATAPUBLICACAO")).toDate(), QDate(2014, 1, 10));
    tabela.close();
}

TEST_F(Confirm, RefusedRowsRollBackEverything) {
    TDM dm;
    PendingChanges c;
    c.hasChanges = [] { return true; };
    c.apply = [](db::Transaction& tr) {
        tr.execute(QStringLiteral("UPDATE CADCLI SET CLNT2 = 'PARCIAL'"));
        return dataset::ApplyResult{1, 2, {}};  // two other rows refused
    };
    bool merged = false;
    bool reverted = false;
    c.merge = [&] { merged = true; };
    c.revert = [&] { reverted = true; };
    const ConfirmResult r = confirmChanges(dm, c);
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.erros, 2);
    EXPECT_EQ(dm.Erros, 2);
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(merged);
    EXPECT_TRUE(reverted);
    EXPECT_FALSE(dm.InTransaction(dm.TD));
    EXPECT_EQ(clnt2(), QStringLiteral("ANTES"));
}

TEST_F(Confirm, NothingPendingCommitsEvenAfterAFailedSave) {
    TDM dm;
    dm.Erros = 3;  // the last save of another window failed
    PendingChanges nothing;
    nothing.hasChanges = [] { return false; };
    nothing.apply = [](db::Transaction&) -> dataset::ApplyResult {
        throw std::logic_error("must not be called");
    };
    const ConfirmResult r = confirmChanges(dm, nothing);
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(dm.Erros, 0);
}

TEST_F(Confirm, UsesTheTransactionTheWindowAlreadyOpened) {
    TDM dm;
    dm.StartTransaction(dm.TD);
    dm.Transaction(dm.TD).execute(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'ABERTA'"));
    Edit edit{QStringLiteral("JUNTO")};
    EXPECT_TRUE(confirmChanges(dm, edit.changes()).committed);
    db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(tr.scalar(QStringLiteral("SELECT CLNT1 || '/' || CLNT2 FROM CADCLI")).toString(),
              QStringLiteral("ABERTA/JUNTO"));
}

// Another user changes the same row and commits while this save waits for it: Firebird answers
// with a deadlock (update conflict). The save is rolled back, the program goes on and the user's
// edit is still pending in the dataset; saving again is refused too, since the row no longer holds
// what the window read, so the other user's change is not overwritten.
TEST_F(Confirm, LockConflictRollsBackAndKeepsTheEditForARetry) {
    database.run(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'ANTES');"));
    TDM dm;
    db::Transaction idTr(dm.Conexao(), db::Transaction::Mode::ReadOnly);
    const QVariant attachment = idTr.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    idTr.commit();

    dataset::DataSet& entidades = dm.CdsEntidade();
    entidades.open();
    ASSERT_TRUE(entidades.locate(QStringLiteral("EMPRESA"), {1}));
    entidades.edit();
    entidades.setValue(QStringLiteral("NOME"), QStringLiteral("MEU"));

    auto other = database.attachAnother();
    auto otherTr = std::make_unique<db::Transaction>(*other);
    otherTr->execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'OUTRO USUARIO' WHERE EMPRESA = 1"));

    // Commits the other user's change once this save is waiting on its row lock (the monitoring
    // tables count a record wait before the wait starts; the conflict then follows for sure).
    std::atomic<bool> committed{false};
    std::thread otherUser([&] {
        auto monitor = database.attachAnother();
        // Bounded, so that a server that never reports the wait fails the test instead of hanging it.
        for (int poll = 0; poll < 20000; ++poll) {
            db::Transaction tr(*monitor, db::Transaction::Mode::ReadOnly);
            const QVariant waits =
                tr.scalar(QStringLiteral("SELECT SUM(R.MON$RECORD_WAITS) FROM MON$RECORD_STATS R "
                                         "JOIN MON$TRANSACTIONS T ON T.MON$STAT_ID = R.MON$STAT_ID "
                                         "WHERE T.MON$ATTACHMENT_ID = ?"),
                          {attachment});
            tr.commit();
            if (waits.toLongLong() > 0)
                break;
            QThread::yieldCurrentThread();
        }
        otherTr->commit();
        committed = true;
    });

    const ConfirmResult first = confirmChanges(dm, pendingChangesOf(entidades));
    otherUser.join();
    ASSERT_TRUE(committed);
    EXPECT_FALSE(first.committed);
    EXPECT_EQ(first.erros, 1);
    ASSERT_EQ(first.refused.size(), 1u);
    EXPECT_TRUE(first.refused.at(0).error.isLockConflict()) << first.refused.at(0).error.text().toStdString();
    EXPECT_TRUE(first.refused.at(0).error.text().toUpper().contains(QStringLiteral("DEADLOCK")));
    EXPECT_FALSE(dm.InTransaction(dm.TD));
    EXPECT_EQ(entidades.changeCount(), 1);  // the edit is still there
    EXPECT_EQ(entidades.asString(QStringLiteral("NOME")), QStringLiteral("MEU"));

    const ConfirmResult retry = confirmChanges(dm, pendingChangesOf(entidades));
    EXPECT_FALSE(retry.committed);
    EXPECT_EQ(retry.erros, 1);
    EXPECT_TRUE(retry.motivo().contains(QStringLiteral("Outro usuário alterou")))
        << retry.motivo().toStdString();
    EXPECT_EQ(entidades.changeCount(), 1);
    EXPECT_EQ(entidades.asString(QStringLiteral("NOME")), QStringLiteral("MEU"));
    db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(tr.scalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1")).toString(),
              QStringLiteral("OUTRO USUARIO"));
}

}  // namespace
