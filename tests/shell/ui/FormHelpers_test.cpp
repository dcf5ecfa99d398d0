// The browse and edit mode switches, the Portuguese message box, ExecSQL, "Confirmar", the grid
// title sort and a window opened whole on its screen.
#include "shell/ui/FormHelpers.h"
#include "../ProgramaNoServidor.h"
#include "../ShellTestSupport.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetTags.h"
#include "shell/BaseDados.h"
#include "shell/ui/Application.h"
#include "shell/ui/UFormBase.h"
#include "shell/ui/WindowSize.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace karvo;
using namespace karvo::shell;
using namespace karvo::shell::ui;
using karvo::ui::MessageBox;
using karvo::ui::ModeRole;
using karvo::ui::setDataAware;
using karvo::ui::setModeRole;

namespace {

// A data-entry window with one control of each kind the switches know.
struct EntryWindow {
    // The dialog owns every control below, and it is declared first so that it exists before the
    // member initialisers that call add() hand it out as the parent.
    QDialog window;
    // Marked data-aware in the constructor, unlike plainEdit, which is the same kind of control
    // with the same text; the tests show that only the marked one keeps its text through either
    // switch.
    QLineEdit* boundEdit = add<QLineEdit>("EdtNome");
    QLineEdit* plainEdit = add<QLineEdit>("EdtPesquisa");
    QPlainTextEdit* memo = add<QPlainTextEdit>("MemoObs");
    // Given the Untouched role, so it stays enabled and keeps "ajuda" in both modes while memo,
    // which has no role, is cleared.
    QPlainTextEdit* memoKept = add<QPlainTextEdit>("MemoAjuda");
    QComboBox* combo = add<QComboBox>("CmbTipo");
    QDateEdit* date = add<QDateEdit>("DtInicio");
    QCheckBox* check = add<QCheckBox>("ChkAtivo");
    QToolButton* pick = add<QToolButton>("SbPesquisa");
    // The three grids differ only by role. This one has none, so it is enabled in browse mode and
    // disabled in edit mode; editGrid is the reverse.
    QTableView* browseGrid = add<QTableView>("GridLista");
    QTableView* editGrid = add<QTableView>("GridItens");
    // SwappedColours: enabled in browse mode with a base colour other than gridColor(), and
    // disabled in edit mode with gridColor().
    QTableView* swappedGrid = add<QTableView>("GridResumo");
    QPushButton* ok = add<QPushButton>("BtnOk");
    // Differs from ok only in the case of its name and in its Untouched role. ok is disabled in
    // browse mode and okAlways stays enabled in both modes.
    QPushButton* okAlways = add<QPushButton>("btnok");
    // BrowseMode role: enabled by Desabilita and disabled by Abilita.
    QPushButton* cancelarBrowse = add<QPushButton>("BtnCancelar");
    // Carries no role, yet it is enabled in browse mode and disabled in edit mode. The same holds
    // for the register window's BtnIncluir below, so the object name alone decides its state.
    QPushButton* incluir = add<QPushButton>("BtnIncluir");
    QPushButton* specialEdit = add<QPushButton>("BtnEspecial");

    // Creates the control as a child of window, so the dialog deletes it, and sets the object name
    // that the switches and the tests use to tell otherwise identical controls apart.
    template <class W>
    W* add(const char* name) {
        auto* w = new W(&window);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    // Gives roles to some controls and fills every clearable input, so that each test can see
    // whether a switch cleared a value or kept it.
    EntryWindow() {
        setDataAware(boundEdit);
        setModeRole(memoKept, ModeRole::Untouched);
        setModeRole(editGrid, ModeRole::EditMode);
        setModeRole(swappedGrid, ModeRole::SwappedColours);
        setModeRole(okAlways, ModeRole::Untouched);
        setModeRole(cancelarBrowse, ModeRole::BrowseMode);
        setModeRole(specialEdit, ModeRole::EditMode);
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        // Index 1 rather than the default 0, so the browse test can see the combo reset to -1 and
        // the edit test can see the selection kept.
        combo->setCurrentIndex(1);
        for (QLineEdit* e : {boundEdit, plainEdit})
            e->setText(QStringLiteral("texto"));
        memo->setPlainText(QStringLiteral("obs"));
        memoKept->setPlainText(QStringLiteral("ajuda"));
    }
};

// Reads the Base palette role, the colour the switches change on inputs and grids.
QColor base(QWidget* w) {
    return w->palette().color(QPalette::Base);
}

// Desabilita puts the window in browse mode. Inputs are disabled, and unmarked ones are also
// emptied.
TEST(ModeSwitches, BrowseMode) {
    EntryWindow f;
    Desabilita(&f.window);
    EXPECT_FALSE(f.boundEdit->isEnabled());
    EXPECT_EQ(f.boundEdit->text(), QStringLiteral("texto"));  // bound: kept
    EXPECT_EQ(base(f.boundEdit), disabledInputColor());
    EXPECT_FALSE(f.plainEdit->isEnabled());
    // plainEdit is not data-aware, so its "texto" is cleared.
    EXPECT_TRUE(f.plainEdit->text().isEmpty());
    EXPECT_FALSE(f.memo->isEnabled());
    EXPECT_TRUE(f.memo->toPlainText().isEmpty());
    EXPECT_TRUE(f.memoKept->isEnabled());
    EXPECT_EQ(f.memoKept->toPlainText(), QStringLiteral("ajuda"));
    EXPECT_FALSE(f.combo->isEnabled());
    // -1 means no item is selected; the index set in the constructor is not kept.
    EXPECT_EQ(f.combo->currentIndex(), -1);
    EXPECT_FALSE(f.date->isEnabled());
    EXPECT_FALSE(f.check->isEnabled());
    EXPECT_FALSE(f.pick->isEnabled());
    EXPECT_TRUE(f.browseGrid->isEnabled());
    EXPECT_EQ(base(f.browseGrid), gridColor());
    EXPECT_FALSE(f.editGrid->isEnabled());
    EXPECT_TRUE(f.swappedGrid->isEnabled());
    // Only a grid without the SwappedColours role shows gridColor() while browsing.
    EXPECT_NE(base(f.swappedGrid), gridColor());
    EXPECT_FALSE(f.ok->isEnabled());
    EXPECT_TRUE(f.okAlways->isEnabled());
    EXPECT_TRUE(f.cancelarBrowse->isEnabled());
    EXPECT_TRUE(f.incluir->isEnabled());
    EXPECT_FALSE(f.specialEdit->isEnabled());
}

TEST(ModeSwitches, EditMode) {
    EntryWindow f;
    // Sets again the index the constructor already chose, so the check below starts from a known
    // selection.
    f.combo->setCurrentIndex(1);
    // Abilita puts the window in edit mode. Unmarked inputs are still emptied here even though
    // they are enabled, while the combo's selection survives.
    Abilita(&f.window);
    EXPECT_TRUE(f.boundEdit->isEnabled());
    EXPECT_EQ(f.boundEdit->text(), QStringLiteral("texto"));
    EXPECT_NE(base(f.boundEdit), disabledInputColor());
    EXPECT_TRUE(f.plainEdit->isEnabled());
    EXPECT_TRUE(f.plainEdit->text().isEmpty());
    EXPECT_TRUE(f.memo->isEnabled());
    EXPECT_TRUE(f.memo->toPlainText().isEmpty());
    EXPECT_TRUE(f.memoKept->isEnabled());
    EXPECT_EQ(f.memoKept->toPlainText(), QStringLiteral("ajuda"));
    EXPECT_TRUE(f.combo->isEnabled());
    EXPECT_EQ(f.combo->currentIndex(), 1);  // keeps its selection
    EXPECT_TRUE(f.date->isEnabled());
    EXPECT_TRUE(f.check->isEnabled());
    EXPECT_TRUE(f.pick->isEnabled());
    EXPECT_FALSE(f.browseGrid->isEnabled());
    EXPECT_TRUE(f.editGrid->isEnabled());
    EXPECT_EQ(base(f.editGrid), gridColor());
    EXPECT_FALSE(f.swappedGrid->isEnabled());
    // Disabled, yet painted with gridColor(): its colours are the opposite of browseGrid's in both
    // modes.
    EXPECT_EQ(base(f.swappedGrid), gridColor());
    EXPECT_TRUE(f.ok->isEnabled());
    EXPECT_TRUE(f.okAlways->isEnabled());
    EXPECT_FALSE(f.cancelarBrowse->isEnabled());
    EXPECT_FALSE(f.incluir->isEnabled());
    EXPECT_TRUE(f.specialEdit->isEnabled());
}

TEST(ModeSwitches, RegisterBaseWindow) {
    // The register base window carries its own named buttons, and the switches apply the same name
    // rules to them.
    TFormBase w(QStringLiteral("Cadastro"));
    Desabilita(&w);
    EXPECT_TRUE(w.BtnIncluir()->isEnabled());
    // BtnAlterar stays enabled in browse mode like BtnIncluir. Its edit-mode state is not checked.
    EXPECT_TRUE(w.BtnAlterar()->isEnabled());
    EXPECT_FALSE(w.BtnOk()->isEnabled());
    EXPECT_FALSE(w.BtnCancel()->isEnabled());
    Abilita(&w);
    EXPECT_FALSE(w.BtnIncluir()->isEnabled());
    EXPECT_TRUE(w.BtnOk()->isEnabled());
    EXPECT_TRUE(w.BtnCancel()->isEnabled());
    // Abilita also renames the Ok button; the ampersand marks the Alt mnemonic in Qt.
    EXPECT_EQ(w.BtnOk()->text(), QStringLiteral("&Confirmar"));
    // isVisibleTo is measured against the window, which is never shown, so it checks that BtnSair
    // was hidden, not that the window is off screen.
    EXPECT_FALSE(w.BtnSair()->isVisibleTo(&w));
}

// The integer Tag a window is given (a report window's month) is no mode role.
TEST(ModeSwitches, TheTagOfAControlIsNoModeRole) {
    // Both controls carry tag 2. After Desabilita they stay enabled, as they would with no tag, so
    // the tag's value is not read as a browse or edit role.
    QDialog window;
    auto* grid = new QTableView(&window);
    auto* incluir = new QPushButton(&window);
    incluir->setObjectName(QStringLiteral("BtnIncluir"));
    for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(incluir)})
        karvo::ui::setTag(w, 2);
    Desabilita(&window);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(incluir->isEnabled());
}

// Installs the application identity that supplies kApplicationTitle. The Recorder member lives for
// one test and records each box shown, which the tests then read instead of seeing a window.
class Boxes : public ::testing::Test {
  protected:
    void SetUp() override { installApplicationIdentity(); }
    MessageBox::Recorder boxes;
};

TEST_F(Boxes, ShowMessageEspecialCaptionsAndButtons) {
    // The box returns No although its default button is Yes, so the answer comes from the Recorder
    // and not from the default.
    MessageBox::setNextAnswer(QMessageBox::No);
    // The first button caption given is longer than the recorded one: "Imprimir agora mesmo, por
    // favor" is recorded as "Imprimir agora mesmo".
    const auto answer = ShowMessageEspecial(
        QStringLiteral("Imprimir?"), MsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, {},
        {QStringLiteral("Imprimir agora mesmo, por favor"), QStringLiteral("Depois")}, QMessageBox::Yes);
    EXPECT_EQ(answer, QMessageBox::No);
    // Each message type gets its own caption: Warning "Atenção", Error "Erro", Information
    // "Informação", Custom the application title. A caption passed in, as in the last call,
    // replaces it.
    ShowMessageEspecial(QStringLiteral("x"), MsgDlgType::Warning, QMessageBox::Ok);
    ShowMessageEspecial(QStringLiteral("x"), MsgDlgType::Error, QMessageBox::Ok);
    ShowMessageEspecial(QStringLiteral("x"), MsgDlgType::Information, QMessageBox::Ok);
    ShowMessageEspecial(QStringLiteral("x"), MsgDlgType::Custom, QMessageBox::Ok);
    ShowMessageEspecial(QStringLiteral("x"), MsgDlgType::Error, QMessageBox::Ok, QStringLiteral("Próprio"));
    const auto& b = boxes.boxes();
    ASSERT_EQ(b.size(), 6);
    EXPECT_EQ(b.at(0).box.caption, QStringLiteral("Confirmação"));
    // Confirmation also takes the Question icon.
    EXPECT_EQ(b.at(0).box.icon, QMessageBox::Question);
    EXPECT_EQ(b.at(0).box.buttonTexts,
              (QStringList{QStringLiteral("Imprimir agora mesmo"), QStringLiteral("Depois")}));
    EXPECT_EQ(b.at(0).box.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(b.at(1).box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(b.at(2).box.caption, QStringLiteral("Erro"));
    EXPECT_EQ(b.at(3).box.caption, QStringLiteral("Informação"));
    EXPECT_EQ(b.at(4).box.caption, kApplicationTitle);
    EXPECT_EQ(b.at(5).box.caption, QStringLiteral("Próprio"));
}

// Four items. "ES" is unchecked and the empty text is checked, so it shows how a blank entry
// becomes part of the filter.
TEST_F(Boxes, FilterOfACheckList) {
    QListWidget list;
    for (const char* t : {"OR", "ES", "", "AN"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(t), &list);
        item->setCheckState(QString::fromLatin1(t) == QLatin1String("ES") ? Qt::Unchecked : Qt::Checked);
    }
    // The worked result: checked "OR" and "AN" each become a cast parameter, in list order. The
    // checked empty item becomes "TPEM IS NULL" with no parameter, "ES" is left out, and the terms
    // are joined with "or" inside one pair of parentheses.
    const SqlCondition c = DEVOLVE_FILTRO_OU(&list, QStringLiteral("TPEM"));
    EXPECT_EQ(c.sql, QStringLiteral("(  TPEM = cast(? as varchar(2)) or   TPEM IS NULL or   TPEM = cast(? as "
                                    "varchar(2)))"));
    EXPECT_EQ(c.params, (QVariantList{QStringLiteral("OR"), QStringLiteral("AN")}));
}

// Adds two rows, EMPRESA 1 'A' and 2 'B', and points the program folder at the test database.
// Boxes::SetUp runs first so the identity exists before anything can show a box.
class Database : public Boxes {
  protected:
    void SetUp() override {
        Boxes::SetUp();
        database.run(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'A');"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'B');"));
        folder.useDatabase(database);
    }
    test::TestDatabase database;
    test::ProgramFolder folder;
};

TEST_F(Database, ExecSqlReportsSuccessAndFailure) {
    TDM dm;
    // A valid parameterised update returns true and shows no box.
    EXPECT_TRUE(ExecSQL(dm, QStringLiteral("UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = 1"),
                        {QStringLiteral("C")}));
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Row 2 already exists, so moving row 1's key onto it fails. ExecSQL returns false and reports
    // the failure in one Critical box captioned "Atenção".
    EXPECT_FALSE(ExecSQL(dm, QStringLiteral("UPDATE TABEMPRESA SET EMPRESA = 2 WHERE EMPRESA = 1")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.text,
              QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Critical);
}

// apply reports 0 and 1 with no error list. Confirmar treats that as a refused save: nothing is
// committed, and one "Erro" box is shown.
TEST_F(Database, ConfirmarWithRefusedRows) {
    TDM dm;
    PendingChanges c;
    c.hasChanges = [] { return true; };
    c.apply = [](db::Transaction&) { return dataset::ApplyResult{0, 1, {}}; };
    const ConfirmResult r = Confirmar(dm, c);
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Erro ao Gravar o Registro!")});
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));
}

// The first statement succeeds and the second breaks the key, so the whole transaction must be
// undone.
TEST_F(Database, ConfirmarExplainsTheDatabaseError) {
    TDM dm;
    PendingChanges c;
    c.hasChanges = [] { return true; };
    c.apply = [](db::Transaction& tr) {
        tr.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'Z' WHERE EMPRESA = 2"));
        tr.execute(QStringLiteral("UPDATE TABEMPRESA SET EMPRESA = 2 WHERE EMPRESA = 1"));
        return dataset::ApplyResult{};
    };
    const ConfirmResult r = Confirmar(dm, c);
    EXPECT_FALSE(r.committed);
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 2);
    // The database error is explained in its own box first, then the general save failure follows.
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária!")));
    EXPECT_EQ(texts.at(1), QStringLiteral("Erro ao Gravar o Registro!"));
    // A separate read-only transaction shows row 2 still holds 'B', so the first statement's
    // update was rolled back with the failed one.
    db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(tr.scalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2")).toString(),
              QStringLiteral("B"));
}

// The same key clash goes through a real dataset. The failed save must leave the edit pending so
// the user can correct it.
TEST_F(Database, ConfirmarOfADatasetExplainsTheRefusedRowAndKeepsIt) {
    TDM dm;
    dataset::DataSet& entidades = dm.CdsEntidade();
    entidades.open();
    ASSERT_TRUE(entidades.locate(QStringLiteral("EMPRESA"), {1}));
    entidades.edit();
    entidades.setValue(QStringLiteral("EMPRESA"), 2);  // the code of another entity
    const ConfirmResult r = Confirmar(dm, pendingChangesOf(entidades));
    EXPECT_FALSE(r.committed);
    // erros counts the refused rows, here the one edited record.
    EXPECT_EQ(r.erros, 1);
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária!")));
    EXPECT_EQ(texts.at(1), QStringLiteral("Erro ao Gravar o Registro!"));
    // The refused change is still in the dataset's change log.
    EXPECT_EQ(entidades.changeCount(), 1);

    // Corrected, the same save goes through.
    entidades.edit();
    entidades.setValue(QStringLiteral("EMPRESA"), 3);
    // Row 1 now carries key 3 and row 2 is untouched, so keys 2 and 3 give a count of 2.
    EXPECT_TRUE(Confirmar(dm, pendingChangesOf(entidades)).committed);
    db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(tr.scalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA IN (2, 3)")).toInt(),
              2);
}

// A connection dropped while the window stood idle (a server restart) costs the save nothing: it asks
// first and saves on a new attachment. Dropped in the middle of the save, the save is told in one box
// as a connection failure, nothing of the edit is lost, and the next "Confirmar" saves it, on the
// same connection.
TEST_F(Database, ConfirmarAfterADroppedConnectionReconnects) {
    TDM dm;
    // Ends the model's attachment before any save, standing for a connection that dropped while
    // the window sat idle.
    database.endAttachmentOf(dm.Conexao());
    bool pending = true;
    // Clears itself before ending the attachment, so only one save is cut and the retry runs
    // normally.
    bool cai = false;  // the attachment ends in the middle of the next save
    QString nome = QStringLiteral("NOVO");
    PendingChanges c;
    c.hasChanges = [&] { return pending; };
    c.apply = [&](db::Transaction& tr) {
        if (cai) {
            cai = false;
            database.endAttachmentOf(tr.connection());
        }
        tr.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = 1"), {nome});
        return dataset::ApplyResult{1, 0, {}};
    };
    // Runs only after a committed save: the failed round below leaves pending true.
    c.merge = [&] { pending = false; };
    const auto nomeGravado = [&] {
        db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
        return tr.scalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1")).toString();
    };
    EXPECT_TRUE(Confirmar(dm, c).committed);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(nomeGravado(), QStringLiteral("NOVO"));

    // The second round cuts the connection inside apply, after the transaction has begun.
    pending = true;
    cai = true;
    nome = QStringLiteral("OUTRO");
    db::Connection& conexao = dm.Conexao();
    EXPECT_FALSE(Confirmar(dm, c).committed);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts().at(0).startsWith(QStringLiteral(
        "Erro ao Gravar o Registro!\r\rFALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDescrição do problema: \r")));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Critical);
    EXPECT_TRUE(pending);
    EXPECT_EQ(nomeGravado(), QStringLiteral("NOVO"));
    // Recovery reuses the same Connection object, so references the windows already hold stay
    // valid.
    EXPECT_EQ(&dm.Conexao(), &conexao);
    EXPECT_TRUE(Confirmar(dm, c).committed);
    EXPECT_FALSE(pending);
    EXPECT_EQ(nomeGravado(), QStringLiteral("OUTRO"));
}

// The office's server restarts while a save waits on another user's row: the wait ends with the
// connection and the save is refused whole, told in one box while the server is not back yet (the
// save's failure, the connection's, and that attaching anew failed too). With the server back, the
// same "Confirmar" saves the edit, on the connection the windows were given.
TEST(ConfirmarAcrossARestart, ALockWaitCutByTheServerStoppingIsOneBoxAndTheNextConfirmarSaves) {
    // A non-empty reason means no dedicated server can be run here, and the test is skipped with
    // that reason.
    if (const QString motivo = test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    installApplicationIdentity();
    test::ProgramaNoServidor inst(6);
    test::copiaDemoParaOServidor(inst.arquivo());
    ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
    const auto nomeGravado = [&] {
        auto outra = inst.outraConexao();
        db::Transaction tx(*outra, db::Transaction::Mode::ReadOnly);
        const QString nome =
            tx.scalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2")).toString();
        tx.commit();
        return nome;
    };
    // Read through a separate connection before any edit, so the refused save can be shown to have
    // written nothing.
    const QString antes = nomeGravado();

    TDM dm;
    db::Connection& conexao = dm.Conexao();
    dataset::DataSet& entidade = dm.CdsEntidade();
    entidade.open();
    ASSERT_TRUE(entidade.locate(QStringLiteral("EMPRESA"), {2}));
    entidade.edit();
    entidade.setValue(QStringLiteral("NOME"), QStringLiteral("CÂMARA DE VALE DO SOL"));
    // post only records the change in the dataset; nothing reaches the server until Confirmar.
    entidade.post();
    {
        auto outro = inst.outraConexao();
        // A second connection's open transaction updates row 2 to its own value. That holds a lock
        // on the row without changing it, so the save has to wait.
        db::Transaction segura(*outro);
        segura.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 2"));
        // The first step of the wait ends with the server stopped.
        conexao.setLockWaitHook([&] { inst.servidor().parar(); });
        // Scoped to the block, so the recorder created after the restart starts empty.
        MessageBox::Recorder boxes;
        EXPECT_FALSE(Confirmar(dm, pendingChangesOf(entidade)).committed);
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
        // One box joins three texts: the save failure, the connection failure, and the failed
        // reconnect naming the GALM.INI that was read.
        EXPECT_TRUE(boxes.texts().at(0).startsWith(
            QStringLiteral(
                "Erro ao Gravar o Registro!\r\rFALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rNão foi "
                "possível efetuar a conexão com a base de dados\r\rConfigurações lidas do arquivo \"") +
            inst.pasta().path() + QStringLiteral("GALM.INI\".\r\rDescrição do problema: \r")))
            << boxes.texts().at(0).toStdString();
        EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));
    }
    // The connection that held the lock is gone with its block, and the edit is still pending.
    EXPECT_EQ(entidade.changeCount(), 1);

    ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
    // The cut save wrote nothing to the server.
    EXPECT_EQ(nomeGravado(), antes);
    MessageBox::Recorder boxes;
    EXPECT_TRUE(Confirmar(dm, pendingChangesOf(entidade)).committed)
        << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Even across a server restart, Confirmar keeps the Connection object the model handed out.
    EXPECT_EQ(&dm.Conexao(), &conexao);
    EXPECT_EQ(nomeGravado(), QStringLiteral("CÂMARA DE VALE DO SOL"));
    entidade.close();
    dm.Close();
}

}  // namespace

namespace {

// Three rows inserted out of order: codes 2, 1, 3 with names B, C, A.
TEST(OrdenaGrid, SameTitleThreeTimesSortsAscendingDescendingAscending) {
    dataset::DataSet ds;
    ds.createDataSet({dataset::FieldDef::integer(QStringLiteral("CODIGO")),
                      dataset::FieldDef::string(QStringLiteral("NOME"), 20)});
    for (const auto& [code, name] : {std::pair{2, "B"}, std::pair{1, "C"}, std::pair{3, "A"}}) {
        ds.append();
        ds.setValue(QStringLiteral("CODIGO"), code);
        ds.setValue(QStringLiteral("NOME"), QString::fromLatin1(name));
        ds.post();
    }
    dataset::DataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    // Reads the current row, not row 0, so it shows where each sort leaves the cursor.
    auto firstCode = [&] { return ds.asInt(QStringLiteral("CODIGO")); };

    // Starts away from the first row, so the checks prove that sorting moves the cursor to the
    // first row.
    ds.last();
    ORDENA_GRID(&grid, 0);
    EXPECT_EQ(firstCode(), 1);  // ascending, first row current
    ORDENA_GRID(&grid, 0);
    EXPECT_EQ(firstCode(), 3);  // descending
    ORDENA_GRID(&grid, 0);
    EXPECT_EQ(firstCode(), 1);  // ascending again
    // Column 1 is NOME. Sorting a different column starts ascending, so "A" (code 3) comes first.
    ORDENA_GRID(&grid, 1);
    EXPECT_EQ(ds.asString(QStringLiteral("NOME")), QStringLiteral("A"));  // another column: ascending

    ds.close();
    // Once the dataset is closed, sorting must neither throw nor touch the grid.
    EXPECT_NO_THROW(ORDENA_GRID(&grid, 0));  // a closed dataset: nothing happens
}

}  // namespace

namespace {

// A window whose fields want more room than a 1366x768 screen has, as the register of responsible
// persons does: opened as tall as the screen, its frame ran past the bottom edge.
TEST(OpenWhole, AWindowTallerThanTheScreenFitsWithItsFrame) {
    // The spacer asks for 900x2000, taller than the 768-pixel screen used below, so the scroll
    // area has to absorb the excess.
    QDialog janela;
    auto* rolagem = new QScrollArea(&janela);
    auto* campos = new QWidget;
    (new QVBoxLayout(campos))->addSpacerItem(new QSpacerItem(900, 2000));
    rolagem->setWidget(campos);
    rolagem->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(rolagem);
    // A fixed screen rectangle, so the computed sizes do not depend on the machine running the
    // test.
    const QRect tela(0, 0, 1366, 768);

    // Not shown yet, its frame is not known: the one Qt assumes for a dialog is kept free.
    const QSize moldura = frameAround(&janela);
    // The window has not been shown yet, and a frame is still assumed for it.
    EXPECT_GT(moldura.height(), 0);
    const QSize tamanho = sizeShowingEveryControl(&janela, tela);
    // Client height plus frame height comes to exactly 768, so the window uses the whole screen
    // height and no more. Its width stays within 1366.
    EXPECT_EQ(tamanho.height() + moldura.height(), tela.height());
    EXPECT_LE(tamanho.width() + moldura.width(), tela.width());

    // Opened: whole on its screen, frame and all.
    openWhole(&janela);
    janela.show();
    QCoreApplication::processEvents();
    const QRect disponivel = janela.screen()->availableGeometry();
    EXPECT_TRUE(disponivel.contains(janela.frameGeometry()))
        << janela.frameGeometry().height() << " " << disponivel.height();
}

}  // namespace
