// Document numbers and counters: the two lists of a month, "Salvar" of the list shown (all or
// nothing, also after the type was changed), and the counters of an entity.
#include "config/codes/UControleDocumento.h"
#include "../ConfigFixture.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Each test gets a fresh installation, a recorder that captures every message box instead of
// showing it, and a window built on that installation's data module.
class DocumentoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w = std::make_unique<TFrmControleDocumento>(*inst.dm);
        w->show();
        // Clearing after show() keeps boxes raised while the window opens out of what the tests
        // expect.
        boxes.clear();
    }
    // The month is 1-based and the combo is 0-based, so mes 5 selects index 4; itemText(2) being
    // "03-Março" shows the list starts at January. If tipo is not in the list, findText gives -1
    // and the combo is left with no selection.
    void busca(int entidade, const QString& tipo, int mes) {
        w->ComboTipoEnt->setCurrentIndex(entidade);
        w->ComboTipoDoc->setCurrentIndex(w->ComboTipoDoc->findText(tipo));
        w->ComboMes->setCurrentIndex(mes - 1);
        w->btnBuscarClick();
    }
    // Sets a field of the list row of a liquidation (or invoice), as the grid does.
    void muda(dataset::DataSet& d, int numsub, const QString& campo, const QVariant& valor) {
        // The row is found by the composite key, with the company fixed at 5002. An ASSERT inside
        // a void helper leaves only the helper, so the calling test goes on.
        ASSERT_TRUE(d.locate("PKEMP;NUMSUB", {5002, numsub}));
        // The edit stays in the dataset only. Nothing reaches DESSUB until BtnConfirmaClick, which
        // is what the liq() checks rely on.
        d.edit();
        d.setValue(campo, valor);
        d.post();
    }
    // COALESCE makes a null number read 0 and a null series read empty, so "0|" means neither is
    // stored for that NUMSUB.
    QString liq(int numsub) {
        return inst
            .scalar(
                "SELECT COALESCE(NUMERODOC, 0) || '|' || COALESCE(SERIEDOC, '') FROM DESSUB WHERE PKEMP = "
                "5002 AND NUMSUB = ?",
                {numsub})
            .toString();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmControleDocumento> w;
};

// With no entity and no month chosen, the search is refused with a box, and no list becomes the
// shown one.
TEST_F(DocumentoTest, OpensWithTheListsAndNothingChosen) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Controle de Documentos da Liquidação"));
    EXPECT_EQ(w->ComboTipoEnt->count(), 2);
    EXPECT_EQ(w->ComboTipoEnt->currentIndex(), -1);
    QStringList tipos;
    for (int i = 0; i < w->ComboTipoDoc->count(); ++i)
        tipos << w->ComboTipoDoc->itemText(i);
    EXPECT_EQ(tipos.last(), QStringLiteral("NF ANULADA"));
    EXPECT_TRUE(tipos.contains(QStringLiteral("RECIBO")));
    EXPECT_EQ(w->ComboMes->count(), 12);
    EXPECT_EQ(w->ComboMes->itemText(2), QStringLiteral("03-Março"));
    EXPECT_EQ(w->ComboMes->currentIndex(), -1);
    w->btnBuscarClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Escolher um período !"});
    EXPECT_EQ(w->listaMostrada(), nullptr);
}

TEST_F(DocumentoTest, ListsTheMonthsDocumentsOrTheAnnulledInvoices) {
    busca(0, "RECIBO", 5);
    // listaMostrada() is compared by address, so this proves which of the two datasets the search
    // made current.
    ASSERT_EQ(w->listaMostrada(), &w->CdsLiq());
    dataset::DataSet& l = w->CdsLiq();
    QStringList docs;
    for (l.first(); !l.eof(); l.next())
        docs << l.asString("DOC") + u'/' + l.asString("NEMPG");
    // RECIBO/32: the May allowance the expense listing's demo pays.
    EXPECT_EQ(docs, (QStringList{"CONTRATO/51", "RECIBO/32", "DIÁRIA/51", "RECIBO/51", "OUTROS/51"}));
    // Grade follows the shown list. Here only the number column is open to typing, not the type
    // column.
    EXPECT_EQ(w->Grade, w->GradeLiq);
    EXPECT_TRUE(w->Grade->isEditableField("NUMERODOC"));
    EXPECT_FALSE(w->Grade->isEditableField("DOC"));

    busca(0, "NF ANULADA", 5);
    ASSERT_EQ(w->listaMostrada(), &w->CdsNot());
    ASSERT_EQ(w->CdsNot().recordCount(), 1);
    EXPECT_EQ(w->CdsNot().asString("NOTA"), QStringLiteral("4431"));
    EXPECT_EQ(w->CdsNot().asInt("NEMPG"), 51);
    // Switching to the annulled-invoice list also closes the liquidation list.
    EXPECT_FALSE(w->CdsLiq().isActive());
    EXPECT_EQ(w->Grade, w->GradeNot);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // Entity index 1 has nothing in May. The box appears and CdsLiq is left open but empty.
    busca(1, "RECIBO", 5);
    EXPECT_EQ(boxes.texts(), QStringList{"Nada a listar!"});
    EXPECT_EQ(w->CdsLiq().recordCount(), 0);
}

TEST_F(DocumentoTest, SalvarWritesTheEditedNumbers) {
    // An empty type still fills CdsLiq, so the three-field key lookup in muda finds NUMSUB 3.
    busca(0, "", 5);
    muda(w->CdsLiq(), 3, "NUMERODOC", 16);
    muda(w->CdsLiq(), 3, "SERIEDOC", "B");
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Registro Gravado com Sucesso!!!"});
    EXPECT_EQ(liq(3), QStringLiteral("16|B"));
    // A change count of 0 after a successful save means the pending edits were applied and
    // cleared.
    EXPECT_EQ(w->CdsLiq().changeCount(), 0);

    boxes.clear();
    busca(0, "NF ANULADA", 5);
    ASSERT_TRUE(w->CdsNot().locate("NOTA", {"4431"}));
    w->CdsNot().edit();
    // Annulled invoices write NUMERODOC_TCE and SERIEDOC_TCE of NOTA and report their own success
    // text.
    w->CdsNot().setValue("NUMERODOC_TCE", 4431);
    w->CdsNot().setValue("SERIEDOC_TCE", "1");
    w->CdsNot().post();
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Registro NF Gravado com Sucesso!!!"});
    EXPECT_EQ(
        inst.scalar("SELECT NUMERODOC_TCE || '|' || SERIEDOC_TCE FROM NOTA WHERE PKEMP = 5002").toString(),
        QStringLiteral("4431|1"));
}

TEST_F(DocumentoTest, OneRefusedRowKeepsTheWholeSaveOut) {
    // The fixture makes the database refuse one of the rows with "Documento bloqueado pelo teste".
    // Rows 1, 3 and 4 all keep their stored values, because the save is one unit.
    inst.db().runFixture("config/documentos_recusa.sql");
    busca(0, "RECIBO", 5);
    muda(w->CdsLiq(), 1, "NUMERODOC", 201);
    muda(w->CdsLiq(), 3, "NUMERODOC", 202);
    muda(w->CdsLiq(), 4, "SERIEDOC", "X");
    w->BtnConfirmaClick();
    // Only one box is shown, critical, holding the generic text, a "\r" and then the database's
    // reason.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(QStringLiteral("Erro ao Gravar o Registro!\r")));
    EXPECT_TRUE(boxes.texts().at(0).contains(QStringLiteral("Documento bloqueado pelo teste")));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Critical);
    EXPECT_EQ(liq(1), QStringLiteral("101|A"));
    EXPECT_EQ(liq(3), QStringLiteral("0|"));
    EXPECT_EQ(liq(4), QStringLiteral("55|U"));
    // The edits stay, the refused one with its reason.
    EXPECT_GT(w->CdsLiq().changeCount(), 0);
    ASSERT_TRUE(w->CdsLiq().locate("PKEMP;NUMSUB", {5002, 1}));
    EXPECT_EQ(w->CdsLiq().asInt("NUMERODOC"), 201);

    boxes.clear();
    // The invoice list fails the same way, and NUMERODOC_TCE stays null.
    busca(0, "NF ANULADA", 5);
    ASSERT_TRUE(w->CdsNot().locate("NOTA", {"4431"}));
    w->CdsNot().edit();
    w->CdsNot().setValue("NUMERODOC_TCE", 999);
    w->CdsNot().post();
    w->BtnConfirmaClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(QStringLiteral("Erro ao Gravar o Registro da NF !\r")));
    EXPECT_TRUE(inst.scalar("SELECT NUMERODOC_TCE FROM NOTA WHERE PKEMP = 5002").isNull());
}

// Only the type combo changes, with no new search, so listaMostrada() still points at CdsLiq and
// that is what gets saved.
TEST_F(DocumentoTest, SalvarSavesTheListShownWhateverTypeIsChosenNow) {
    busca(0, "RECIBO", 5);
    muda(w->CdsLiq(), 2, "NUMERODOC", 8);
    w->ComboTipoDoc->setCurrentIndex(w->ComboTipoDoc->findText("NF ANULADA"));
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Registro Gravado com Sucesso!!!"});
    EXPECT_EQ(liq(2), QStringLiteral("8|"));
}

class ControleTceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w = std::make_unique<TFrmControleTce>(*inst.dm);
        w->show();
        boxes.clear();
    }
    // The change handler is called after setting the index. Before any choice CdsTce is inactive,
    // so this call is what loads it.
    void escolhe(int entidade) {
        w->ComboTipoEnt->setCurrentIndex(entidade);
        w->ComboTipoEntChange();
    }
    void muda(const QString& tipo, const QString& controle) {
        ASSERT_TRUE(w->CdsTce().locate("TIPO_CONTROLE", {tipo}));
        w->CdsTce().edit();
        w->CdsTce().setValue("CONTROLE", controle);
        w->CdsTce().post();
    }
    // Entity index 0 maps to EMPRESA 1, as the check after the save shows.
    QString controle(int empresa, const QString& tipo) {
        return inst
            .scalar("SELECT CONTROLE FROM TCE_CONTROLE WHERE EMPRESA = ? AND TIPO_CONTROLE = ?",
                    {empresa, tipo})
            .toString();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmControleTce> w;
};

TEST_F(ControleTceTest, ListsAnEntitysCountersAndSavesThem) {
    EXPECT_FALSE(w->CdsTce().isActive());
    escolhe(0);
    EXPECT_EQ(w->CdsTce().recordCount(), 2);
    muda("RECIBO", "20");
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Registro Gravado com Sucesso!!!"});
    EXPECT_EQ(controle(1, "RECIBO"), QStringLiteral("20"));
    escolhe(1);
    EXPECT_EQ(w->CdsTce().recordCount(), 1);
}

// With one counter refused, neither RECIBO nor FOLHA changes in TCE_CONTROLE, and the edits stay
// pending.
TEST_F(ControleTceTest, ARefusedCounterKeepsTheOthersUnsaved) {
    inst.db().runFixture("config/documentos_recusa.sql");
    escolhe(0);
    muda("RECIBO", "21");
    muda("FOLHA", "9");
    w->BtnConfirmaClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(QStringLiteral("Erro ao Gravar o Registro!\r")));
    EXPECT_EQ(controle(1, "RECIBO"), QStringLiteral("15"));
    EXPECT_EQ(controle(1, "FOLHA"), QStringLiteral("4"));
    EXPECT_GT(w->CdsTce().changeCount(), 0);
}

TEST_F(DocumentoTest, ControleOpensTheCounters) {
    bool aberta = false;
    // The callback runs when the counters window opens modally. Clicking BtnFechar closes it so
    // SpeedButton1Click can return, and aberta proves the callback ran.
    test::quandoAbrirModal<TFrmControleTce>([&](TFrmControleTce* c) {
        aberta = true;
        EXPECT_EQ(c->ComboTipoEnt->count(), 2);
        c->BtnFechar->click();
    });
    w->SpeedButton1Click();
    EXPECT_TRUE(aberta);
}

}  // namespace
