// The register cycle, driven on the decree register: modes, required fields, saving through the
// transaction convention (a failed save reported and kept for another attempt), deleting with its
// question, the entity field with its look-up and pick list, the grid.
#include "config/registers/UCadDecretoPregao.h"
#include "../ConfigFixture.h"
#include "forms/DateEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"
#include "shell/ui/ULocEmpresa.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace karvo;
using namespace karvo::config;
using karvo::forms::CellColors;
using karvo::ui::MessageBox;

namespace {

// The save-failure text shared by the tests whose save is refused.
const QString kErroGravar = QStringLiteral("Erro ao Gravar o Registro!");

class DecretoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo's own decrees out of the way: these tests start from an empty register.
        inst.run(QStringLiteral("DELETE FROM CADDECRETOPREGAO; COMMIT;"));
        w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
        w->show();
        boxes.clear();
    }
    // The form is destroyed and queued answers are cleared, so an answer set but not used in one
    // test cannot answer a box in the next.
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }

    int decretos() { return inst.scalar(QStringLiteral("SELECT COUNT(*) FROM CADDECRETOPREGAO")).toInt(); }
    // The dataset belongs to the data module, not to the form, so its rows and pending changes
    // outlive any one form.
    dataset::DataSet& tabela() { return inst.dm->CdsCadDecretoPregao(); }

    // Types a whole decree into the edit panel.
    void preenche(const QString& empresa, const QString& numero, int tipo, const QString& emissao,
                  const QString& publicacao) {
        QTest::keyClicks(w->DbEmpresa, empresa);
        QTest::keyClicks(w->DbNumero, numero);
        // A negative type leaves the combo untouched, which the required-field cases use for "no
        // type chosen". QComboBox emits activated only on a user's choice, never on
        // setCurrentIndex, so the signal is emitted here as a pick would.
        if (tipo >= 0) {
            w->DbTipo->setCurrentIndex(tipo);
            emit w->DbTipo->activated(tipo);
        }
        // An empty string types nothing, leaving that date blank.
        QTest::keyClicks(w->DbDataEmissao->edit(), emissao);
        QTest::keyClicks(w->DbDataPublicacao->edit(), publicacao);
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCadDecretoPregao> w;
};

TEST_F(DecretoTest, OpensInBrowseModeOnAnEmptyTable) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TCE - MS"));
    EXPECT_EQ(w->PnTitulo->text(),
              QStringLiteral("Decreto Municipal Regulamentador do Pregão / Registro de Preços"));
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->BtnIncluir->isEnabled());
    EXPECT_TRUE(w->BtnAlterar->isEnabled());
    EXPECT_TRUE(w->BtnExcluir->isEnabled());
    EXPECT_FALSE(w->BtnConfirma->isEnabled());
    EXPECT_TRUE(w->BtnFechar->isEnabled());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_FALSE(w->DbEmpresa->isEnabled());
    EXPECT_FALSE(w->LocEmpresa->isEnabled());
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("???"));
    // The grid has five columns, with the entity first.
    EXPECT_EQ(w->DBGrid1->model()->columnCount(), 5);
    EXPECT_EQ(w->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("EMPRESA"));
}

// On an empty table both buttons only warn: no edit mode is entered and nothing reaches the
// database.
TEST_F(DecretoTest, AlterAndDeleteOnAnEmptyTableOnlyTellSo) {
    w->BtnAlterar->click();
    w->BtnExcluir->click();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes().at(0).box.text, QStringLiteral("Não há Registros para Alterar!"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.boxes().at(1).box.text, QStringLiteral("Não há Registros para Excluir!"));
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(decretos(), 0);
}

// The first empty control, in screen order, stops the save with its message and takes the focus.
struct FaltaCampo {
    const char* nome;
    QString empresa, numero;
    // -1 leaves the type combo unset.
    int tipo;
    QString emissao, publicacao;
    QString mensagem;
    // The object expected to hold the focus after the refusal.
    const char* foco;
};

// Cases also fill fields after the missing one, as "sem_tipo" fills both dates, to show that only
// the first empty control counts.
TEST_F(DecretoTest, RequiredFieldsAreTestedInScreenOrder) {
    const QList<FaltaCampo> casos{
        {"nada", "", "", -1, "", "", "Campo Empresa Obrigatório!", "DbEmpresa"},
        {"so_entidade", "1", "", -1, "", "", "Campo Número Obrigatório!", "DbNumero"},
        {"sem_tipo", "1", "15", -1, "01022014", "05022014", "Campo Tipo Obrigatório!", "DbTipo"},
        {"sem_emissao", "1", "15", 1, "", "05022014", "Campo Data de Emissão Obrigatório!", "DbDataEmissao"},
        {"sem_publicacao", "1", "15", 0, "01022014", "", "Campo Data de Publicação Obrigatório!",
         "DbDataPublicacao"},
    };
    for (const FaltaCampo& c : casos) {
        SCOPED_TRACE(c.nome);
        w->BtnIncluirClick();
        preenche(c.empresa, c.numero, c.tipo, c.emissao, c.publicacao);
        boxes.clear();
        w->BtnConfirmaClick();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().at(0).box.text, c.mensagem);
        EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
        QWidget* foco = w->focusWidget();
        ASSERT_NE(foco, nullptr);
        // A date edit takes the focus in its inner line edit, which has no object name, so the
        // parent's name is compared instead.
        const QString nomeFoco = foco->objectName().isEmpty() && foco->parentWidget()
                                     ? foco->parentWidget()->objectName()
                                     : foco->objectName();
        EXPECT_EQ(nomeFoco, QString::fromLatin1(c.foco));
        EXPECT_TRUE(w->emEdicao());
        // Fechar cancels while editing, dropping the half-typed row before the next case opens a
        // new one.
        w->BtnFecharClick();
    }
    EXPECT_EQ(decretos(), 0);
}

TEST_F(DecretoTest, ADateOfSeparatorsOnlyIsEmpty) {
    w->BtnIncluirClick();
    preenche(QStringLiteral("1"), QStringLiteral("15"), 1, QString(), QStringLiteral("05022014"));
    // An empty date still shows its two separators, "//". isBlank must count that as empty, or a
    // date with no digits would pass the required check.
    EXPECT_EQ(w->DbDataEmissao->text(), QStringLiteral("//"));
    EXPECT_TRUE(w->DbDataEmissao->isBlank());
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Campo Data de Emissão Obrigatório!")});
}

TEST_F(DecretoTest, IncluirSavesTheDecreeAndReturnsToBrowseMode) {
    w->BtnIncluirClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Cancelar"));
    EXPECT_FALSE(w->BtnIncluir->isEnabled());
    EXPECT_FALSE(w->DBGrid1->isEnabled());
    EXPECT_TRUE(w->DbEmpresa->isEnabled());
    preenche(QStringLiteral("2"), QStringLiteral("123"), 1, QStringLiteral("03022014"),
             QStringLiteral("10022014"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_TRUE(w->BtnFechar->isEnabled());
    // The save must end its transaction on TD, not leave it open.
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));

    EXPECT_EQ(decretos(), 1);
    EXPECT_EQ(
        inst.scalar(QStringLiteral("SELECT TIPO FROM CADDECRETOPREGAO WHERE EMPRESA = 2 AND NUMERO = 123"))
            .toString(),
        QStringLiteral("2"));
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT DATAEMISSAO FROM CADDECRETOPREGAO")).toDate(),
              QDate(2014, 2, 3));
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT DATAPUBLICACAO FROM CADDECRETOPREGAO")).toDate(),
              QDate(2014, 2, 10));
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
    // No cached change remains once the save is applied.
    EXPECT_EQ(tabela().changeCount(), 0);
}

TEST_F(DecretoTest, AFailedSaveIsReportedAndKeptForAnotherAttempt) {
    // The row goes straight into the database, and a new form is built so its dataset reads it.
    inst.run(QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    w->hide();
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    boxes.clear();

    // The same entity, type and number as the stored decree: the database refuses it.
    w->BtnIncluirClick();
    // Entity 1, number 7 and index 0 match the stored row (1, 7, '1').
    preenche(QStringLiteral("1"), QStringLiteral("7"), 0, QStringLiteral("03022014"),
             QStringLiteral("10022014"));
    w->BtnConfirmaClick();
    ASSERT_FALSE(boxes.boxes().isEmpty());
    // Only the last box is checked, since the save-failure report is the one that matters here.
    EXPECT_EQ(boxes.boxes().last().box.text, kErroGravar);
    EXPECT_EQ(boxes.boxes().last().box.caption, QStringLiteral("Erro"));
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Cancelar"));
    // After the failure the transaction is closed, while the edit stays open with the typed values
    // for another attempt.
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    EXPECT_EQ(decretos(), 1);
    EXPECT_EQ(w->DbNumero->text(), QStringLiteral("7"));

    // Corrected, the same edit saves.
    boxes.clear();
    w->DbNumero->clear();
    QTest::keyClicks(w->DbNumero, QStringLiteral("8"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(decretos(), 2);
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT COUNT(*) FROM CADDECRETOPREGAO WHERE NUMERO = 8")).toInt(),
              1);
}

TEST_F(DecretoTest, CancelAfterAFailedSaveLeavesNothingPending) {
    inst.run(QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    w->BtnIncluirClick();
    preenche(QStringLiteral("1"), QStringLiteral("7"), 0, QStringLiteral("03022014"),
             QStringLiteral("10022014"));
    w->BtnConfirmaClick();
    ASSERT_TRUE(w->emEdicao());
    // Cancelling must also discard the refused row from the dataset's cache, leaving only the
    // stored decree in the grid.
    w->BtnFecharClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(tabela().changeCount(), 0);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);

    // A later save of another decree does not carry the refused one along.
    boxes.clear();
    w->BtnIncluirClick();
    preenche(QStringLiteral("2"), QStringLiteral("9"), 1, QStringLiteral("03022014"),
             QStringLiteral("10022014"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The stored decree plus the new one make 2, so the cancelled, refused row was not applied
    // with this save.
    EXPECT_EQ(decretos(), 2);
}

TEST_F(DecretoTest, CancelarAfterIncluirRemovesTheNewRow) {
    w->BtnIncluirClick();
    QTest::keyClicks(w->DbNumero, QStringLiteral("5"));
    // While the new row is being edited the grid shows no rows.
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
    // The first click cancels, and the second, back in browse mode, closes the form.
    w->BtnFechar->click();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->isVisible());  // in edit mode the button only cancels
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(tabela().recordCount(), 0);
    w->BtnFechar->click();
    EXPECT_FALSE(w->isVisible());
}

// The mode is the cycle's, whatever the buttons show: "Fechar" cancels while editing and closes
// in browse mode, also when the buttons were set otherwise.
TEST_F(DecretoTest, TheModeDoesNotFollowTheButtons) {
    w->BtnIncluirClick();
    // The buttons are set against the mode on purpose; the form has to act on its own edit state,
    // not on which buttons are enabled.
    w->BtnConfirma->setEnabled(false);
    w->BtnIncluir->setEnabled(true);
    EXPECT_TRUE(w->emEdicao());
    w->BtnFecharClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(tabela().recordCount(), 0);

    w->BtnConfirma->setEnabled(true);
    w->BtnIncluir->setEnabled(false);
    EXPECT_FALSE(w->emEdicao());
    w->BtnFecharClick();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DecretoTest, AlterarWithoutChangeCommitsAndReturnsToBrowseMode) {
    inst.run(QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    // Erros is set nonzero on the data module; a confirmed save is expected to reset it to 0, even
    // with no field changed.
    inst.dm->Erros = 3;  // an earlier save elsewhere failed
    w->BtnAlterarClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->DbNumero->text(), QStringLiteral("7"));
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(inst.dm->Erros, 0);
}

TEST_F(DecretoTest, AlterarChangesTheRowInTheTable) {
    inst.run(QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    // A double click on the row opens it for editing like Alterar.
    w->DBGrid1DblClick();  // a double click acts as "Alterar"
    ASSERT_TRUE(w->emEdicao());
    w->DbTipo->setCurrentIndex(1);
    emit w->DbTipo->activated(1);
    // The date is cleared first, because typing would otherwise add to the existing text.
    w->DbDataPublicacao->edit()->clear();
    QTest::keyClicks(w->DbDataPublicacao->edit(), QStringLiteral("20012014"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(inst.scalar(QStringLiteral("SELECT TIPO FROM CADDECRETOPREGAO WHERE NUMERO = 7")).toString(),
              QStringLiteral("2"));
    EXPECT_EQ(
        inst.scalar(QStringLiteral("SELECT DATAPUBLICACAO FROM CADDECRETOPREGAO WHERE NUMERO = 7")).toDate(),
        QDate(2014, 1, 20));
}

TEST_F(DecretoTest, DeletingAsksAndOnlyYesDeletes) {
    inst.run(QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    boxes.clear();

    // With no answer queued, the recorder answers with the default button, No, so nothing is
    // deleted.
    w->BtnExcluirClick();  // answered with the default button
    ASSERT_EQ(boxes.boxes().size(), 1);
    const karvo::ui::Box& pergunta = boxes.boxes().at(0).box;
    EXPECT_EQ(pergunta.text, QStringLiteral("Deseja realmente Excluir o Registro?"));
    EXPECT_EQ(pergunta.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(pergunta.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(pergunta.defaultButton, QMessageBox::No);
    EXPECT_EQ(pergunta.icon, QMessageBox::NoIcon);
    EXPECT_EQ(decretos(), 1);

    MessageBox::setNextAnswer(QMessageBox::Cancel);  // the title bar's close button
    w->BtnExcluirClick();
    EXPECT_EQ(decretos(), 1);

    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Only Yes deletes. The three boxes are the three questions, with no error box after the last.
    w->BtnExcluirClick();
    EXPECT_EQ(decretos(), 0);
    EXPECT_EQ(tabela().recordCount(), 0);
    EXPECT_EQ(boxes.boxes().size(), 3);
}

TEST_F(DecretoTest, ARefusedDeleteIsReportedAndTheRowComesBack) {
    inst.run(QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"));
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    // Another user deletes the decree first: our delete finds no row.
    inst.run(QStringLiteral("DELETE FROM CADDECRETOPREGAO;"));
    boxes.clear();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnExcluirClick();
    // The question plus the error report make two boxes.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes().at(1).box.text, QStringLiteral("Erro ao Excluir o Registro!"));
    EXPECT_EQ(boxes.boxes().at(1).box.caption, QStringLiteral("Erro"));
    // The row comes back into the dataset, with no change left pending.
    EXPECT_EQ(tabela().recordCount(), 1);
    EXPECT_EQ(tabela().changeCount(), 0);
}

TEST_F(DecretoTest, EntityFieldLooksTheNameUpOrOpensThePickList) {
    w->BtnIncluirClick();
    QTest::keyClicks(w->DbEmpresa, QStringLiteral("a2b"));
    // The field takes digits only, so "a2b" becomes "2".
    EXPECT_EQ(w->DbEmpresa->text(), QStringLiteral("2"));  // letters have no effect
    w->DbEmpresaExit();
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"));

    // An unknown code opens the pick list; the chosen entity replaces the typed code.
    w->DbEmpresa->clear();
    QTest::keyClicks(w->DbEmpresa, QStringLiteral("99"));
    // The handler is registered before the exit that opens the pick list. It selects the row whose
    // first column is 1 and confirms.
    test::quandoAbrirModal<shell::ui::TFrmLocEmpresa>([](shell::ui::TFrmLocEmpresa* pick) {
        for (int row = 0; row < pick->grid()->rowCount(); ++row)
            if (pick->grid()->item(row, 0)->data(Qt::DisplayRole).toInt() == 1)
                pick->grid()->setCurrentCell(row, 0);
        pick->confirmar()->click();
    });
    w->DbEmpresaExit();
    EXPECT_EQ(w->DbEmpresa->text(), QStringLiteral("1"));
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"));
    // The chosen code is written into the dataset's EMPRESA field, not only into the edit.
    EXPECT_EQ(tabela().value(QStringLiteral("EMPRESA")).toInt(), 1);

    // Cancelling the pick list leaves the typed code in place.
    w->DbEmpresa->clear();
    QTest::keyClicks(w->DbEmpresa, QStringLiteral("77"));
    test::quandoAbrirModal<shell::ui::TFrmLocEmpresa>(
        [](shell::ui::TFrmLocEmpresa* pick) { pick->cancelar()->click(); });
    // The look-up button opens the pick list directly. When it is cancelled, the typed 77 is left
    // in the edit and in the dataset field.
    w->LocEmpresa->click();
    EXPECT_EQ(w->DbEmpresa->text(), QStringLiteral("77"));
    EXPECT_EQ(tabela().value(QStringLiteral("EMPRESA")).toInt(), 77);
}

// Enter moves on to the number as the user types; leaving the entity field looks its name up.
TEST_F(DecretoTest, EnterLeavesTheEntityFieldWhichLooksTheNameUp) {
    w->activateWindow();
    // With a hang detector for its bound, not Qt's 5 s, which a loaded machine can pass.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), int(std::chrono::milliseconds(test::kHung).count())));
    w->BtnIncluirClick();
    ASSERT_TRUE(w->DbEmpresa->hasFocus());
    QTest::keyClicks(w->DbEmpresa, QStringLiteral("2"));
    // Return moves the focus to the number, and leaving the field runs the name look-up.
    QTest::keyClick(w->DbEmpresa, Qt::Key_Return);
    EXPECT_TRUE(w->DbNumero->hasFocus());
    EXPECT_EQ(w->DbEmpresa->text(), QStringLiteral("2"));
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"));
    // Up moves the focus back to the entity field.
    QTest::keyClick(w->DbNumero, Qt::Key_Up);
    EXPECT_TRUE(w->DbEmpresa->hasFocus());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(DecretoTest, LeavingAnEmptyEntityFieldRunsNoQuery) {
    w->BtnIncluirClick();
    w->DbEmpresaExit();
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("???"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(DecretoTest, ATitleClickSortsAscendingThenDescending) {
    // The numbers are inserted as 7, 3, 9, so neither sort order matches the insertion order.
    inst.run(
        QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (1, 7, '1', '2014-01-02', '2014-01-03');"
                       "INSERT INTO CADDECRETOPREGAO VALUES (2, 3, '2', '2014-01-05', '2014-01-06');"
                       "INSERT INTO CADDECRETOPREGAO VALUES (1, 9, '2', '2014-01-04', '2014-01-04');"));
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    auto numeros = [this] {
        QList<int> n;
        for (int r = 0; r < w->DBGrid1->model()->rowCount(); ++r)
            n << w->DBGrid1->model()->index(r, 1).data().toInt();
        return n;
    };
    emit w->DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(numeros(), (QList<int>{3, 7, 9}));
    // Sorting puts the record pointer on the first row.
    EXPECT_EQ(tabela().recNo(), 0);
    emit w->DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(numeros(), (QList<int>{9, 7, 3}));
    // A third click on the same title sorts ascending again.
    emit w->DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(numeros(), (QList<int>{3, 7, 9}));
}

TEST_F(DecretoTest, GridRowsAreStripedWithTheSelectedCellHighlighted) {
    struct Caso {
        int row;
        bool selected;
        QColor fundo;
    };
    // Even rows and odd rows get different backgrounds, and a selected cell has its own colour.
    // Text stays black in every case.
    for (const Caso& c : {Caso{0, false, QColor(239, 239, 230)}, Caso{1, false, QColor(247, 247, 239)},
                          Caso{2, false, QColor(239, 239, 230)}, Caso{1, true, QColor(247, 222, 156)}}) {
        const CellColors cores = w->DBGrid1->cellColors(c.row, 0, c.selected);
        EXPECT_EQ(cores.background, c.fundo) << c.row << c.selected;
        EXPECT_EQ(cores.text, QColor(Qt::black));
    }
}

TEST_F(DecretoTest, ReopeningDropsWhatThePreviousUseLeftUnapplied) {
    w->BtnIncluirClick();
    preenche(QStringLiteral("1"), QStringLiteral("5"), 0, QStringLiteral("03022014"),
             QStringLiteral("10022014"));
    // The form is closed while a new row is still being edited.
    w->close();  // closed while editing: nothing is kept
    w = std::make_unique<TFrmCadDecretoPregao>(*inst.dm);
    w->show();
    // The new form must drop the unapplied row left in the shared dataset, and no transaction may
    // be left open.
    EXPECT_EQ(tabela().recordCount(), 0);
    EXPECT_EQ(tabela().changeCount(), 0);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

}  // namespace
