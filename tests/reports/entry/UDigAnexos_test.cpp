// The ten annex data-entry windows on the offscreen platform: opened by the chooser's "Digitação",
// the register cycle (include, alter, confirm, cancel, delete), the required fields in their order,
// the month kept with two digits and the exercise year, the CPF check of annex XXX, the code that
// annex XXXI proposes, and the automatic filling started from the windows.
#include "../AnexosDigitadosTest.h"

#include "forms/DateEdit.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/chooser/UAnexos.h"
#include "reports/entry/JanelasDigitacao.h"
#include "reports/entry/UDigVII.h"
#include "reports/entry/UDigXXIX.h"
#include "reports/entry/UDigXXXI.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;
using karvo::ui::MessageBox;

namespace {

// The caption expected on every required-field and CPF warning box, kept in one constant so each
// check compares against the same text.
const QString kAtencao = QStringLiteral("Atenção");

// Fixture for the entry windows. It inherits dados, dm, database and the conta/scalar/valor
// helpers from AnexosDigitadosTest, and it records every message box shown, so the tests can read
// text, caption and icon without a dialog blocking.
class Digitacao : public AnexosDigitadosTest {
  protected:
    // Builds the window for a class name given without namespace, e.g. "TFrmDigXXX", over the
    // fixture's dados; the caller owns it and it is destroyed when the pointer goes.
    std::unique_ptr<TFrmDigAnexo> abre(const QString& classe) {
        std::unique_ptr<TFrmDigAnexo> w = criaJanelaDigitacao(classe, *dados);
        // Shown before use so its controls can take the focus that the tests check.
        w->show();
        return w;
    }
    // Types into the control of that name (a date edit gets the digits of its mask).
    static void digita(QWidget* janela, const QString& controle, const QString& texto) {
        // findChild searches all descendants by object name. A wrong name fails with that name in
        // the message, but the ASSERT only leaves this helper; the calling test carries on.
        QWidget* w = janela->findChild<QWidget*>(controle);
        ASSERT_NE(w, nullptr) << controle.toStdString();
        // The keys go to the date edit's inner edit so they pass through its mask, e.g. "10032014"
        // typed as bare digits; any other control is treated as a line edit.
        if (auto* data = qobject_cast<forms::TDateEdit*>(w))
            QTest::keyClicks(data->edit(), texto);
        else
            QTest::keyClicks(qobject_cast<QLineEdit*>(w), texto);
    }
    // The object name of the control that has the focus (a date edit's own name for its edit).
    static QString foco(QWidget* janela) {
        // The window's focus widget is the child that holds or last held focus inside it; with
        // none, the name is empty.
        QWidget* f = janela->focusWidget();
        if (!f)
            return QString();
        // An unnamed focused widget, such as a date edit's inner edit, reports its parent's name,
        // so a focused date field reads as e.g. "DbData".
        if (f->objectName().isEmpty() && f->parentWidget())
            return f->parentWidget()->objectName();
        return f->objectName();
    }

    // A fixture member, so it records from the start of each test; tests call clear() before the
    // action whose boxes they count.
    MessageBox::Recorder caixas;
};

// Drives the chooser: selecting an annex row and clicking "Digitação" must open exactly that row's
// entry window with its title, while a row without one opens nothing and shows no box.
TEST_F(Digitacao, DigitacaoOpensTheWindowOfTheChosenRow) {
    TFrmAnexos chooser(*dm);
    QStringList abertas;
    QStringList titulos;
    // Stands in for running the dialog. It records the class and title panel text of each window
    // opened, checks the caption, and returns Rejected so each window closes and the loop can go
    // on.
    chooser.setModalRunner([&](QDialog& d) {
        abertas << d.metaObject()->className();
        titulos << static_cast<TFrmDigAnexo&>(d).PnTitulo->text();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("TCE - MS"));
        return int(QDialog::Rejected);
    });
    chooser.show();
    // Each case pairs a row of the annex list with the fully qualified class name that metaObject
    // reports and the window's title panel text; row 3, checked below, has no entry window.
    const struct {
        int linha;
        const char* classe;
        const char* titulo;
    } casos[] = {
        {6, "karvo::reports::TFrmDigVII", "Digitação do Anexo VII - RPPS"},
        {7, "karvo::reports::TFrmDigVIII", "Digitação do Anexo VIII - RGPS INSS"},
        {21, "karvo::reports::TFrmDigXXIV", "Digitação do Anexo XXIV"},
        {22, "karvo::reports::TFrmDigXXV", "Digitação do Anexo XXV"},
        {26, "karvo::reports::TFrmDigXXIX", "Digitação do Anexo XXIX"},
        {27, "karvo::reports::TFrmDigXXX", "Digitação do Anexo XXX"},
        {28, "karvo::reports::TFrmDigXXXI", "Digitação do Anexo XXXI"},
        {29, "karvo::reports::TFrmDigXXXII", "Digitação do Anexo XXXII"},
        {30, "karvo::reports::TFrmDigXXXIII", "Digitação do Anexo XXXIII"},
        {31, "karvo::reports::TFrmDigXXXIV", "Digitação do Anexo XXXIV"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        // Cleared per case so each click is checked to open exactly one window.
        abertas.clear();
        titulos.clear();
        // The annex tab is made current before each selection; the ASSERT stops the test if the
        // button is hidden, since clicking a hidden button would do nothing.
        chooser.PageGeral->setCurrentIndex(kAbaAnexos);
        chooser.CheckAnexosINS->setCurrentRow(c.linha);
        ASSERT_TRUE(chooser.btnDigita->isVisible());
        QTest::mouseClick(chooser.btnDigita, Qt::LeftButton);
        // Comparing whole lists checks both that one window opened and which one.
        EXPECT_EQ(abertas, QStringList{QString::fromLatin1(c.classe)});
        EXPECT_EQ(titulos, QStringList{QString::fromUtf8(c.titulo)});
    }
    // A row without a data-entry window opens nothing.
    abertas.clear();
    chooser.CheckAnexosINS->setCurrentRow(3);
    // The handler is called directly; for row 3 it must neither reach the modal runner nor show a
    // box.
    chooser.btnDigitaClick();
    EXPECT_TRUE(abertas.isEmpty());
    // The recorder has run since the fixture started, so this also proves no box appeared in any
    // of the ten openings.
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

// Confirmar with the fields typed so far: the first missing one, in the window's order, stops the
// save with its message and takes the focus; with all of them the row is saved.
TEST_F(Digitacao, RequiredFieldsInTheirOrder) {
    // One Confirmar step: what is typed first, then the message and focused control that Confirmar
    // must yield.
    struct Passo {
        const char* controle;  // typed before the next Confirmar (null: nothing)
        const char* texto;
        const char* mensagem;  // of that Confirmar; null: saved
        const char* foco;
    };
    // Per window, the table its rows go to and its steps in order. Each step adds one field, so
    // the message names the next missing field in the window's own order; e.g. for VII an empty
    // Confirmar asks for the month in DBEdit1, after "7" it asks for the entity, and after "1" it
    // saves.
    const struct {
        const char* classe;
        const char* tabela;
        QList<Passo> passos;
    } casos[] = {
        {"TFrmDigVII",
         "TCEMT_ANX_VII",
         {{nullptr, nullptr, "Campo Mês Obrigatório!", "DBEdit1"},
          {"DBEdit1", "7", "Campo Entidade Obrigatório!", "DbEmpresa"},
          {"DbEmpresa", "1", nullptr, nullptr}}},
        {"TFrmDigXXX",
         "TCEMT_ANX_XXX",
         {{nullptr, nullptr, "Campo Mês Obrigatório!", "DBEdit1"},
          {"DBEdit1", "3", "Campo Entidade Obrigatório!", "DbEmpresa"},
          {"DbEmpresa", "1", "Campo Processo Obrigatório!", "DbProcesso"},
          {"DbProcesso", "11/2014", "Campo Período das Contas Obrigatório!", "DbPeriodo"},
          {"DbPeriodo", "2013", "Campo Responsável Obrigatório!", "DbResponsavel"},
          {"DbResponsavel", "JOÃO", "Campo CPF do Responsável Obrigatório!", "DBEdit7"},
          {"DBEdit7", "529.982.247-25", nullptr, nullptr}}},
        {"TFrmDigXXIV",
         "TCEMT_ANX_XXIV",
         {{nullptr, nullptr, "Campo Entidade Obrigatório!", "DbEmpresa"},
          {"DbEmpresa", "2", "Campo Item Obrigatório!", "DbLei"},
          {"DbLei", "321", "Campo Data da Lei Obrigatório!", "DbData"},
          {"DbData", "10032014", "Campo Vigência Obrigatório!", "DbVigencia"},
          {"DbVigencia", "10032015", "Campo Segmento Obrigatório!", "DbSegmento"},
          {"DbSegmento", "AGRO", "Campo Valor Obrigatório!", "DbValor"},
          {"DbValor", "1.234,56", "Campo Tipo Benefício Obrigatório!", "DbTipoBeneficio"},
          {"DbTipoBeneficio", "ISENÇÃO", "Campo Finalidade Obrigatório!", "DbFinalidade"},
          {"DbFinalidade", "FOMENTO", nullptr, nullptr}}},
        // The registered company is checked last, under the entity's message.
        {"TFrmDigXXV",
         "TCEMT_ANX_XXV",
         {{"DbEmpresa", "1", "Campo Lei Obrigatório!", "DbLei"},
          {"DbLei", "55", "Campo Data da Lei Obrigatório!", "DbData"},
          {"DbData", "01032014", "Campo Vigência Obrigatório!", "DbVigencia"},
          {"DbVigencia", "01032016", "Campo Entidade Obrigatório!", "DbEmpresaCadastrada"},
          {"DbEmpresaCadastrada", "ACME LTDA", nullptr, nullptr}}},
        {"TFrmDigXXIX",
         "TCEMT_ANX_XXIX",
         {{"DbEmpresa", "1", "Campo Data Obrigatório!", "DbData"},
          {"DbData", "02032014", "Campo Processo Obrigatório!", "DbProcesso"},
          {"DbProcesso", "9/2014", "Campo Responsável Obrigatório!", "DbResponsavel"},
          {"DbResponsavel", "MARIA", "Campo Motivo Obrigatório!", "DbMotivo"},
          {"DbMotivo", "OMISSÃO", nullptr, nullptr}}},
        {"TFrmDigXXXI",
         "ZOZAV_ANX_XXXI",
         {{nullptr, nullptr, "Campo Mês Obrigatório!", "DBEdit1"},
          {"DBEdit1", "4", "Campo Entidade Obrigatório!", "DbEmpresa"},
          {"DbEmpresa", "2", nullptr, nullptr}}},
        {"TFrmDigXXXIV",
         "TCEMT_ANX_XXXIV",
         {{"DbEmpresa", "1", "Campo Mês Obrigatório!", "DBEdit1"}, {"DBEdit1", "12", nullptr, nullptr}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.classe);
        // Counted before the window opens so that failed Confirmars are shown to add nothing and
        // the final save to add exactly one row.
        const int antes = conta(QString::fromLatin1(c.tabela));
        std::unique_ptr<TFrmDigAnexo> w = abre(QString::fromLatin1(c.classe));
        // Every step of the case runs inside the single insert begun here.
        w->BtnIncluir->click();
        for (const Passo& p : c.passos) {
            SCOPED_TRACE(p.controle ? p.controle : "");
            if (p.controle)
                digita(w.get(), QString::fromLatin1(p.controle), QString::fromUtf8(p.texto));
            // Cleared before each Confirmar so only that Confirmar's boxes are counted.
            caixas.clear();
            w->BtnConfirmaClick();
            // A refused step shows exactly one Warning box captioned Atenção, moves focus to the
            // missing field and keeps edit mode, so the next step adds to the same row.
            if (p.mensagem) {
                ASSERT_EQ(caixas.boxes().size(), 1) << caixas.texts().join(u'|').toStdString();
                EXPECT_EQ(caixas.boxes()[0].box.text, QString::fromUtf8(p.mensagem));
                EXPECT_EQ(caixas.boxes()[0].box.caption, kAtencao);
                EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Warning);
                EXPECT_EQ(foco(w.get()), QString::fromLatin1(p.foco));
                EXPECT_TRUE(w->emEdicao());
            } else {
                // The last step saves: no box at all and the window back in browse mode.
                EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
                EXPECT_FALSE(w->emEdicao());
            }
        }
        // One row for the whole sequence of steps.
        EXPECT_EQ(conta(QString::fromLatin1(c.tabela)), antes + 1);
    }
    // What was typed is what was stored: the month with two digits, the exercise year, exact amounts.
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VII"),
                    QStringLiteral("ENTIDADE = 1 AND MES = '07' AND ANO = '2014'")),
              1);
    // "1.234,56" typed with Brazilian grouping is stored as the number 1234.56, as valor renders
    // it.
    EXPECT_EQ(valor(scalar(QStringLiteral("SELECT VALOR FROM TCEMT_ANX_XXIV WHERE LEI = '321'"))),
              QStringLiteral("1234.56"));
    // The mask takes the digits day first: "10032014" is stored as 10 March 2014.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DATA FROM TCEMT_ANX_XXIV WHERE LEI = '321'")).toDate(),
              QDate(2014, 3, 10));
    // Only "12" was typed in the month; the year 2014 comes from the window, not from the user.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT MES || '/' || ANO FROM TCEMT_ANX_XXXIV WHERE MES = '12'")).toString(),
        QStringLiteral("12/2014"));
}

// A law date of 01/01/0001 and a negative amount are saved as typed, but never without a word.
TEST_F(Digitacao, AnImprobableDateAndANegativeAmountAreSavedWithAWarning) {
    // Counted first to prove the warning does not stop the insert.
    const int antes = conta(QStringLiteral("TCEMT_ANX_XXIV"));
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXIV"));
    w->BtnIncluir->click();
    // Every required field is given, so the only box left is the warning: the law date has year 1
    // and the amount is negative.
    const QList<QPair<const char*, const char*>> campos{{"DbEmpresa", "2"},
                                                        {"DbLei", "777"},
                                                        {"DbData", "01010001"},
                                                        {"DbVigencia", "10032015"},
                                                        {"DbSegmento", "AGRO"},
                                                        {"DbValor", "-10,00"},
                                                        {"DbTipoBeneficio", "ISENÇÃO"},
                                                        {"DbFinalidade", "FOMENTO"}};
    for (const auto& [controle, texto] : campos)
        digita(w.get(), QString::fromLatin1(controle), QString::fromUtf8(texto));
    caixas.clear();
    // One box lists both findings in field order, separated by \r; the row is still saved and the
    // window leaves edit mode.
    w->BtnConfirmaClick();
    ASSERT_EQ(caixas.boxes().size(), 1) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(
        caixas.boxes()[0].box.text,
        QStringLiteral("A data \"Data Lei\" (01/01/0001) é anterior a 1900.\rO valor \"Valor\" (-10,00) é "
                       "negativo.\r\rO registro será gravado como foi digitado; confira se está correto."));
    EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Warning);
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_XXIV")), antes + 1);
    // The negative amount and the year-1 date are stored unchanged.
    EXPECT_EQ(valor(scalar(QStringLiteral("SELECT VALOR FROM TCEMT_ANX_XXIV WHERE LEI = '777'"))),
              QStringLiteral("-10.00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DATA FROM TCEMT_ANX_XXIV WHERE LEI = '777'")).toDate(),
              QDate(1, 1, 1));
}

// Enter and the arrows move the focus in the panels, except in the date edits of XXIV and XXV.
TEST_F(Digitacao, TheDateEditsOfXXIVAndXXVKeepTheFocusOnEnterAndTheArrows) {
    // The same checks for both windows, each opened fresh.
    for (const char* classe : {"TFrmDigXXIV", "TFrmDigXXV"}) {
        SCOPED_TRACE(classe);
        std::unique_ptr<TFrmDigAnexo> w = abre(QString::fromLatin1(classe));
        // Activated so that setFocus and the key presses act on this window.
        w->activateWindow();
        w->BtnIncluir->click();
        auto* lei = w->findChild<QLineEdit*>(QStringLiteral("DbLei"));
        ASSERT_NE(lei, nullptr);
        lei->setFocus();
        // Return in a plain edit moves the focus on, showing that Enter navigation is active in
        // this panel.
        QTest::keyClick(lei, Qt::Key_Return);
        EXPECT_EQ(foco(w.get()), QStringLiteral("DbData"));  // an ordinary edit moves it on
        for (const char* nome : {"DbData", "DbVigencia"}) {
            auto* data = w->findChild<forms::TDateEdit*>(QString::fromLatin1(nome));
            ASSERT_NE(data, nullptr);
            // For each key the inner edit is refocused first; the focus must stay on the date
            // control, whose name foco reports for its unnamed inner edit.
            for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Up}) {
                data->edit()->setFocus();
                QTest::keyClick(data->edit(), tecla);
                EXPECT_EQ(foco(w.get()), QString::fromLatin1(nome)) << tecla;
            }
        }
        // In edit mode this acts as Cancelar, so the insert begun above saves nothing.
        w->BtnFecharClick();
    }
}

// The month is padded to two digits and not range-checked: "3" gives "03", "0" gives "00", and
// "13" and "00" are accepted.
TEST_F(Digitacao, TheMonthIsStoredWithTwoDigitsAndNoRange) {
    const struct {
        const char* digitado;
        const char* gravado;
    } casos[] = {{"3", "03"}, {"13", "13"}, {"00", "00"}, {"0", "00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // A fresh window per case; after Incluir the focus starts on the month.
        std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXXIII"));
        w->BtnIncluir->click();
        EXPECT_EQ(foco(w.get()), QStringLiteral("DBEdit1"));
        digita(w.get(), QStringLiteral("DBEdit1"), QString::fromLatin1(c.digitado));
        digita(w.get(), QStringLiteral("DbEmpresa"), QStringLiteral("3"));
        // The amount "10,5" gives 10.50 and is used to find the row saved under the padded month.
        digita(w.get(), QStringLiteral("VL_PREF"), QStringLiteral("10,5"));
        w->BtnConfirmaClick();
        EXPECT_FALSE(w->emEdicao());
        // After the save the month edit itself shows the padded text.
        EXPECT_EQ(w->DBEdit1->text(), QString::fromLatin1(c.gravado));
        // The padded month is bound as the query parameter, so finding the row proves the stored
        // text is padded too.
        EXPECT_EQ(valor(scalar(
                      QStringLiteral("SELECT VL_PREF FROM TCEMT_ANX_XXXIII WHERE ENTIDADE = 3 AND MES = ?"),
                      {QString::fromLatin1(c.gravado)})),
                  QStringLiteral("10.50"));
    }
    // Only digits can be typed in the month.
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXXIII"));
    w->BtnIncluir->click();
    // Letters are filtered as they are typed: of "a1b" only "1" stays.
    digita(w.get(), QStringLiteral("DBEdit1"), QStringLiteral("a1b"));
    EXPECT_EQ(w->DBEdit1->text(), QStringLiteral("1"));
}

// The register cycle on annex XXXII, starting from a fixture row of entity 1, month 03.
TEST_F(Digitacao, AlterCancelAndDeleteFollowTheRegisterCycle) {
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXXII"));
    // The cast gives access to campo(), the edit of a named field.
    auto* janela = static_cast<TFrmDigMensal*>(w.get());
    // locate moves the table to the fixture row; refresh then copies that row into the controls.
    ASSERT_TRUE(w->table().locate(QStringLiteral("ENTIDADE;MES"), {1, QStringLiteral("03")}));
    w->binder().refresh();

    // Alterar with nothing changed commits and returns to browse mode.
    w->BtnAlterar->click();
    // Alterar enters edit mode, puts the focus on the month and turns Fechar into Cancelar.
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(foco(w.get()), QStringLiteral("DBEdit1"));
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Cancelar"));
    // A Confirmar with nothing changed commits silently and returns to browse mode.
    w->BtnConfirmaClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();

    // A change saved; an older row gets the exercise year of the database.
    database->run(
        QStringLiteral("UPDATE TCEMT_ANX_XXXII SET ANO = '2013' WHERE ENTIDADE = 1 AND MES = '03'; COMMIT;"));
    // The window reads the table again after the direct UPDATE, which is why the row is located
    // and refreshed once more.
    w->FormShow();
    ASSERT_TRUE(w->table().locate(QStringLiteral("ENTIDADE;MES"), {1, QStringLiteral("03")}));
    w->binder().refresh();
    w->BtnAlterar->click();
    // Cleared first because typing appends to the value already shown.
    janela->campo(QStringLiteral("VL_PROV"))->clear();
    digita(w.get(), QStringLiteral("VL_PROV"), QStringLiteral("4.999,99"));
    w->BtnConfirmaClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(valor(scalar(
                  QStringLiteral("SELECT VL_PROV FROM TCEMT_ANX_XXXII WHERE ENTIDADE = 1 AND MES = '03'"))),
              QStringLiteral("4999.99"));
    // Saving an amount change also rewrote ANO from 2013 to 2014, the exercise year, although the
    // year was never edited.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ANO FROM TCEMT_ANX_XXXII WHERE ENTIDADE = 1 AND MES = '03'"))
                  .toString(),
              QStringLiteral("2014"));

    // Cancelar drops the edit.
    w->BtnAlterar->click();
    // Edit, then cancel with BtnFechar while it reads Cancelar.
    janela->campo(QStringLiteral("VL_OUTR"))->clear();
    digita(w.get(), QStringLiteral("VL_OUTR"), QStringLiteral("1"));
    w->BtnFecharClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fechar"));
    // After the cancel the edit shows the stored 800,00 again, and the database still holds
    // 800.00.
    EXPECT_EQ(janela->campo(QStringLiteral("VL_OUTR"))->text(), QStringLiteral("800,00"));
    EXPECT_EQ(valor(scalar(
                  QStringLiteral("SELECT VL_OUTR FROM TCEMT_ANX_XXXII WHERE ENTIDADE = 1 AND MES = '03'"))),
              QStringLiteral("800.00"));

    // Excluir asks first; No keeps the row, Yes deletes it.
    const int antes = conta(QStringLiteral("TCEMT_ANX_XXXII"));
    // Each answer is given in advance to the confirmation that Excluir asks: No keeps the count
    // unchanged.
    MessageBox::setNextAnswer(QMessageBox::No);
    w->BtnExcluirClick();
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_XXXII")), antes);
    // Yes removes exactly one row.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnExcluirClick();
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_XXXII")), antes - 1);
}

// An insert followed by an alter in the same opening must update that row, not add a second one.
TEST_F(Digitacao, ARowAddedAndThenChangedInOneOpeningFindsItsRow) {
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXIX"));
    w->BtnIncluir->click();
    EXPECT_EQ(foco(w.get()), QStringLiteral("DbEmpresa"));
    digita(w.get(), QStringLiteral("DbEmpresa"), QStringLiteral("2"));
    digita(w.get(), QStringLiteral("DbData"), QStringLiteral("20042014"));
    digita(w.get(), QStringLiteral("DbProcesso"), QStringLiteral("77/2014"));
    digita(w.get(), QStringLiteral("DbResponsavel"), QStringLiteral("PEDRO"));
    digita(w.get(), QStringLiteral("DbMotivo"), QStringLiteral("PRIMEIRO"));
    w->BtnConfirmaClick();
    ASSERT_FALSE(w->emEdicao());
    // After the save the new row carries a nonzero CODIGO in the table, which the alter below
    // relies on to find it.
    EXPECT_NE(w->table().value(QStringLiteral("CODIGO")).toInt(), 0);
    w->BtnAlterar->click();
    auto* janela = static_cast<TFrmDigXXIX*>(w.get());
    // Cleared so the new motive replaces the old one instead of being appended to it.
    janela->DbMotivo->clear();
    digita(w.get(), QStringLiteral("DbMotivo"), QStringLiteral("SEGUNDO"));
    w->BtnConfirmaClick();
    EXPECT_FALSE(w->emEdicao());
    // Still one row for the process, now holding the second motive.
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_XXIX"), QStringLiteral("PROCESSO = '77/2014'")), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT MOTIVO FROM TCEMT_ANX_XXIX WHERE PROCESSO = '77/2014'")).toString(),
        QStringLiteral("SEGUNDO"));
    // The grid's fourth column is the responsible person.
    EXPECT_EQ(w->DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Responsável"));
    // recNo is the current row's index in the grid model, so the grid shows the row just saved.
    EXPECT_EQ(w->DBGrid1->model()->index(w->table().recNo(), 3).data().toString(), QStringLiteral("PEDRO"));
}

// The CPF check of annex XXX, when leaving the field and on Confirmar.
TEST_F(Digitacao, AnInvalidCpfIsRefusedAndKeepsTheFocus) {
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXX"));
    auto* janela = static_cast<TFrmDigXXX*>(w.get());
    w->BtnIncluir->click();
    // All the other required fields are filled, so the Confirmar below can stop only on the CPF.
    digita(w.get(), QStringLiteral("DBEdit1"), QStringLiteral("4"));
    digita(w.get(), QStringLiteral("DbEmpresa"), QStringLiteral("1"));
    digita(w.get(), QStringLiteral("DbPeriodo"), QStringLiteral("2013"));
    digita(w.get(), QStringLiteral("DbProcesso"), QStringLiteral("5/2014"));
    digita(w.get(), QStringLiteral("DbResponsavel"), QStringLiteral("JOSÉ"));
    // Formatted and unformatted forms of the same number are accepted; a changed last digit and a
    // short number are refused; an empty field passes this exit check.
    const struct {
        const char* cpf;
        bool aceito;
    } casos[] = {{"529.982.247-25", true},
                 {"52998224725", true},
                 {"529.982.247-24", false},
                 {"111.111.111-1", false},
                 {"", true}};
    // The field is cleared each time so that every case is typed alone.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cpf);
        janela->DBEdit7->clear();
        digita(w.get(), QStringLiteral("DBEdit7"), QString::fromLatin1(c.cpf));
        // The focus leaves first, as when the user moves on; a refusal must bring it back to
        // DBEdit7.
        janela->DbEndResp->setFocus();
        caixas.clear();
        // DBEdit7Exit returns whether the CPF was accepted; a refusal shows one box captioned
        // Atenção.
        EXPECT_EQ(janela->DBEdit7Exit(), c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(caixas.boxes().isEmpty());
        } else {
            EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("CPF do responsável Inválido!")});
            EXPECT_EQ(caixas.boxes()[0].box.caption, kAtencao);
            EXPECT_EQ(foco(w.get()), QStringLiteral("DBEdit7"));
        }
    }
    // Confirmar does not save an invalid CPF either.
    digita(w.get(), QStringLiteral("DBEdit7"), QStringLiteral("123.456.789-00"));
    // The last case left DBEdit7 empty, so it now holds just the invalid number typed above.
    caixas.clear();
    w->BtnConfirmaClick();
    // Confirmar repeats the CPF check with the same message and stays in edit mode.
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("CPF do responsável Inválido!")});
    EXPECT_TRUE(w->emEdicao());
    janela->DBEdit7->clear();
    digita(w.get(), QStringLiteral("DBEdit7"), QStringLiteral("529.982.247-25"));
    w->BtnConfirmaClick();
    EXPECT_FALSE(w->emEdicao());
    // Saved once the CPF is valid, with the month stored as "04".
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_XXX"), QStringLiteral("PROCESSO = '5/2014' AND MES = '04'")),
              1);
}

// The proposed code is the table's highest CODIGO plus one, not the last row read plus one.
TEST_F(Digitacao, AnnexXXXIProposesTheHighestCodePlusOne) {
    // The fixture stored codes 4 and 3 in that order: the last row read plus one would repeat code 4.
    const int maior = scalar(QStringLiteral("SELECT MAX(CODIGO) FROM ZOZAV_ANX_XXXI")).toInt();
    // The fixture holds code 4, so the expected value is at least 5.
    ASSERT_GE(maior, 4);
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXXI"));
    auto* janela = static_cast<TFrmDigXXXI*>(w.get());
    w->BtnIncluir->click();
    // Incluir fills CODIGO before anything is typed.
    EXPECT_EQ(w->table().value(QStringLiteral("CODIGO")).toInt(), maior + 1);
    digita(w.get(), QStringLiteral("DBEdit1"), QStringLiteral("6"));
    digita(w.get(), QStringLiteral("DbEmpresa"), QStringLiteral("1"));
    digita(w.get(), QStringLiteral("VALOR_TOTAL"), QStringLiteral("12,34"));
    w->BtnConfirmaClick();
    ASSERT_FALSE(w->emEdicao());
    EXPECT_EQ(
        valor(scalar(QStringLiteral("SELECT VALOR_TOTAL FROM ZOZAV_ANX_XXXI WHERE CODIGO = ?"), {maior + 1})),
        QStringLiteral("12.34"));
    // After the save the next code already counts the new row: highest plus two.
    EXPECT_EQ(janela->AchaProxRegistro(), maior + 2);

    // An empty table starts at 1.
    w->close();
    // The window is released before the delete, so the next window is built over the emptied
    // table.
    w.reset();
    database->run(QStringLiteral("DELETE FROM ZOZAV_ANX_XXXI; COMMIT;"));
    w = abre(QStringLiteral("TFrmDigXXXI"));
    w->BtnIncluir->click();
    // With no rows at all, the proposal is 1.
    EXPECT_EQ(w->table().value(QStringLiteral("CODIGO")).toInt(), 1);
    // Cancels the insert so nothing is saved.
    w->BtnFecharClick();
}

// An amount edit shows the amount as the grid does ("11.800,00") and reads back what the user types,
// with or without the grouping; letters are refused and nothing is saved.
TEST_F(Digitacao, AmountEditsShowTheGridsGroupingAndReadWhatIsTyped) {
    // Each field holds what is typed, what is stored and what is shown. "11.800" reads as
    // 11800.00, with the dot as grouping, while "10.5" reads as 10.50, with the dot as the decimal
    // mark.
    const struct {
        const char* campo;
        const char* digitado;
        const char* gravado;
        const char* mostrado;
    } casos[] = {
        {"VALOR_SERV_PRF", "11800", "11800.00", "11.800,00"},
        {"VALOR_SERV_CAM", "11.800", "11800.00", "11.800,00"},
        {"VALOR_SERV_ADM", "11.800,5", "11800.50", "11.800,50"},
        {"VALOR_INAT_PEN", "1234567,89", "1234567.89", "1.234.567,89"},
        {"VALOR_PATR_PRF", "1.234.567", "1234567.00", "1.234.567,00"},
        {"VALOR_PATR_CAM", "10.5", "10.50", "10,50"},
        {"VALOR_PATR_ADM", "0,07", "0.07", "0,07"},
    };
    // Entity 1 has no month 09 in the fixture, so the queries below can see only the row saved
    // here.
    const QString onde = QStringLiteral("ENTIDADE = 1 AND MES = '09'");
    ASSERT_EQ(conta(QStringLiteral("ZOZAV_ANX_XXXI"), onde), 0);
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigXXXI"));
    auto* janela = static_cast<TFrmDigXXXI*>(w.get());
    w->BtnIncluir->click();
    digita(w.get(), QStringLiteral("DBEdit1"), QStringLiteral("9"));
    digita(w.get(), QStringLiteral("DbEmpresa"), QStringLiteral("1"));
    for (const auto& c : casos)
        digita(w.get(), QString::fromLatin1(c.campo), QString::fromLatin1(c.digitado));

    // Unlike the month, the amount edit lets letters through; "12a" is refused only at Confirmar.
    digita(w.get(), QStringLiteral("VALOR_TOTAL"), QStringLiteral("12a"));
    caixas.clear();
    // The button's own click goes through the same check as the handler.
    w->BtnConfirma->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(
        caixas.boxes()[0].box.text.contains(QStringLiteral("Valor inválido para o campo \"Valor Total\"")))
        << caixas.boxes()[0].box.text.toStdString();
    // The refusal keeps edit mode and stores nothing.
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(conta(QStringLiteral("ZOZAV_ANX_XXXI"), onde), 0);

    // An empty VALOR_TOTAL is accepted: the save then shows no box and leaves edit mode.
    janela->campo(QStringLiteral("VALOR_TOTAL"))->clear();
    caixas.clear();
    w->BtnConfirmaClick();
    ASSERT_FALSE(w->emEdicao()) << caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    // recNo gives the saved row's index in the grid model.
    const int linha = w->table().recNo();
    ASSERT_GE(linha, 0);
    const QAbstractItemModel* grade = w->DBGrid1->model();
    for (const auto& c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(valor(scalar(QStringLiteral("SELECT ") + campo +
                               QStringLiteral(" FROM ZOZAV_ANX_XXXI WHERE ") + onde)),
                  QString::fromLatin1(c.gravado));
        EXPECT_EQ(janela->campo(campo)->text(), QString::fromUtf8(c.mostrado));
        // The column is found by field name through fieldOfColumn rather than by position.
        int coluna = -1;
        for (int i = 0; i < grade->columnCount(); ++i)
            if (w->DBGrid1->fieldOfColumn(i) == campo)
                coluna = i;
        ASSERT_GE(coluna, 0);
        // The grid cell and the edit show the same text, e.g. "11.800,00" for 11800.
        EXPECT_EQ(grade->index(linha, coluna).data().toString(), janela->campo(campo)->text());
    }
}

// On VII the fill needs an entity and a month; without them it starts a new row and asks for them.
TEST_F(Digitacao, TheAutomaticFillingNeedsEntityAndMonthAndStartsANewRow) {
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigVII"));
    auto* janela = static_cast<TFrmDigPrevidencia*>(w.get());
    // In VII the button is enabled both in browse mode and during an insert.
    EXPECT_TRUE(w->btnPreencheAuto->isEnabled());
    // The window has four tabs, and the third is "Fundeb 60%".
    EXPECT_EQ(janela->PageControl1->count(), 4);
    EXPECT_EQ(janela->PageControl1->tabText(2), QStringLiteral("Fundeb 60%"));
    w->BtnIncluir->click();
    EXPECT_TRUE(w->btnPreencheAuto->isEnabled());
    // The insert is cancelled; the month edit is then emptied while in browse mode.
    w->BtnFecharClick();
    ASSERT_FALSE(w->emEdicao());
    w->DBEdit1->clear();
    // With the month empty, the fill shows one message, starts a new row in edit mode and puts the
    // focus on the month.
    w->btnPreencheAuto->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text,
              QStringLiteral("É Necessário informar Empresa e Periodo antes de Prosseguir!"));
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(foco(w.get()), QStringLiteral("DBEdit1"));
}

// Started during an insert, the fill drops the typed row and ends on the filled stored row.
TEST_F(Digitacao, TheFillFromTheWindowEndsInBrowseModeOnTheFilledRow) {
    std::unique_ptr<TFrmDigAnexo> w = abre(QStringLiteral("TFrmDigVII"));
    auto* janela = static_cast<TFrmDigPrevidencia*>(w.get());
    const int antes = conta(QStringLiteral("TCEMT_ANX_VII"));
    w->BtnIncluir->click();
    digita(w.get(), QStringLiteral("DBEdit1"), QStringLiteral("3"));
    digita(w.get(), QStringLiteral("DbEmpresa"), QStringLiteral("1"));
    // The stored row of 1, 03/2014 holds typed values: they are replaced only on "Sim".
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->btnPreencheAuto->click();
    // Two boxes in order: the replacement question, then the success message.
    EXPECT_EQ(
        caixas.texts(),
        (QStringList{
            QStringLiteral("A Entidade/Periodo: 1/3 já tem 1 linha(s) com valores digitados, que serão "
                           "substituídos pelos valores calculados.\r\rDeseja substituir os valores "
                           "digitados?"),
            QStringLiteral("Preenchimento Automático da Entidade/Periodo: 1/3 Efetuado com Sucesso!")}));
    // The window ends in browse mode with Fechar restored.
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fechar"));
    // The row being typed was dropped; the stored row of 1, 03/2014 was filled and is shown.
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VII")), antes);
    EXPECT_EQ(w->DBEdit1->text(), QStringLiteral("03"));
    EXPECT_EQ(w->DbEmpresa->text(), QStringLiteral("1"));
    // valor() of this window returns the edit of a named field; both show values that the fill
    // calculated.
    EXPECT_EQ(janela->valor(QStringLiteral("ED_VALOR2"))->text(), QStringLiteral("1.500,00"));
    EXPECT_EQ(janela->valor(QStringLiteral("DE_VALOR8"))->text(), QStringLiteral("160,00"));

    // Annex XXXII fills only from browse mode, on the shown row's entity and month.
    std::unique_ptr<TFrmDigAnexo> xxxii = abre(QStringLiteral("TFrmDigXXXII"));
    // XXXII's button is disabled during an insert and enabled again once the insert is cancelled.
    EXPECT_TRUE(xxxii->btnPreencheAuto->isEnabled());
    xxxii->BtnIncluir->click();
    EXPECT_FALSE(xxxii->btnPreencheAuto->isEnabled());
    xxxii->BtnFecharClick();
    EXPECT_TRUE(xxxii->btnPreencheAuto->isEnabled());
}

}  // namespace
