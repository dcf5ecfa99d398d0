// A server restart ends the attachment in the middle of a save or a delete (here at the first step of
// waiting on a row another user holds): the window tells it in one box, its own failure heading the
// connection's, nothing is written, and the connection every window holds is attached anew.
#include "../ConfigFixture.h"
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

void digitaFundo(TFrmFundos& w, const QString& nome) {
    w.DBNOME->setText(nome);
    emit w.DBNOME->textEdited(nome);
}

TEST(FalhaDeConexao, ASaveOrDeleteCutByTheServerIsToldInOneBox) {
    // Through a server, an attachment ended from another one while it waits on a lock can be left
    // without an answer to its next call; a server really stopped in the middle of a save is tested
    // with the save's box (shell/ui/FormHelpers_test).
    if (!test::serverHost().isEmpty())
        GTEST_SKIP() << "ends the attachment from another one: run on the embedded engine";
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
    for (const CasoDeQueda& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::Instalacao inst{{QStringLiteral("db/demo")}, QStringLiteral("tests/fixtures/config/tabelas")};
        inst.run(QString::fromUtf8(caso.prepara));
        const QString confere = QString::fromUtf8(caso.confere);
        const QVariant antes = inst.scalar(confere);
        ASSERT_TRUE(antes.isValid());

        db::Connection& conexao = inst.dm->Conexao();
        QVariant id;
        {
            db::Transaction tx(conexao, db::Transaction::Mode::ReadOnly);
            id = tx.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
            tx.commit();
        }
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
        caso.age(*inst.dm, boxes);
        conexao.setLockWaitHook({});
        MessageBox::clearNextAnswers();
        segura.rollback();

        EXPECT_EQ(quedas, 1);
        const QString falha = QString::fromUtf8(caso.falha);
        QList<karvo::ui::Box> depois;
        for (const auto& b : boxes.boxes())
            if (!(b.box.buttons & QMessageBox::Yes))  // not the question before a delete
                depois << b.box;
        ASSERT_EQ(depois.size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(
            depois.at(0).text.startsWith(falha + QStringLiteral("\r\rFALHA DE CONEXÃO. TENTE NOVAMENTE!!")))
            << depois.at(0).text.toStdString();
        EXPECT_EQ(depois.at(0).caption, QStringLiteral("Erro"));
        EXPECT_EQ(inst.scalar(confere), antes);
        EXPECT_EQ(&inst.dm->Conexao(), &conexao);
        EXPECT_TRUE(conexao.isAlive());
    }
}

}  // namespace
