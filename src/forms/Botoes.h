#pragma once

#include <QString>
#include <QStyle>

class QPushButton;
class QWidget;

namespace karvo::forms {

// A button of a window's button bar: caption, object name (its handler's name without "Click"),
// a standard icon; never the dialog's default button, so Enter moves between fields instead.
QPushButton* botaoBarra(QWidget* parent, const QString& caption, const QString& name,
                        QStyle::StandardPixmap icon);

// The buttons of the register cycle: "Incluir", "Alterar", "Excluir" (browse mode) and
// "Confirmar" and the close button (`fechar` caption), both of edit mode (ui::ModeRole::EditMode):
// the browse-mode switch disables the close button too, so the windows enable it again.
struct BotoesCiclo {
    QPushButton* incluir;
    QPushButton* alterar;
    QPushButton* excluir;
    QPushButton* confirma;
    QPushButton* fechar;
};
BotoesCiclo botoesCiclo(QWidget* parent, const QString& fechar);

// "Deseja realmente Excluir o Registro?" with Yes and No (No the default): true only on Yes, so
// closing the box by its title bar keeps the row.
bool confirmaExclusao(QWidget* parent);

// Closes a window; one shown as the main window's child closes with its frame, so no empty frame
// is left behind.
void fechaJanela(QWidget* janela);

}  // namespace karvo::forms
