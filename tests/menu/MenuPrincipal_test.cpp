// The main menu connected to its windows: the child windows (one at a time, the migration first where
// it belongs), the modal windows, "Log de Erros", "Analisador Web", and the buttons whose window is
// not part of this version.
#include "menu/MenuPrincipal.h"
#include "../config/ConfigFixture.h"
#include "config/codes/UConfigDevolucaoDuodecimo.h"
#include "config/codes/UConfigFonteRecurso.h"
#include "config/codes/UConfigReceita.h"
#include "config/codes/UExtraConfig.h"
#include "config/lookups/ULocSubTipo.h"
#include "config/registers/UCadDecretoPregao.h"
#include "config/registers/UCadTceEnvio.h"
#include "config/registers/UCadTipoExtra.h"
#include "config/registers/UEntidade.h"
#include "config/registers/UMunicipio.h"
#include "generator/engine/GenerationLog.h"
#include "generator/ui/UGeraKarvo.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/Document.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/GroupBar.h"
#include "platform/ui/MessageBox.h"
#include "reports/chooser/UAnexos.h"
#include "shell/ui/FrmPrincipalMS8.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/WindowSize.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace karvo;
using karvo::ui::MessageBox;

namespace {

// The box "Log de Erros" shows when there is nothing to print.
const QString kSemRegistros = QStringLiteral("Não há registros para Imprimir!!!");
// The box the generation window shows when the organ-type table is missing, before it refuses to
// open.
const QString kSemTipoOrgao = QStringLiteral(
    "Cadastro de TIPO DE ORGAO ainda não definido.\n\nEntre em Configurações > \"Municipio/Tipo de Orgão\" "
    "para criar a nova tabela de inserção de Códigos e volte a abrir esta janela.");

// Collects, page after page and in order, the text of every item carrying the given element name.
// A test can thus check what a print says without its positions.
QStringList textos(const report::Document& doc, const QString& elemento) {
    QStringList t;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.kind == report::ItemKind::Text && item.elementName == elemento)
                t << item.text;
    return t;
}

// Windows freed with deleteLater are only gone once their deferred deletes are delivered, so
// QPointers to them read null only after this.
void processaExclusoes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Each test builds the main window on a fresh installation and wires the menu to it. The URL
// opener and the print preview are replaced by recorders, and MessageBox::Recorder catches every
// box.
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.folder().writeTool(std::array<quint16, 4>{8, 0, 0, 157});
        principal = std::make_unique<shell::ui::TFrmPrincipalMS8_Karvo>(*inst.dm);
        menu = menu::ligaMenuPrincipal(*principal);
        // Each address the menu opens is recorded, and the result the menu gets is abreComSucesso,
        // so a test can make opening fail.
        menu->setAbreEndereco([this](const QUrl& url) {
            enderecos << url;
            return abreComSucesso;
        });
        // Previews are never shown; their documents are kept for the tests to read.
        menu->setMostraPreview([this](report::PreviewWindow& preview) { impressos << preview.document(); });
        principal->show();
        principal->FormShow();
        // FormShow must leave the main window open, and if it does not, the boxes it showed
        // explain why.
        ASSERT_FALSE(principal->closedByGate()) << boxes.texts().join(u'|').toStdString();
        // Boxes from start-up are dropped, so each test sees only those its own clicks cause.
        boxes.clear();
    }
    // The main window is destroyed first and the deferred deletes run after it, so no window
    // outlives the test; answers queued for boxes are cleared too.
    void TearDown() override {
        principal.reset();
        processaExclusoes();
        MessageBox::clearNextAnswers();
    }

    // The button is found by object name in the main window's group bar. After the click, deferred
    // deletes run, so a window closed by the click is already freed when the test goes on.
    void clica(const QString& botao) {
        auto* b = principal->RzGroupBar1()->findChild<QToolButton*>(botao);
        ASSERT_NE(b, nullptr) << botao.toStdString();
        b->click();
        processaExclusoes();
    }
    // Writes LOG_ERROS.XML in the program folder. Each line holds status, file, field,
    // description, where to resolve it and the record number as text. Every row gets the same
    // fixed time, so the printed date is known. An empty list writes a log without rows.
    void escreveLog(const QList<QStringList>& linhas) {
        generator::GenerationLog log;
        log.clear();
        const QDateTime quando(QDate(2014, 4, 10), QTime(9, 30, 15));
        for (const QStringList& l : linhas)
            log.add(l.at(0), l.at(1), l.at(2), l.at(3), l.at(4), l.at(5).toInt(), quando);
        ASSERT_TRUE(log.save(inst.programa() + QStringLiteral("LOG_ERROS.XML")));
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<shell::ui::TFrmPrincipalMS8_Karvo> principal;
    // Returned by ligaMenuPrincipal; the fixture never frees it.
    menu::TMenuPrincipal* menu = nullptr;
    QList<QUrl> enderecos;
    // Result the recorded URL opener reports; tests set it to false to simulate a failure.
    bool abreComSucesso = true;
    QList<report::Document> impressos;
};

// The wired entries must come in this order, and every other button of the main menu is clicked.
// None may remain, so no "not available" box shows and no child window opens.
TEST_F(MenuTest, EveryMenuButtonOpensItsWindow) {
    QStringList ligados;
    for (const auto& e : menu::TMenuPrincipal::entradas())
        ligados << e.botao;
    EXPECT_EQ(ligados, (QStringList{"BtnGerar",
                                    "BtnErros",
                                    "BtnAnalisador",
                                    "BtnEntidades",
                                    "BtnResponsaveis",
                                    "BtnMunicOrgao",
                                    "BtnFichaExtra",
                                    "btnFonteRecurso",
                                    "BtnConfigRec",
                                    "BtnCategEconomica",
                                    "BtnAlteraOrgao",
                                    "BtnDotacao",
                                    "btnCompletarLicitacao",
                                    "btnDecretoPregao",
                                    "btnPublicLic",
                                    "btnConfigVinculo",
                                    "btnPcasp",
                                    "btnCadExtra",
                                    "btnDevolucaoDuodecimo",
                                    "btnLiqRestos",
                                    "BtnFonteConta",
                                    "btnVerificarContas",
                                    "btnCompararContas",
                                    "BtnVerificarLiq",
                                    "btnControleDocumentos",
                                    "btnEnvio",
                                    "BtnImpAnexos"}));
    int outros = 0;
    for (const shell::ui::MainMenuButton& b : shell::ui::mainMenuButtons()) {
        if (ligados.contains(b.objectName))
            continue;
        clica(b.objectName);
        ++outros;
    }
    EXPECT_EQ(outros, 0);
    EXPECT_EQ(boxes.texts(), QStringList(outros, shell::ui::notAvailableText()));
    EXPECT_EQ(principal->activeChild(), nullptr);
}

// COD_UNID of company 2 is cleared so that it shows whether the migration ran before the window
// refused.
TEST_F(MenuTest, GerarTxtRunsTheMigrationAndTheWindowRefusesWithoutTheOrganFile) {
    inst.run("UPDATE TABEMPRESA SET COD_UNID = NULL WHERE EMPRESA = 2;");
    clica("BtnGerar");
    EXPECT_EQ(inst.scalar("SELECT COD_UNID FROM TABEMPRESA WHERE EMPRESA = 2").toInt(), 2);
    // Without the organ-type file the window refuses with its box and leaves no child open.
    EXPECT_EQ(boxes.texts(), QStringList{kSemTipoOrgao});
    EXPECT_EQ(principal->activeChild(), nullptr);
}

TEST_F(MenuTest, GerarTxtOpensTheGenerationWindowAsTheChild) {
    inst.copiaTipoOrgaoDemo();
    clica("BtnGerar");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    auto* gera = qobject_cast<generator::TFrmGeraKarvo*>(principal->activeChild());
    ASSERT_NE(gera, nullptr);
    EXPECT_TRUE(gera->isVisible());

    // Another child closes and frees it first.
    QPointer<QWidget> anterior = gera;
    clica("BtnConfigRec");
    EXPECT_TRUE(anterior.isNull());
    auto* receitas = qobject_cast<config::TFrmConfigReceita*>(principal->activeChild());
    ASSERT_NE(receitas, nullptr);
    EXPECT_TRUE(receitas->isVisible());
}

// The source-of-funds window opens as the child, and its list must include the bank ficha 9901
// with its source "1.99.999".
TEST_F(MenuTest, FonteRecursoOpensAsTheChildAndListsTheClosedAccount) {
    clica("btnFonteRecurso");
    auto* fonte = qobject_cast<config::TFrmConfigFonteRecurso*>(principal->activeChild());
    ASSERT_NE(fonte, nullptr);
    EXPECT_TRUE(fonte->isVisible());
    EXPECT_TRUE(fonte->CdsFonteRecurso().locate("Tipo;Ficha", {"BANCO", "9901"}));
    EXPECT_EQ(fonte->CdsFonteRecurso().asString("FonteRecurso"), "1.99.999");
}

TEST_F(MenuTest, EntidadesRunsTheMigrationThenOpensTheEntityWindow) {
    inst.copiaTipoOrgaoDemo();
    inst.run("UPDATE TABEMPRESA SET COD_UNID = NULL;");
    clica("BtnEntidades");
    // After the migration, both companies have COD_UNID equal to CODAUDESP.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM TABEMPRESA WHERE COD_UNID = CODAUDESP").toInt(), 2);
    auto* entidade = qobject_cast<config::TFrmEntidade*>(principal->activeChild());
    ASSERT_NE(entidade, nullptr);
    EXPECT_TRUE(entidade->isVisible());
}

// The fixtures set up the pre-migration state with a type table that makes the seeding fail. The
// migration's error must show in one box with its caption, ficha 10 must keep TIPO_TCE 1, and the
// entity window must still open.
TEST_F(MenuTest, AFailedMigrationIsReportedAndTheWindowStillOpens) {
    inst.copiaTipoOrgaoDemo();
    inst.db().runFixture("config/antes_da_migracao.sql");
    inst.db().runFixture("config/extras_antigos.sql");
    inst.db().runFixture("config/tipo_extra_quebrado.sql");
    clica("BtnEntidades");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.text,
              QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(inst.scalar("SELECT TIPO_TCE FROM EXTRA WHERE EXTRA = 10").toInt(), 1);
    EXPECT_NE(qobject_cast<config::TFrmEntidade*>(principal->activeChild()), nullptr);
}

// The chooser is the child, and reports::FrmAnexos() points to it while it is open. A second click
// frees the old chooser and opens a new one. "Fechar" frees it and clears FrmAnexos().
TEST_F(MenuTest, ImpressaoDosAnexosOpensTheChooserAsTheChild) {
    inst.copiaTipoOrgaoDemo();
    clica("BtnGerar");
    QPointer<QWidget> gera = principal->activeChild();
    ASSERT_NE(qobject_cast<generator::TFrmGeraKarvo*>(gera.data()), nullptr);

    // The visible generation window is closed and frees itself.
    clica("BtnImpAnexos");
    EXPECT_TRUE(gera.isNull());
    QPointer<reports::TFrmAnexos> anexos = qobject_cast<reports::TFrmAnexos*>(principal->activeChild());
    ASSERT_FALSE(anexos.isNull());
    EXPECT_TRUE(anexos->isVisible());
    EXPECT_EQ(reports::FrmAnexos(), anexos.data());
    EXPECT_EQ(anexos->windowTitle(), QStringLiteral("Anexos"));

    // Again: the open chooser goes, a new one takes its place.
    clica("BtnImpAnexos");
    EXPECT_TRUE(anexos.isNull());
    anexos = qobject_cast<reports::TFrmAnexos*>(principal->activeChild());
    ASSERT_FALSE(anexos.isNull());
    EXPECT_EQ(reports::FrmAnexos(), anexos.data());

    // "Fechar" frees it.
    anexos->btnFechar->click();
    processaExclusoes();
    EXPECT_TRUE(anexos.isNull());
    EXPECT_EQ(reports::FrmAnexos(), nullptr);
    EXPECT_EQ(principal->activeChild(), nullptr);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// One menu button and the class name of the dialog it must open, compared with
// metaObject()->className().
struct Modal {
    const char* botao;
    const char* classe;
};

// Each dialog is caught as it opens: its class is recorded, its parent must be the main window,
// and it is rejected. The QPointer set in the handler must be null after the click, so every modal
// window is freed when it closes.
TEST_F(MenuTest, ModalWindowsOpenOverTheMainWindowAndAreFreed) {
    inst.copiaTipoOrgaoDemo();
    for (const Modal& m :
         {Modal{"BtnMunicOrgao", "karvo::config::TFrmMunicipio"},
          Modal{"BtnFichaExtra", "karvo::config::TFrmExtraConfig"},
          Modal{"BtnCategEconomica", "karvo::config::TFrmCatec2012"},
          Modal{"BtnDotacao", "karvo::config::TFrmDotacao"},
          Modal{"btnDecretoPregao", "karvo::config::TFrmCadDecretoPregao"},
          Modal{"BtnResponsaveis", "karvo::config::TFrmCadResponsavel"},
          Modal{"BtnAlteraOrgao", "karvo::config::TFrmAltOrgUnid"},
          Modal{"btnCompletarLicitacao", "karvo::config::TFrmCompletarLicitacao"},
          Modal{"btnPublicLic", "karvo::config::TFrmCadPublicLic"},
          Modal{"btnControleDocumentos", "karvo::config::TFrmControleDocumento"},
          Modal{"btnConfigVinculo", "karvo::config::TFrmConfigVinculo"},
          Modal{"btnPcasp", "karvo::config::TFrmPcasp"}, Modal{"btnCadExtra", "karvo::config::TFrmCadExtra"},
          Modal{"btnEnvio", "karvo::config::TFrmCadTceEnvio"}}) {
        SCOPED_TRACE(m.botao);
        QString aberta;
        QPointer<QDialog> janela;
        test::quandoAbrirModal<QDialog>([&](QDialog* d) {
            aberta = QString::fromLatin1(d->metaObject()->className());
            janela = d;
            EXPECT_EQ(d->parentWidget(), principal.get());
            d->reject();
        });
        clica(QString::fromLatin1(m.botao));
        EXPECT_EQ(aberta, QString::fromLatin1(m.classe));
        EXPECT_TRUE(janela.isNull());
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Every window of the main menu shows all its controls on a 1366x768 screen: at the size it takes
// there no scroll area hides part of its fields, and neither the window nor its least size runs past
// the screen. The child windows fill the main window's work area.
TEST_F(MenuTest, EveryWindowOfTheMenuOpensWholeOnA1366x768Screen) {
    inst.copiaTipoOrgaoDemo();
    // The screen is 1366x768 with its origin at the corner; each window and its frame must fit
    // inside it.
    const QRect tela(0, 0, 1366, 768);
    // Only scroll areas that have content and are visible in the window count; an area on a tab
    // that is not shown may scroll.
    auto semBarras = [](QWidget* janela) {
        for (QScrollArea* area : janela->findChildren<QScrollArea*>()) {
            if (!area->widget() || !area->isVisibleTo(janela))
                continue;  // on a tab not shown
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->objectName().toStdString();
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << area->objectName().toStdString();
        }
    };
    for (const char* botao :
         {"BtnMunicOrgao", "BtnFichaExtra", "BtnCategEconomica", "BtnDotacao", "btnDecretoPregao",
          "BtnResponsaveis", "BtnAlteraOrgao", "btnCompletarLicitacao", "btnPublicLic",
          "btnControleDocumentos", "btnConfigVinculo", "btnPcasp", "btnCadExtra", "btnEnvio", "btnLiqRestos",
          "BtnFonteConta", "btnVerificarContas", "btnCompararContas", "BtnVerificarLiq"}) {
        SCOPED_TRACE(botao);
        bool aberta = false;
        test::quandoAbrirModal<QDialog>([&](QDialog* d) {
            aberta = true;
            EXPECT_LE(d->minimumSizeHint().width(), tela.width());
            EXPECT_LE(d->minimumSizeHint().height(), tela.height());
            // The window with the frame the window manager puts around it.
            const QSize tamanho = shell::ui::sizeShowingEveryControl(d, tela);
            const QSize moldura = shell::ui::frameAround(d);
            EXPECT_LE(tamanho.width() + moldura.width(), tela.width());
            EXPECT_LE(tamanho.height() + moldura.height(), tela.height());
            // The window takes the size computed for it, and the events are processed so that
            // layouts and scroll bars settle before they are checked.
            d->resize(tamanho);
            QCoreApplication::processEvents();
            semBarras(d);
            d->reject();
        });
        clica(QString::fromLatin1(botao));
        EXPECT_TRUE(aberta);
    }
    // The child windows are measured inside a main window the size of the screen.
    principal->resize(tela.size());
    for (const char* botao : {"BtnGerar", "BtnEntidades", "btnFonteRecurso", "BtnConfigRec",
                              "btnDevolucaoDuodecimo", "BtnImpAnexos"}) {
        SCOPED_TRACE(botao);
        clica(QString::fromLatin1(botao));
        QWidget* filha = principal->activeChild();
        ASSERT_NE(filha, nullptr);
        QCoreApplication::processEvents();
        EXPECT_LE(filha->minimumSizeHint().width(), filha->width());
        EXPECT_LE(filha->minimumSizeHint().height(), filha->height());
        // A child sits in an MDI frame (its parent widget), and that frame must lie wholly inside
        // the work area's viewport.
        EXPECT_TRUE(principal->mdiArea()->viewport()->rect().contains(filha->parentWidget()->geometry()));
        semBarras(filha);
    }
}

// A desktop of larger letters (11 points): the child windows still fit the main window's work area
// of a 1366x768 screen, so their grids do not run past its right edge.
class MenuLetraMaior : public MenuTest {
  protected:
    // The larger font is set before the base SetUp, so the main window and every child window are
    // built with it.
    void SetUp() override {
        m_fonte = QApplication::font();
        QFont maior = m_fonte;
        maior.setPointSizeF(11);
        QApplication::setFont(maior);
        MenuTest::SetUp();
    }
    // The original font is restored only after the base TearDown has freed the windows, so later
    // tests start with it.
    void TearDown() override {
        MenuTest::TearDown();
        QApplication::setFont(m_fonte);
    }
    QFont m_fonte;
};

TEST_F(MenuLetraMaior, TheChildWindowsFitTheWorkAreaOfA1366x768Screen) {
    inst.copiaTipoOrgaoDemo();
    principal->resize(1366, 768);
    for (const char* botao : {"BtnGerar", "BtnEntidades", "btnFonteRecurso", "BtnConfigRec",
                              "btnDevolucaoDuodecimo", "BtnImpAnexos"}) {
        SCOPED_TRACE(botao);
        clica(QString::fromLatin1(botao));
        QWidget* filha = principal->activeChild();
        ASSERT_NE(filha, nullptr);
        QCoreApplication::processEvents();
        // The work area is the MDI viewport of a main window no wider than the screen; each
        // child's least size must fit in it.
        const QWidget* area = principal->mdiArea()->viewport();
        EXPECT_LE(filha->minimumSizeHint().width(), area->width());
        EXPECT_LE(filha->minimumSizeHint().height(), area->height());
        EXPECT_TRUE(area->rect().contains(filha->parentWidget()->geometry()));
        EXPECT_LE(principal->width(), 1366);
    }
}

// Each dialog is caught, its class and parent are checked, and it is rejected. Only the account
// comparison shows a box, since no 2013 database sits beside this one. The duodecimo window then
// opens as a child, not as a dialog.
TEST_F(MenuTest, PreviousYearRegistersAndVerificationsOpenFromTheMenu) {
    for (const Modal& m : {Modal{"btnLiqRestos", "karvo::config::TFrmCadLiqRestos"},
                           Modal{"BtnFonteConta", "karvo::config::TFrmCadFonteConta"},
                           Modal{"btnVerificarContas", "karvo::config::TFrmVerificarContaCorrente"},
                           Modal{"btnCompararContas", "karvo::config::TFrmCompararContaBancaria"},
                           Modal{"BtnVerificarLiq", "karvo::config::TFrmVerifLiq"}}) {
        SCOPED_TRACE(m.botao);
        QString aberta;
        test::quandoAbrirModal<QDialog>([&](QDialog* d) {
            aberta = QString::fromLatin1(d->metaObject()->className());
            EXPECT_EQ(d->parentWidget(), principal.get());
            d->reject();
        });
        clica(QString::fromLatin1(m.botao));
        EXPECT_EQ(aberta, QString::fromLatin1(m.classe));
    }
    // Only the comparison says something: no 2013 database beside this one.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith("Base de 2013 não encontrada."));

    clica("btnDevolucaoDuodecimo");
    auto* devolucao = qobject_cast<config::TFrmConfigDevolucaoDuodecimo*>(principal->activeChild());
    ASSERT_NE(devolucao, nullptr);
    EXPECT_TRUE(devolucao->isVisible());
}

// The handlers nest in the order the windows open. The fichas window picks the second entity,
// lists its fichas and opens the code window on ficha 903. That window opens the search, where
// "RPPS" is typed and confirmed. The grid's double click then links the code found to the ficha.
TEST_F(MenuTest, FichaExtraRunsTheMigrationThenLinksACodeFoundByItsDescription) {
    inst.db().runFixture("config/antes_da_migracao.sql");
    // The type table starts empty, so its four rows afterwards show that the click ran the
    // migration first.
    ASSERT_EQ(inst.scalar("SELECT COUNT(*) FROM TIPO_EXTRA").toInt(), 0);
    QStringList listadas;
    QString vinculando;
    test::quandoAbrirModal<config::TFrmExtraConfig>([&](config::TFrmExtraConfig* fichas) {
        EXPECT_EQ(fichas->parentWidget(), principal.get());
        fichas->ComboTipoENT->setCurrentIndex(1);
        dataset::DataSet& d = fichas->CdsExtra();
        for (int row = 0; row < d.recordCount(); ++row)
            listadas << d.valueAt(row, d.fieldIndex("EXTRA")).toString() + u':' +
                            d.valueAt(row, d.fieldIndex("DESCRICAO_TIPO")).toString();
        ASSERT_TRUE(d.locate("EMPRESA;EXTRA", {2, 903}));
        fichas->DbgExtra->showCurrentRow();
        // The code window, and from it the search.
        test::quandoAbrirModal<config::TFrmCadTipoExtra>([&](config::TFrmCadTipoExtra* codigos) {
            vinculando = codigos->LabFicha->text();
            test::quandoAbrirModal<config::TFrmLocSubTipo>([](config::TFrmLocSubTipo* busca) {
                busca->EdtLocalizar->setText(QStringLiteral("RPPS"));
                busca->BtnConfirmaClick();
            });
            codigos->BtnLocalizarClick();
            codigos->DBGridDblClick();
        });
        fichas->DbgExtraDblClick();
        fichas->reject();
    });
    clica("BtnFichaExtra");
    // The migration seeded the codes and gave the chamber's withholdings theirs.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM TIPO_EXTRA").toInt(), 4);
    // Fichas without a linked code list an empty description; 901 and 902 got theirs from the
    // migration.
    EXPECT_EQ(listadas, (QStringList{"903:", "7761:", "901:INSS", "902:IRRF"}));
    EXPECT_EQ(vinculando, QStringLiteral("Vinculando na FICHA: \"903\""));
    EXPECT_EQ(
        inst.scalar("SELECT T.DESCR_SUBTIPO FROM EXTRA E JOIN TIPO_EXTRA T ON T.CODIGO = E.COD_TIPOEXTRA "
                    "WHERE E.EMPRESA = 2 AND E.EXTRA = 903")
            .toString(),
        QStringLiteral("RPPS"));
    // The only box is the success message of the link.
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Gravação na Ficha Extra \"903\" efetuada com Sucesso!")});
}

// The first click finds no log file at all and the second an empty log, and both show the same box
// and print nothing.
TEST_F(MenuTest, LogDeErrosWithoutALogHasNothingToPrint) {
    clica("BtnErros");
    escreveLog({});
    clica("BtnErros");
    EXPECT_EQ(boxes.texts(), (QStringList{kSemRegistros, kSemRegistros}));
    EXPECT_TRUE(impressos.isEmpty());
}

// Of the four rows, the second repeats the field, record and description of the first from another
// file, so the print holds three entries. Rows are grouped under their field: "CPF do Credor"
// heads two entries and "Ficha 3" one.
TEST_F(MenuTest, LogDeErrosPrintsTheLastGenerationLog) {
    escreveLog({
        {"ERRO", "EMP0314.TXT", "CPF do Credor", "CPF inválido", "VORNIS > Cadastros > Credores", "12"},
        // The same field, line and description from another file: adds nothing to the print.
        {"ADVERTENCIA", "LQD0314.TXT", "CPF do Credor", "CPF inválido", "VORNIS > Cadastros > Credores",
         "12"},
        {"ERRO", "EMP0314.TXT", "CPF do Credor", "CPF ausente", "VORNIS > Cadastros > Credores", "15"},
        {"ERRO", "FonteDeRecurso", "Ficha 3", "Fonte sem código do TCE",
         "KARVO > Configurações > Fonte de Recurso", "0"},
    });
    clica("BtnErros");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(impressos.size(), 1);
    const report::Document& doc = impressos.first();
    EXPECT_EQ(textos(doc, "LbTitulo"), QStringList{"ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"});
    EXPECT_EQ(textos(doc, "LbDataHoraGeracao"), QStringList{"DATA/HORA DA GERAÇÃO: 10/04/2014 09:30:15"});
    EXPECT_EQ(textos(doc, "LbCliente"), QStringList{"PREFEITURA MUNICIPAL DE VALE DO SOL"});
    EXPECT_EQ(textos(doc, "LbArquivo"), (QStringList{"Arquivo: CPF do Credor", "Arquivo: Ficha 3"}));
    EXPECT_EQ(textos(doc, "LbRegistro"), (QStringList{"Registro: 12", "Registro: 15", "Registro: 0"}));
    EXPECT_EQ(textos(doc, "DbStatus"), (QStringList{"ERRO", "ERRO", "ERRO"}));
    EXPECT_EQ(textos(doc, "DbDescricao"),
              (QStringList{"CPF inválido", "CPF ausente", "Fonte sem código do TCE"}));
    EXPECT_EQ(textos(doc, "DbResolver").last(), QStringLiteral("KARVO > Configurações > Fonte de Recurso"));
    EXPECT_EQ(textos(doc, "LbProblema").size(), 3);
    EXPECT_EQ(textos(doc, "LbSolucao").size(), 3);
}

TEST_F(MenuTest, AnalisadorWebOpensTheCourtsAddress) {
    clica("BtnAnalisador");
    ASSERT_EQ(enderecos.size(), 1);
    EXPECT_EQ(enderecos.at(0).toString(), QStringLiteral("http://www.tce.ms.gov.br/saepc/principal.jsp"));

    // The host is a setting of GALM.INI.
    inst.folder().useDatabase(inst.db(), QStringLiteral("2014"),
                              {QStringLiteral("Site_Analisador=https://analisador.exemplo.gov.br")});
    clica("BtnAnalisador");
    ASSERT_EQ(enderecos.size(), 2);
    EXPECT_EQ(enderecos.at(1).toString(),
              QStringLiteral("https://analisador.exemplo.gov.br/saepc/principal.jsp"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    abreComSucesso = false;
    clica("BtnAnalisador");
    EXPECT_EQ(
        boxes.texts(),
        QStringList{
            "Não foi possível abrir o endereço https://analisador.exemplo.gov.br/saepc/principal.jsp."});
}

}  // namespace
