// The annex chooser on the offscreen platform: its lists and tabs, the entity, group and vínculo
// edits, the print context of each tab, the refusals, the signature check and a print of SUBANEXO IV.
#include "../ReportsTestSupport.h"

#include "platform/ui/AguardeVista.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/chooser/UAnexos.h"
#include "reports/chooser/UDefineAssina.h"
#include "reports/lookups/LocalizaVinculo.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/Funcoes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;
using karvo::ui::MessageBox;

namespace {

// Fixture: each test gets a fresh TFrmAnexos over the data module dm of ReportsTest. No modal
// dialog blocks the test, because each one is recorded by class name in modais and answered by
// respostaModal.
class Anexos : public ReportsTest {
  protected:
    void SetUp() override {
        // The base SetUp has to run first, because the chooser is built over *dm.
        ReportsTest::SetUp();
        window = new TFrmAnexos(*dm);
        // The runner takes the place of each dialog's own loop. The dialog's class name goes into
        // modais, and the result comes from respostaModal when a test sets one, else Rejected, so
        // an unanswered dialog counts as cancelled.
        window->setModalRunner([this](QDialog& d) {
            modais << d.metaObject()->className();
            return respostaModal ? respostaModal(d) : int(QDialog::Rejected);
        });
        window->resize(1200, 800);
        // The window is shown because a child's isVisible() stays false while its top window is
        // hidden, and the panel checks depend on it.
        window->show();
    }
    void TearDown() override {
        // Deleting through the QPointer gives null once a test has freed the chooser with Fechar,
        // and deleting null does nothing, so those tests tear down cleanly.
        delete window.data();
        ReportsTest::TearDown();
    }

    // The radio with id tipo is clicked before the codes are set, because switching the kind
    // empties the edits of the kind that was left. Text set before the click could be wiped.
    void escolheEntidade(int tipo, const QString& empresa = {}, const QString& grupo = {}) {
        window->RgEntidade->button(tipo)->click();
        window->EdtEmpresa->setText(empresa);
        window->EdtGrupo->setText(grupo);
    }
    // The tab goes first: listaAtiva() follows the current tab, and changing tab resets the month
    // combo.
    void escolheLinha(int aba, int linha) {
        window->PageGeral->setCurrentIndex(aba);
        window->listaAtiva()->setCurrentRow(linha);
    }
    // Collects the texts of a combo in order, so whole lists can be compared at once.
    static QStringList itens(QComboBox* combo) {
        QStringList l;
        for (int i = 0; i < combo->count(); ++i)
            l << combo->itemText(i);
        return l;
    }

    // A QPointer, so it turns null when the chooser deletes itself on Fechar.
    QPointer<TFrmAnexos> window;
    QStringList modais;
    // Empty by default. Tests set it to work a dialog before it returns.
    std::function<int(QDialog&)> respostaModal;
};

TEST_F(Anexos, OpensOnTheFirstListWithTheMonths) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anexos"));
    // The open chooser is what FrmAnexos() returns, and the close tests below show it returns null
    // once the chooser is freed.
    EXPECT_EQ(FrmAnexos(), window.data());
    EXPECT_EQ(window->PageGeral->currentIndex(), kAbaAnexos);
    EXPECT_EQ(window->PageGeral->tabText(0), QStringLiteral("Anexos (I.N. 35/2011)"));
    EXPECT_EQ(window->PageGeral->tabText(1), QStringLiteral("Balancetes Mensais"));
    EXPECT_EQ(window->PageGeral->tabText(2), QStringLiteral("LRF - Simples"));
    // The row counts of the three lists (40, 19 and 2) are fixed. The row indexes used in later
    // tests depend on them.
    EXPECT_EQ(window->CheckAnexosINS->count(), 40);
    EXPECT_EQ(window->CheckAnexosBAL->count(), 19);
    EXPECT_EQ(window->CheckAnexosLRF->count(), 2);
    EXPECT_EQ(
        window->CheckAnexosINS->item(3)->text(),
        QStringLiteral("ANEXO IV - Demonstrativo das Ocorrências Mensais relativas aos repasses Concedidos"));
    EXPECT_EQ(itens(window->EdtMes).size(), 12);
    EXPECT_EQ(itens(window->EdtMes).first(), QStringLiteral("01 - JANEIRO"));
    EXPECT_EQ(itens(window->EdtMes).at(2), QStringLiteral("03 - MARÇO"));
    // Defaults: January, CheckData unticked, "last date" ticked, consolidated entity, so no entity
    // or group panel shows. The vínculo box stays hidden on this tab, and btnDigita stays hidden
    // until a row that takes typed data is chosen.
    EXPECT_EQ(window->EdtMes->currentIndex(), 0);
    EXPECT_FALSE(window->CheckData->isChecked());
    EXPECT_TRUE(window->CheckUltimaData->isChecked());
    EXPECT_EQ(window->RgEntidadeItemIndex(), kConsolidado);
    EXPECT_FALSE(window->PAINELEMPRESA->isVisible());
    EXPECT_FALSE(window->PAINELGRUPO->isVisible());
    EXPECT_FALSE(window->GrupoVinculo->isVisible());
    EXPECT_FALSE(window->btnDigita->isVisible());

    // Rows served by other modules: grey, their tick fixed, still selectable.
    const QList<int> fixas{10, 11, 12, 13, 32, 33, 34, 35, 36, 37, 38};
    // Every row of the annex list is checked, so a row wrongly added to or left out of the fixed
    // set fails here. The row index is streamed out on failure.
    for (int i = 0; i < window->CheckAnexosINS->count(); ++i) {
        const Qt::ItemFlags f = window->CheckAnexosINS->item(i)->flags();
        EXPECT_EQ(f.testFlag(Qt::ItemIsUserCheckable), !fixas.contains(i)) << i;
        EXPECT_TRUE(f.testFlag(Qt::ItemIsSelectable)) << i;
    }
    // Row 1 of the balances also has a fixed tick. It is the bank reconciliation row that is
    // refused further down.
    EXPECT_FALSE(window->CheckAnexosBAL->item(1)->flags().testFlag(Qt::ItemIsUserCheckable));
}

TEST_F(Anexos, ChangingTabResetsTheMonthAndShowsTheVinculoOnlyForTheBalances) {
    // Month index 5 is chosen first, so the reset to index 0 on the switch can be seen.
    window->EdtMes->setCurrentIndex(5);
    window->PageGeral->setCurrentIndex(kAbaLrf);
    // On the LRF tab the month combo is refilled with six bimesters instead of twelve months.
    EXPECT_EQ(itens(window->EdtMes), (QStringList{"1º Bimestre", "2º Bimestre", "3º Bimestre", "4º Bimestre",
                                                  "5º Bimestre", "6º Bimestre"}));
    EXPECT_EQ(window->EdtMes->currentIndex(), 0);
    EXPECT_FALSE(window->GrupoVinculo->isVisible());
    // Going back to the balances brings back the twelve months and shows the vínculo box, which is
    // hidden on LRF.
    window->PageGeral->setCurrentIndex(kAbaBalancetes);
    EXPECT_EQ(itens(window->EdtMes).size(), 12);
    EXPECT_TRUE(window->GrupoVinculo->isVisible());
}

TEST_F(Anexos, TheTickFollowsTheChosenRowAndTheRowSaysWhereItIsServed) {
    // Each case is a tab, a row, the text LabMensagem must show and whether btnDigita shows. An
    // empty text means the row prints here.
    const struct {
        int aba;
        int linha;
        const char* mensagem;
        bool digitacao;
    } casos[] = {
        {kAbaAnexos, 3, "", false},
        {kAbaAnexos, 6, "", true},
        {kAbaAnexos, 10, "Este Relatório esta disponivel Somente no Sistema QUBREN!", false},
        {kAbaAnexos, 37, "Este Relatório esta disponivel Somente no Sistema QUBREN!", false},
        {kAbaAnexos, 38,
         "Este Relatório esta disponivel no Módulo TORVEL. Acesse modulo TORVEL > S.T.N. >> RREO 407 >>> "
         "Anexo I",
         false},
        {kAbaBalancetes, 1,
         "Para imprimir a Conciliação Bancária acesse o módulo VORNIS >> Conta Corrente >> Conciliação "
         "Bancária",
         false},
    };
    // Choosing a row ticks it and unticks every other row of that list. Of these cases, only annex
    // row 6 shows btnDigita.
    for (const auto& c : casos) {
        // The row number labels each failure, since several cases share a tab.
        SCOPED_TRACE(c.linha);
        escolheLinha(c.aba, c.linha);
        // The label text differs from the refusal box text (see textoQubren below), so the two are
        // checked apart.
        EXPECT_EQ(window->LabMensagem->text(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(window->btnDigita->isVisible(), c.digitacao);
        QListWidget* lista = window->listaAtiva();
        for (int i = 0; i < lista->count(); ++i)
            EXPECT_EQ(lista->item(i)->checkState(), i == c.linha ? Qt::Checked : Qt::Unchecked) << i;
    }
}

// A click on a row's tick box chooses that row, as a click on its caption does, and "Imprimir" prints
// it (not the row chosen before).
TEST_F(Anexos, AClickOnTheTickBoxChoosesTheRow) {
    // Row 0 is chosen first, so the move to row 3 shows in the current row, in the selection and
    // in the ticks.
    escolheLinha(kAbaAnexos, 0);
    QListWidget* lista = window->CheckAnexosINS;
    QListWidgetItem* item = lista->item(3);
    // The option is built as the list's delegate would draw item 3, so the style can say where its
    // tick box lies. A click at the centre of that box hits the box and not the caption.
    QStyleOptionViewItem opcao;
    opcao.initFrom(lista->viewport());
    opcao.rect = lista->visualItemRect(item);
    opcao.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opcao.checkState = item->checkState();
    opcao.text = item->text();
    // The rect depends on the running style. The ASSERT stops the test if the style gives no tick
    // box, rather than clicking at a random point.
    const QRect caixa = lista->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, lista);
    ASSERT_TRUE(caixa.isValid());
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());

    EXPECT_EQ(lista->currentRow(), 3);
    EXPECT_TRUE(item->isSelected());
    for (int i = 0; i < lista->count(); ++i)
        EXPECT_EQ(lista->item(i)->checkState(), i == 3 ? Qt::Checked : Qt::Unchecked) << i;

    MessageBox::Recorder caixas;  // "Definir Assinaturas?" answered with its default, No
    QTest::mouseClick(window->btnImprimir, Qt::LeftButton);
    // Exactly one document, with the SUBANEXO IV title, shows that row 3 printed and not row 0.
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_TRUE(documentos.front().title.startsWith(QStringLiteral("TCE MS - SUBANEXO IV")))
        << documentos.front().title.toStdString();

    // A second click on its box keeps the row chosen and ticked.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());
    // In a plain checkable list a second click would untick the box. Here the row stays current
    // and Checked.
    EXPECT_EQ(lista->currentRow(), 3);
    EXPECT_EQ(item->checkState(), Qt::Checked);
}

// "Imprimir" with no row chosen in the list of the tab says so, and asks nothing else.
TEST_F(Anexos, ImprimirWithoutAChosenRowSaysSo) {
    // Each of the three tabs is tried with its list's selection cleared.
    for (int aba : {kAbaAnexos, kAbaBalancetes, kAbaLrf}) {
        SCOPED_TRACE(aba);
        window->PageGeral->setCurrentIndex(aba);
        window->listaAtiva()->clearSelection();
        MessageBox::Recorder caixas;
        QTest::mouseClick(window->btnImprimir, Qt::LeftButton);
        // Exactly one box for each press. On failure every recorded text is joined with "|" to
        // show what came up instead.
        ASSERT_EQ(caixas.boxes().size(), 1) << caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Selecione na lista o relatório a imprimir!"));
        EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
    }
    // No document was made and no dialog opened: the refusal comes before the signature question
    // and any window.
    EXPECT_TRUE(documentos.empty());
    EXPECT_TRUE(modais.isEmpty());
}

TEST_F(Anexos, TheEntityKindShowsItsPanelAndClearsTheOther) {
    // An entity code is set and a name is put in NomeEmpresa by hand, so the clearing on the
    // switch to group can be seen.
    escolheEntidade(kEntidade, QStringLiteral("1"));
    window->NomeEmpresa->setText(QStringLiteral("X"));
    EXPECT_TRUE(window->PAINELEMPRESA->isVisible());
    EXPECT_FALSE(window->PAINELGRUPO->isVisible());
    window->RgEntidade->button(kGrupo)->click();
    EXPECT_FALSE(window->PAINELEMPRESA->isVisible());
    EXPECT_TRUE(window->PAINELGRUPO->isVisible());
    // Leaving the entity kind empties both its code and its name.
    EXPECT_TRUE(window->EdtEmpresa->text().isEmpty());
    EXPECT_TRUE(window->NomeEmpresa->text().isEmpty());
    window->EdtGrupo->setText(QStringLiteral("1"));
    window->RgEntidade->button(kConsolidado)->click();
    EXPECT_FALSE(window->PAINELGRUPO->isVisible());
    // Leaving the group kind for the consolidated one empties the group code.
    EXPECT_TRUE(window->EdtGrupo->text().isEmpty());
    // Only digits go into the entity code.
    window->RgEntidade->button(kEntidade)->click();
    window->EdtEmpresa->setFocus();
    // The keys are typed rather than set, so the edit's own input filtering runs: "1a'2" ends up
    // as "12".
    QTest::keyClicks(window->EdtEmpresa, QStringLiteral("1a'2"));
    EXPECT_EQ(window->EdtEmpresa->text(), QStringLiteral("12"));
}

TEST_F(Anexos, ImprimirRefusesAMissingEntityOrGroup) {
    const struct {
        int tipo;
        const char* empresa;
        const char* grupo;
        const char* texto;
        QMessageBox::Icon icone;
    } casos[] = {
        {kEntidade, "", "", "Empresa deve ser informada!", QMessageBox::NoIcon},
        {kGrupo, "", "", "Grupo deve ser informado!", QMessageBox::NoIcon},
        {kGrupo, "", "2", "Nenhuma Empresa foi Encontrada Nesse Grupo!", QMessageBox::Information},
        {kGrupo, "", "1 or 1=1", "Nenhuma Empresa foi Encontrada Nesse Grupo!", QMessageBox::Information},
    };
    // Row 3 is chosen once. The cases only change the entity kind, which leaves the tab and row as
    // they are.
    escolheLinha(kAbaAnexos, 3);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // A recorder for each case, so each one counts only its own box.
        MessageBox::Recorder caixas;
        // The empty cases get no icon. A group code that matches no entity, "2" or a text that is
        // not a code, gets the Information icon and the same text.
        escolheEntidade(c.tipo, QString::fromLatin1(c.empresa), QString::fromLatin1(c.grupo));
        QTest::mouseClick(window->btnImprimir, Qt::LeftButton);
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].box.text, QString::fromUtf8(c.texto));
        EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(caixas.boxes()[0].box.icon, c.icone);
        EXPECT_TRUE(documentos.empty());
        // After a refusal the context keeps CodEMP "0" and an empty CodEMPRESAS, so no part of a
        // refused entity is kept.
        EXPECT_EQ(window->contexto().CodEMP, QStringLiteral("0"));
        EXPECT_TRUE(window->contexto().CodEMPRESAS.isEmpty());
    }
}

TEST_F(Anexos, ThePrintContextOfEachEntityKind) {
    // Consolidated keeps CodEMP "0". An entity code loses its leading zeros, and the cases show
    // only the last four digits kept: "0012" gives "12", "12345" gives "2345". Group 1 leaves
    // CodEMP "0" and lists its entities in CodEMPRESAS as "(1,2) ".
    const struct {
        int tipo;
        const char* empresa;
        const char* grupo;
        const char* codEmp;
        const char* codEmpresas;
    } casos[] = {
        {kConsolidado, "", "", "0", ""},
        {kEntidade, "0012", "", "12", ""},
        {kEntidade, "12345", "", "2345", ""},
        {kGrupo, "", "1", "0", "(1,2) "},
    };
    // The expense listing, a window of its own (closed here at once): the context is filled, nothing prints.
    escolheLinha(kAbaAnexos, static_cast<int>(linhasAnexos().size()) - 1);
    // Index 2 is March, so MesATU is "03". The dates are the first and last day of March 2014 in
    // dd.MM.yyyy form, and the signature line names the last day.
    window->EdtMes->setCurrentIndex(2);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codEmp);
        MessageBox::Recorder caixas;  // "Definir Assinaturas?" answered with its default, No
        escolheEntidade(c.tipo, QString::fromLatin1(c.empresa), QString::fromLatin1(c.grupo));
        // The slot is called directly. The one box is the signature question, answered No by
        // default. The listing then opens as the modal TFrmEmpPorCod, which the runner rejects.
        window->BtnImprimirClick();
        const ContextoImpressao& ctx = window->contexto();
        EXPECT_EQ(ctx.CodEMP, QString::fromLatin1(c.codEmp));
        EXPECT_EQ(ctx.CodEMPRESAS, QString::fromLatin1(c.codEmpresas));
        EXPECT_EQ(ctx.MesATU, QStringLiteral("03"));
        EXPECT_EQ(ctx.DataIni, QStringLiteral("01.03.2014"));
        EXPECT_EQ(ctx.DataFim, QStringLiteral("31.03.2014"));
        EXPECT_EQ(ctx.vsDataAssinatura, QStringLiteral("31 de Marco de 2014"));
        // With the signatures declined, no signature region is set.
        EXPECT_FALSE(ctx.RegiaoESQ || ctx.RegiaoCEN || ctx.RegiaoDIR);
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Definir Assinaturas?"));
        // The question quotes the code of the entity in double quotes: "0" for consolidated and
        // for a group.
        EXPECT_TRUE(caixas.boxes()[0].box.text.contains(u'"' + QString::fromLatin1(c.codEmp) + u'"'));
        EXPECT_EQ(modais.last(), QStringLiteral("karvo::reports::TFrmEmpPorCod"));
    }
    EXPECT_TRUE(documentos.empty());
}

TEST_F(Anexos, TheDateLineOfAMonthAndOfABimester) {
    // Annex and balance months end on the last day of that month. An LRF bimester ends on the last
    // day of its second month: index 2 gives 30 June, 5 gives 31 December, 0 gives 28 February.
    // LRF leaves MesATU and both dates empty.
    const struct {
        int aba;
        int mes;
        bool ultimaData;
        const char* linha;
        const char* mesAtu;
    } casos[] = {
        {kAbaAnexos, 2, true, "31 de Marco de 2014", "03"},
        {kAbaAnexos, 1, true, "28 de Fevereiro de 2014", "02"},
        {kAbaBalancetes, 10, true, "30 de Novembro de 2014", "11"},
        {kAbaLrf, 2, true, "30 de Junho de 2014", ""},
        {kAbaLrf, 5, true, "31 de Dezembro de 2014", ""},
        {kAbaLrf, 0, true, "28 de Fevereiro de 2014", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        MessageBox::Recorder caixas;
        // Row 0 of each tab is used. The month is set after the tab, since the tab switch resets
        // it.
        escolheLinha(c.aba, 0);
        window->EdtMes->setCurrentIndex(c.mes);
        window->CheckUltimaData->setChecked(c.ultimaData);
        window->BtnImprimirClick();
        EXPECT_EQ(window->contexto().vsDataAssinatura, QString::fromLatin1(c.linha));
        EXPECT_EQ(window->contexto().MesATU, QString::fromLatin1(c.mesAtu));
        EXPECT_EQ(window->contexto().DataIni.isEmpty(), c.aba == kAbaLrf);
        EXPECT_EQ(window->contexto().DataFim.isEmpty(), c.aba == kAbaLrf);
    }

    // Unticked: the date of today.
    MessageBox::Recorder caixas;
    // With the box unticked the line is today's date, built with the same MesExtenso wording. The
    // tab is still LRF bimester 0 from the last case, yet the chosen period plays no part.
    window->CheckUltimaData->setChecked(false);
    const QDate hoje = QDate::currentDate();
    window->BtnImprimirClick();
    EXPECT_EQ(window->contexto().vsDataAssinatura, QString::number(hoje.day()) + QStringLiteral(" de ") +
                                                       funcoes::MesExtenso(QString::number(hoje.month())) +
                                                       QStringLiteral(" de ") + QString::number(hoje.year()));
}

TEST_F(Anexos, FebruaryOfALeapExerciseYear) {
    // The dates follow the exercise year of the INI file, read anew at the next connect.
    folder.useDatabase(*database, QStringLiteral("2016"));
    // Closing the data module makes the next print connect again and read the INI afresh, now with
    // exercise 2016. Without it, the 2014 read at the first connect would stay.
    dm->Close();
    escolheLinha(kAbaAnexos, 0);
    window->EdtMes->setCurrentIndex(1);
    MessageBox::Recorder caixas;
    window->BtnImprimirClick();
    EXPECT_EQ(window->contexto().MesATU, QStringLiteral("02"));
    EXPECT_EQ(window->contexto().DataIni, QStringLiteral("01.02.2016"));
    // 2016 is a leap year, so February ends on the 29th.
    EXPECT_EQ(window->contexto().DataFim, QStringLiteral("29.02.2016"));
    EXPECT_EQ(window->contexto().vsDataAssinatura, QStringLiteral("29 de Fevereiro de 2016"));
}

TEST_F(Anexos, RowsServedByOtherModulesAreRefused) {
    // The text is a QString here because the expected refusals come from the helper functions.
    const struct {
        int aba;
        int linha;
        QString texto;
    } casos[] = {
        {kAbaAnexos, 10, textoQubren()},
        {kAbaAnexos, 33, textoQubren()},
        {kAbaAnexos, 38, textoTorvel()},
        {kAbaBalancetes, 1, textoVornis()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        MessageBox::Recorder caixas;
        escolheLinha(c.aba, c.linha);
        // The refusal is the last box, as others may come before it. Each one is Information with
        // caption "Atenção".
        QTest::mouseClick(window->btnImprimir, Qt::LeftButton);
        ASSERT_FALSE(caixas.boxes().isEmpty());
        const ui::RecordedBox& recusa = caixas.boxes().last();
        EXPECT_EQ(recusa.box.text, c.texto);
        EXPECT_EQ(recusa.box.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(recusa.box.icon, QMessageBox::Information);
    }
    // The refusal box text differs from the label shown on choosing the row, and a carriage return
    // splits its two lines.
    EXPECT_EQ(textoQubren(),
              QStringLiteral("Este Relatório esta disponivel no Sistema QUBREN!\rImpressão Cancelada!"));
    EXPECT_TRUE(documentos.empty());
}

TEST_F(Anexos, PrintsSubanexoIVOfOneEntityWithItsSignatures) {
    // Signatures are stored for entity "1" with only the left region. "0001" becomes "1", so the
    // stored set is found and no question box comes up.
    gravaAssinatura(QStringLiteral("1"), true, false, false);
    escolheEntidade(kEntidade, QStringLiteral("0001"));
    window->EdtMes->setCurrentIndex(2);
    escolheLinha(kAbaAnexos, 3);
    MessageBox::Recorder caixas;
    QTest::mouseClick(window->btnImprimir, Qt::LeftButton);

    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(documentos.size(), 1u);
    const report::Document& doc = documentos.front();
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeEntidade")),
              QStringList{QStringLiteral("MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)")});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
    // The two paid values add up to the total: 1.500,00 + 250,50 = 1.750,50.
    EXPECT_EQ(textos(doc, QStringLiteral("VAPAG")), (QStringList{"1.500,00", "250,50"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), QStringList{QStringLiteral("1.750,50")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppDataAssinatura")),
              QStringList{QStringLiteral("31 de Marco de 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeESQ")), QStringList{QStringLiteral("NOME ESQUERDA")});
    // Only the left region was stored, so no centre name is placed.
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppNomeCEN")).isEmpty());
    EXPECT_TRUE(window->contexto().RegiaoESQ);
    EXPECT_FALSE(window->contexto().RegiaoCEN);

    // The wait box went before the preview showed, and is gone once the print is over.
    EXPECT_EQ(aguardeNaVisualizacao, std::vector<bool>{false});
    // No wait box is left among the top-level widgets once the print returns.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<ui::TfrmAguardeVista*>(w), nullptr);
}

TEST_F(Anexos, PrintsAGroupUnderItsName) {
    escolheEntidade(kGrupo, {}, QStringLiteral("1"));
    // Leaving the group edit looks up the code and fills NomeGrupo. The print then uses that name
    // as TipoRelatorio.
    window->EdtGrupoExit();
    EXPECT_EQ(window->NomeGrupo->text(), QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO"));
    window->EdtMes->setCurrentIndex(2);
    escolheLinha(kAbaAnexos, 3);
    MessageBox::Recorder caixas;
    window->BtnImprimirClick();
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("TipoRelatorio")),
              QStringList{QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO")});
    // Group 1 holds entities 1 and 2, so its total is 1.750,50 + 300,25 = 2.050,75.
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("ppTotal")), QStringList{QStringLiteral("2.050,75")});
}

TEST_F(Anexos, WithoutStoredSignaturesYesOpensTheSignatureWindowInstead) {
    // Entity 2 has no stored signatures, so the question is asked.
    escolheEntidade(kEntidade, QStringLiteral("0002"));
    window->EdtMes->setCurrentIndex(2);
    escolheLinha(kAbaAnexos, 3);
    QString entidadeDaJanela;
    // The runner records which entity the signature window was opened for, then rejects it.
    respostaModal = [&](QDialog& d) {
        auto* assina = qobject_cast<TFDefineAssina*>(&d);
        if (assina) {
            assina->show();
            entidadeDaJanela = assina->VarCodEMP;
        }
        return int(QDialog::Rejected);
    };
    MessageBox::Recorder caixas;
    // Yes opens TFDefineAssina for entity "2" instead of printing. The box is a Question whose
    // default is No.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    window->BtnImprimirClick();
    EXPECT_EQ(modais, QStringList{QStringLiteral("karvo::reports::TFDefineAssina")});
    EXPECT_EQ(entidadeDaJanela, QStringLiteral("2"));
    EXPECT_TRUE(documentos.empty());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Question);
    EXPECT_EQ(caixas.boxes()[0].box.defaultButton, QMessageBox::No);

    // "Não": the report prints without signatures.
    window->BtnImprimirClick();
    ASSERT_EQ(documentos.size(), 1u);
    // Printed without signatures, so no left name is placed, and the total is that of entity 2
    // alone.
    EXPECT_TRUE(colocados(documentos.front(), QStringLiteral("ppNomeESQ")).isEmpty());
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("ppTotal")), QStringList{QStringLiteral("300,25")});
}

TEST_F(Anexos, LeavingAnUnknownCodeOpensThePickList) {
    escolheEntidade(kEntidade, QStringLiteral("2"));
    // A known code fills the name without opening any dialog.
    window->EdtEmpresaExit();
    EXPECT_EQ(window->NomeEmpresa->text(), QStringLiteral("CÂMARA MUNICIPAL DE SERRA AZUL"));
    EXPECT_TRUE(modais.isEmpty());

    QString titulo;
    // The runner picks grid row 3 of the pick list and accepts, which writes that row's code into
    // the edit.
    respostaModal = [&](QDialog& d) {
        auto* p = qobject_cast<TFrmPesquisar*>(&d);
        if (!p)
            return int(QDialog::Rejected);
        titulo = p->LabTitulo->text();
        p->show();
        p->DBGrid1->setCurrentIndex(p->DBGrid1->model()->index(3, 0));
        return int(QDialog::Accepted);
    };
    // "77" is not a known code, so leaving the edit opens the pick list titled "Pesquisar
    // Entidade".
    window->EdtEmpresa->setText(QStringLiteral("77"));
    window->EdtEmpresaExit();
    EXPECT_EQ(modais, QStringList{QStringLiteral("karvo::reports::TFrmPesquisar")});
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar Entidade"));
    EXPECT_EQ(window->EdtEmpresa->text(), QStringLiteral("2345"));

    // The record is emptied so the group step starts counting from nothing.
    modais.clear();
    escolheEntidade(kGrupo, {}, QStringLiteral("9"));
    // Only the pick list is expected here, so this runner does not check its cast. Row 1 is
    // picked, giving group "2".
    respostaModal = [&](QDialog& d) {
        auto* p = qobject_cast<TFrmPesquisar*>(&d);
        titulo = p->LabTitulo->text();
        p->show();
        p->DBGrid1->setCurrentIndex(p->DBGrid1->model()->index(1, 0));
        return int(QDialog::Accepted);
    };
    window->EdtGrupoExit();
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar Grupo de Entidade"));
    EXPECT_EQ(window->EdtGrupo->text(), QStringLiteral("2"));
}

TEST_F(Anexos, VinculoEditsAndTheirFilter) {
    window->PageGeral->setCurrentIndex(kAbaBalancetes);
    // Group "002" and code "01" are each looked up as their edit is left, which fills LGRUPO and
    // LCODIGO.
    window->EdVingrupo->setText(QStringLiteral("002"));
    window->EdVingrupoExit();
    EXPECT_EQ(window->LGRUPO->text(), QStringLiteral("RECURSOS VINCULADOS"));
    window->EdVinCodigo->setText(QStringLiteral("01"));
    window->EdVinCodigoExit();
    EXPECT_EQ(window->LCODIGO->text(), QStringLiteral("SAÚDE"));
    // The code is changed without leaving the edit. The filter still takes the edit's current text
    // "010".
    window->EdVinCodigo->setText(QStringLiteral("010"));
    const shell::SqlCondition f = window->RETORNA_FILTRO(QStringLiteral("E"));
    // The alias given is put before each column, and the values go as parameters, group then code,
    // not into the SQL text.
    EXPECT_EQ(f.sql, QStringLiteral(" AND E.VINGRUPO=? AND E.VINCODIGO=?"));
    EXPECT_EQ(f.params, (QVariantList{QStringLiteral("002"), QStringLiteral("010")}));

    // An unknown group: its box, then the vínculo list; Ok at once takes the list's last code.
    MessageBox::Recorder caixas;
    // This runner shows and accepts any dialog at once, without choosing a row.
    respostaModal = [](QDialog& d) {
        d.show();
        return int(QDialog::Accepted);
    };
    window->EdVingrupo->setText(QStringLiteral("9"));
    window->EdVingrupoExit();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Não existem vinculos iniciando com 9"));
    EXPECT_EQ(modais, QStringList{QStringLiteral("karvo::reports::TFrmPesquisaVinculo")});
    // With nothing chosen, Ok fills in group "003" and code "001", the list's last code, and
    // LCODIGO reads "SEM GRUPO CADASTRADO".
    EXPECT_EQ(window->EdVingrupo->text(), QStringLiteral("003"));
    EXPECT_EQ(window->EdVinCodigo->text(), QStringLiteral("001"));
    EXPECT_EQ(window->LCODIGO->text(), QStringLiteral("SEM GRUPO CADASTRADO"));

    // Leaving the group empty clears the code and the names.
    window->EdVingrupo->clear();
    window->EdVingrupoExit();
    EXPECT_TRUE(window->EdVinCodigo->text().isEmpty());
    EXPECT_TRUE(window->LGRUPO->text().isEmpty());
    // With the group empty, the filter adds no condition at all.
    EXPECT_TRUE(window->RETORNA_FILTRO(QStringLiteral("E")).isEmpty());
}

TEST_F(Anexos, AsTheMainWindowsChildFecharClosesAndFreesIt) {
    // The chooser is put in an MDI area as a maximized sub-window that deletes itself on close,
    // the way the main window holds it.
    QMdiArea area;
    auto* chooser = new TFrmAnexos(*dm);
    QPointer<QMdiSubWindow> sub = area.addSubWindow(chooser);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    sub->showMaximized();
    QPointer<TFrmAnexos> vivo = chooser;
    EXPECT_EQ(FrmAnexos(), chooser);
    // Fechar closes the sub-window and frees both it and the chooser.
    QTest::mouseClick(chooser->btnFechar, Qt::LeftButton);
    // Deletion through deleteLater happens only once the posted DeferredDelete events are handled,
    // so they are sent here before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(vivo.isNull());
    // Once the chooser is freed, FrmAnexos() returns null.
    EXPECT_EQ(FrmAnexos(), nullptr);
}

TEST_F(Anexos, FecharFreesTheChooser) {
    // Opened on its own, the chooser frees itself on Fechar. TearDown then deletes a null pointer.
    QTest::mouseClick(window->btnFechar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(FrmAnexos(), nullptr);
}

// The chooser stood open while the server restarted (here the data module's attachment is ended on
// the server): the first "Imprimir" attaches anew and prints, with no "FALHA DE CONEXÃO" to try
// again after.
TEST_F(Anexos, TheFirstPrintAfterTheConnectionDroppedWhileIdlePrints) {
    gravaAssinatura(QStringLiteral("1"), true, false, false);
    escolheEntidade(kEntidade, QStringLiteral("0001"));
    window->EdtMes->setCurrentIndex(2);
    escolheLinha(kAbaAnexos, 3);
    // The Connection object is kept to check that the reattach reuses it.
    db::Connection& antes = dm->Conexao();
    // The server ends the data module's attachment while the chooser sits idle.
    database->endAttachmentOf(antes);
    MessageBox::Recorder caixas;
    QTest::mouseClick(window->btnImprimir, Qt::LeftButton);

    // No box at all, so no connection failure was shown and no retry was needed.
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("VAPAG")), (QStringList{"1.500,00", "250,50"}));
    // The same Connection object is attached again in place, so its address is unchanged.
    EXPECT_EQ(&dm->Conexao(), &antes);  // attached anew in place
}

}  // namespace
