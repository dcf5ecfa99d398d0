// Windows that stand open while the office's server restarts and another window saves across it: the
// program has one connection, which attaches anew in place, so every window reads on through the one
// it took when it opened. Needs a Firebird server of its own (scripts/firebird-server.sh).
#include "../config/ConfigFixture.h"
#include "../shell/ProgramaNoServidor.h"
#include "config/registers/UCadResponsavel.h"
#include "generator/ui/UGeraKarvo.h"
#include "platform/ui/MessageBox.h"
#include "shell/ui/uAppException.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace karvo;
using karvo::ui::MessageBox;

namespace {

// The generation window open (entity and month set), "Responsáveis" opened over it, a phone changed,
// the server restarted, "Ok" there and the window closed; then the entity picked again in the
// generation window: its organ and unit are read, no box.
TEST(JanelasNoReinicio, TheGenerationWindowReadsOnAfterResponsaveisSavedAcrossARestart) {
    if (const QString motivo = test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    test::ProgramaNoServidor inst(7);
    test::copiaDemoParaOServidor(inst.arquivo());
    test::copiaArquivo(QStringLiteral("db/demo/data/TIPO_ORGAO.XML"),
                       inst.dados() + QStringLiteral("ARQ2014/"));
    ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
    shell::ui::installApplicationIdentity();
    shell::TDM dm;
    dm.Open();
    MessageBox::Recorder boxes;

    auto gera = std::make_unique<generator::TFrmGeraKarvo>(generator::TFrmGeraKarvo::environment(dm));
    gera->show();
    ASSERT_EQ(gera->ComboTipoENT->count(), 2);
    gera->ComboTipoENT->setCurrentIndex(0);
    gera->ComboTipoENTChange();
    ASSERT_EQ(gera->ComboMes->count(), 3);  // the diary closed in March
    gera->ComboMes->setCurrentIndex(2);
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(gera->EdtOrgao->text(), QStringLiteral("01"));
    ASSERT_EQ(gera->EdtUnidade->text(), QStringLiteral("02"));

    {
        config::TFrmCadResponsavel responsaveis(dm, gera.get());
        responsaveis.show();
        responsaveis.PageControl->setCurrentIndex(1);
        ASSERT_GT(responsaveis.cdsLista().recordCount(), 0);
        responsaveis.DBGrid1->setCurrentIndex(responsaveis.DBGrid1->model()->index(0, 0));
        responsaveis.BitAlterarClick();
        ASSERT_TRUE(responsaveis.emEdicao());
        const QVariant codigo = responsaveis.cdsLista().value("CODIGO");
        responsaveis.campo("FONE")->clear();
        QTest::keyClicks(responsaveis.campo("FONE"), QStringLiteral("33214567"));

        ASSERT_TRUE(inst.reinicia()) << inst.servidor().saida().toStdString();

        responsaveis.BTNOkClick();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_FALSE(responsaveis.emEdicao());
        auto outra = inst.outraConexao();
        db::Transaction tx(*outra, db::Transaction::Mode::ReadOnly);
        EXPECT_EQ(tx.scalar(QStringLiteral("SELECT FONE FROM RESPONSAVEIS WHERE CODIGO = ?"), {codigo})
                      .toString()
                      .trimmed(),
                  QStringLiteral("33214567"));
        tx.commit();
        responsaveis.close();
    }

    // As the program's event loop does: what the window throws reaches the application's handler.
    EXPECT_TRUE(shell::ui::guarded(
        [&] {
            gera->ComboTipoENT->setCurrentIndex(1);
            gera->ComboTipoENTChange();
        },
        gera.get()));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(gera->EdtOrgao->text(), QStringLiteral("02"));
    EXPECT_EQ(gera->EdtUnidade->text(), QStringLiteral("03"));
    EXPECT_EQ(gera->ComboMes->count(), 3);  // its diary closed in March too
    gera.reset();
    dm.Close();
}

}  // namespace
