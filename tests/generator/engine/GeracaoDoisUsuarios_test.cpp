// A monthly run of the demo municipality in a shared office: another user (a second attachment)
// editing what the run reads or writes, a second run of the same entity and month from another
// machine, and the server stopping in the middle of a run. The archive of a run with nobody else at
// work is the yardstick: a run that completes must give the same court files.
#include "../DemoRequest.h"
#include "ServidorProprio.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::db::Transaction;

namespace {

using Status = RunOutcome::Status;

const QString kZip = QStringLiteral("BALANCETE/BALANCETE_03.zip");

RunRequest pedidoMensal(const Folders& folders) {
    RunRequest request = demoMonthlyRequest(folders.output());
    return request;
}

int registrosDaGeracao(karvo::db::Connection& connection) {
    Transaction tx(connection, Transaction::Mode::ReadOnly);
    return tx.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_PRESTACAO_CONTAS WHERE MES_REF = 3")).toInt();
}

bool algumArquivoContem(const QMap<QString, QByteArray>& entries, const QByteArray& texto) {
    for (const QByteArray& content : entries)
        if (content.contains(texto))
            return true;
    return false;
}

class GeracaoDoisUsuariosTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        db = new karvo::test::TestDatabase({QStringLiteral("db/demo")});
        // The yardstick: a run with nobody else at work.
        Folders folders;
        RecordingObserver observer;
        Driver driver(environment(db->connection(), folders), observer, RunHooks::standard());
        const RunOutcome outcome = driver.BtnConfirmaClick(pedidoMensal(folders));
        ASSERT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();
        sozinho = zipEntries(folders.output() + u'/' + kZip);
        ASSERT_TRUE(sozinho.contains(QStringLiteral("ORGAO.TXT")));
        ASSERT_TRUE(algumArquivoContem(sozinho,
                                       "JO\xC3"
                                       "O DA SILVA"));  // the manager, in the court's code page
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        limite = db->connection().lockWaitLimit();
        // A run that meets a lock gives up after 2 s here, not the window's 20.
        db->connection().setLockWaitLimit(std::chrono::seconds(2));
    }
    void TearDown() override { db->connection().setLockWaitLimit(limite); }

    static karvo::test::TestDatabase* db;
    static QMap<QString, QByteArray> sozinho;
    std::chrono::milliseconds limite{};
};

karvo::test::TestDatabase* GeracaoDoisUsuariosTest::db = nullptr;
QMap<QString, QByteArray> GeracaoDoisUsuariosTest::sozinho;

// Another user has changed, and not yet saved, a row the run reads (the entity, a responsible person)
// or a counter the run numbers documents from (TCE_CONTROLE). The run does not take a half-saved edit:
// it reads what is saved and gives the same files, or, where it must write the row, waits and then
// stops with a message, leaving no file, no archive, no run record and no counter changed.
TEST_F(GeracaoDoisUsuariosTest, ARunWhileAnotherUserEditsReadsTheSavedRowsOrStopsClearly) {
    struct Caso {
        const char* nome;
        const char* edicao;  // the other user's edit, not saved
        bool concluida;
    };
    const Caso casos[] = {
        {"entidade", "UPDATE TABEMPRESA SET NOME = 'EDITANDO', CGC = '99.999.999/0001-91' WHERE EMPRESA = 1",
         true},
        {"responsaveis",
         "UPDATE RESPONSAVEIS SET NOME = 'EDITANDO', CPF = '999.999.999-99' WHERE EMPRESA = 1", true},
        {"tce_controle",
         "UPDATE TCE_CONTROLE SET CONTROLE = '99' WHERE UF = 'MS' AND EMPRESA = 1 AND TIPO_CONTROLE = "
         "'RECIBO'",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto contadores = [&] {
            Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
            return tx
                .scalar(QStringLiteral("SELECT LIST(TIPO_CONTROLE || '=' || CONTROLE, ',') FROM TCE_CONTROLE "
                                       "WHERE EMPRESA = 1"))
                .toString();
        };
        const QString contadoresAntes = contadores();
        const int registros = registrosDaGeracao(db->connection());
        Folders folders;
        RecordingObserver observer;
        Driver driver(environment(db->connection(), folders), observer, RunHooks::standard());

        const std::unique_ptr<karvo::db::Connection> outro = db->attachAnother();
        Transaction edicao(*outro);
        edicao.execute(QString::fromLatin1(c.edicao));
        const RunOutcome outcome = driver.BtnConfirmaClick(pedidoMensal(folders));
        edicao.rollback();

        if (c.concluida) {
            EXPECT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();
            const auto entries = zipEntries(folders.output() + u'/' + kZip);
            EXPECT_EQ(entries, sozinho);
            EXPECT_FALSE(algumArquivoContem(entries, "EDITANDO"));
            EXPECT_EQ(registrosDaGeracao(db->connection()), registros + 1);
            continue;
        }
        EXPECT_EQ(outcome.status, Status::Failed);
        ASSERT_FALSE(observer.messages.isEmpty());
        EXPECT_EQ(observer.messages.last().caption, QStringLiteral("ERRO"));
        EXPECT_TRUE(observer.messages.last().text.startsWith(
            QStringLiteral("Outro usuário está alterando um registro que a geração precisa gravar")))
            << observer.messages.last().text.toStdString();
        EXPECT_FALSE(QDir(folders.output() + QStringLiteral("/BALANCETE")).exists());
        EXPECT_EQ(registrosDaGeracao(db->connection()), registros);
        EXPECT_EQ(contadores(), contadoresAntes);
    }
}

// Two accountants generate the same entity and month from two machines into two folders: the second
// run starts and ends while the first is writing its files. Both complete with the same court files,
// and each leaves its run record.
TEST_F(GeracaoDoisUsuariosTest, TwoRunsOfTheSameMonthAtOnceBothCompleteWithTheSameFiles) {
    const int registros = registrosDaGeracao(db->connection());
    const std::unique_ptr<karvo::db::Connection> outro = db->attachAnother();
    outro->setLockWaitLimit(std::chrono::seconds(2));
    Folders primeira, segunda;
    RecordingObserver observador1, observador2;
    Driver driver1(environment(db->connection(), primeira), observador1, RunHooks::standard());
    Driver driver2(environment(*outro, segunda), observador2, RunHooks::standard());
    std::optional<RunOutcome> outcome2;
    observador1.onEvents = [&] {
        // In the middle of the first run's files (its third file has started).
        if (!outcome2 && observador1.rows.size() >= 3)
            outcome2 = driver2.BtnConfirmaClick(pedidoMensal(segunda));
    };
    const RunOutcome outcome1 = driver1.BtnConfirmaClick(pedidoMensal(primeira));

    ASSERT_TRUE(outcome2.has_value());
    EXPECT_EQ(outcome1.status, Status::Completed) << observador1.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(outcome2->status, Status::Completed) << observador2.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(zipEntries(primeira.output() + u'/' + kZip), sozinho);
    EXPECT_EQ(zipEntries(segunda.output() + u'/' + kZip), sozinho);
    EXPECT_EQ(registrosDaGeracao(db->connection()), registros + 2);
}

// The server stops in the middle of a run (the office's server restarted, the network cut): the run
// ends with the connection's message, says nothing of success, makes no archive, leaves no part of
// the file it was writing and no run record; with the server back, the next run attaches anew and
// runs it whole.
TEST_F(GeracaoDoisUsuariosTest, AServerStoppingInTheMiddleOfARunLeavesNothingHalfWritten) {
    if (const QString motivo = karvo::test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    QTemporaryDir dados, estado;
    ASSERT_TRUE(dados.isValid() && estado.isValid());
    // A demo database of its own for the server of this test.
    const QString arquivo = QDir(dados.path()).filePath(QStringLiteral("DEMO.FDB"));
    karvo::test::copiaDemoParaOServidor(arquivo);
    karvo::test::ServidorProprio servidor(QDir(estado.path()).filePath(QStringLiteral("servidor")), 3);
    ASSERT_TRUE(servidor.iniciar()) << servidor.saida().toStdString();

    Folders folders;
    const std::unique_ptr<karvo::db::Connection> conexao =
        karvo::db::Connection::attach(servidor.params(arquivo));
    const int registros = registrosDaGeracao(*conexao);
    RecordingObserver observer;
    RunEnvironment ambiente = environment(*conexao, folders);
    // As the window does through the data module: the same connection attached anew after the drop,
    // with the password of the server's new start.
    conexao->setNewAttachmentParams([&] { return servidor.params(arquivo); });
    ambiente.reconnect = [&] {
        if (!conexao->isAlive())
            conexao->reattach();
    };
    Driver driver(ambiente, observer, RunHooks::standard());
    observer.onEvents = [&] {
        if (observer.rows.size() == 3)
            servidor.parar();
    };
    RunOutcome outcome = driver.BtnConfirmaClick(pedidoMensal(folders));

    EXPECT_EQ(outcome.status, Status::Failed);
    ASSERT_FALSE(observer.messages.isEmpty());
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("ERRO"));
    EXPECT_TRUE(observer.messages.last().text.contains(QStringLiteral("FALHA DE CONEXÃO")))
        << observer.messages.last().text.toStdString();
    for (const RunMessage& m : observer.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("Sucesso"))) << m.text.toStdString();
    EXPECT_FALSE(QFile::exists(folders.output() + u'/' + kZip));
    // The file being written when the server stopped is not left behind, in part or whole.
    ASSERT_GE(observer.rows.size(), 3);
    const FileRow cortado = observer.rows.last();
    EXPECT_EQ(cortado.status, QStringLiteral("ARQUIVO NÃO GERADO!"));
    EXPECT_FALSE(QFile::exists(folders.output() + QStringLiteral("/BALANCETE/") + cortado.arquivo))
        << cortado.arquivo.toStdString();

    // With the server back, the same window's next run attaches anew and runs the month whole.
    ASSERT_TRUE(servidor.iniciar()) << servidor.saida().toStdString();
    observer.onEvents = {};
    outcome = driver.BtnConfirmaClick(pedidoMensal(folders));
    EXPECT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(driver.environment().connection, conexao.get());
    EXPECT_EQ(zipEntries(folders.output() + u'/' + kZip), sozinho);
    EXPECT_EQ(registrosDaGeracao(*conexao), registros + 1);
    conexao->detach();
}

}  // namespace

namespace {

// The window stood idle while its attachment was ended on the server (a restart, an administrator):
// the first "Confirmar" asks the connection first, attaches anew and runs the month whole; a run
// whose database cannot be reached does not start, says so, and writes nothing.
TEST_F(GeracaoDoisUsuariosTest, TheFirstRunAfterTheConnectionDroppedWhileIdleRunsWhole) {
    const int registros = registrosDaGeracao(db->connection());
    Folders folders;
    RecordingObserver observer;
    const std::unique_ptr<karvo::db::Connection> conexao = db->attachAnother();
    RunEnvironment ambiente = environment(*conexao, folders);
    int anexos = 0;
    ambiente.reconnect = [&] {
        if (conexao->isAlive())
            return;
        ++anexos;
        conexao->reattach();
    };
    Driver driver(ambiente, observer, RunHooks::standard());

    db->endAttachmentOf(*conexao);
    const RunOutcome outcome = driver.BtnConfirmaClick(pedidoMensal(folders));
    EXPECT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(anexos, 1);
    EXPECT_EQ(driver.environment().connection, conexao.get());
    EXPECT_EQ(zipEntries(folders.output() + u'/' + kZip), sozinho);
    EXPECT_EQ(registrosDaGeracao(db->connection()), registros + 1);

    // A live connection is kept: the next click attaches nothing new.
    RunRequest semTipo = pedidoMensal(folders);
    semTipo.kind.reset();
    EXPECT_EQ(driver.BtnConfirmaClick(semTipo).status, Status::Refused);
    EXPECT_EQ(anexos, 1);
}

TEST_F(GeracaoDoisUsuariosTest, ARunWhoseDatabaseCannotBeReachedDoesNotStart) {
    const int registros = registrosDaGeracao(db->connection());
    Folders folders;
    RecordingObserver observer;
    const std::unique_ptr<karvo::db::Connection> conexao = db->attachAnother();
    RunEnvironment ambiente = environment(*conexao, folders);
    // The server is still down: the new attachment is refused.
    conexao->setNewAttachmentParams([&] {
        karvo::db::ConnectParams p = db->params();
        p.database = QDir(folders.root.path()).filePath(QStringLiteral("NENHUMA.FDB"));
        return p;
    });
    ambiente.reconnect = [&] {
        if (!conexao->isAlive())
            conexao->reattach();
    };
    Driver driver(ambiente, observer, RunHooks::standard());
    db->endAttachmentOf(*conexao);

    const RunOutcome outcome = driver.BtnConfirmaClick(pedidoMensal(folders));
    EXPECT_EQ(outcome.status, Status::Failed);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("ERRO"));
    EXPECT_TRUE(observer.messages.last().text.startsWith(QStringLiteral(
        "FALHA DE CONEXÃO. TENTE NOVAMENTE!!\n\nNão foi possível conectar à base de dados: a geração não foi "
        "iniciada e nenhum arquivo foi gravado.")))
        << observer.messages.last().text.toStdString();
    EXPECT_TRUE(observer.messages.last().text.contains(QStringLiteral("\n\nDescrição do problema:\n")));
    EXPECT_TRUE(QDir(folders.output()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(folders.program()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(registrosDaGeracao(db->connection()), registros);
    EXPECT_FALSE(driver.isRunning());
}

// The office's server restarted while the window stood idle: the first run after it attaches anew
// and completes, where it used to fail once with "FALHA DE CONEXÃO".
TEST_F(GeracaoDoisUsuariosTest, TheFirstRunAfterTheServerRestartedWhileIdleCompletes) {
    if (const QString motivo = karvo::test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    QTemporaryDir dados, estado;
    ASSERT_TRUE(dados.isValid() && estado.isValid());
    const QString arquivo = QDir(dados.path()).filePath(QStringLiteral("DEMO.FDB"));
    karvo::test::copiaDemoParaOServidor(arquivo);
    // A port of its own: a server stopped by the test before is not waited on.
    karvo::test::ServidorProprio servidor(QDir(estado.path()).filePath(QStringLiteral("servidor")), 5);
    ASSERT_TRUE(servidor.iniciar()) << servidor.saida().toStdString();

    Folders folders;
    RecordingObserver observer;
    const std::unique_ptr<karvo::db::Connection> conexao =
        karvo::db::Connection::attach(servidor.params(arquivo));
    const int registros = registrosDaGeracao(*conexao);
    RunEnvironment ambiente = environment(*conexao, folders);
    conexao->setNewAttachmentParams([&] { return servidor.params(arquivo); });
    int anexos = 0;
    ambiente.reconnect = [&] {
        if (conexao->isAlive())
            return;
        ++anexos;
        conexao->reattach();
    };
    Driver driver(ambiente, observer, RunHooks::standard());

    servidor.parar();
    ASSERT_TRUE(servidor.iniciar()) << servidor.saida().toStdString();
    const RunOutcome outcome = driver.BtnConfirmaClick(pedidoMensal(folders));
    EXPECT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();
    for (const RunMessage& m : observer.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("FALHA DE CONEXÃO"))) << m.text.toStdString();
    EXPECT_EQ(anexos, 1);
    EXPECT_EQ(zipEntries(folders.output() + u'/' + kZip), sozinho);
    EXPECT_EQ(registrosDaGeracao(*conexao), registros + 1);
    conexao->detach();
}

}  // namespace
