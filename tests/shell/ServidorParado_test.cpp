// The server stops in the middle of a register save: the save fails as a dropped connection, nothing
// of it is in the database, and after the server is back a new attachment saves the same edit. The
// server restarts while the program stands idle: the first save after it saves.
// Needs a Firebird server of its own (scripts/firebird-server.sh), which these tests start and stop.

#include "ProgramaNoServidor.h"
#include "TestDatabase.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Statement.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/ErrorExplanations.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace karvo;
using dataset::DataSet;

using test::ServidorProprio;

TEST(ServidorParadoTest, ASaveCutByTheServerStoppingLeavesNothingAndWorksAfterReconnect) {
    if (const QString motivo = test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();

    QTemporaryDir dados;
    QTemporaryDir estado;
    ASSERT_TRUE(dados.isValid() && estado.isValid());
    test::abreAoServidor(dados.path());
    const QString arquivo = QDir(dados.path()).filePath(QStringLiteral("PARADO.FDB"));
    {
        db::ConnectParams local;
        local.database = arquivo;
        auto c = db::Connection::create(local, 8192, false);
        c->execute(
            QStringLiteral("CREATE TABLE RESP (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
        c->execute(QStringLiteral("INSERT INTO RESP VALUES (1, 'Ana')"));
        c->execute(QStringLiteral("INSERT INTO RESP VALUES (2, 'Bia')"));
        c->detach();
    }
    test::abreAoServidor(arquivo);

    ServidorProprio servidor(QDir(estado.path()).filePath(QStringLiteral("servidor")), 2);
    ASSERT_TRUE(servidor.iniciar()) << servidor.saida().toStdString();
    auto conexao = db::Connection::attach(servidor.params(arquivo));
    std::unique_ptr<db::Connection> depois;  // the attachment after the server is back
    DataSet ds;
    ds.setConnection(conexao.get());
    ds.setCommandText(QStringLiteral("SELECT * FROM RESP ORDER BY CODIGO"));
    ds.setUpdateTable({QStringLiteral("RESP"), {QStringLiteral("CODIGO")}, {}, {}});
    ds.open();
    ds.first();
    ds.edit();
    ds.setValue("NOME", QStringLiteral("Ana Maria"));
    ds.post();
    ds.next();
    ds.edit();
    ds.setValue("NOME", QStringLiteral("Beatriz"));
    ds.post();

    // The save's transaction is under way when the server stops.
    auto tx = std::make_unique<db::Transaction>(*conexao);
    servidor.parar();
    std::optional<db::Error> erro;
    try {
        const dataset::ApplyResult r = ds.applyUpdates(*tx);
        if (!r.failures.empty())
            erro = r.failures.front().error;
        tx->commit();
    } catch (const db::Error& e) {
        erro = e;
    }
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->isConnectionLost()) << erro->text().toStdString();
    EXPECT_TRUE(
        shell::describeSaveError(*erro).startsWith(QString::fromUtf8("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
    tx.reset();
    ds.revertApply();
    EXPECT_EQ(ds.changeCount(), 2);  // the edits are still in the table

    // The server is back: a new attachment finds nothing half-saved and saves the edits.
    ASSERT_TRUE(servidor.iniciar()) << servidor.saida().toStdString();
    depois = db::Connection::attach(servidor.params(arquivo));
    auto nomes = [&] {
        db::Transaction rd(*depois, db::Transaction::Mode::ReadOnly);
        db::Statement s(*depois, QStringLiteral("SELECT NOME FROM RESP ORDER BY CODIGO"));
        s.execute(rd);
        QStringList out;
        while (s.next())
            out << s.value(0).toString();
        return out;
    };
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia")}));
    ds.setConnection(depois.get());
    {
        db::Transaction tx2(*depois);
        const dataset::ApplyResult r = ds.applyUpdates(tx2);
        EXPECT_EQ(r.failed, 0);
        tx2.commit();
    }
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("Ana Maria"), QStringLiteral("Beatriz")}));
    depois->detach();
    servidor.parar();
}

// The office's server restarted while a register window stood open with its rows read: the data
// module's attachment is gone without the program knowing. The window's first read and the first
// "Confirmar" run on a new attachment (no "FALHA DE CONEXÃO" to try again after), and the window's
// table, prepared before, reads through the new one afterwards.
TEST(ServidorParadoTest, AfterARestartWhileIdleTheFirstSaveSavesTheEdit) {
    if (const QString motivo = test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();

    test::ProgramaNoServidor inst(4);
    const QString arquivo = inst.arquivo();
    {
        db::ConnectParams local;
        local.database = arquivo;
        auto c = db::Connection::create(local, 8192, false);
        c->execute(
            QStringLiteral("CREATE TABLE RESP (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
        c->execute(QStringLiteral("INSERT INTO RESP VALUES (1, 'Ana')"));
        c->detach();
    }
    test::abreAoServidor(arquivo);
    ServidorProprio& servidor = inst.servidor();
    ASSERT_TRUE(inst.iniciar()) << servidor.saida().toStdString();

    shell::TDM dm;
    DataSet tabela;  // as a register window keeps its table
    tabela.setConnection(&dm.Conexao());
    tabela.setCommandText(QStringLiteral("SELECT * FROM RESP ORDER BY CODIGO"));
    tabela.setUpdateTable({QStringLiteral("RESP"), {QStringLiteral("CODIGO")}, {}, {}});
    tabela.open();
    tabela.first();
    tabela.edit();
    tabela.setValue("NOME", QStringLiteral("Ana Maria"));

    ASSERT_TRUE(inst.reinicia()) << servidor.saida().toStdString();

    // A window reads before it saves (the entity window checks the organ): through the data module's
    // connection, on a transaction of its own.
    {
        db::Transaction tx(dm.Conexao(), db::Transaction::Mode::ReadOnly);
        EXPECT_EQ(tx.scalar(QStringLiteral("SELECT COUNT(*) FROM RESP")).toInt(), 1);
        tx.commit();
    }
    const shell::ConfirmResult r = shell::confirmChanges(dm, shell::pendingChangesOf(tabela));
    EXPECT_TRUE(r.committed) << r.motivo().toStdString();
    EXPECT_FALSE(r.error.has_value());
    tabela.refresh();
    ASSERT_EQ(tabela.recordCount(), 1);
    EXPECT_EQ(tabela.value("NOME").toString(), QStringLiteral("Ana Maria"));
    {
        auto outra = inst.outraConexao();
        db::Transaction rd(*outra, db::Transaction::Mode::ReadOnly);
        EXPECT_EQ(rd.scalar(QStringLiteral("SELECT NOME FROM RESP WHERE CODIGO = 1")).toString(),
                  QStringLiteral("Ana Maria"));
        rd.commit();
        outra->detach();
    }
    // A report's print starts on the same live connection: nothing is attached anew.
    db::Connection* atual = &dm.Conexao();
    EXPECT_EQ(&dm.ConexaoViva(), atual);
    tabela.close();
    dm.Close();
    servidor.parar();
}
