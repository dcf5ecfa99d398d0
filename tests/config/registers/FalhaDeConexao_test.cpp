// The attachment is ended in the middle of a save or a delete, as a server restart or an administrator
// ends it (here between the first two steps of waiting on a row another user holds, where a server may
// then never read the next request): the window tells it in one box, its own failure heading the
// connection's, nothing is written, and the connection every window holds is attached anew. Several
// rounds in a row on the same connection, so that each loss after the first meets an attachment made in
// place of a lost one and is told as the first was; a round that waits on the server fails the test.
#include "../../shell/ProgramaNoServidor.h"
#include "../ConfigFixture.h"
#include "Vigia.h"
#include "config/registers/UCadDecretoPregao.h"
#include "config/registers/UFundos.h"
#include "config/registers/UMunicipio.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

struct CasoDeQueda {
    const char* nome;
    const char* prepara;  // the rows the case starts from
    const char* segura;   // the other user's update that holds the row
    const char* confere;  // the row, as stored: the same before and after
    const char* falha;    // the window's own failure, heading the box
    std::function<void(shell::TDM&, MessageBox::Recorder&)> age;  // opens the window, clears, acts
};

// The boxes shown, but for the question before a delete.
QList<karvo::ui::Box> caixasDaFalha(const MessageBox::Recorder& boxes) {
    QList<karvo::ui::Box> caixas;
    for (const auto& b : boxes.boxes())
        if (!(b.box.buttons & QMessageBox::Yes))
            caixas << b.box;
    return caixas;
}

// One box for the failure: the window's own heading the connection's.
void umaCaixa(const MessageBox::Recorder& boxes, const QString& falha) {
    const QList<karvo::ui::Box> depois = caixasDaFalha(boxes);
    ASSERT_EQ(depois.size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(
        depois.at(0).text.startsWith(falha + QStringLiteral("\r\rFALHA DE CONEXÃO. TENTE NOVAMENTE!!")))
        << depois.at(0).text.toStdString();
    EXPECT_EQ(depois.at(0).caption, QStringLiteral("Erro"));
}

void digitaFundo(TFrmFundos& w, const QString& nome) {
    w.DBNOME->setText(nome);
    emit w.DBNOME->textEdited(nome);
}

TEST(FalhaDeConexao, ASaveOrDeleteCutByTheServerIsToldInOneBox) {
    const CasoDeQueda casos[] = {
        {"Fundos, Ok",
         "DELETE FROM CADFUNDO; INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES ('02', "
         "'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL', 'FMAS');",
         "UPDATE CADFUNDO SET NOMEFUNDO = NOMEFUNDO WHERE FUNDO = '02'",
         "SELECT NOMEFUNDO FROM CADFUNDO WHERE FUNDO = '02'", "Erro ao Gravar os Dados!",
         [](shell::TDM& dm, MessageBox::Recorder& boxes) {
             TFrmFundos w(dm);
             w.show();
             w.cdsFundos().locate("FUNDO", {"02"});
             boxes.clear();
             w.DBGrid1DblClick();
             digitaFundo(w, QStringLiteral("FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL E CIDADANIA"));
             w.btnOK->click();
         }},
        {"Fundos, Excluir",
         "DELETE FROM CADFUNDO; INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES ('01', "
         "'FUNDO MUNICIPAL DE SAÚDE', 'FMS');",
         "UPDATE CADFUNDO SET NOMEFUNDO = NOMEFUNDO WHERE FUNDO = '01'",
         "SELECT NOMEFUNDO FROM CADFUNDO WHERE FUNDO = '01'", "Erro ao Excluir o Fundo!",
         [](shell::TDM& dm, MessageBox::Recorder& boxes) {
             TFrmFundos w(dm);
             w.show();
             w.cdsFundos().locate("FUNDO", {"01"});
             boxes.clear();
             MessageBox::setNextAnswer(QMessageBox::Yes);
             w.BitBtn3->click();
         }},
        {"Município", "UPDATE CADCLI SET COD_MUNIC = NULL;", "UPDATE CADCLI SET COD_MUNIC = COD_MUNIC",
         "SELECT COALESCE(CAST(COD_MUNIC AS VARCHAR(10)), 'nulo') FROM CADCLI",
         "Erro ao Gravar o Registro do Municipio!",
         [](shell::TDM& dm, MessageBox::Recorder& boxes) {
             TFrmMunicipio::IndiceComboMun = 0;
             TFrmMunicipio w(dm);
             w.show();
             boxes.clear();  // the municipality is asked for
             w.ComboMUN->setCurrentIndex(1);
             emit w.ComboMUN->activated(1);
         }},
        {"Decreto, Excluir",
         "DELETE FROM CADDECRETOPREGAO; INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', "
         "'2014-01-03');",
         "UPDATE CADDECRETOPREGAO SET TIPO = TIPO WHERE NUMERO = 7",
         "SELECT COUNT(*) FROM CADDECRETOPREGAO WHERE NUMERO = 7", "Erro ao Excluir o Registro!",
         [](shell::TDM& dm, MessageBox::Recorder& boxes) {
             TFrmCadDecretoPregao w(dm);
             w.show();
             boxes.clear();
             MessageBox::setNextAnswer(QMessageBox::Yes);
             w.BtnExcluirClick();
         }},
    };
    // One installation for every round: the data module's connection object stays the same, so each
    // loss after the first meets a connection that has attached anew after a loss.
    test::Instalacao inst{{QStringLiteral("db/demo")}, QStringLiteral("tests/fixtures/config/tabelas")};
    db::Connection& conexao = inst.dm->Conexao();
    QVariant anterior;
    for (int rodada = 1; rodada <= 3; ++rodada) {
        for (const CasoDeQueda& caso : casos) {
            SCOPED_TRACE(caso.nome);
            SCOPED_TRACE(rodada);
            inst.run(QString::fromUtf8(caso.prepara));
            const QString confere = QString::fromUtf8(caso.confere);
            const QVariant antes = inst.scalar(confere);
            ASSERT_TRUE(antes.isValid());

            QVariant id;
            {
                db::Transaction tx(conexao, db::Transaction::Mode::ReadOnly);
                id = tx.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
                tx.commit();
            }
            // The attachment the last round's handler made in place of the lost one.
            EXPECT_NE(id, anterior);
            anterior = id;
            const std::unique_ptr<db::Connection> outro = inst.db().attachAnother();
            db::Transaction segura(*outro);
            segura.execute(QString::fromUtf8(caso.segura));
            int quedas = 0;
            conexao.setLockWaitHook([&] {
                if (quedas++ == 0)
                    inst.db().connection().execute(
                        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
            });

            MessageBox::Recorder boxes;
            {
                const test::Vigia vigia("FalhaDeConexao: the window waited on the server after a loss");
                caso.age(*inst.dm, boxes);
            }
            conexao.setLockWaitHook({});
            MessageBox::clearNextAnswers();
            segura.rollback();

            EXPECT_EQ(quedas, 1);
            ASSERT_NO_FATAL_FAILURE(umaCaixa(boxes, QString::fromUtf8(caso.falha)));
            EXPECT_EQ(inst.scalar(confere), antes);
            EXPECT_EQ(&inst.dm->Conexao(), &conexao);
            EXPECT_FALSE(conexao.isLost());
            EXPECT_TRUE(conexao.isAlive());
        }
    }
}

// The server stops (or restarts) while Fundos saves or deletes and stays away a while: one box, the
// window's failure heading the connection's, and the list keeps the funds it showed, where it used to
// read them again at once and show a second box and an empty list ("Não há Fundos para Alterar!")
// until the window was opened again. Once the server is back, the same window changes a fund. The
// register base's delete (Decreto Pregão) shows one box too. A server of the test's own, really
// stopped and started.
TEST(FalhaDeConexaoNoServidor, TheListKeepsItsRowsAndOneBoxTellsTheFailure) {
    if (const QString motivo = test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    test::ProgramaNoServidor inst(11);
    test::copiaDemoParaOServidor(inst.arquivo());
    ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
    {
        const auto c = inst.outraConexao();
        c->execute(QStringLiteral("DELETE FROM CADFUNDO"));
        c->execute(
            QStringLiteral("INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES ('01', "
                           "'FUNDO MUNICIPAL DE SAÚDE', 'FMS')"));
        c->execute(
            QStringLiteral("INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES ('02', "
                           "'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL', 'FMAS')"));
        c->execute(QStringLiteral("DELETE FROM CADDECRETOPREGAO"));
        c->execute(
            QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03')"));
    }
    const auto le = [&](const char* sql) {
        const auto c = inst.outraConexao();
        db::Transaction tx(*c, db::Transaction::Mode::ReadOnly);
        return tx.scalar(QString::fromUtf8(sql)).toString();
    };
    const char* const kFundos =
        "SELECT LIST(FUNDO || '=' || NOMEFUNDO, '|') FROM (SELECT * FROM CADFUNDO ORDER BY FUNDO)";
    shell::ui::installApplicationIdentity();
    shell::TDM dm;
    dm.Open();

    // The other user who holds fund 02 (a server restart ends that attachment too).
    std::unique_ptr<db::Connection> outro;
    std::unique_ptr<db::Transaction> segura;
    const auto seguraOFundo = [&] {
        outro = inst.outraConexao();
        segura = std::make_unique<db::Transaction>(*outro);
        segura->execute(QStringLiteral("UPDATE CADFUNDO SET NOMEFUNDO = NOMEFUNDO WHERE FUNDO = '02'"));
    };
    const auto altera = [](TFrmFundos& w) {
        w.cdsFundos().locate("FUNDO", {"02"});
        w.DBGrid1DblClick();
        digitaFundo(w, QStringLiteral("FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL E CIDADANIA"));
        w.btnOK->click();
    };
    struct Caso {
        const char* nome;
        const char* falha;
        std::function<void(TFrmFundos&)> age;
    };
    const Caso casos[] = {
        {"Ok, the server stopped before", "Erro ao Gravar os Dados!",
         [&](TFrmFundos& w) {
             inst.servidor().parar();
             altera(w);
         }},
        {"Excluir, the server stopped before", "Erro ao Excluir o Fundo!",
         [&](TFrmFundos& w) {
             inst.servidor().parar();
             w.cdsFundos().locate("FUNDO", {"01"});
             MessageBox::setNextAnswer(QMessageBox::Yes);
             w.BitBtn3->click();
         }},
        {"Ok, the server stopped during the wait on another user's fund", "Erro ao Gravar os Dados!",
         [&](TFrmFundos& w) {
             seguraOFundo();
             dm.Conexao().setLockWaitHook([&] { inst.servidor().parar(); });
             altera(w);
         }},
        {"Ok, the server restarted during the wait on another user's fund", "Erro ao Gravar os Dados!",
         [&](TFrmFundos& w) {
             seguraOFundo();
             dm.Conexao().setLockWaitHook([&] { ASSERT_TRUE(inst.reinicia()); });
             altera(w);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString antes = le(kFundos);
        TFrmFundos w(dm);
        w.show();
        ASSERT_EQ(w.cdsFundos().recordCount(), 2);
        MessageBox::Recorder boxes;
        caso.age(w);
        dm.Conexao().setLockWaitHook({});
        MessageBox::clearNextAnswers();
        segura.reset();
        outro.reset();

        ASSERT_NO_FATAL_FAILURE(umaCaixa(boxes, QString::fromUtf8(caso.falha)));
        EXPECT_EQ(w.cdsFundos().recordCount(), 2);
        EXPECT_FALSE(w.emEdicao());

        if (!inst.servidor().pid()) {
            ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
        }
        EXPECT_EQ(le(kFundos), antes);
        // Back, the same window changes the fund: it is in the list, and "Ok" attaches anew.
        boxes.clear();
        altera(w);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(le("SELECT NOMEFUNDO FROM CADFUNDO WHERE FUNDO = '02'"),
                  QStringLiteral("FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL E CIDADANIA"));
        const auto c = inst.outraConexao();
        c->execute(
            QStringLiteral("UPDATE CADFUNDO SET NOMEFUNDO = 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL' "
                           "WHERE FUNDO = '02'"));
    }

    {
        SCOPED_TRACE("Decreto Pregão, Excluir, the server stopped before");
        TFrmCadDecretoPregao w(dm);
        w.show();
        ASSERT_EQ(w.table().recordCount(), 1);
        MessageBox::Recorder boxes;
        inst.servidor().parar();
        MessageBox::setNextAnswer(QMessageBox::Yes);
        w.BtnExcluirClick();
        MessageBox::clearNextAnswers();
        ASSERT_NO_FATAL_FAILURE(umaCaixa(boxes, QStringLiteral("Erro ao Excluir o Registro!")));
        EXPECT_EQ(w.table().recordCount(), 1);
        ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
        EXPECT_EQ(le("SELECT COUNT(*) FROM CADDECRETOPREGAO WHERE NUMERO = 7"), QStringLiteral("1"));
    }
    dm.Close();
}

}  // namespace
