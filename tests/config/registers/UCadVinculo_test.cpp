// The registers of the codes of application and their groups: the seed of an empty table (together
// or not at all), the control code 001/001, refused saves told and kept, refused deletes, the group
// edit and the search of the tree.
#include "config/registers/UCadVinculo.h"
#include "../ConfigFixture.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/Document.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

const QString kFalhou = QStringLiteral("Erro ao Gravar o Registro!");

class CadVinculoTest : public ::testing::Test {
  protected:
    // Answers queued with MessageBox::setNextAnswer would otherwise carry into the next test,
    // where an unused Ok could confirm a delete that test expects to be cancelled.
    void TearDown() override { MessageBox::clearNextAnswers(); }
    // Codes are deleted before groups, so no code row is left under a removed group. An empty
    // group table is what makes the window seed 001/001 when it opens.
    void esvazia() { inst.run("DELETE FROM VINCODIGO; DELETE FROM VINGRUPO;"); }
    // The window is owned by the test and destroyed when it ends. It is shown so that the
    // isVisible and isEnabled checks read a live widget.
    std::unique_ptr<TFrmCadVinculo> abre() {
        auto w = std::make_unique<TFrmCadVinculo>(*inst.dm);
        w->show();
        return w;
    }
    // Walks the tree depth-first in display order, so each group's text comes before its codes'
    // texts, e.g. "001   ORDINÁRIO" then "001 001   Recurso Próprio Município".
    static QStringList nos(QTreeWidget* arvore) {
        QStringList n;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            n << (*it)->text(0);
        return n;
    }
    // Only items with a parent (code rows) are matched, so a prefix such as "000" cannot land on
    // the group row of the same number. A missing prefix is a non-fatal failure: the test goes on
    // with whatever was selected before.
    static void seleciona(TFrmCadVinculo& w, const QString& inicio) {
        for (QTreeWidgetItemIterator it(w.TreeView1); *it; ++it)
            if ((*it)->text(0).startsWith(inicio) && (*it)->parent()) {
                w.TreeView1->setCurrentItem(*it);
                return;
            }
        ADD_FAILURE() << inicio.toStdString();
    }
    // The result is converted with toInt, so a NULL or non-numeric result reads as 0.
    int conta(const QString& sql) { return inst.scalar(sql).toInt(); }

    test::Instalacao inst;
    // Collects the boxes raised during the test; texts() and boxes() read them back in the order
    // they were shown.
    MessageBox::Recorder boxes;
};

// Both seeded rows must appear together: group 001 and its code 001, whose class and type read
// "ER" when concatenated. The seeding must raise no box.
TEST_F(CadVinculoTest, AnEmptyTableGetsTheControlCodeFirst) {
    esvazia();
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), "Cadastro de Vínculo...");
    EXPECT_TRUE(w->BtnImprimir()->isVisible());
    EXPECT_EQ(inst.scalar("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '001'").toString(),
              "ORDINÁRIO");
    EXPECT_EQ(
        inst.scalar("SELECT VINCODIGONOME || '|' || CLASSE || TIPO FROM VINCODIGO WHERE VINGRUPO = '001' "
                    "AND VINCODIGO = '001'")
            .toString(),
        "Recurso Próprio Município|ER");
    // Groups show as "GGG   name" and codes as "GGG CCC   name", with three spaces before the
    // name.
    EXPECT_EQ(nos(w->TreeView1), (QStringList{"001   ORDINÁRIO", "001 001   Recurso Próprio Município"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// "Im&primir" prints the codes by group through the report engine, under the installation's header.
TEST_F(CadVinculoTest, ThePrintedListShowsTheCodesByGroup) {
    esvazia();
    // The codes are inserted 007 first and 003 second, so the expected print order below proves
    // that the report sorts them by code.
    inst.run(
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'EDUCAÇÃO');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, CLASSE, TIPO) VALUES "
        "('002', '007', 'FUNDEB 60%', 'E', 'R');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, CLASSE, TIPO) VALUES "
        "('002', '003', 'SALÁRIO EDUCAÇÃO', 'E', 'R');");
    auto w = abre();  // seeds nothing: the group table is not empty
    ASSERT_TRUE(w->BtnImprimir()->isEnabled());
    report::Document impresso;
    bool mostrado = false;
    // The hook takes the place of showing the preview: it copies the finished document and records
    // that the preview was reached, so the report can be checked without a window.
    w->setMostraPreview([&](report::PreviewWindow& preview) {
        impresso = preview.document();
        mostrado = true;
    });
    w->BtnImprimir()->click();
    ASSERT_TRUE(mostrado);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Gathers the text of one named element across all pages in page order, so a detail band that
    // repeats gives one entry per code.
    auto textos = [&impresso](const char* elemento) {
        QStringList t;
        for (const report::Page& page : impresso.pages)
            for (const report::PageItem& item : page.items)
                if (item.kind == report::ItemKind::Text && item.elementName == QLatin1String(elemento))
                    t << item.text;
        return t;
    };
    EXPECT_EQ(textos("LbTitulo"), QStringList{"CÓDIGOS DE APLICAÇÃO"});
    EXPECT_EQ(textos("LbCliente"), QStringList{"PREFEITURA MUNICIPAL DE VALE DO SOL"});
    EXPECT_EQ(textos("LbCnpj"), QStringList{"CNPJ: 11.222.333/0001-81"});
    EXPECT_EQ(textos("LbExercicio"), QStringList{"Exercício: 2014"});
    EXPECT_EQ(textos("DbVinGrupo"), QStringList{"002"});
    EXPECT_EQ(textos("DbVinGrupoNome"), QStringList{"EDUCAÇÃO"});
    EXPECT_EQ(textos("DbVinCodigo"), (QStringList{"003", "007"}));
    EXPECT_EQ(textos("DbVinCodigoNome"), (QStringList{"SALÁRIO EDUCAÇÃO", "FUNDEB 60%"}));
    // Not while a code is being edited.
    w->BtnIncluir()->click();
    EXPECT_FALSE(w->BtnImprimir()->isEnabled());
    w->BtnCancel()->click();
}

TEST_F(CadVinculoTest, ARefusedSeedLeavesBothTablesAsTheyWereAndIsTold) {
    esvazia();
    // The fixture SQL makes the database refuse the seed. Both tables must stay empty, so the
    // group row is undone together with the code row. The database message must be among the
    // boxes, with the generic failure text last.
    inst.db().runFixture("config/vincodigo_semente_recusa.sql");
    auto w = abre();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINGRUPO"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINCODIGO"), 0);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), kFalhou);
    EXPECT_TRUE(boxes.texts().join(u'|').contains("Código bloqueado pelo teste"));
}

TEST_F(CadVinculoTest, TheControlCodeOnlyLetsItsCourtCodeChange) {
    esvazia();
    auto w = abre();
    seleciona(*w, "001 001");
    // Editing the control code warns exactly once and leaves only the TCE field enabled; the six
    // other fields stay disabled.
    w->BtnAlterar()->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith("Atenção esse vinculo não pode ser modificado"));
    for (QWidget* campo : {static_cast<QWidget*>(w->DBEdit1), static_cast<QWidget*>(w->BTNVINGRUPO),
                           static_cast<QWidget*>(w->DBEdit2), static_cast<QWidget*>(w->DBEdit3),
                           static_cast<QWidget*>(w->CbTipo), static_cast<QWidget*>(w->CbClasse)})
        EXPECT_FALSE(campo->isEnabled()) << campo->objectName().toStdString();
    EXPECT_TRUE(w->EdtVinculoTce->isEnabled());
    // "0101" is stored exactly as typed in VINCODIGO_TCE. After the save the edit has ended and
    // the tree is usable again.
    QTest::keyClicks(w->EdtVinculoTce, "0101");
    w->BtnOk()->click();
    EXPECT_FALSE(w->ciclo().emEdicao());
    EXPECT_EQ(inst.scalar("SELECT VINCODIGO_TCE FROM VINCODIGO WHERE VINGRUPO = '001'").toString(), "0101");
    EXPECT_TRUE(w->TreeView1->isEnabled());
}

TEST_F(CadVinculoTest, ARefusedSaveIsToldAndTheEditStays) {
    auto w = abre();
    w->BtnIncluir()->click();
    EXPECT_FALSE(w->TreeView1->isEnabled());
    QTest::keyClicks(w->DBEdit1, "000");
    QTest::keyClicks(w->DBEdit2, "000");  // already registered
    QTest::keyClicks(w->DBEdit3, "REPETIDO");
    // Type index 0 satisfies the type check, so only the database refuses the duplicate 000/000.
    w->CbTipo->setCurrentIndex(0);
    w->BtnOk()->click();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), kFalhou);
    EXPECT_TRUE(w->ciclo().emEdicao());
    EXPECT_EQ(w->DBEdit3->text(), "REPETIDO");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINCODIGO WHERE VINCODIGONOME = 'REPETIDO'"), 0);
    // Corrected, it is saved.
    w->DBEdit2->clear();
    // Typing "7" is saved as "007": the code is padded to three digits before saving, as the query
    // and the tree text "000 007   REPETIDO" both show.
    QTest::keyClicks(w->DBEdit2, "7");
    w->BtnOk()->click();
    EXPECT_FALSE(w->ciclo().emEdicao());
    EXPECT_EQ(inst.scalar("SELECT VINCODIGO FROM VINCODIGO WHERE VINCODIGONOME = 'REPETIDO'").toString(),
              "007");
    EXPECT_TRUE(nos(w->TreeView1).contains("000 007   REPETIDO"));
}

TEST_F(CadVinculoTest, TheChecksBeforeSavingSpeakFirst) {
    auto w = abre();
    w->BtnIncluir()->click();
    // Each Ok stops at the first missing value: the group, then the code, then the type at index
    // -1. Three presses give exactly these three messages, in this order.
    w->BtnOk()->click();
    QTest::keyClicks(w->DBEdit1, "000");
    w->BtnOk()->click();
    QTest::keyClicks(w->DBEdit2, "009");
    w->CbTipo->setCurrentIndex(-1);
    w->BtnOk()->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Grupo deve ser preenchido! Verifique!", "Código deve ser preenchido! Verifique!",
                           "O Tipo deve ser informado.!"}));
    w->BtnCancel()->click();
    EXPECT_FALSE(w->ciclo().emEdicao());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINCODIGO WHERE VINCODIGO = '009'"), 0);
}

TEST_F(CadVinculoTest, ACodeWithCommitmentsAndAGroupWithCodesAreNotDeleted) {
    // Pointing expense 1001 at 000/000 gives that code a commitment, which blocks its delete.
    inst.run("UPDATE DESPES SET VINGRUPO = '000', VINCODIGO = '000' WHERE PKEMP = 1001;");
    auto w = abre();
    seleciona(*w, "000 000");
    // Ok is queued for the confirmation question. The delete is still refused and the row stays.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    w->BtnExcluir()->click();
    EXPECT_EQ(boxes.texts().last(), "Não pode ser eliminado! Esse Vinculo possui empenhos cadastrados");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '000'"), 1);

    // The group window runs on the same data module. Group 000 still has a code, so its delete is
    // refused even though Yes (that window's answer) is queued.
    TfrmcadVingrupo grupos(*inst.dm);
    grupos.show();
    ASSERT_TRUE(grupos.cdsVinGru().locate("VINGRUPO", {"000"}));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    grupos.BtnExcluir()->click();
    EXPECT_EQ(boxes.texts().last(), "Não pode ser eliminado! Essa Grupo de Vínculo esta sendo usado !");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '000'"), 1);

    // Unused, the code goes; the default answer of the question keeps it.
    inst.run("UPDATE DESPES SET VINGRUPO = NULL, VINCODIGO = NULL;");
    w->BtnExcluir()->click();  // Cancel, the default
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '000'"), 1);
    // With the commitments cleared and Ok queued, code 000/000 is removed.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    w->BtnExcluir()->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '000'"), 0);
}

TEST_F(CadVinculoTest, ATypedGroupIsPaddedAndAnUnknownOneOpensTheGroupRegister) {
    auto w = abre();
    w->BtnIncluir()->click();
    bool abriu = false;
    // Runs when the group register opens modally. The first Ok, with no group typed, raises the
    // only expected box. Then "5" is entered, the name is typed and saved, and reject closes the
    // dialog.
    test::quandoAbrirModal<TfrmcadVingrupo>([&abriu](TfrmcadVingrupo* g) {
        abriu = true;
        g->BtnIncluir()->click();
        g->BtnOk()->click();  // no group typed
        QTest::keyClicks(g->EdtGrupo, "5");
        emit g->EdtGrupo->editingFinished();
        QTest::keyClicks(g->EdtNome, "CONVENIOS");
        g->BtnOk()->click();
        EXPECT_FALSE(g->ciclo().emEdicao());
        g->reject();
    });
    QTest::keyClicks(w->DBEdit1, "5");
    // editingFinished pads "5" to "005". Because that group is not registered, the group register
    // is opened.
    emit w->DBEdit1->editingFinished();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(w->DBEdit1->text(), "005");
    // Exactly one box: the group window's empty-group message. The code window raises none of its
    // own.
    EXPECT_EQ(boxes.texts(), QStringList{"Digite o Códito do Grupo!"});
    EXPECT_EQ(inst.scalar("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '005'").toString(),
              "CONVENIOS");
}

TEST_F(CadVinculoTest, ARefusedGroupIsToldAndKept) {
    TfrmcadVingrupo g(*inst.dm);
    g.show();
    g.BtnIncluir()->click();
    // Group 000 already exists, so the database refuses the insert. The generic failure text is
    // shown and the edit stays open until Cancel.
    QTest::keyClicks(g.EdtGrupo, "000");  // already registered
    g.BtnOk()->click();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), kFalhou);
    EXPECT_TRUE(g.ciclo().emEdicao());
    g.BtnCancel()->click();
    EXPECT_FALSE(g.ciclo().emEdicao());
}

TEST_F(CadVinculoTest, TheSearchFindsByGroupAndCodeOrByCode) {
    inst.run(
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'SAUDE');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '001', 'SUS');");
    auto w = abre();
    // With the default filter, "002 001" is read as group plus code. The match is selected in the
    // tree and the dataset moves to the same row.
    w->EdtLocalizar->setText("002 001");
    w->SbLoc->click();
    EXPECT_EQ(w->TreeView1->currentItem()->text(0), "002 001   SUS");
    EXPECT_EQ(w->cdsVinCod().asString("VINCODIGONOME"), "SUS");
    // Filter index 1 searches by code alone, so "000" finds code 000 under group 000.
    w->CbTipoFiltro->setCurrentIndex(1);
    w->EdtLocalizar->setText("000");
    w->SbLoc->click();
    EXPECT_EQ(w->TreeView1->currentItem()->text(0), "000 000   RECURSOS SEM DETALHAMENTO");
}

}  // namespace
