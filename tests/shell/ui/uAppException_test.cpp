// The application-wide handler and Tratar_Erro on real Firebird errors, with the boxes answered
// through the message seam.
#include "shell/ui/uAppException.h"
#include "../ShellTestSupport.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ShellErrors.h"
#include "shell/ui/Application.h"
#include "shell/ui/TrataErros.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace karvo;
using namespace karvo::shell;
using namespace karvo::shell::ui;
using karvo::ui::MessageBox;

namespace {

class Handler : public ::testing::Test {
  protected:
    // `resetProgramEnd` clears any end request left by an earlier test, such as the client-library
    // tests below. Each test gets one CADCLI row named TESTE, and the recorder captures boxes
    // instead of showing them.
    void SetUp() override {
        installApplicationIdentity();
        resetProgramEnd();
        database.run(QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('TESTE', '2014');"));
        folder.useDatabase(database);
    }
    // Reads this attachment's id in its own committed read-only transaction. It then deletes that
    // attachment's MON$ATTACHMENTS row through the test database's separate connection, which
    // makes Firebird cut the attachment.
    void dropAttachment(TDM& dm) {
        db::Transaction tr(dm.Conexao(), db::Transaction::Mode::ReadOnly);
        const QVariant id = tr.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        tr.commit();
        database.connection().execute(
            QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    }
    void readAcrossADrop(TDM& dm) {
        // The transaction is opened before the drop. The read that follows then runs on the cut
        // attachment and throws.
        db::Transaction tr(dm.Conexao(), db::Transaction::Mode::ReadOnly);
        dropAttachment(dm);
        tr.scalar(QStringLiteral("SELECT CLNT1 FROM CADCLI"));
    }
    test::TestDatabase database;
    test::ProgramFolder folder;
    MessageBox::Recorder boxes;
};

// The attachment is dropped in the middle of a read (dropped while idle, the read would attach anew).
// The connection is reopened in place: the one the other windows were given works again.
TEST_F(Handler, DroppedConnectionIsExplainedAndReopened) {
    TDM dm;
    db::Connection& conexao = dm.Conexao();
    // `guarded` returns false here because the read threw and the handler took over.
    EXPECT_FALSE(guarded([&] { readAcrossADrop(dm); }));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(
        boxes.boxes().at(0).box.text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    // The connection works again without the user doing anything else.
    EXPECT_TRUE(conexao.isAlive());
    // The same address means a reference handed out earlier to other windows still points at the
    // reopened connection.
    EXPECT_EQ(&dm.Conexao(), &conexao);
    EXPECT_EQ(dm.Cliente().CLNT1, QStringLiteral("TESTE"));
}

// One failure, one box: that the reconnect failed too is said in the connection's box. The next read
// tries again by itself, on the same connection.
TEST_F(Handler, ReconnectThatFailsIsExplainedInTheSameBox) {
    TDM dm;
    db::Connection& conexao = dm.Conexao();
    // The ini is repointed so that the handler's reconnect attempt fails.
    folder.writeIni({"Ano=2013", "SO_Servidor=LINUX", "Caminho_Base_Dados=" + folder.path() + "data/"});
    guarded([&] { readAcrossADrop(dm); });
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
    // The box separates its parts with '\r' and names the ini file it read, so the user sees which
    // settings failed.
    EXPECT_TRUE(
        texts.at(0).startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rNão foi possível "
                                              "efetuar a conexão com a base de dados\r\r"
                                              "Configurações lidas do arquivo \"") +
                               folder.path() + QStringLiteral("GALM.INI\".\r\rDescrição do problema: \r")))
        << texts.at(0).toStdString();
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    // Once the ini is restored, the next read reconnects by itself, without the handler running
    // again.
    folder.useDatabase(database);
    EXPECT_EQ(dm.Cliente().CLNT1, QStringLiteral("TESTE"));
    EXPECT_EQ(&dm.Conexao(), &conexao);
}

TEST_F(Handler, ServerErrorWithoutARuleShowsItsMessage) {
    TDM dm;
    // The server rejects the update with string right truncation. No specific rule covers that
    // error, so the generic prefix is followed by the server's own text.
    guarded([&] { dm.Conexao().execute(QStringLiteral("UPDATE CADCLI SET MEXER = 'ABCDE'")); });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().at(0).box.text.startsWith(QStringLiteral("O seguinte erro ocorreu...\rErro:")));
    EXPECT_TRUE(boxes.boxes().at(0).box.text.contains(QStringLiteral("string right truncation")));
}

TEST_F(Handler, MissingClientLibraryEndsTheProgram) {
    // The handler is called directly with the exception, outside any event loop. It must record
    // the end request and a non-zero status.
    AppException(std::make_exception_ptr(
        ClientLibraryMissing(QStringLiteral("libx.so"), QStringLiteral("não achou"))));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_TRUE(boxes.boxes().at(0).box.text.contains(QStringLiteral("(libx.so)")));
    EXPECT_TRUE(programEndRequested());
    EXPECT_NE(programEndStatus(), 0);
}

TEST_F(Handler, MissingClientLibraryEndsTheEventLoopWithAFailureStatus) {
    // The same exception raised inside a running loop must end that loop with a failure status.
    QTimer::singleShot(0, [] {
        AppException(std::make_exception_ptr(
            ClientLibraryMissing(QStringLiteral("libx.so"), QStringLiteral("não achou"))));
    });
    const int status = test::runLoop();
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -100);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(Handler, FolderThatCannotBeCreated) {
    // A folder error uses the generic prefix followed by the path that could not be created.
    AppException(std::make_exception_ptr(DirectoryError(QStringLiteral("/sem/permissao/RTM/"))));
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("O seguinte erro ocorreu...\rErro:Não é possível criar o diretório: "
                                         "/sem/permissao/RTM/")});
}

TEST_F(Handler, TratarErroExplainsARealKeyViolation) {
    TDM dm;
    // The row is inserted beforehand, so the identical insert below violates the key.
    database.run(QStringLiteral("INSERT INTO CONFIG_GALM (MODULO, PARAMETRO) VALUES ('VORNIS', 'X');"));
    try {
        dm.Conexao().execute(
            QStringLiteral("INSERT INTO CONFIG_GALM (MODULO, PARAMETRO) VALUES ('VORNIS', 'X')"));
        FAIL() << "no key violation";
    } catch (const db::Error& e) {
        // Tratar_Erro returns true for an error it recognises. The box text ends with the server's
        // message in upper case.
        EXPECT_TRUE(Tratar_Erro(e));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));
        EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.boxes().at(0).box.text,
                  QStringLiteral(
                      "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                      "cancelada.\r") +
                      e.text().toUpper());
    }
}

TEST_F(Handler, TratarErroReadsTheLockThroughTheDataModule) {
    database.run(
        QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ANA', BLOQMSG = 'Fechamento';"));
    // `dm` is never passed to Tratar_Erro. The test relies on Tratar_Erro finding the live data
    // module on its own to read the lock columns that were just set.
    TDM dm;
    const QString msg = QStringLiteral("exception 3\nFALHA CATASTRóFICA");
    Tratar_Erro(msg);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(
        boxes.texts().at(0).contains(QStringLiteral("Usuário responsável pelo bloqueio: ANA\rMensagem do "
                                                    "usuário: Fechamento")));
}

}  // namespace
