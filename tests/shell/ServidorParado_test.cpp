// The server stops in the middle of a register save: the save fails as a dropped connection, nothing
// of it is in the database, and after the server is back a new attachment saves the same edit.
// Needs a Firebird server of its own (scripts/firebird-server.sh), which this test starts and stops.

#include "ServidorProprio.h"
#include "TestDatabase.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Statement.h"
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
