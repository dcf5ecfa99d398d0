// The main window: its first show (connection, status bar, the two start-up gates with their exact
// messages), its caption, "Sair", child windows and the main menu's buttons.
#include "shell/ui/FrmPrincipalMS8.h"
#include "../ShellTestSupport.h"
#include "platform/ui/GroupBar.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/FileVersion.h"
#include "shell/ui/Application.h"
#include "shell/ui/MainMenu.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

using namespace karvo;
using namespace karvo::shell;
using namespace karvo::shell::ui;
using karvo::ui::MessageBox;

namespace {

// The start of the first box on a connection failure. Each case below appends how the INI file was
// found.
const QString kConnectionFailed = QStringLiteral("Não foi possível efetuar a conexão com a base de dados");

// The year 2014 in the text is the exercise the fixture's data carries. The version appended is
// the one read from VERSAO.
QString scriptGate(const QString& version) {
    return QStringLiteral(
               "Atualize e Execute o arquivo \"MELDRA\" (Definição das Tabelas(MelDra)) do atual exercício "
               "(2014)\r\rVersão Atual: \"") +
           version + u'"';
}
// The tool version is shown with its four parts run together: {8,0,0,156} gives "800156", and a
// tool without a version gives "0".
QString toolGate(const QString& version) {
    return QStringLiteral(
               "Atualize e Execute o arquivo \"PIRNO8\" (GALM - Auxiliares(MelDra)) do atual exercício "
               "(2014)\r\rVersão Atual: \"") +
           version + u'"';
}
// Shown when pirno8.exe is absent from the program folder, before the tool gate's own message.
const QString kToolMissing = QStringLiteral(
    "Arquivo \"PIRNO8\" (GALM - Auxiliares(MelDra)) não foi encontrado.\r\rAtualize seu sistema.");

class MainWindow : public ::testing::Test {
  protected:
    // One database for the whole suite. The client row gives the status bar "PREFEITURA DE TESTE"
    // and exercise 2014, and script version 7350 is the one that passes the first gate.
    static void SetUpTestSuite() {
        installApplicationIdentity();
        database = new test::TestDatabase;
        database->run(
            QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER, EMPRESA) VALUES ('PREFEITURA DE TESTE', "
                           "'2014', 1);"
                           "INSERT INTO VERSAO (NROSCRIPT) VALUES (7350);"));
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }
    void SetUp() override {
        // Clears any program-end request left by an earlier test, which MissingClientLibrary
        // checks for.
        resetProgramEnd();
        folder.useDatabase(*database);
        folder.writeTool(std::array<quint16, 4>{8, 0, 0, 157});
    }
    // Because the database is shared, a test that lowered the script version must not leave it
    // lowered for the next one.
    void TearDown() override { database->run(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 7350;")); }

    void setScriptVersion(int version) {
        database->run(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1;").arg(version));
    }

    static test::TestDatabase* database;
    test::ProgramFolder folder;
    MessageBox::Recorder boxes;
};

test::TestDatabase* MainWindow::database = nullptr;

TEST_F(MainWindow, FirstShowFillsTheStatusBar) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w.closedByGate());
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(w.SCliente()->text(), QStringLiteral("PREFEITURA DE TESTE"));
    EXPECT_EQ(w.Exerc()->text(), QStringLiteral("2014"));
    EXPECT_EQ(w.Vrs()->text(), QStringLiteral("Vrs.") + GetBuildInfo());
    EXPECT_EQ(w.AnoATU, QStringLiteral("2014"));
    EXPECT_EQ(w.LabANO1()->text(), QStringLiteral("- 2014 "));
    EXPECT_EQ(w.LabANO2()->text(), QStringLiteral("- 2014 "));
    // Clock format is H:MM:SS, with a one- or two-digit hour.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d$"))
                    .match(w.RzClockStatus2()->text())
                    .hasMatch());
    EXPECT_FALSE(w.RzClockStatus1()->text().isEmpty());
    // Every menu group starts collapsed after the first show.
    for (int g = 0; g < w.RzGroupBar1()->groupCount(); ++g)
        EXPECT_FALSE(w.RzGroupBar1()->isExpanded(g));
}

TEST_F(MainWindow, ScriptVersion7349FailsTheFirstGate) {
    // 7349 is one below the passing 7350.
    setScriptVersion(7349);
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.text, scriptGate("7349"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, kApplicationTitle);
    EXPECT_TRUE(w.closedByGate());
}

TEST_F(MainWindow, ScriptVersion7350Passes) {
    setScriptVersion(7350);
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(w.closedByGate());
}

TEST_F(MainWindow, ToolVersion156FailsTheSecondGate) {
    folder.writeTool(std::array<quint16, 4>{8, 0, 0, 156});
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    EXPECT_EQ(boxes.texts(), QStringList{toolGate("800156")});
    EXPECT_TRUE(w.closedByGate());
}

TEST_F(MainWindow, ToolWithoutVersionFails) {
    folder.writeTool(std::nullopt);
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    EXPECT_EQ(boxes.texts(), QStringList{toolGate("0")});
    EXPECT_TRUE(w.closedByGate());
}

// Both gates fail. All three messages, script gate, missing tool and tool gate with "0", are shown
// in that order before the window closes.
TEST_F(MainWindow, FailingGatesShowEveryMessageBeforeTheWindowCloses) {
    setScriptVersion(7349);
    QFile::remove(folder.path() + QStringLiteral("pirno8.exe"));
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    // Shown first, so isVisible() being false afterwards proves the gate closed the window.
    w.show();
    w.FormShow();
    EXPECT_EQ(boxes.texts(), (QStringList{scriptGate("7349"), kToolMissing, toolGate("0")}));
    EXPECT_TRUE(w.closedByGate());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindow, ConnectionFailureNamesTheIniFileAndLeavesTheWindowOpenWithoutGates) {
    const struct {
        const char* name;
        bool iniPresent;
        QString said;
    } cases[] = {
        {"a year without database", true, QStringLiteral("\r\rConfigurações lidas do arquivo \"%1\".")},
        {"no INI file", false, QStringLiteral("\r\rO arquivo de configurações \"%1\" não foi encontrado.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The recorder outlives each loop pass, so it is emptied for every case.
        boxes.clear();
        if (k.iniPresent)
            folder.writeIni(
                {"Ano=2013", "SO_Servidor=LINUX", "Caminho_Base_Dados=" + folder.path() + "data/"});
        else
            ASSERT_TRUE(QFile::remove(folder.path() + QStringLiteral("GALM.INI")));
        TDM dm;
        TFrmPrincipalMS8_Karvo w(dm);
        w.FormShow();
        const QStringList texts = boxes.texts();
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts.at(0), kConnectionFailed + k.said.arg(folder.path() + QStringLiteral("GALM.INI")));
        EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("O seguinte erro ocorreu...\rErro:")))
            << texts.at(1).toStdString();
        // The status bar stays empty and no gate closes the window; the window is left open for
        // the user.
        EXPECT_TRUE(w.SCliente()->text().isEmpty());
        EXPECT_TRUE(w.Exerc()->text().isEmpty());
        EXPECT_FALSE(w.closedByGate());
    }
}

TEST_F(MainWindow, MissingClientLibraryShowsItsBoxAndEndsTheProgram) {
    // The extra INI line points the client library at a path that does not exist.
    folder.useDatabase(*database, QStringLiteral("2014"), {QStringLiteral("DLL=/nao/existe/libfbclient.so")});
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    ASSERT_EQ(boxes.boxes().size(), 1);
    const karvo::ui::Box& box = boxes.boxes().at(0).box;
    EXPECT_EQ(box.caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text,
              QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                             "encontrado (/nao/existe/libfbclient.so) !!! \r\rSOLUÇÃO:\rFaça atualização do "
                             "sistema utilizando o atualizador automático e marque a opção \"Biblioteca para "
                             "Conexão Nova\" .\r\rO Sistema será finalizado."));
    // The end is requested, with a non-zero status, and read back through programEndRequested and
    // programEndStatus.
    EXPECT_TRUE(programEndRequested());
    EXPECT_NE(programEndStatus(), 0);
}

TEST_F(MainWindow, CaptionNamesTheUpdateWhenTheFamilysProgramIsBeside) {
    TDM dm;
    {
        // Scoped so this first window is destroyed before the folder changes.
        TFrmPrincipalMS8_Karvo w(dm);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("KARVO - 2014"));
    }
    // Writing quilmaro.EXE into the folder switches the caption to the long form ending with the
    // build info.
    folder.write(QStringLiteral("quilmaro.EXE"), "x");
    TFrmPrincipalMS8_Karvo w(dm);
    EXPECT_TRUE(
        w.windowTitle().startsWith(QStringLiteral("GALM 8.0 - MÓDULO TCE/MS (KARVO) - Atualizado dia ")));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" - Versão : ") + GetBuildInfo()));
}

TEST_F(MainWindow, SairClosesTheChildFirstThenAsks) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    w.show();
    auto* child = new QLabel(QStringLiteral("filha"));
    // Becomes null once the child is deleted, which is what proves the first click closed it.
    QPointer<QLabel> watch = child;
    w.openChild(child);
    EXPECT_EQ(w.activeChild(), child);
    EXPECT_TRUE(child->isVisible());

    // The first click closes the open child and shows no box.
    w.SpeedButton5()->click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(w.activeChild(), nullptr);

    // The recorder answers with the default button, No, so the window stays.
    w.SpeedButton5()->click();  // answered with the default button, No
    ASSERT_EQ(boxes.boxes().size(), 1);
    const karvo::ui::RecordedBox& asked = boxes.boxes().at(0);
    EXPECT_EQ(asked.box.text, QStringLiteral("Deseja Finalizar o Módulo KARVO?"));
    EXPECT_EQ(asked.box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(asked.box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(asked.box.defaultButton, QMessageBox::No);
    EXPECT_TRUE(w.isVisible());

    MessageBox::setNextAnswer(QMessageBox::Yes);
    w.SpeedButton5()->click();
    EXPECT_FALSE(w.isVisible());
}

// Opening a second child deletes the first, so only one is ever open.
TEST_F(MainWindow, OneChildAtATime) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    w.show();
    QPointer<QLabel> first = new QLabel;
    w.openChild(first);
    QPointer<QLabel> second = new QLabel;
    w.openChild(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(w.activeChild(), second.data());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(MainWindow, ChildThatClosesItselfTakesItsFrameAlong) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    w.show();
    QPointer<QLabel> child = new QLabel;
    w.openChild(child);
    ASSERT_EQ(w.findChildren<QMdiSubWindow*>().size(), 1);
    // Closing the child must also remove its QMdiSubWindow. Deferred deletes are flushed twice,
    // with events processed between, so deletions posted during the first flush run too.
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(w.findChildren<QMdiSubWindow*>().isEmpty());
    EXPECT_EQ(w.activeChild(), nullptr);
}

TEST_F(MainWindow, ModalWindowIsFreedWhenItReturns) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    QPointer<QDialog> dialog = new QDialog;
    // The timer has the dialog as its context and ends it with 5 once the modal loop runs.
    // showModal returns that result and frees the dialog.
    QTimer::singleShot(0, dialog, [dialog] { dialog->done(5); });
    EXPECT_EQ(w.showModal(dialog), 5);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(MainWindow, MenuHasFourGroupsWhoseButtonsAreNotAvailableYet) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    karvo::ui::GroupBar* bar = w.RzGroupBar1();
    // Four groups with 3, 10, 13 and 1 buttons.
    ASSERT_EQ(bar->groupCount(), 4);
    EXPECT_EQ(bar->groupCaption(0), QStringLiteral("KARVO"));
    EXPECT_EQ(bar->groupCaption(1), QStringLiteral("Configurações"));
    EXPECT_EQ(bar->groupCaption(2), QStringLiteral("Cadastros"));
    EXPECT_EQ(bar->groupCaption(3), QStringLiteral("Relatórios"));
    EXPECT_EQ(bar->buttons(0).size(), 3);
    EXPECT_EQ(bar->buttons(1).size(), 10);
    EXPECT_EQ(bar->buttons(2).size(), 13);
    EXPECT_EQ(bar->buttons(3).size(), 1);
    EXPECT_EQ(bar->buttons(3).at(0)->text(), QStringLiteral("Impressão dos Anexos"));
    int clicked = 0;
    for (int g = 0; g < bar->groupCount(); ++g) {
        for (QToolButton* b : bar->buttons(g)) {
            b->click();
            ++clicked;
        }
    }
    // Every button click shows exactly one "not available" box, so the list holds one copy per
    // click.
    EXPECT_EQ(boxes.texts(), QStringList(clicked, notAvailableText()));
}

// Opening one group while another is open neither grows the window nor pushes the status bar off it,
// at the two screen sizes the program is used on.
TEST_F(MainWindow, SwitchingGroupsKeepsTheWindowsGeometry) {
    // The two screen sizes named in the comment above. Groups 1 and 2 are reopened after others,
    // to cover switching in both directions.
    for (const QSize size : {QSize(1366, 768), QSize(1600, 1000)}) {
        TDM dm;
        TFrmPrincipalMS8_Karvo w(dm);
        w.setGeometry(QRect(QPoint(0, 0), size));
        w.show();
        QCoreApplication::processEvents();
        const QRect before = w.geometry();
        karvo::ui::GroupBar* bar = w.RzGroupBar1();
        for (int g : {1, 2, 1, 3, 0, 2}) {
            bar->groupHeader(g)->click();
            QCoreApplication::processEvents();
            EXPECT_TRUE(bar->isExpanded(g));
            EXPECT_EQ(w.geometry(), before) << "group " << g << " at " << size.width();
            const QRect status = w.statusBar()->geometry();
            // QRect::bottom() is top + height - 1, so the status bar must end on the window's last
            // row or above it.
            EXPECT_LE(status.bottom(), w.height() - 1) << "group " << g << " at " << size.width();
        }
        w.hide();
    }
}

TEST_F(MainWindow, MenuShowsEveryCaptionWholeWithItsPicture) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    karvo::ui::GroupBar* bar = w.RzGroupBar1();
    QSet<qint64> pictures;
    for (int g = 0; g < bar->groupCount(); ++g) {
        // Each group is expanded so its buttons are measured at their laid-out size.
        bar->setExpanded(g, true);
        EXPECT_FALSE(bar->groupHeader(g)->icon().isNull()) << g;
        EXPECT_EQ(bar->groupHeader(g)->arrowType(), Qt::NoArrow) << g;  // an arrow hides the picture
        for (QToolButton* b : bar->buttons(g)) {
            EXPECT_LE(b->sizeHint().width(), bar->widestButtonWidth()) << b->text().toStdString();
            // cacheKey tells pictures apart; more than four distinct keys means the buttons do not
            // all share one picture.
            pictures.insert(b->icon().cacheKey());
        }
    }
    // The menu panel is at least as wide as the widest button, so no caption is cut.
    EXPECT_GE(w.findChild<QWidget*>(QStringLiteral("PainelMenu"))->width(), bar->widestButtonWidth());
    EXPECT_GT(pictures.size(), 4);
}

// On a 1366x768 screen every pane of the status bar shows its whole text, the court's name included.
TEST_F(MainWindow, StatusBarPanesFitTheirTextAt1366) {
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    w.FormShow();
    w.resize(1366, 768);
    w.show();
    QCoreApplication::processEvents();
    const QFontMetrics fm(w.RzMarqueeStatus1()->font());
    EXPECT_GE(w.RzMarqueeStatus1()->width(), fm.horizontalAdvance(w.RzMarqueeStatus1()->text()));
    for (QLabel* pane : {w.Exerc(), w.RzClockStatus2(), w.RzClockStatus1(), w.Vrs(), w.SCliente()}) {
        const int room = pane->contentsRect().width();
        EXPECT_GE(room, pane->fontMetrics().horizontalAdvance(pane->text()))
            << pane->objectName().toStdString() << ": " << pane->text().toStdString();
    }
    // Every date of the year fits, not only today's.
    const int year = QDate::currentDate().year();
    // Every day of the current year is checked in the long format, since day and month names
    // differ in length.
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        const QString text = programLocale().toString(d, QLocale::LongFormat);
        ASSERT_GE(w.RzClockStatus1()->contentsRect().width(),
                  w.RzClockStatus1()->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
    }
    // The status bar's preferred width fits a 1366-pixel screen.
    EXPECT_LE(w.statusBar()->sizeHint().width(), 1366);
    w.hide();
}

// The day and month names of the status bar are Portuguese whatever the locale.
TEST_F(MainWindow, StatusBarDateIsPortugueseUnderACLocale) {
    // Saves the default locale and forces C while the window is built. It is restored before any
    // check or skip, so a skip cannot leave C as the default.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    TDM dm;
    TFrmPrincipalMS8_Karvo w(dm);
    const QDate today = QDate::currentDate();
    const QString text = w.RzClockStatus1()->text();
    QLocale::setDefault(previous);
    const QStringList days{QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
                           QStringLiteral("quarta-feira"),  QStringLiteral("quinta-feira"),
                           QStringLiteral("sexta-feira"),   QStringLiteral("sábado"),
                           QStringLiteral("domingo")};
    const QStringList months{
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    // The text was read before this check, so if the date changed in between the comparison would
    // be meaningless.
    if (QDate::currentDate() != today)
        GTEST_SKIP() << "midnight passed during the test";
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 1 maps to index 0, "segunda-feira", and
    // 7 to "domingo".
    EXPECT_TRUE(text.contains(days.at(today.dayOfWeek() - 1))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" de ") + months.at(today.month() - 1) + QStringLiteral(" de ")))
        << text.toStdString();
    // programLocale() names Monday in Portuguese even with the default locale restored.
    EXPECT_EQ(programLocale().dayName(1), QStringLiteral("segunda-feira"));
}

}  // namespace
