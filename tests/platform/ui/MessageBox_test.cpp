// The message-box and file-dialog seam: answers queued by a test, recorded boxes, and a real box
// shown on screen with its caption, Portuguese buttons and line breaks.
#include "platform/ui/MessageBox.h"
#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using karvo::ui::Box;
using karvo::ui::FileDialog;
using karvo::ui::MessageBox;

namespace {

// Builds a Yes/No question box with caption "Atenção", No as the default button and no custom
// button texts.
Box question(const QString& text) {
    return Box{QMessageBox::Question,
               QStringLiteral("Atenção"),
               text,
               QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No,
               {}};
}

TEST(MessageBoxSeam, NextAnswerAnswersOneBoxWithoutShowingIt) {
    // A queued answer is returned by the next box, which is not shown; each answer is used once.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    EXPECT_EQ(MessageBox::show(question(QStringLiteral("Continuar?"))), QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::No);
    // question() maps the No answer to false.
    EXPECT_FALSE(MessageBox::question(QStringLiteral("Atenção"), QStringLiteral("Continuar?")));
}

TEST(MessageBoxSeam, RecorderKeepsEveryBoxAndAnswersWithTheDefault) {
    // The application title becomes the caption of boxes made by showMessage.
    MessageBox::setApplicationTitle(QStringLiteral("TÍTULO"));
    // While the Recorder lives, boxes are recorded and not shown; each gets the queued answer if
    // one is set, else its default button.
    MessageBox::Recorder recorder;
    EXPECT_EQ(MessageBox::show(question(QStringLiteral("a"))), QMessageBox::No);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    EXPECT_EQ(MessageBox::show(question(QStringLiteral("b"))), QMessageBox::Yes);
    // The recorded text keeps the raw "\r"; only a real box turns it into a line break.
    MessageBox::showMessage(QStringLiteral("c\rd"));
    ASSERT_EQ(recorder.boxes().size(), 3);
    EXPECT_EQ(recorder.boxes().at(0).answer, QMessageBox::No);
    EXPECT_EQ(recorder.boxes().at(1).answer, QMessageBox::Yes);
    EXPECT_EQ(recorder.boxes().at(2).box.caption, QStringLiteral("TÍTULO"));
    // showMessage answers Ok.
    EXPECT_EQ(recorder.boxes().at(2).answer, QMessageBox::Ok);
    EXPECT_EQ(recorder.texts(), (QStringList{"a", "b", "c\rd"}));
    recorder.clear();
    EXPECT_TRUE(recorder.boxes().isEmpty());
}

TEST(MessageBoxSeam, RealBoxHasTheCaptionPortugueseButtonsAndLineBreaks) {
    // Set only to show that a question keeps its own caption rather than this title.
    MessageBox::setApplicationTitle(QStringLiteral("TCE/MS - KARVO"));
    QString title, text;
    QStringList buttons;
    // The zero timer fires inside the modal box's event loop, where the box is the active modal
    // widget; clicking Yes closes it and lets show() return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No})
            buttons << box->button(b)->text();
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MessageBox::show(question(QStringLiteral("Linha 1\r\rLinha 3"))), QMessageBox::Yes);
    EXPECT_EQ(title, QStringLiteral("Atenção"));
    // Each "\r" becomes "\n" in the real box.
    EXPECT_EQ(text, QStringLiteral("Linha 1\n\nLinha 3"));
    // Buttons are in Portuguese, with "&" marking the shortcut letter.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}));
}

// A box with a short text is still wide enough for its whole caption in the title bar.
TEST(MessageBoxSeam, ShortTextKeepsTheCaptionWhole) {
    MessageBox::setApplicationTitle(QStringLiteral("TCE/MS - KARVO"));
    int width = 0;
    int captionWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The width is the box's size hint, compared with the title text measured in the box's
        // font.
        width = box->sizeHint().width();
        captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox::showMessage(QStringLiteral("Salvo com Sucesso!"));
    // The box must be more than 100 pixels wider than its caption text.
    EXPECT_GT(width, captionWidth + 100);
}

TEST(MessageBoxSeam, CustomButtonTextsInButtonOrder) {
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons << box->button(b)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    // The custom texts go to the buttons in order, Yes then No; Cancel, with no text given, keeps
    // the Portuguese "Cancelar".
    Box b{QMessageBox::Warning, QStringLiteral("Atenção"),
          QStringLiteral("?"),  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
          QMessageBox::Yes,     {QStringLiteral("Tela"), QStringLiteral("Impressora")}};
    // The box returns the standard button clicked, not its custom text.
    EXPECT_EQ(MessageBox::show(b), QMessageBox::Cancel);
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Tela"), QStringLiteral("Impressora"),
                                    QStringLiteral("Cancelar")}));
}

// Answers are queued ahead, and each dialog call takes the next one in the order set; an empty
// name acts as a cancelled dialog.
TEST(FileDialogSeam, QueuedAnswersInOrder) {
    FileDialog::setNextFileName(QStringLiteral("/tmp/a.txt"));
    FileDialog::setNextDirectory(QStringLiteral("/tmp/pasta"));
    FileDialog::setNextFileName(QString());  // "Cancel"
    EXPECT_EQ(FileDialog::getOpenFileName(nullptr, QStringLiteral("Abrir")), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(FileDialog::getExistingDirectory(nullptr, QStringLiteral("Pasta")),
              QStringLiteral("/tmp/pasta"));
    EXPECT_TRUE(FileDialog::getSaveFileName(nullptr, QStringLiteral("Salvar")).isEmpty());
}

}  // namespace
