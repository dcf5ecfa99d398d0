// The analysis window on the offscreen platform: its layout, the memo that GeraErroINI fills, the
// printed report and its preview, and the hook that shows the findings of a run.
#include "generator/ui/UAnalise.h"
#include "../QtPrinters.h"
#include "../RunFixture.h"
#include "TestDatabase.h"
#include "generator/engine/GenerationRun.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWindow.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace karvo::generator;
using karvo::test::TestDatabase;

namespace {

// The page texts of a laid-out report, without the page header.
QStringList textosDoDetalhe(const karvo::report::Document& document) {
    // Only text items of the Detail band are kept, line by line in page order, so the title label
    // and anything else outside the detail band never reach the list.
    QStringList texts;
    for (const karvo::report::Page& page : document.pages) {
        for (const karvo::report::PageItem& item : page.items) {
            if (item.kind == karvo::report::ItemKind::Text && item.band == karvo::report::BandKind::Detail) {
                for (const karvo::report::TextLine& line : item.lines)
                    texts << line.text;
            }
        }
    }
    return texts;
}

TEST(TFrmAnalise, LayoutCaptionAndButtons) {
    TFrmAnalise janela;
    // The window is shown so that its layout has placed the memo and the buttons before their
    // geometry is compared.
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Análise de Inconsistências"));
    EXPECT_EQ(janela.size(), QSize(720, 473));
    EXPECT_TRUE(janela.Memo1->isReadOnly());
    EXPECT_EQ(janela.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(janela.RzBitBtn1->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(janela.BtnFechar->text(), QStringLiteral("Fechar"));
    // Both at the bottom, right-aligned, "Fechar" rightmost.
    EXPECT_LT(janela.RzBitBtn1->geometry().right(), janela.BtnFechar->geometry().left());
    EXPECT_GT(janela.BtnFechar->geometry().top(), janela.Memo1->geometry().bottom());
    EXPECT_GT(janela.RzBitBtn1->geometry().left(), janela.width() / 2);
    // A new window starts with an empty memo.
    EXPECT_TRUE(janela.linhas().isEmpty());
}

TEST(TFrmAnalise, GeraErroINIAppendsTheLinesBetweenBlankLinesAndEmptiesTheList) {
    TFrmAnalise janela;
    QStringList primeira{QStringLiteral("########## => A"), QStringLiteral(" "), QStringLiteral("linha 1")};
    QStringList segunda{QStringLiteral("########## => B"), QStringLiteral(" "), QStringLiteral("linha 2")};
    // Each call wraps its list between two " " lines and then empties the list it was given.
    janela.GeraErroINI(primeira);
    janela.GeraErroINI(segunda);
    EXPECT_TRUE(primeira.isEmpty());
    EXPECT_TRUE(segunda.isEmpty());
    // Two calls give 3 + 3 lines plus 4 blanks, 10 in all; B's block opens with its own blank, so
    // two blanks stand between "linha 1" and B's header.
    EXPECT_EQ(janela.linhas(),
              (QStringList{QStringLiteral(" "), QStringLiteral("########## => A"), QStringLiteral(" "),
                           QStringLiteral("linha 1"), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral("########## => B"), QStringLiteral(" "), QStringLiteral("linha 2"),
                           QStringLiteral(" ")}));
}

TEST(TFrmAnalise, FecharClosesTheWindow) {
    TFrmAnalise janela;
    janela.show();
    // A real mouse click on Fechar, so the button's connection to close is tested and not only the
    // slot.
    QTest::mouseClick(janela.BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(janela.isVisible());
}

TEST(TFrmAnalise, ReportPrintsTheTitleOnEveryPageAndTheWholeMemo) {
    TFrmAnalise janela;
    QStringList lista;
    // 150 lines are enough to spill over one page; arg(i, 6, 10, '0') pads the number to six
    // digits, as in "000001".
    for (int i = 1; i <= 150; ++i)
        lista << QStringLiteral("Fornecedor: %1 - NOME com o CNPJ inválido").arg(i, 6, 10, QChar(u'0'));
    // The memo holds the blank GeraErroINI adds before the list and the one after it.
    QStringList esperado{QStringLiteral(" ")};
    esperado << lista << QStringLiteral(" ");
    janela.GeraErroINI(lista);

    // geraDocumento lays the report out into pages without opening any preview.
    const karvo::report::Document document = janela.geraDocumento();
    ASSERT_GE(document.pageCount(), 2);
    for (const karvo::report::Page& page : document.pages) {
        // Every page is A4 portrait, 210 x 297 mm, with 6.35 mm left and top margins.
        EXPECT_NEAR(page.setup.sizeMm().width(), 210.0, 0.1);
        EXPECT_NEAR(page.setup.sizeMm().height(), 297.0, 0.1);
        EXPECT_DOUBLE_EQ(page.setup.margins.left, 6.35);
        EXPECT_DOUBLE_EQ(page.setup.margins.top, 6.35);
        bool titulo = false;
        for (const karvo::report::PageItem& item : page.items) {
            // The title is found by its element name, and it must be on each page, not only the
            // first.
            if (item.elementName == QLatin1String("ppLabel1")) {
                titulo = true;
                EXPECT_EQ(item.text, QStringLiteral("RESULTADO DA ANÁLISE DE INCONSISTÊNCIAS"));
                EXPECT_TRUE(item.font.bold);
                EXPECT_EQ(item.font.pointSize, 14.0);
                EXPECT_EQ(item.hAlign, karvo::report::HAlign::Center);
            }
        }
        EXPECT_TRUE(titulo) << "page " << page.number;
    }
    // Every line of the memo, in order, once (blank lines print as blanks).
    QStringList impresso = textosDoDetalhe(document);
    // Blank memo lines are " ", which print as empty text, so they are mapped back before
    // comparing.
    for (QString& linha : impresso)
        linha = linha.isEmpty() ? QStringLiteral(" ") : linha;
    EXPECT_EQ(impresso, esperado);
}

TEST(TFrmAnalise, ImprimirOpensThePreviewAtEightyPercent) {
    TFrmAnalise janela;
    QStringList lista{QStringLiteral("########## => FECHAMENTO - Verificação de Fechamento..."),
                      QStringLiteral(" "),
                      QStringLiteral("Atenção! Não foi realizado nenhum fechamento mensal nesta Entidade.")};
    janela.GeraErroINI(lista);
    int paginas = 0;
    int zoom = 0;
    bool achou = false;
    // The callback takes the place of showing the preview window; it reads the page count, the
    // zoom and whether the memo's text is in the document.
    janela.setMostraPreview([&](karvo::report::PreviewWindow& preview) {
        paginas = preview.pageCount();
        zoom = preview.zoomPercent();
        achou = !preview.document().find(QStringLiteral("nenhum fechamento mensal")).isEmpty();
    });
    // Clicking Imprimir builds the report and hands the preview to the callback set above.
    QTest::mouseClick(janela.RzBitBtn1, Qt::LeftButton);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(zoom, 80);
    EXPECT_TRUE(achou);
}

class AnalysisHookTest : public ::testing::Test {
  protected:
    // Each test starts from the base fixture; the tests that need findings load one more fixture
    // on top of it.
    void SetUp() override { db.runFixture(QStringLiteral("analysis/base.sql")); }
    bool analisa(AnalysisHook& hook) {
        RunHooks hooks;
        GenerationLog log;
        // The run has its own empty hooks and a fresh log; only the context fields the analysis
        // reads are set, for entity 1 in March 2014.
        GenerationRun run(test::environment(db.connection(), folders), observer, hooks, log);
        RunContext& ctx = run.context();
        ctx.kind = RunKind::Monthly;
        ctx.codEntidade = 1;
        ctx.exerc = QStringLiteral("2014");
        ctx.mes = QStringLiteral("03");
        // In these tests ANALISAR is true with findings or after a cancel, and false on a clean
        // month.
        return hook.ANALISAR(run);
    }
    TestDatabase db;
    test::Folders folders;
    test::RecordingObserver observer;
};

TEST_F(AnalysisHookTest, FindingsAreShownInTheWindow) {
    db.runFixture(QStringLiteral("analysis/06_vigencia.sql"));
    QStringList mostrado;
    QString titulo;
    // The callback gets the filled window in place of showing it, so its memo and title can be
    // read here.
    AnalysisHook hook(nullptr, [&](TFrmAnalise& janela) {
        mostrado = janela.linhas();
        titulo = janela.windowTitle();
    });
    EXPECT_TRUE(analisa(hook));
    EXPECT_EQ(titulo, QStringLiteral("Análise de Inconsistências"));
    EXPECT_EQ(mostrado,
              (QStringList{QStringLiteral(" "),
                           QStringLiteral("########## => CONTRATOS - Verificação da Data de Vigência..."),
                           QStringLiteral(" "),
                           QStringLiteral("Contrato: CT-3 com a Data Inicial maior que a Data Final da "
                                          "Vigência."),
                           QStringLiteral(" ")}));
    // A finished analysis sends the observer no message; only a cancel does.
    EXPECT_TRUE(observer.messages.isEmpty());
}

TEST_F(AnalysisHookTest, CleanMonthShowsNoWindow) {
    int vezes = 0;
    AnalysisHook hook(nullptr, [&](TFrmAnalise&) { ++vezes; });
    EXPECT_FALSE(analisa(hook));
    EXPECT_EQ(vezes, 0);
}

// The checks run aside while the progress box counts them; a clean month ends with the box at its
// end and gone.
TEST_F(AnalysisHookTest, TheProgressBoxCountsTheChecks) {
    int vezes = 0;
    AnalysisHook hook(nullptr, [&](TFrmAnalise&) { ++vezes; });
    QList<int> valores;
    QString titulo, primeira;
    // The callback runs once before the first check, with feitas 0, and once after each of the 14
    // checks, hence 15 calls ending at 14.
    hook.setAoProgredir([&](QProgressDialog& caixa, int feitas, int total) {
        EXPECT_EQ(total, 14);
        EXPECT_EQ(caixa.maximum(), 14);
        EXPECT_EQ(caixa.value(), feitas);
        EXPECT_TRUE(caixa.isVisible());
        valores << feitas;
        titulo = caixa.windowTitle();
        if (feitas == 0)
            primeira = caixa.labelText();
    });
    EXPECT_FALSE(analisa(hook));
    EXPECT_EQ(vezes, 0);
    EXPECT_EQ(valores.size(), 15);
    EXPECT_EQ(valores.value(14), 14);
    EXPECT_EQ(titulo, QStringLiteral("Análise de Inconsistências"));
    // The label names the check about to run, numbered from 1 out of the total.
    EXPECT_EQ(primeira, QStringLiteral("Verificação 1 de 14:\nVERIFICANDO CPF/CNPJ DOS FORNECEDORES"));
    EXPECT_TRUE(observer.messages.isEmpty());
}

// "Cancelar" of the progress box: no further check runs, the findings of the checks already made are
// not shown as the month's analysis, the run ends and the user is told it was cancelled.
TEST_F(AnalysisHookTest, CancelarStopsTheAnalysisAndTheRunSaysSo) {
    db.runFixture(QStringLiteral("analysis/06_vigencia.sql"));
    db.runFixture(QStringLiteral("analysis/12_unidades.sql"));
    int vezes = 0;
    AnalysisHook hook(nullptr, [&](TFrmAnalise&) { ++vezes; });
    int ultima = -1;
    hook.setAoProgredir([&](QProgressDialog& caixa, int feitas, int) {
        ultima = feitas;
        if (feitas == 7) {  // check 6 (contract dates) has found something
            auto* cancelar = caixa.findChild<QPushButton*>();
            ASSERT_NE(cancelar, nullptr);
            EXPECT_EQ(cancelar->text(), QStringLiteral("Cancelar"));
            // Clicking Cancelar inside the callback for step 7 stops the analysis there: no later
            // call comes, so ultima stays 7.
            cancelar->click();
        }
    });
    // A cancelled analysis still returns true, which ends the run.
    EXPECT_TRUE(analisa(hook));
    EXPECT_EQ(ultima, 7);
    EXPECT_EQ(vezes, 0);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages[0].text, analiseCanceladaTexto());
    // The KG unit loaded by 12_unidades.sql keeps a null TCEMT_COD, which the test takes as the
    // sign that no check after the cancel ran.
    karvo::db::Transaction tx(db.connection(), karvo::db::Transaction::Mode::ReadOnly);
    EXPECT_TRUE(tx.scalar(QStringLiteral("SELECT TCEMT_COD FROM CADUNIMEDIDA WHERE SIGLA = 'KG'")).isNull());
}

TEST(AguardeVistaTest, TheWaitBoxShowsAndGoesAway) {
    QWidget janela;
    // The wait box is a child of the given widget, looked up by its object name FrmAguardeVista.
    const AguardeVista aguarde = aguardeVista(&janela);
    aguarde.mostrar();
    QWidget* caixa = janela.findChild<QWidget*>(QStringLiteral("FrmAguardeVista"));
    ASSERT_NE(caixa, nullptr);
    EXPECT_TRUE(caixa->isVisible());
    aguarde.fechar();
    // After fechar the child is gone from the widget, not merely hidden.
    EXPECT_EQ(janela.findChild<QWidget*>(QStringLiteral("FrmAguardeVista")), nullptr);
}

TEST(InstalaGanchosJanela, ReplacesOnlyTheCoreAnalysisAndGivesTheWaitBox) {
    QWidget janela;
    RunHooks hooks;
    // Only an AnaliseMensal is swapped for the window's AnalysisHook; the adjustments keep their
    // type.
    hooks.analysis = std::make_unique<AnaliseMensal>();
    hooks.adjustments = std::make_unique<AjustesPreGeracao>();
    instalaGanchosJanela(hooks, &janela);
    EXPECT_NE(dynamic_cast<AnalysisHook*>(hooks.analysis.get()), nullptr);
    ASSERT_NE(dynamic_cast<AjustesPreGeracao*>(hooks.adjustments.get()), nullptr);

    // A test's hooks stay as they are.
    RunHooks padrao;
    // The default hooks' pointers are kept so the check below can see that instalaGanchosJanela
    // left both objects in place.
    MonthAnalysis* analise = padrao.analysis.get();
    Adjustments* ajustes = padrao.adjustments.get();
    instalaGanchosJanela(padrao, &janela);
    EXPECT_EQ(padrao.analysis.get(), analise);
    EXPECT_EQ(padrao.adjustments.get(), ajustes);
}

TEST(InstalaGanchosJanela, TheAdjustmentsShowTheWindowsWaitBoxDuringTheDiscountBlock) {
    TestDatabase db;
    db.runFixture(QStringLiteral("analysis/ajustes_descontos.sql"));
    QWidget janela;
    RunHooks hooks;
    hooks.adjustments = std::make_unique<AjustesPreGeracao>();
    instalaGanchosJanela(hooks, &janela);
    test::Folders folders;
    test::RecordingObserver observer;
    bool visivel = false;
    // The observer's event callback samples the box during the run, so it counts as seen if it was
    // visible at any moment.
    observer.onEvents = [&] {
        if (QWidget* caixa = janela.findChild<QWidget*>(QStringLiteral("FrmAguardeVista")))
            visivel = visivel || caixa->isVisible();
    };
    // The run gets empty hooks of its own; the installed adjustments are called directly on it.
    RunHooks vazios;
    GenerationLog log;
    GenerationRun run(test::environment(db.connection(), folders), observer, vazios, log);
    run.context().codEntidade = 1;
    // The options are set so that FazAjustes takes the discount block, during which the wait box
    // is expected.
    run.context().options.detalhamento = true;
    hooks.adjustments->FazAjustes(run);
    EXPECT_TRUE(visivel);
    // When FazAjustes returns, the wait box has been removed from the window.
    EXPECT_EQ(janela.findChild<QWidget*>(QStringLiteral("FrmAguardeVista")), nullptr);
}

}  // namespace
