// The register cycle on its own, where a fault would hide behind the windows: the state after a
// failed save or delete, what "Cancelar" discards, the state a refused row leaves, and a table kept
// in a file, whose earlier edits a cancel must not undo.
#include "forms/CicloCadastro.h"
#include "../config/ConfigFixture.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace karvo;
using namespace karvo::forms;
using dataset::DataSet;
using Estado = CicloCadastro::Estado;

namespace {

class CicloTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One decree of its own, the demo's out of the way.
        inst.run(
            QStringLiteral("DELETE FROM CADDECRETOPREGAO; "
                           "INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
        tabela().close();
        tabela().open();
        tabela().first();
        QObject::connect(&ciclo, &CicloCadastro::estadoMudou, [this](Estado e) { mostrados << e; });
    }

    DataSet& tabela() { return inst.dm->CdsCadDecretoPregao(); }
    int decretos() { return inst.scalar(QStringLiteral("SELECT COUNT(*) FROM CADDECRETOPREGAO")).toInt(); }
    void preenche(int numero) {
        tabela().setValue(QStringLiteral("EMPRESA"), 1);
        tabela().setValue(QStringLiteral("NUMERO"), numero);
        tabela().setValue(QStringLiteral("TIPO"), QStringLiteral("1"));
        tabela().setValue(QStringLiteral("DATAEMISSAO"), QDate(2014, 2, 3));
        tabela().setValue(QStringLiteral("DATAPUBLICACAO"), QDate(2014, 2, 10));
    }
    // Confirmar, keeping what the window would be told.
    bool confirma() {
        return ciclo.confirmar([this](const CicloCadastro::Falha& f) { falhas << f.mensagem(); });
    }

    test::Instalacao inst;
    ui::MessageBox::Recorder boxes;
    CicloCadastro ciclo{*inst.dm, inst.dm->CdsCadDecretoPregao()};
    QList<Estado> mostrados;
    QStringList falhas;
};

TEST_F(CicloTest, AFailedSaveKeepsTheStateAndTheEditUntilCancelar) {
    struct Caso {
        const char* nome;
        bool incluir;
        int numero;  // 7 is the stored decree's number; 0 leaves the row without its fields
    };
    for (const Caso& c : {Caso{"chave_repetida", true, 7}, Caso{"campos_vazios", true, 0},
                          Caso{"alteracao_para_chave_repetida", false, 7}}) {
        SCOPED_TRACE(c.nome);
        if (!c.incluir) {
            inst.run(QStringLiteral(
                "INSERT INTO CADDECRETOPREGAO VALUES (1, 8, '1', '2014-01-02', '2014-01-03');"));
            tabela().refresh();
            ASSERT_TRUE(tabela().locate(QStringLiteral("NUMERO"), {8}));
        }
        const int antes = tabela().recordCount();
        mostrados.clear();
        falhas.clear();
        if (c.incluir) {
            ciclo.incluir();
            if (c.numero != 0)
                preenche(c.numero);
        } else {
            ciclo.alterar();
            tabela().setValue(QStringLiteral("NUMERO"), c.numero);
        }
        const Estado edicao = c.incluir ? Estado::Inclusao : Estado::Alteracao;
        EXPECT_EQ(mostrados, QList<Estado>{edicao});

        EXPECT_FALSE(confirma());
        ASSERT_EQ(falhas.size(), 1);
        EXPECT_FALSE(falhas.at(0).isEmpty());
        EXPECT_EQ(ciclo.estado(), edicao);
        EXPECT_EQ(mostrados, QList<Estado>{edicao});  // nothing else was shown
        EXPECT_NE(inst.dm->Erros, 0);
        EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
        if (c.numero != 0) {
            // The user's edit is still there, pending, for another attempt.
            EXPECT_EQ(tabela().value(QStringLiteral("NUMERO")).toInt(), c.numero);
            EXPECT_EQ(tabela().changeCount(), 1);
        }

        ciclo.cancelar();
        EXPECT_EQ(ciclo.estado(), Estado::Consulta);
        EXPECT_EQ(mostrados.last(), Estado::Consulta);
        EXPECT_EQ(tabela().changeCount(), 0);
        EXPECT_EQ(tabela().state(), DataSet::State::Browse);
        EXPECT_EQ(tabela().recordCount(), antes);
        if (!c.incluir) {
            EXPECT_TRUE(tabela().locate(QStringLiteral("NUMERO"), {8}));  // the change undone
        }
    }
    EXPECT_EQ(decretos(), 2);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A character the database cannot store is named before anything is written; the user's edit stays
// for a correction, and nothing changed silently in the database.
TEST_F(CicloTest, ACharacterOutsideWindows1252IsNamedAndTheEditKept) {
    ciclo.alterar();
    tabela().setValue(QStringLiteral("TIPO"), QStringLiteral("ő"));
    EXPECT_FALSE(confirma());
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas[0].startsWith(QStringLiteral("O campo \"TIPO\" contém o caractere \"ő\"")))
        << falhas[0].toStdString();
    EXPECT_EQ(ciclo.estado(), Estado::Alteracao);
    EXPECT_EQ(tabela().asString(QStringLiteral("TIPO")), QStringLiteral("ő"));
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT TIPO FROM CADDECRETOPREGAO WHERE NUMERO = 7")).toString(),
              QStringLiteral("1"));
    tabela().edit();
    tabela().setValue(QStringLiteral("TIPO"), QStringLiteral("2"));
    EXPECT_TRUE(confirma());
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT TIPO FROM CADDECRETOPREGAO WHERE NUMERO = 7")).toString(),
              QStringLiteral("2"));
}

// Another user holds the row: the save waits in steps (the window keeps painting), then fails with
// the lock explained; the edit stays for another attempt, which succeeds once the row is free.
TEST_F(CicloTest, ARowHeldByAnotherUserKeepsTheEditForARetry) {
    const std::unique_ptr<db::Connection> outro = inst.db().attachAnother();
    auto segura = std::make_unique<db::Transaction>(*outro);
    segura->execute(QStringLiteral("UPDATE CADDECRETOPREGAO SET TIPO = TIPO WHERE NUMERO = 7"));
    int pinturas = 0;
    // The wait gives up at the end of the step after the one in which the window painted, however
    // slow the machine: the paint lowers the limit.
    inst.dm->Conexao().setLockWaitHook([&] {
        ++pinturas;
        inst.dm->Conexao().setLockWaitLimit(std::chrono::milliseconds(0));
    });

    ciclo.alterar();
    tabela().setValue(QStringLiteral("TIPO"), QStringLiteral("2"));
    EXPECT_FALSE(confirma());
    EXPECT_GT(pinturas, 0);
    ASSERT_EQ(falhas.size(), 1);
    // Explained in Portuguese, as every save path does; the server's words only as the description.
    EXPECT_TRUE(falhas[0].startsWith(QString::fromUtf8(
        "Ocorreram Problemas e a operação foi cancelada!\r\rOutro usuário está alterando o mesmo registro.")))
        << falhas[0].toStdString();
    EXPECT_TRUE(falhas[0].contains(QStringLiteral("deadlock"), Qt::CaseInsensitive));
    EXPECT_EQ(ciclo.estado(), Estado::Alteracao);
    EXPECT_EQ(tabela().asString(QStringLiteral("TIPO")), QStringLiteral("2"));

    segura->rollback();
    tabela().edit();
    EXPECT_TRUE(confirma());
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT TIPO FROM CADDECRETOPREGAO WHERE NUMERO = 7")).toString(),
              QStringLiteral("2"));
}

// Another user saved the same row after this window read it: this save is refused with what to do,
// the other user's value stays and this edit is kept.
TEST_F(CicloTest, ARowSavedByAnotherUserMeanwhileIsNotOverwritten) {
    const std::unique_ptr<db::Connection> outro = inst.db().attachAnother();
    ciclo.alterar();
    tabela().setValue(QStringLiteral("DATAPUBLICACAO"), QDate(2014, 5, 5));
    outro->execute(
        QStringLiteral("UPDATE CADDECRETOPREGAO SET DATAPUBLICACAO = '2014-04-04' WHERE NUMERO = 7"));

    EXPECT_FALSE(confirma());
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas[0].startsWith(QString::fromUtf8("Outro usuário alterou este registro")))
        << falhas[0].toStdString();
    EXPECT_EQ(ciclo.estado(), Estado::Alteracao);
    EXPECT_EQ(tabela().value(QStringLiteral("DATAPUBLICACAO")).toDate(), QDate(2014, 5, 5));
    EXPECT_EQ(
        inst.scalar(QStringLiteral("SELECT DATAPUBLICACAO FROM CADDECRETOPREGAO WHERE NUMERO = 7")).toDate(),
        QDate(2014, 4, 4));
}

TEST_F(CicloTest, ASaveCorrectedAfterAFailureCommitsOnlyTheCorrection) {
    ciclo.incluir();
    preenche(7);
    ASSERT_FALSE(confirma());
    tabela().edit();
    tabela().setValue(QStringLiteral("NUMERO"), 9);
    EXPECT_TRUE(confirma());
    EXPECT_EQ(ciclo.estado(), Estado::Consulta);
    EXPECT_EQ(mostrados, (QList<Estado>{Estado::Inclusao, Estado::Consulta}));
    EXPECT_EQ(tabela().changeCount(), 0);
    EXPECT_EQ(inst.dm->Erros, 0);
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT COUNT(*) FROM CADDECRETOPREGAO WHERE NUMERO = 9")).toInt(),
              1);
    EXPECT_EQ(decretos(), 2);
}

// After "Cancelar", even of a save the database refused, the row the user was on is current again;
// a saved row is found again by its key once the table was read anew.
TEST_F(CicloTest, CancelarReturnsToTheRowTheUserWasOnAndTheSavedRowIsFoundAgain) {
    inst.run(
        QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 8, '1', '2014-01-02', '2014-01-03');"
                       "INSERT INTO CADDECRETOPREGAO VALUES (1, 9, '1', '2014-01-02', '2014-01-03');"));
    tabela().refresh();
    const auto numero = [this] { return tabela().value(QStringLiteral("NUMERO")).toInt(); };
    for (const bool incluir : {true, false}) {
        SCOPED_TRACE(incluir ? "inclusao" : "alteracao");
        ASSERT_TRUE(tabela().locate(QStringLiteral("NUMERO"), {9}));
        if (incluir) {
            ciclo.incluir();
            preenche(7);
        } else {
            ciclo.alterar();
            tabela().setValue(QStringLiteral("NUMERO"), 8);
        }
        ASSERT_FALSE(confirma());  // the key is taken
        ciclo.cancelar();
        EXPECT_EQ(numero(), 9);
        EXPECT_EQ(tabela().changeCount(), 0);
    }

    ciclo.incluir();
    preenche(10);
    ASSERT_TRUE(confirma());
    EXPECT_EQ(numero(), 10);
    tabela().close();
    tabela().open();
    EXPECT_TRUE(ciclo.voltaAoRegistro());
    EXPECT_EQ(numero(), 10);
    inst.run(QStringLiteral("DELETE FROM CADDECRETOPREGAO WHERE NUMERO = 10;"));
    tabela().refresh();
    tabela().first();
    const int primeiro = numero();
    EXPECT_FALSE(ciclo.voltaAoRegistro());  // gone: the table stays where it is
    EXPECT_EQ(numero(), primeiro);
}

TEST_F(CicloTest, ARefusedDeleteBringsTheRowBackAndKeepsTheState) {
    ciclo.alterar();  // a window may open the row for editing before it asks
    inst.run(QStringLiteral("DELETE FROM CADDECRETOPREGAO;"));  // another user was quicker
    const shell::ConfirmResult r = ciclo.excluir();
    EXPECT_FALSE(r.committed);
    EXPECT_FALSE((CicloCadastro::Falha{r, {}}.mensagem().isEmpty()));
    EXPECT_EQ(ciclo.estado(), Estado::Alteracao);
    EXPECT_EQ(tabela().recordCount(), 1);
    EXPECT_EQ(tabela().changeCount(), 0);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));

    inst.run(QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    EXPECT_TRUE(ciclo.excluir().committed);
    EXPECT_EQ(ciclo.estado(), Estado::Consulta);
    EXPECT_EQ(decretos(), 0);
}

TEST_F(CicloTest, ATableThatRefusesTheRowLeavesTheStateAlone) {
    tabela().close();
    EXPECT_ANY_THROW(ciclo.incluir());
    EXPECT_ANY_THROW(ciclo.alterar());
    EXPECT_FALSE(ciclo.temRegistroAtual());
    EXPECT_EQ(ciclo.estado(), Estado::Consulta);
    EXPECT_TRUE(mostrados.isEmpty());
}

// The organ rows live in a file: the in-memory table keeps every row added or changed before, and
// cancelling an edit must not take them back.
TEST(CicloArquivoTest, CancelarDropsOnlyTheEditInProgress) {
    test::Instalacao inst;
    DataSet orgaos;
    orgaos.createDataSet({dataset::FieldDef::integer("CodOrgao"), dataset::FieldDef::string("Orgao", 250)});
    CicloCadastro ciclo(*inst.dm, orgaos, CicloCadastro::Guarda::Arquivo);

    ciclo.incluir();
    orgaos.setValue(QStringLiteral("CodOrgao"), 1);
    orgaos.setValue(QStringLiteral("Orgao"), QStringLiteral("PREFEITURA"));
    EXPECT_TRUE(ciclo.confirmar(CicloCadastro::AvisoDeFalha{}));
    EXPECT_EQ(ciclo.estado(), CicloCadastro::Estado::Consulta);
    EXPECT_EQ(orgaos.state(), DataSet::State::Browse);

    ciclo.alterar();
    orgaos.setValue(QStringLiteral("Orgao"), QStringLiteral("OUTRO NOME"));
    ciclo.cancelar();
    EXPECT_EQ(ciclo.estado(), CicloCadastro::Estado::Consulta);
    ASSERT_EQ(orgaos.recordCount(), 1);
    EXPECT_EQ(orgaos.asString(QStringLiteral("Orgao")), QStringLiteral("PREFEITURA"));

    EXPECT_TRUE(ciclo.excluir().committed);
    EXPECT_EQ(orgaos.recordCount(), 0);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

}  // namespace
