// The source-of-funds window: the demo's closed account listed with its marks, F2/F3/F4 filling the
// parts from the pick lists, "Confirmar" writing them (or, refused, keeping them), the search box and
// the findings file.
#include "config/codes/UConfigFonteRecurso.h"
#include "../ConfigFixture.h"
#include "config/codes/UPesqFonteRecurso.h"
#include "config/registers/UCadVinculo.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Each test gets a new fixture object, so a new installation and an empty recorder of message
// boxes. Windows are built per test by abre, so a test can first add rows or run a fixture.
class FonteRecursoTest : public ::testing::Test {
  protected:
    // Ficha 9077 goes into both DESDIS and DESORC with the same parts. Later tests read FONGRUPO
    // back from DESDIS to tell whether a write happened, and its category 339030 is what the
    // search "3390" finds.
    void SetUp() override {
        // An expense ficha with group and detail refused.
        inst.run(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (9077, 1, '339030', '3', '01', '888', '001');"
            "INSERT INTO DESORC (FICHA, EMPRESA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (9077, 1, '3', '01', '888', '001');");
    }
    // Tests that run an extra fixture call this only afterwards, so the window is built over the
    // changed data.
    std::unique_ptr<TFrmConfigFonteRecurso> abre() {
        auto w = std::make_unique<TFrmConfigFonteRecurso>(*inst.dm, nullptr, inst.tabelas(), inst.dados());
        w->show();
        return w;
    }
    // The key is the compound "Tipo;Ficha". The row is shown even on a miss, and the result is
    // returned so the caller can assert on it, since fundo reads the current record number.
    static bool vaiPara(TFrmConfigFonteRecurso& w, const QString& tipo, const QString& ficha) {
        const bool achou = w.CdsFonteRecurso().locate("Tipo;Ficha", {tipo, ficha});
        w.DbgFichas->showCurrentRow();
        return achou;
    }
    // Returns -1 when no grid column is bound to the field.
    static int coluna(TFrmConfigFonteRecurso& w, const QString& campo) {
        for (int c = 0; c < w.DbgFichas->model()->columnCount(); ++c)
            if (w.DbgFichas->fieldOfColumn(c) == campo)
                return c;
        return -1;
    }
    // Colours are asked for the current record in the unselected state, so a test must move to the
    // row with vaiPara first.
    static QColor fundo(TFrmConfigFonteRecurso& w, const QString& campo) {
        return w.DbgFichas->cellColors(w.CdsFonteRecurso().recNo(), coluna(w, campo), false).background;
    }
    QString fonte(const QString& conta) {
        return inst
            .scalar(
                "SELECT FONGRUPO || '.' || FONCODIGO || '.' || VINGRUPO || '.' || VINCODIGO FROM DESCON "
                "WHERE CONTA = ?",
                {conta})
            .toString();
    }
    // F3 on the current row, choosing `codigo` in the pick list.
    void escolheEspecificacao(TFrmConfigFonteRecurso& w, const QString& codigo) {
        // The handler is set up before the key press that opens the pick list. It checks the
        // list's title, moves to the code and confirms.
        test::quandoAbrirModal<TFrmPesqFonteRecurso>([codigo](TFrmPesqFonteRecurso* p) {
            EXPECT_EQ(p->LblTitulo->text(), "Pesquisa Fonte de Recurso - Especificação");
            EXPECT_TRUE(p->CdsPesquisa().locate("CODIGO", {codigo}));
            p->BtnConfirmar->click();
        });
        QTest::keyClick(w.DbgFichas, Qt::Key_F3);
    }
    // F4 on the current row, choosing the code of application `grupo`/`codigo`.
    void escolheVinculo(TFrmConfigFonteRecurso& w, const QString& grupo, const QString& codigo) {
        // Every tree item is visited, and each one whose text starts with "group code" becomes
        // current, so the last match wins. With grupo "002" and codigo "004", the prefix "002 004"
        // matches "002 004   SUS".
        test::quandoAbrirModal<TFrmPesqVinculo>([grupo, codigo](TFrmPesqVinculo* p) {
            for (QTreeWidgetItemIterator it(p->TreeView1); *it; ++it)
                if ((*it)->text(0).startsWith(grupo + u' ' + codigo))
                    p->TreeView1->setCurrentItem(*it);
            // The button is clicked even when nothing matched, confirming whatever item is
            // current.
            p->BtnConfirmar->click();
        });
        QTest::keyClick(w.DbgFichas, Qt::Key_F4);
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
};

TEST_F(FonteRecursoTest, TheClosedDemoAccountIsListedWithItsFailedPartsInRed) {
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), "Configurar Fonte de Recurso");
    EXPECT_EQ(w->LblTitulo->text(), "Listagem de Fontes de Recurso inválidas para a Categoria");
    EXPECT_EQ(w->LblRodape->text(),
              "Para a configuração das Fontes de Recursos, seguir a PORTARIA TC/MS Nº 69/2013 SUBANEXO VI");
    // Opening the window raises no message box.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_TRUE(vaiPara(*w, "BANCO", "9901"));
    dataset::DataSet& a = w->CdsFonteRecurso();
    EXPECT_EQ(a.asString("FonteRecurso"), "1.99.999");
    EXPECT_EQ(a.asString("FonteGrupo") + a.asString("FonteEspecificacao") + a.asString("FonteDetalhamento"),
              "1XXXXX");
    EXPECT_EQ(a.asString("Erro"), "Especificação Detalhamento Inválido");
    // Only the parts named in Erro are painted red; the group, which is not named, keeps another
    // colour.
    EXPECT_EQ(fundo(*w, "FonteEspecificacao"), QColor(255, 0, 0));
    EXPECT_EQ(fundo(*w, "FonteDetalhamento"), QColor(255, 0, 0));
    EXPECT_NE(fundo(*w, "FonteGrupo"), QColor(255, 0, 0));
    // The findings are in the data folder's file.
    dataset::DataSet arquivo;
    // The findings file is read back into its own DataSet, apart from the window's dataset.
    arquivo.loadFromFile(w->arquivoAchados());
    EXPECT_TRUE(arquivo.locate("Ficha", {"9901"}));
}

TEST_F(FonteRecursoTest, PickedPartsTurnGreenAndConfirmarWritesThem) {
    auto w = abre();
    ASSERT_TRUE(vaiPara(*w, "BANCO", "9901"));
    // F2 on a group that is not marked opens nothing.
    QTest::keyClick(w->DbgFichas, Qt::Key_F2);
    escolheEspecificacao(*w, "00");
    escolheVinculo(*w, "000", "000");
    dataset::DataSet& a = w->CdsFonteRecurso();
    EXPECT_EQ(a.asString("FonteEspecificacao"), "00");
    // The link pick fills detail and sub-detail, so choosing 000/000 gives "000000" across the two
    // fields.
    EXPECT_EQ(a.asString("FonteDetalhamento") + a.asString("FonteSubDetalhamento"), "000000");
    // Picked parts turn the light green C0DCC0.
    EXPECT_EQ(fundo(*w, "FonteEspecificacao"), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(fundo(*w, "FonteDetalhamento"), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(fonte("9901"), "1.99.999.001");  // nothing written before "Confirmar"

    w->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Atualização Efetuada!"});
    EXPECT_EQ(fonte("9901"), "1.00.000.000");
    // Checked again: the account is gone from the list, the ficha is still there.
    EXPECT_FALSE(a.locate("Ficha", {"9901"}));
    EXPECT_TRUE(a.locate("Ficha", {"9077"}));
}

TEST_F(FonteRecursoTest, ARefusedWriteBackKeepsEveryCorrectionPending) {
    // This fixture makes the expense-side write refuse, as the message checked below shows.
    inst.db().runFixture("config/desorc_fonte_recusa.sql");
    auto w = abre();
    ASSERT_TRUE(vaiPara(*w, "BANCO", "9901"));
    escolheEspecificacao(*w, "00");
    ASSERT_TRUE(vaiPara(*w, "DESPESA", "9077"));
    // On an expense row F2 opens the group list, and "2" is chosen for ficha 9077.
    test::quandoAbrirModal<TFrmPesqFonteRecurso>([](TFrmPesqFonteRecurso* p) {
        EXPECT_EQ(p->LblTitulo->text(), "Pesquisa Fonte de Recurso - Grupo");
        EXPECT_TRUE(p->CdsPesquisa().locate("CODIGO", {"2"}));
        p->BtnConfirmar->click();
    });
    QTest::keyClick(w->DbgFichas, Qt::Key_F2);
    EXPECT_EQ(w->CdsFonteRecurso().asString("FonteGrupo"), "2");

    w->BtnConfirma->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(
        boxes.texts().at(0).startsWith("Erro na atualização da Fonte de Recurso na Despesa.\rErro: "));
    // The bank account's correction, picked before the expense one, was not written either, and
    // DESDIS keeps group "3".
    EXPECT_EQ(fonte("9901"), "1.99.999.001");
    EXPECT_EQ(inst.scalar("SELECT FONGRUPO FROM DESDIS WHERE FICHA = 9077").toString(), "3");
    // Both rows still carry their picked values, so the corrections stay pending in the window.
    ASSERT_TRUE(vaiPara(*w, "DESPESA", "9077"));
    EXPECT_EQ(w->CdsFonteRecurso().asString("FonteGrupo"), "2");
    ASSERT_TRUE(vaiPara(*w, "BANCO", "9901"));
    EXPECT_EQ(w->CdsFonteRecurso().asString("FonteEspecificacao"), "00");
    // The pending corrections are in the findings file too.
    dataset::DataSet arquivo;
    arquivo.loadFromFile(w->arquivoAchados());
    ASSERT_TRUE(arquivo.locate("Ficha", {"9077"}));
    EXPECT_EQ(arquivo.asString("FonteGrupo"), "2");
}

TEST_F(FonteRecursoTest, TheSearchBoxFiltersCategoriesLiterally) {
    auto w = abre();
    const int todos = w->CdsFonteRecurso().recordCount();
    // "3390" matches the category 339030 of ficha 9077 only.
    QTest::keyClicks(w->CampoPesq, "3390");
    EXPECT_EQ(w->CampoPesq->text(), "3390");
    EXPECT_EQ(w->CdsFonteRecurso().recordCount(), 1);
    EXPECT_EQ(w->CdsFonteRecurso().asString("Ficha"), "9077");
    w->CampoPesq->clear();
    // "%" is matched as a character, not as a wildcard, so no category matches.
    QTest::keyClicks(w->CampoPesq, "%");
    EXPECT_EQ(w->CdsFonteRecurso().recordCount(), 0);
    // Backspace empties the box and every row comes back.
    QTest::keyClick(w->CampoPesq, Qt::Key_Backspace);
    EXPECT_EQ(w->CdsFonteRecurso().recordCount(), todos);
}

TEST_F(FonteRecursoTest, TheCodePickListOffersOnlyTheCriterionGroupsAndItsRegisterAddsCodes) {
    inst.run(
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'SAUDE');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '004', 'SUS');");
    TFrmPesqVinculo p(*inst.dm);
    // The criterion is a list of quoted group codes.
    p.vsCriterio = "'002'";
    p.show();
    ASSERT_EQ(p.TreeView1->topLevelItemCount(), 1);
    // Top-level items read "group   name" and children "group code   name", with three spaces
    // before the name.
    EXPECT_EQ(p.TreeView1->topLevelItem(0)->text(0), "002   SAUDE");
    EXPECT_EQ(p.TreeView1->topLevelItem(0)->child(0)->text(0), "002 004   SUS");
    // A pattern in the list leaves the tree unrestricted.
    p.vsCriterio = "'000','XXX'";
    p.CARREGA();
    // Here two groups come back.
    EXPECT_EQ(p.TreeView1->topLevelItemCount(), 2);
    // Only codes some ficha or account uses, within the criterion.
    p.vsCriterio = "'002'";
    // No ficha or account uses a code of group 002, so the tree empties. The second click unchecks
    // the box.
    p.ChkSomenteUsados->click();
    EXPECT_EQ(p.TreeView1->topLevelItemCount(), 0);
    p.ChkSomenteUsados->click();
    // The search matches typed text literally.
    QTest::keyClicks(p.EdtPesquisa, "S%");
    QTest::keyClick(p.EdtPesquisa, Qt::Key_Return);
    EXPECT_EQ(p.TreeView1->topLevelItemCount(), 0);
    // Lower-case "su" still finds the SUS code, so case is ignored, and its group is the single
    // top-level item.
    p.EdtPesquisa->setText("su");
    p.BtnPesquisar->click();
    EXPECT_EQ(p.TreeView1->topLevelItemCount(), 1);
    p.EdtPesquisa->clear();

    // "&Incluir" opens the code register; a code added there is in the tree afterwards.
    test::quandoAbrirModal<TFrmCadVinculo>([](TFrmCadVinculo* c) {
        // The register gets group 002, code 005, name FARMACIA and the second type entry, which is
        // stored as "U".
        c->BtnIncluir()->click();
        c->DBEdit1->setText("002");
        c->DBEdit2->setText("005");
        c->DBEdit3->setText("FARMACIA");
        c->CbTipo->setCurrentIndex(1);
        c->BtnOk()->click();
        // Not being in editing after OK means the record was posted; reject then closes the
        // register.
        EXPECT_FALSE(c->ciclo().emEdicao());
        c->reject();
    });
    p.BtnIncluir->click();
    // The tree is reloaded on return: group 002 now holds codes 004 and 005.
    ASSERT_EQ(p.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(p.TreeView1->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(
        inst.scalar("SELECT TIPO FROM VINCODIGO WHERE VINGRUPO = '002' AND VINCODIGO = '005'").toString(),
        "U");
}

TEST_F(FonteRecursoTest, TheGroupCodePickListOffersTheRubricsCodesBound) {
    TFrmPesqFonteRecurso p(*inst.dm);
    p.vsTipoPesquisa = "FONCODIGO";
    // The criterion repeats '00', and two rows come back below.
    p.vsCriterio = "'00','02','00'";
    p.show();
    EXPECT_EQ(p.windowTitle(), "TCE - MS");
    EXPECT_EQ(p.CdsPesquisa().recordCount(), 2);
    // A criterion is a list of values, never SQL text.
    p.vsCriterio = "'00') OR (1=1";
    // FormShow reloads with the current type and criterion.
    p.FormShow();
    EXPECT_EQ(p.CdsPesquisa().recordCount(), 0);
    // The group list offers every group.
    p.vsTipoPesquisa = "FONGRUPO";
    // The '1' criterion does not narrow the group list: two rows come back.
    p.vsCriterio = "'1'";
    p.FormShow();
    EXPECT_EQ(p.LblTitulo->text(), "Pesquisa Fonte de Recurso - Grupo");
    EXPECT_EQ(p.CdsPesquisa().recordCount(), 2);
}

TEST_F(FonteRecursoTest, ACriterionWithoutCodesIsTold) {
    // A criterion with no matching codes leaves the tree empty and names the criterion in the
    // message.
    TFrmPesqVinculo p(*inst.dm);
    p.vsCriterio = "'050'";
    p.show();
    EXPECT_EQ(p.TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(boxes.texts(),
              QStringList{"Nenhum Vínculo Compatível com o Critério envolvido! \rIncluir Vínculos "
                          "abaixo conforme regra do TCE: \r'050'"});
}

}  // namespace
