// The revenue rubric mapping and the court's rubric pick list: the first opening's proposals, DEL and
// F3, the pick list's refusals, search and colours, saving.
#include "config/codes/UConfigReceita.h"
#include "../ConfigFixture.h"
#include "config/lookups/UPesqReceitasTCE.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::forms::CellColors;
using karvo::ui::MessageBox;

namespace {

// Each test builds its installation from the demo database with the tables in
// tests/fixtures/config/tabelas, and records every message box.
class ReceitaTest : public ::testing::Test {
  protected:
    // Ficha 4 is extra-budgetary, so it stays out of the grid and its COD_MS is still NULL after
    // saving.
    void SetUp() override {
        // A third ficha whose code has no court rubric, and an extra-budgetary one outside the mapping.
        inst.run(
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (3, 1, '1110.00.00.00', 'N');"
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (4, 1, '1112.02.00.00', 'S');");
    }
    // Clears any answers queued for message boxes so they do not carry over to the next test.
    void TearDown() override { MessageBox::clearNextAnswers(); }

    std::unique_ptr<TFrmConfigReceita> abre() {
        auto w = std::make_unique<TFrmConfigReceita>(*inst.dm);
        w->show();
        return w;
    }
    // toString turns NULL into an empty string, so codMsNulo is needed to tell NULL from blank.
    QString codMs(int ficha) {
        return inst.scalar("SELECT COD_MS FROM RECDIS WHERE FICHA = ?", {ficha}).toString();
    }
    bool codMsNulo(int ficha) {
        return inst.scalar("SELECT COD_MS FROM RECDIS WHERE FICHA = ?", {ficha}).isNull();
    }
    // The rubric each ficha shows, by ficha.
    QMap<int, QString> mostrado(TFrmConfigReceita& w) {
        QMap<int, QString> m;
        dataset::DataSet& r = w.CdsConfigRec();
        for (int row = 0; row < r.recordCount(); ++row)
            m.insert(r.valueAt(row, r.fieldIndex("FICHA")).toInt(),
                     r.valueAt(row, r.fieldIndex("COD_MS")).toString());
        return m;
    }
    void vaiParaFicha(TFrmConfigReceita& w, int ficha) {
        ASSERT_TRUE(w.CdsConfigRec().locate("FICHA", {ficha}));
        w.DbgFichas->showCurrentRow();
    }
    // Returns the window's pick list pointer after F3; tests check it against null.
    TFrmPesqReceitasTCE* abrePesquisa(TFrmConfigReceita& w) {
        QTest::keyClick(w.DbgFichas, Qt::Key_F3);
        return w.pesquisa();
    }

    test::Instalacao inst{{QStringLiteral("db/demo")}, QStringLiteral("tests/fixtures/config/tabelas")};
    MessageBox::Recorder boxes;
};

TEST_F(ReceitaTest, FirstOpeningProposesTheRubricsAndSavesOnlyOnConfirmar) {
    inst.db().runFixture("config/instalacao_nova.sql");
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configurar Rúbricas de Receita do Sistema"));
    // The demo's FUNDEB deduction (21) has no rubric in these tables: nothing to propose. (The fresh
    // installation leaves the chamber's April revenue out.)
    EXPECT_EQ(mostrado(*w), (QMap<int, QString>{{1, "11120200"}, {2, "17210102"}, {3, ""}, {21, ""}}));
    // All four grid rows count as pending changes, blank proposals included, yet nothing is in
    // RECDIS yet.
    EXPECT_EQ(w->CdsConfigRec().changeCount(), 4);
    EXPECT_TRUE(codMsNulo(1));
    EXPECT_TRUE(codMsNulo(2));
    EXPECT_EQ(w->DbgFichas->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Código Receita TCE"));
    EXPECT_EQ(w->DbgFichas->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("Descrição da Conta de Receita no Sistema"));
    vaiParaFicha(*w, 1);
    EXPECT_EQ(w->CdsConfigRec().asString("NOMRE"),
              QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"));

    w->BtnConfirma->click();
    // Exactly one box, an information box.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.text, QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Information);
    // The proposed "1112.02.00" is stored without dots: "11120200".
    EXPECT_EQ(codMs(1), QStringLiteral("11120200"));
    EXPECT_EQ(codMs(2), QStringLiteral("17210102"));
    EXPECT_TRUE(codMs(3).isEmpty());
    // Ficha 4 was never in the grid, so its column stays NULL.
    EXPECT_TRUE(codMsNulo(4));
    // The save leaves no transaction open on TD.
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    EXPECT_TRUE(w->isVisible());  // the window stays open
}

TEST_F(ReceitaTest, TheProposalLooksTheCodeUpWithoutItsLastGroup) {
    auto w = abre();
    struct Caso {
        QString codre, rubrica;
    };
    // The last dotted group is cut and the rest is looked up: "1721.01.02.99" gives "1721.01.02".
    // "1110.00.00" has no rubric in these tables, and "11" or an empty code give empty too.
    for (const Caso& c :
         {Caso{"1112.02.00.00", "1112.02.00"}, Caso{"1721.01.02.99", "1721.01.02"},
          Caso{"1112.00.00.00", "1112.00.00"}, Caso{"1110.00.00.00", ""}, Caso{"11", ""}, Caso{"", ""}})
        EXPECT_EQ(w->RETORNA_RECEITA(c.codre), c.rubrica) << c.codre.toStdString();
}

TEST_F(ReceitaTest, OnceAFichaHasARubricNothingIsProposed) {
    // Ficha 2's code would give "17210102", as in the first opening, yet with NULL here it stays
    // blank.
    inst.run("UPDATE RECDIS SET COD_MS = NULL WHERE FICHA IN (2, 3);");
    auto w = abre();
    EXPECT_EQ(mostrado(*w), (QMap<int, QString>{{1, "11120200"},
                                                {2, ""},
                                                {3, ""},
                                                {21, "917210102"},
                                                {7771, "22100000"},
                                                {7772, "72102900"},
                                                {7773, "82100000"}}));
    // No proposal means no pending change.
    EXPECT_EQ(w->CdsConfigRec().changeCount(), 0);
}

TEST_F(ReceitaTest, DeleteClearsTheRubricOfTheCurrentFicha) {
    auto w = abre();
    vaiParaFicha(*w, 2);
    // DEL sets the current ficha's COD_MS to an empty string and counts one change.
    QTest::keyClick(w->DbgFichas, Qt::Key_Delete);
    EXPECT_EQ(w->CdsConfigRec().asString("COD_MS"), QString());
    EXPECT_EQ(w->CdsConfigRec().changeCount(), 1);
    vaiParaFicha(*w, 3);
    QTest::keyClick(w->DbgFichas, Qt::Key_Delete);  // already blank: nothing changes
    EXPECT_EQ(w->CdsConfigRec().changeCount(), 1);
    w->BtnConfirmaClick();
    // Ficha 2 is written blank; ficha 1, untouched, keeps its rubric.
    EXPECT_TRUE(codMs(2).isEmpty());
    EXPECT_EQ(codMs(1), QStringLiteral("11120200"));
}

TEST_F(ReceitaTest, ThePickListRefusesSummaryRubricsAndAcceptsTheOthers) {
    auto w = abre();
    vaiParaFicha(*w, 3);
    QPointer<TFrmPesqReceitasTCE> p = abrePesquisa(*w);
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Pesquisar Receitas TCE"));
    // Six rubrics, sorted by code, with "1112.00.00" first.
    EXPECT_EQ(p->receitas().recordCount(), 6);
    EXPECT_EQ(p->receitas().valueAt(0, p->receitas().fieldIndex("CODIGO")).toString(),
              QStringLiteral("1112.00.00"));

    struct Recusa {
        QString codigo, mensagem, caption;
    };
    // "1112.00.00" is refused with its own message and caption. The two codes starting with 9 are
    // refused with a message naming the code, under "ATENÇÃO".
    const QList<Recusa> recusas{
        {"1112.00.00", "Somente Selecione Contas Analíticas. Processo Cancelado!", "TCE/MS - KARVO"},
        {"90000.00.00", "A Conta de Receita 90000.00.00 é uma conta sintética e não pode ser utilizada.",
         "ATENÇÃO"},
        {"91722.01.00", "A Conta de Receita 91722.01.00 é uma conta sintética e não pode ser utilizada.",
         "ATENÇÃO"},
    };
    for (const Recusa& r : recusas) {
        boxes.clear();
        ASSERT_TRUE(p->receitas().locate("CODIGO", {r.codigo}));
        p->PegaCodigo();
        EXPECT_EQ(boxes.texts(), QStringList{r.mensagem});
        EXPECT_EQ(boxes.boxes().at(0).box.caption, r.caption);
        // Each refusal leaves the list open and the window's data unchanged.
        EXPECT_TRUE(p->isVisible());
    }
    EXPECT_EQ(w->CdsConfigRec().changeCount(), 0);

    boxes.clear();
    ASSERT_TRUE(p->receitas().locate("CODIGO", {"1325.00.00"}));
    p->DBREC->showCurrentRow();
    // ENTER on the analytic "1325.00.00" closes the list and writes "13250000", the code without
    // dots, into the current ficha 3.
    QTest::keyClick(p->DBREC, Qt::Key_Return);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w->CdsConfigRec().asInt("FICHA"), 3);
    EXPECT_EQ(w->CdsConfigRec().asString("COD_MS"), QStringLiteral("13250000"));
    // The list is deleted later, not at once. Posted deferred deletes are flushed before checking
    // that the QPointer went null and that the window no longer points to the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(w->pesquisa(), nullptr);
}

TEST_F(ReceitaTest, ThePickListSearchesByCodeOrDescription) {
    auto w = abre();
    TFrmPesqReceitasTCE* p = abrePesquisa(*w);
    ASSERT_NE(p, nullptr);
    struct Caso {
        QString texto;
        int linhas;
    };
    // Matching ignores case ("patrim" and "PATRIM") and covers both code and description. Accents
    // match as typed ("dedução"), and a quote is taken as text ("d'a" finds nothing, with no error
    // box). Empty text brings back all six.
    for (const Caso& c : {Caso{"patrim", 1}, Caso{"PATRIM", 1}, Caso{"1721", 1}, Caso{"00.00", 3},
                          Caso{"dedução", 1}, Caso{"d'a", 0}, Caso{"", 6}}) {
        p->EdPesquisa->setText(c.texto);
        EXPECT_EQ(p->receitas().recordCount(), c.linhas) << c.texto.toStdString();
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(p->LblRodape->text(),
              QStringLiteral("Selecione a grade e tecle: ESC - Sair / ENTER ou DUPLO CLICK - Transferir."));
    EXPECT_EQ(w->LblRodape->text(), QStringLiteral("F3 - Pesquisa uma Conta de Receita do TCE. / DELETE - "
                                                   "Apaga o Código da Receita do TCE selecionada."));

    // ESC leaves without a choice.
    QPointer<TFrmPesqReceitasTCE> aberta = p;
    // ESC sent to the list itself closes it, and no change reaches the window.
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_FALSE(aberta->isVisible());
    EXPECT_EQ(w->CdsConfigRec().changeCount(), 0);
}

TEST_F(ReceitaTest, ThePickListPaintsSummaryRubricsAndTheCodesOfTheOthers) {
    auto w = abre();
    TFrmPesqReceitasTCE* p = abrePesquisa(*w);
    ASSERT_NE(p, nullptr);
    dataset::DataSet& r = p->receitas();
    // These row indexes rely on the sort by code.
    const int sintetica = 0;  // "1112.00.00" sorts first
    const int analitica = 1;  // "1112.02.00"
    ASSERT_EQ(r.valueAt(sintetica, r.fieldIndex("TIPO")).toString(), QStringLiteral("Sintética"));
    const QColor teal(0, 128, 128), claro(247, 222, 156), vermelho(255, 128, 128);
    struct Caso {
        int row, column;
        bool selected;
        CellColors cores;
    };
    // A synthetic row keeps the same pair whether selected or not. An analytic row's code column
    // is red and its other columns a light grey; selected, it takes 247,222,156.
    const QList<Caso> casos{
        {sintetica, 0, false, {teal, claro}},
        {sintetica, 1, true, {teal, claro}},
        {analitica, 0, false, {vermelho, Qt::black}},
        {analitica, 1, false, {QColor(247, 247, 239), Qt::black}},
        {analitica, 0, true, {QColor(247, 222, 156), Qt::black}},
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(p->DBREC->cellColors(c.row, c.column, c.selected) == c.cores)
            << c.row << ' ' << c.column << ' ' << c.selected;
}

TEST_F(ReceitaTest, ConfirmarWithNothingPendingReportsSuccess) {
    auto w = abre();
    // With no pending change, "Confirmar" still shows the success box.
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
}

TEST_F(ReceitaTest, AFailedSaveIsReportedAndTheChangesStay) {
    auto w = abre();
    vaiParaFicha(*w, 2);
    // The key handler is called directly instead of through a key event.
    w->DbgFichasKeyDown(Qt::Key_Delete);
    inst.run("DELETE FROM RECDIS WHERE FICHA = 2;");  // another user removed the ficha
    w->BtnConfirmaClick();
    // The failed save ends with the error box and shows no success box.
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().box.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Salvo com sucesso!")));
    // The change stays pending and no transaction is left open.
    EXPECT_EQ(w->CdsConfigRec().changeCount(), 1);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

TEST_F(ReceitaTest, FecharClosesAndDropsWhatWasNotConfirmed) {
    auto w = abre();
    vaiParaFicha(*w, 1);
    // The cleared rubric lives only in the window, so closing leaves ficha 1's stored value.
    w->DbgFichasKeyDown(Qt::Key_Delete);
    w->BtnFechar->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(codMs(1), QStringLiteral("11120200"));

    // As the main window's child it closes with its frame.
    QMdiArea area;
    // Not deleted here: closing after Fechar disposes of the frame, as the checks below show.
    auto* filha = new TFrmConfigReceita(*inst.dm);
    const QPointer<QMdiSubWindow> moldura = test::abreComoFilha(area, filha);
    filha->BtnFechar->click();
    // Deletion is deferred, so posted deletes are flushed before checking that the frame is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(moldura.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
