// The generation window on the offscreen platform: it opens on the demo municipality, and a
// click of "Confirmar" runs a monthly generation.
#include "generator/ui/UGeraKarvo.h"
#include "../RunFixture.h"
#include "generator/ui/UGeraKarvoDesenvolvedor.h"
#include "platform/db/Statement.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/GeraKarvoSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::shell::GeraKarvoSettings;
using karvo::ui::FileDialog;
using karvo::ui::MessageBox;

namespace {

// Drives the generation window through its widgets on one shared demo database and checks what
// each click or combo change leaves behind: the widgets themselves, the zip files in the output
// folder, the rows of the run log table and the saved settings. The database is loaded from the
// municipality fixture once for the whole suite. Each test gets its own Folders and a new window
// built on that database with the hooks from hooksSemEscritor. Message boxes are recorded instead
// of shown, and the folder dialog is answered ahead of time, so a click runs to its end before the
// next line checks the result. A QPointer tracks the window, so a window that frees itself is
// never deleted twice.
class GeraKarvoWindowTest : public ::testing::Test {
  protected:
    // Loaded once for all tests in the suite, since later tests read the same rows. A test that
    // alters rows must put them back, as the July test's Restore guard does.
    static void SetUpTestSuite() {
        db = new karvo::test::TestDatabase();
        db->runFixture(QStringLiteral("generator/municipio.sql"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // Each test starts from a new window on the shared connection and its own folders, so settings
    // saved by one run do not reach the next test.
    void SetUp() override {
        window = new TFrmGeraKarvo(environment(db->connection(), folders), hooksSemEscritor());
    }
    // Drops any folder-dialog answers a test queued but did not use, then deletes the window. A
    // window that already closed and freed itself leaves the pointer null, and deleting null does
    // nothing.
    void TearDown() override {
        FileDialog::clearNextAnswers();
        delete window.data();
    }
    // Counts the rows of the run log table. Tests compare the count before and after a click to
    // show that a finished run adds exactly one row.
    int runRecords() {
        karvo::db::Transaction tx(db->connection(), karvo::db::Transaction::Mode::ReadOnly);
        return tx.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_PRESTACAO_CONTAS")).toInt();
    }
    QStringList items(QComboBox* combo) const {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    // Shared by every test in the suite; created in SetUpTestSuite and freed in TearDownTestSuite.
    static karvo::test::TestDatabase* db;
    Folders folders;
    // Guarded pointer that becomes null once the window deletes itself; tests check this after
    // flushing deferred deletes.
    QPointer<TFrmGeraKarvo> window;
};

karvo::test::TestDatabase* GeraKarvoWindowTest::db = nullptr;

// On the fixture, the diary closed on 31/03/2014 yields three months. The July test closes entity
// 2 at 31/08 and gets eight.
TEST_F(GeraKarvoWindowTest, OpensOnTheFirstEntityAndItsClosedMonths) {
    MessageBox::Recorder boxes;
    window->show();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(window->ComboTipo->currentIndex(), 1);
    EXPECT_EQ(items(window->ComboTipoENT),
              (QStringList{QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VILA DEMO"),
                           QStringLiteral("0002 - CÂMARA MUNICIPAL DE VILA DEMO")}));
    EXPECT_EQ(items(window->ComboMes),
              (QStringList{QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"),
                           QStringLiteral("03 - MARÇO")}));
    EXPECT_EQ(window->ComboMes->currentIndex(), 0);
    EXPECT_EQ(window->LabDiario->text(), QStringLiteral("Diario finalizado em \"31/03/2014\""));
    EXPECT_EQ(window->EdtOrgao->text(), QStringLiteral("01"));
    EXPECT_EQ(window->EdtUnidade->text(), QStringLiteral("01"));
    // The default kind lists 41 files, while the planning kind lists 11.
    EXPECT_EQ(window->CheckTXT->count(), 41);
    EXPECT_TRUE(window->CheckZipar->isChecked());
    EXPECT_FALSE(window->Paginas->isTabVisible(TFrmGeraKarvo::TabLog));
    EXPECT_FALSE(window->Paginas->isTabVisible(TFrmGeraKarvo::TabSql));
    // BLC files start unticked; every other file starts ticked.
    for (int i = 0; i < window->CheckTXT->count(); ++i) {
        const QListWidgetItem* item = window->CheckTXT->item(i);
        const bool blc = item->text().startsWith(QStringLiteral("BLC"));
        EXPECT_EQ(item->checkState() == Qt::Checked, !blc) << item->text().toStdString();
    }
}

TEST_F(GeraKarvoWindowTest, ConfirmarRunsAMonthlyGeneration) {
    MessageBox::Recorder boxes;
    window->show();
    // Queued answer so the folder button's dialog returns the output folder without being shown;
    // the edit then holds that folder with a trailing slash.
    FileDialog::setNextDirectory(folders.output());
    QTest::mouseClick(window->Sb, Qt::LeftButton);
    EXPECT_EQ(window->EdtLocal->text(), folders.output() + u'/');
    // Index 2 is the third month, 03 - MARÇO, which gives the zip name BALANCETE_03.zip and the
    // file EOC0314.TXT.
    window->ComboMes->setCurrentIndex(2);
    // Three files ticked by hand: IDE, EOC (only its closing record: the fixture has no
    // commitments) and one whose writer the hooks switch off.
    const QStringList ticked{QStringLiteral("IDE"), QStringLiteral("EOC"), kPlaceholder};
    for (int i = 0; i < window->CheckTXT->count(); ++i) {
        QListWidgetItem* item = window->CheckTXT->item(i);
        // Matches on the first three letters of each item's text, so an item is picked by its file
        // code whatever text follows.
        item->setCheckState(ticked.contains(item->text().left(3)) ? Qt::Checked : Qt::Unchecked);
    }
    const int records = runRecords();

    QTest::mouseClick(window->BtnConfirma, Qt::LeftButton);

    // The placeholder file's warning makes the run end on the warnings box rather than the plain
    // success box.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.boxes().last().box.caption, QStringLiteral("Advertências"));
    EXPECT_EQ(boxes.texts().last(),
              QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"));
    const QString folder = folders.output() + QStringLiteral("/BALANCETE/");
    // Only IDE and EOC go into the zip. The placeholder file appears in the window's list with a
    // warning but is not in the archive.
    const auto entries = zipEntries(folder + QStringLiteral("BALANCETE_03.zip"));
    EXPECT_EQ(entries.keys(), (QStringList{QStringLiteral("EOC0314.TXT"), QStringLiteral("IDE.TXT")}));
    const QByteArray ide = ideMensal("9170");
    // EOC holds only its closing record: "99", 69 spaces, the six-digit count 000001 and CRLF, 77
    // + 2 = 79 bytes in all.
    const QByteArray eoc = "99" + QByteArray(69, ' ') + "000001\r\n";
    ASSERT_EQ(ide.size(), 28 + 2);
    ASSERT_EQ(eoc.size(), 77 + 2);
    EXPECT_EQ(entries.value(QStringLiteral("IDE.TXT")), ide);
    EXPECT_EQ(entries.value(QStringLiteral("EOC0314.TXT")), eoc);
    // A finished run adds one log row and writes LOG_ERROS.XML in the program folder.
    EXPECT_EQ(runRecords(), records + 1);
    EXPECT_TRUE(QFile::exists(folders.program() + QStringLiteral("/LOG_ERROS.XML")));

    // The window after the run: the file list, the log tab, "Confirmar" back.
    ASSERT_EQ(window->LstArqs->topLevelItemCount(), 3);
    EXPECT_EQ(window->LstArqs->topLevelItem(0)->text(0), QStringLiteral("IDE.TXT"));
    EXPECT_EQ(window->LstArqs->topLevelItem(0)->text(1), QStringLiteral("BALANCETE_03"));
    EXPECT_EQ(window->LstArqs->topLevelItem(1)->text(0), QStringLiteral("EOC0314.TXT"));
    EXPECT_EQ(window->LstArqs->topLevelItem(2)->text(0), kPlaceholder + QStringLiteral("0314.TXT"));
    EXPECT_EQ(window->LstArqs->topLevelItem(2)->text(5), QStringLiteral("COM ADVERTÊNCIA!"));
    EXPECT_TRUE(window->Paginas->isTabVisible(TFrmGeraKarvo::TabLog));
    EXPECT_EQ(window->Paginas->currentIndex(), TFrmGeraKarvo::TabLog);
    EXPECT_EQ(window->DBGrid1->model()->rowCount(), 1);
    // The log's columns fill the grid and none is narrower than its title or its value.
    window->resize(1366, 700);
    QCoreApplication::processEvents();
    QTableView* grid = window->DBGrid1;
    const QHeaderView* titles = grid->horizontalHeader();
    // Together, the sections span exactly the viewport's width.
    EXPECT_EQ(titles->length(), grid->viewport()->width());
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(titles->sectionSize(column), titles->fontMetrics().horizontalAdvance(title))
            << title.toStdString();
        if (column == LogModel::Descricao || column == LogModel::Resolver)
            continue;  // long texts: the memo below shows them whole
        const QString value = grid->model()->index(0, column).data().toString();
        EXPECT_GE(titles->sectionSize(column), grid->fontMetrics().horizontalAdvance(value))
            << value.toStdString();
    }
    EXPECT_TRUE(window->BtnConfirma->isEnabled());
    EXPECT_TRUE(window->ComboMes->isEnabled());
    // The picked month index is saved in the data folder's settings once the run ends.
    EXPECT_EQ(GeraKarvoSettings::load(folders.data()).comboMes, 2);
}

// The memo under the log shows the cell chosen in this run's log: a second run starts it empty.
TEST_F(GeraKarvoWindowTest, ASecondRunClearsTheTextOfTheCellChosenBefore) {
    MessageBox::Recorder boxes;
    window->resize(1366, 700);
    window->show();
    FileDialog::setNextDirectory(folders.output());
    QTest::mouseClick(window->Sb, Qt::LeftButton);
    window->ComboMes->setCurrentIndex(2);
    for (int i = 0; i < window->CheckTXT->count(); ++i) {
        QListWidgetItem* item = window->CheckTXT->item(i);
        // Only the placeholder file is ticked, so each run leaves exactly one warning row in the
        // log.
        item->setCheckState(item->text().startsWith(kPlaceholder) ? Qt::Checked : Qt::Unchecked);
    }
    QTest::mouseClick(window->BtnConfirma, Qt::LeftButton);
    ASSERT_EQ(window->Paginas->currentIndex(), TFrmGeraKarvo::TabLog);
    ASSERT_EQ(window->DBGrid1->model()->rowCount(), 1);
    QCoreApplication::processEvents();
    QTableView* grid = window->DBGrid1;
    const QModelIndex descricao = grid->model()->index(0, LogModel::Descricao);
    // Clicking the description cell copies its text into the memo. The non-empty check below
    // ensures that a later empty memo really means it was cleared.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(descricao).center());
    EXPECT_EQ(window->MemoCelula->toPlainText(), descricao.data().toString());
    ASSERT_FALSE(window->MemoCelula->toPlainText().isEmpty());

    // A second run on the same window. The grid again holds one row, but the memo is empty and no
    // cell is current.
    QTest::mouseClick(window->BtnConfirma, Qt::LeftButton);
    ASSERT_EQ(window->DBGrid1->model()->rowCount(), 1);
    EXPECT_TRUE(window->MemoCelula->toPlainText().isEmpty())
        << window->MemoCelula->toPlainText().toStdString();
    EXPECT_FALSE(grid->currentIndex().isValid());
}

TEST_F(GeraKarvoWindowTest, EntityWithoutClosedDiaryIsRefused) {
    MessageBox::Recorder boxes;
    window->show();
    window->EdtLocal->setText(folders.output());
    window->ComboTipoENT->setCurrentIndex(1);
    window->ComboTipoENTChange();
    // Entity 0002 has no closed diary, so the month list holds only the marker item and the diary
    // label is blank.
    EXPECT_EQ(items(window->ComboMes), QStringList{QStringLiteral("< SEM FINALIZAÇÃO DO DIARIO >")});
    EXPECT_TRUE(window->LabDiario->text().isEmpty());
    QTest::mouseClick(window->BtnConfirma, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Sem a finalização do diário! Geração não permitida!")});
    // The refusal comes before any output is made: no BALANCETE folder exists.
    EXPECT_FALSE(QDir(folders.output() + QStringLiteral("/BALANCETE")).exists());
}

// The window stood open while the server restarted (here its attachment is ended on the server,
// which the program cannot see until it asks): picking the entity reads it on a new attachment, with
// no "FALHA DE CONEXÃO" to try again after.
TEST_F(GeraKarvoWindowTest, PickingTheEntityAfterTheServerRestartedReadsIt) {
    // A second attachment lets the test end it on the server while the shared suite connection
    // stays usable for later tests.
    const std::unique_ptr<karvo::db::Connection> conexao = db->attachAnother();
    // The window from SetUp is replaced by one that reads through the new attachment.
    delete window.data();
    window = new TFrmGeraKarvo(environment(*conexao, folders), hooksSemEscritor());
    MessageBox::Recorder boxes;
    window->show();
    // The attachment is ended only after the window has opened and read through it.
    db->endAttachmentOf(*conexao);
    window->ComboTipoENT->setCurrentIndex(1);
    window->ComboTipoENTChange();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Organ 02 and unit 01 come from the entity read after reattaching.
    EXPECT_EQ(window->EdtOrgao->text(), QStringLiteral("02"));
    EXPECT_EQ(window->EdtUnidade->text(), QStringLiteral("01"));
    EXPECT_EQ(items(window->ComboMes), QStringList{QStringLiteral("< SEM FINALIZAÇÃO DO DIARIO >")});
    // Freed here because conexao is destroyed at the end of this scope, before TearDown runs, and
    // the window must not outlive the connection it uses.
    delete window.data();
}

// Index 0 is the planning kind: entity and month are cleared, the month combo is disabled, and 11
// files are listed.
TEST_F(GeraKarvoWindowTest, PlanningClearsEntityAndMonth) {
    window->show();
    window->ComboTipo->setCurrentIndex(0);
    window->ComboTipoChange();
    EXPECT_EQ(window->ComboTipoENT->currentIndex(), -1);
    EXPECT_EQ(window->ComboMes->currentIndex(), -1);
    EXPECT_FALSE(window->ComboMes->isEnabled());
    EXPECT_TRUE(window->EdtOrgao->text().isEmpty());
    EXPECT_EQ(window->CheckTXT->count(), 11);
    // A planning request carries neither a month nor an entity.
    const RunRequest r = window->request();
    EXPECT_EQ(r.kind, RunKind::Planning);
    EXPECT_FALSE(r.mes);
    EXPECT_FALSE(r.entidade);
}

TEST_F(GeraKarvoWindowTest, FecharDuringARunClosesTheWindowAfterIt) {
    MessageBox::Recorder boxes;
    window->show();
    window->EdtLocal->setText(folders.output());
    window->ComboMes->setCurrentIndex(2);
    const int records = runRecords();
    // Pressed while the run lets window messages run (its first file has started).
    QMetaObject::invokeMethod(window->BtnFechar, &QPushButton::click, Qt::QueuedConnection);

    // The queued Fechar click fires while the run is handling window messages; the run still
    // finishes before the window closes.
    QTest::mouseClick(window->BtnConfirma, Qt::LeftButton);

    // The window frees itself through a deferred delete; delivering those events here is what
    // turns the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "closed (and freed) once the run ended";
    const QString folder = folders.output() + QStringLiteral("/BALANCETE/");
    // Closing did not cut the run short: IDE is zipped, one log row is added, and the plain
    // success box appears.
    EXPECT_EQ(zipEntries(folder + QStringLiteral("BALANCETE_03.zip")).keys(),
              QStringList{QStringLiteral("IDE.TXT")});
    EXPECT_EQ(runRecords(), records + 1);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Arquivos Gerados com Sucesso!"));
}

TEST_F(GeraKarvoWindowTest, SavedPlanningSetOpensWithEntityAndMonthClearedAndRuns) {
    // The last run was a planning run with an entity whose diary is not closed: the window opens
    // on the planning set with no entity and no month, so "Confirmar" is not refused for a month
    // that a planning run does not have.
    writeFile(folders.data() + QStringLiteral("/TCEMSPARAM.INI"),
              "[ZOZAV]\r\nCOMBOTIPO=0\r\nCOMBOTIPOENT=1\r\nCAMINHO=" + folders.output().toUtf8() + "/\r\n");
    MessageBox::Recorder boxes;
    window->show();
    EXPECT_EQ(window->ComboTipo->currentIndex(), 0);
    EXPECT_EQ(window->ComboTipoENT->currentIndex(), -1);
    EXPECT_EQ(window->ComboMes->currentIndex(), -1);
    EXPECT_FALSE(window->ComboTipoENT->isEnabled());
    EXPECT_FALSE(window->ComboMes->isEnabled());
    EXPECT_EQ(window->CheckTXT->count(), 11);
    for (int i = 0; i < window->CheckTXT->count(); ++i)
        window->CheckTXT->item(i)->setCheckState(
            window->CheckTXT->item(i)->text().startsWith(QStringLiteral("IDE")) ? Qt::Checked
                                                                                : Qt::Unchecked);

    QTest::mouseClick(window->BtnConfirma, Qt::LeftButton);

    // The planning run writes PPA_LDO_LOA.zip holding only the ticked IDE file.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Arquivos Gerados com Sucesso!")});
    EXPECT_EQ(zipEntries(folders.output() + QStringLiteral("/PPA_LDO_LOA/PPA_LDO_LOA.zip")).keys(),
              QStringList{QStringLiteral("IDE.TXT")});
}

TEST_F(GeraKarvoWindowTest, LeavingTheMonthListFromJulyOnTicksThePlanOfAccounts) {
    // Closes entity 2's diary at 31/08/2014, which gives eight months. Restore sets TRAVA back to
    // NULL even when an ASSERT returns early, since other tests expect entity 2 to have no closed
    // diary.
    db->run(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2014-08-31' WHERE EMPRESA = 2;"));
    struct Restore {
        ~Restore() { db->run(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = NULL WHERE EMPRESA = 2;")); }
    } restore;
    window->show();
    window->ComboTipoENT->setCurrentIndex(1);
    window->ComboTipoENTChange();
    ASSERT_EQ(window->ComboMes->count(), 8);
    EXPECT_FALSE(window->CheckGerarPlanoConta->isChecked());
    // Each pick is followed by a FocusOut sent to the month combo, which is when the window checks
    // the month.
    QFocusEvent out(QEvent::FocusOut);
    window->ComboMes->setCurrentIndex(5);  // June
    QCoreApplication::sendEvent(window->ComboMes, &out);
    EXPECT_FALSE(window->CheckGerarPlanoConta->isChecked());
    // Index 6 is July: leaving the list there ticks the plan of accounts, and moving back to June
    // does not untick it.
    window->ComboMes->setCurrentIndex(6);  // July
    QCoreApplication::sendEvent(window->ComboMes, &out);
    EXPECT_TRUE(window->CheckGerarPlanoConta->isChecked());
    window->ComboMes->setCurrentIndex(5);  // back to June: it stays ticked
    QCoreApplication::sendEvent(window->ComboMes, &out);
    EXPECT_TRUE(window->CheckGerarPlanoConta->isChecked());
}

TEST_F(GeraKarvoWindowTest, MarcarDesmarcarTodosTicksFilesAndZipButNeverTheVetoedOne) {
    window->show();
    window->CheckBoxTXT->click();  // untick
    // Unticking all also unticks Zipar and clears marcarTodos in the request.
    EXPECT_FALSE(window->CheckZipar->isChecked());
    for (int i = 0; i < window->CheckTXT->count(); ++i)
        EXPECT_EQ(window->CheckTXT->item(i)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(window->request().options.marcarTodos);

    window->CheckBoxTXT->click();  // tick again
    EXPECT_TRUE(window->CheckZipar->isChecked());
    for (int i = 0; i < window->CheckTXT->count(); ++i) {
        const QListWidgetItem* item = window->CheckTXT->item(i);
        const bool blc = item->text().startsWith(QStringLiteral("BLC"));
        EXPECT_EQ(item->checkState() == Qt::Checked, !blc) << item->text().toStdString();
        // BLC items stay unticked and disabled even after ticking all.
        EXPECT_EQ(item->flags().testFlag(Qt::ItemIsEnabled), !blc) << item->text().toStdString();
    }
}

TEST_F(GeraKarvoWindowTest, DeveloperMarkerShowsTheReloadButtonsAndTheSqlTab) {
    window->show();
    // Without the marker file the reload button is hidden.
    EXPECT_FALSE(window->RzBitBtn1->isVisibleTo(window));
    delete window.data();
    // An empty quelbordebug.crc in the program folder is the marker; a new window is built after
    // writing it.
    writeFile(folders.program() + QStringLiteral("/quelbordebug.crc"), "");
    // Built with default RunHooks rather than the hooks SetUp uses.
    window = new TFrmGeraKarvo(environment(db->connection(), folders), RunHooks());
    window->show();
    EXPECT_TRUE(window->RzBitBtn1->isVisibleTo(window));
    EXPECT_TRUE(window->RzBitBtn2->isVisibleTo(window));
    EXPECT_TRUE(window->Paginas->isTabVisible(TFrmGeraKarvo::TabSql));
}

// Runs without the window. The function returns a message string, first reporting the missing text
// file, then converting the text file into the XML table.
TEST(ImportaReceitasTce, TurnsTheTextTableIntoTheTableFile) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // With no text file present, the message names the folder followed by a slash.
    EXPECT_EQ(
        importaReceitasTce(folder),
        QStringLiteral("Arquivo MS_RECEITAS_2014.txt não foi encontrado em %1/. Verifique!").arg(folder));

    // An older XML is already in place; loading exactly two records afterwards shows the import
    // replaced it.
    writeFile(folder + QStringLiteral("/MS_RECEITAS_2014.xml"), "antigo");
    // Fields are pipe-separated Latin-1 text. The blank line yields no record and the extra
    // trailing field is ignored, giving two records.
    writeFile(folder + QStringLiteral("/MS_RECEITAS_2014.txt"),
              "x|1.0.0.0.00.00|0|Sint\xe9tica|RECEITAS CORRENTES\r\n"
              "\r\n"
              "x|1.1.1.2.02.00|1.1.1.2.00.00|Anal\xedtica|IPTU|sobra\r\n");
    EXPECT_EQ(importaReceitasTce(folder), QStringLiteral("Processo Terminado!"));
    karvo::dataset::DataSet table;
    table.loadFromFile(folder + QStringLiteral("/MS_RECEITAS_2014.xml"));
    ASSERT_EQ(table.recordCount(), 2);
    table.first();
    // Dotted codes lose their dots: 1.0.0.0.00.00 becomes 10000000, while Superior 0 stays 0.
    EXPECT_EQ(table.asString(QStringLiteral("Codigo")), QStringLiteral("10000000"));
    EXPECT_EQ(table.asString(QStringLiteral("Superior")), QStringLiteral("0"));
    EXPECT_EQ(table.asString(QStringLiteral("Tipo")), QStringLiteral("Sintética"));
    EXPECT_EQ(table.asString(QStringLiteral("Especificacao")), QStringLiteral("RECEITAS CORRENTES"));
    table.next();
    EXPECT_EQ(table.asString(QStringLiteral("Codigo")), QStringLiteral("11120200"));
    EXPECT_EQ(table.asString(QStringLiteral("Superior")), QStringLiteral("11120000"));
    EXPECT_EQ(table.asString(QStringLiteral("Especificacao")), QStringLiteral("IPTU"));

    // A line with too few fields makes the import fail and return its error text.
    writeFile(folder + QStringLiteral("/MS_RECEITAS_2014.txt"), "x|1|0\r\n");
    EXPECT_TRUE(
        importaReceitasTce(folder).startsWith(QStringLiteral("Erro ao fazer a Importação. \nErro: ")));
}

// Without TIPO_ORGAO.XML in the data folder, showing the window raises one Atenção box and the
// window frees itself.
TEST_F(GeraKarvoWindowTest, WithoutOrganTypeFileTheWindowCloses) {
    QFile::remove(folders.data() + QStringLiteral("/TIPO_ORGAO.XML"));
    MessageBox::Recorder boxes;
    window->show();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].box.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Cadastro de TIPO DE ORGAO ainda não definido.")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

}  // namespace
