// Qt's own dialogs speak Portuguese: the folder dialog of the generation window (its list's titles
// whole), the file dialogs, the print preview and the buttons of message boxes.
#include "platform/ui/FileDialog.h"
#include "shell/ui/Application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>

using namespace karvo::shell::ui;

namespace {

class QtTranslations : public ::testing::Test {
  protected:
    // Each test installs the translators afresh, so no test depends on catalogs that an earlier
    // test left loaded.
    void SetUp() override { installQtTranslations(&m_owner); }
    QObject m_owner;  // its translators leave the application with it
};

// Gathers the text of every QLabel, then every QAbstractButton, found anywhere under `w`
// (findChildren searches recursively). Empty texts are kept. The tests can then check what a
// dialog shows without knowing the names of its widgets.
QStringList labelTexts(const QWidget& w) {
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : w.findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

// Asks the catalogs directly, using the contexts Qt's own classes translate under. A missing or
// unloaded catalog fails here, before any dialog is involved.
TEST_F(QtTranslations, TextsOfQtsDialogsArePortuguese) {
    const struct {
        const char* context;
        const char* source;
        const char* portuguese;
    } cases[] = {
        {"QFileDialog", "Directory:", "Pasta:"},
        {"QFileDialog", "Look in:", "Procurar em:"},
        {"QAbstractFileIconProvider", "Folder", "Pasta"},
        {"QAbstractFileIconProvider", "Drive", "Unidade"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
        {"QPrintPreviewDialog", "Print Preview", "Visualizar impressão"},
    };
    // The failure message names the context and the source, so it is clear which of the pairs came
    // back untranslated.
    for (const auto& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.portuguese))
            << c.context << " / " << c.source;
}

// The folder dialog as Qt draws it: its labels, and the kind of each folder in its list.
TEST_F(QtTranslations, FolderDialogShowsPortugueseLabelsAndKinds) {
    // The temporary folder is removed when the test ends. The "Remessas" subfolder gives the
    // dialog's list a folder row to show.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Remessas")));
    QFileDialog dialog(nullptr, QStringLiteral("Pasta de destino"), folder.path());
    // Forces Qt's own widget dialog. A native dialog would take its texts from the platform and
    // would have no QLabel or button children to inspect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.show();
    const QStringList texts = labelTexts(dialog);
    dialog.hide();
    EXPECT_TRUE(texts.contains(QStringLiteral("Pasta:"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Procurar em:"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Cancelar"))) << texts.join(u'|').toStdString();
    // The English word must not survive anywhere among the dialog's labels or buttons.
    EXPECT_FALSE(texts.contains(QStringLiteral("Folder")));

    // The "Tipo" column of the dialog's list names a folder as its icon provider does.
    const QFileIconProvider icones;
    EXPECT_EQ(icones.type(QFileInfo(folder.path() + QStringLiteral("/Remessas"))), QStringLiteral("Pasta"));
    // In QFileSystemModel, column 0 is the name and column 2 is the type.
    const QFileSystemModel model;
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
}

// The folder dialog as the program opens it: every title of its list whole ("Data de modificação"
// was cut), and the dates of the user's locale too.
TEST_F(QtTranslations, FolderDialogShowsEveryColumnTitleAndDateWhole) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Remessas")));
    QFileDialog dialog(nullptr, QStringLiteral("Local onde o arquivo será gerado"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Widths are set before the dialog is shown, the same way the program opens it.
    karvo::ui::FileDialog::showColumnsWhole(dialog);
    dialog.show();
    // Lets the dialog finish laying out, so the header's section sizes are final before they are
    // measured.
    QCoreApplication::processEvents();
    // "treeView" is the object name of the list in Qt's non-native file dialog.
    const auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    const QHeaderView* titles = list->header();
    EXPECT_EQ(list->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data de modificação"));
    // Titles are measured in bold, so a title fits even if the header style draws it bold. Each
    // section must be strictly wider than its measured title.
    QFont bold = titles->font();
    bold.setBold(true);
    int total = 0;
    // Hidden sections are skipped, both in the width check and in the total.
    for (int i = 0; i < titles->count(); ++i) {
        if (titles->isSectionHidden(i))
            continue;
        const QString title = list->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_GT(titles->sectionSize(i), QFontMetrics(bold).horizontalAdvance(title)) << title.toStdString();
        total += titles->sectionSize(i);
    }
    // The visible columns together must fit inside the viewport, so every title is seen without
    // scrolling sideways.
    EXPECT_LE(total, list->viewport()->width());
    // 28/12/2014 23:59 has two-digit day, month, hour and minute. A short-format date in the
    // user's locale therefore takes close to full width.
    const QString date =
        QLocale::system().toString(QDateTime(QDate(2014, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
    // Cells use the list's plain font, not the bold font used for the titles.
    EXPECT_GT(titles->sectionSize(3), list->fontMetrics().horizontalAdvance(date)) << date.toStdString();
    dialog.hide();
}

TEST_F(QtTranslations, SaveDialogAndMessageBoxButtonsArePortuguese) {
    QFileDialog save(nullptr, QStringLiteral("Salvar"), QDir::tempPath(), QStringLiteral("PDF (*.pdf)"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.show();
    const QStringList texts = labelTexts(save);
    save.hide();
    // The expected texts include the '&' that marks each keyboard shortcut, because text() returns
    // the raw string.
    EXPECT_TRUE(texts.contains(QStringLiteral("&Nome do arquivo:"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("&Salvar"))) << texts.join(u'|').toStdString();

    // The buttons come from standard-button flags, so their texts are the ones Qt's translations
    // supply.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Atenção"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
}

}  // namespace
