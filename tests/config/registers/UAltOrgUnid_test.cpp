// Organ and unit changes: the origin taken from the entity of a new change, the checks of
// "Confirmar" in their order, the database's key for a new change.
#include "config/registers/UAltOrgUnid.h"
#include "../ConfigFixture.h"
#include "forms/DateEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Each test gets a fresh installation and a form opened on its data module. The recorder is
// cleared after the form opens, so boxes raised while opening are not counted.
class AltOrgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w = std::make_unique<TFrmAltOrgUnid>(*inst.dm);
        w->show();
        boxes.clear();
    }
    // Counts the rows in the database itself rather than in the form's dataset. The demo data
    // starts at 2, so one confirmed change makes it 3.
    int alteracoes() { return inst.scalar("SELECT COUNT(*) FROM ZOZAV_ALT_ORGAO").toInt(); }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    // Declared last, the form is destroyed before the installation whose data module it uses.
    std::unique_ptr<TFrmAltOrgUnid> w;
};

TEST_F(AltOrgTest, ListsTheDemosChange) {
    EXPECT_EQ(w->PnTitulo->text(), QStringLiteral("Alteração de Orgão / Unidade Orçamentária"));
    EXPECT_EQ(w->CdsAltOrg().recordCount(), 2);
    EXPECT_EQ(w->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(w->DBGrid1->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Justificativa"));
    EXPECT_EQ(w->DBEdit3->toolTip(), QStringLiteral("Código do órgão de origem"));
}

TEST_F(AltOrgTest, ANewChangeTakesItsOriginFromTheEntity) {
    // Gives entity 2 a known organ and unit in the database, so the origin copied into the form
    // can be checked as 2 and 5.
    inst.run("UPDATE TABEMPRESA SET CODAUDESP = 2, COD_UNID = 5 WHERE EMPRESA = 2;");
    w->BtnIncluirClick();
    QTest::keyClicks(w->DbEmpresa, "2");
    // The exit handler is called directly rather than by moving the focus. It fills the entity's
    // name and, on a new change, its organ and unit as the origin.
    w->DbEmpresaExit();
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"));
    EXPECT_EQ(w->DBEdit3->text(), QStringLiteral("2"));
    EXPECT_EQ(w->DBEdit4->text(), QStringLiteral("5"));
    QTest::keyClicks(w->DBEdit6, "2");
    QTest::keyClicks(w->DBEdit14, "7");
    // Dates are typed as eight digits, day then month then year: 01062014 is 1 June 2014.
    QTest::keyClicks(w->EvDBDateEdit1->edit(), "01062014");
    QTest::keyClicks(w->EvDBDateEdit2->edit(), "30062014");
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(alteracoes(), 3);
    EXPECT_EQ(inst.scalar("SELECT ORGAO_ORI || '/' || UNID_ORI || '>' || ORGAO_DEST || '/' || UNID_DEST FROM "
                          "ZOZAV_ALT_ORGAO WHERE UNID_DEST = 7")
                  .toString(),
              QStringLiteral("2/5>2/7"));
    // The key is expected to be set by the database, since the form never types an ID.
    EXPECT_GT(inst.scalar("SELECT ID FROM ZOZAV_ALT_ORGAO WHERE UNID_DEST = 7").toInt(), 0);

    // Changing the entity of an existing change leaves its origin.
    ASSERT_TRUE(w->CdsAltOrg().locate("ORGAO_DEST;UNID_DEST", {2, 5}));
    // The grid is moved to the located demo change before Alterar, which edits the current record.
    w->DBGrid1->showCurrentRow();
    w->BtnAlterarClick();
    w->DbEmpresa->clear();
    QTest::keyClicks(w->DbEmpresa, "1");
    w->DbEmpresaExit();
    EXPECT_EQ(w->DBEdit3->text(), QStringLiteral("2"));
    // The demo change keeps its stored origin 2/3 although entity 1 was typed: only a new change
    // takes its origin from the entity.
    EXPECT_EQ(w->DBEdit4->text(), QStringLiteral("3"));
}

TEST_F(AltOrgTest, ConfirmarChecksCodesDatesThenEntity) {
    w->BtnIncluirClick();
    struct Passo {
        QWidget* campo;
        QString texto;
    };
    // The first confirm runs with every field empty. Each step then fills one more field and
    // confirms again, so every confirm reports the next missing field.
    w->BtnConfirmaClick();
    for (const Passo& p :
         {Passo{w->DBEdit3, "1"}, Passo{w->DBEdit4, "1"}, Passo{w->DBEdit6, "1"}, Passo{w->DBEdit14, "2"},
          Passo{w->EvDBDateEdit1->edit(), "01052014"}, Passo{w->EvDBDateEdit2->edit(), "31052014"}}) {
        QTest::keyClicks(p.campo, p.texto);
        w->BtnConfirmaClick();
    }
    // There are seven messages for seven confirms, so each check stops at the first missing field.
    // The entity is tested last, after the dates.
    EXPECT_EQ(
        boxes.texts(),
        (QStringList{"Campo Orgão Origem Obrigatório!", "Campo Unidade Origem Obrigatório!",
                     "Campo Orgão Destino Obrigatório!", "Campo Unidade Destino Obrigatório!",
                     "Data Inicio Obrigatório!", "Data Fim Obrigatório!", "Campo Entidade Obrigatório!"}));
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(alteracoes(), 2);
    // The justification is optional.
    boxes.clear();
    // Only the entity is added, and the justification stays empty, so this confirm must save.
    QTest::keyClicks(w->DbEmpresa, "1");
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(alteracoes(), 3);
}

}  // namespace
