/*
 * Helpers shared by the register windows: the button bar of the register cycle, the delete
 * confirmation and closing a window. botoesCiclo builds its five buttons through botaoBarra and
 * tags two of them with the edit-mode role, which the mode switches read.
 */
#include "forms/Botoes.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetTags.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace karvo::forms {

QPushButton* botaoBarra(QWidget* parent, const QString& caption, const QString& name,
                        QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

BotoesCiclo botoesCiclo(QWidget* parent, const QString& fechar) {
    // The braced initializer fills the struct's fields in declaration order, so incluir through
    // fechar get these buttons in turn; reordering either side swaps the buttons.
    BotoesCiclo b{
        botaoBarra(parent, QStringLiteral("Incluir"), QStringLiteral("BtnIncluir"), QStyle::SP_FileIcon),
        botaoBarra(parent, QStringLiteral("Alterar"), QStringLiteral("BtnAlterar"),
                   QStyle::SP_FileDialogDetailedView),
        botaoBarra(parent, QStringLiteral("Excluir"), QStringLiteral("BtnExcluir"), QStyle::SP_TrashIcon),
        botaoBarra(parent, QStringLiteral("Confirmar"), QStringLiteral("BtnConfirma"),
                   QStyle::SP_DialogApplyButton),
        botaoBarra(parent, fechar, QStringLiteral("BtnFechar"), QStyle::SP_DialogCloseButton)};
    ui::setModeRole(b.confirma, ui::ModeRole::EditMode);
    ui::setModeRole(b.fechar, ui::ModeRole::EditMode);
    return b;
}

bool confirmaExclusao(QWidget* parent) {
    const auto answer = ui::MessageBox::show({QMessageBox::NoIcon,
                                              QStringLiteral("Atenção"),
                                              QStringLiteral("Deseja realmente Excluir o Registro?"),
                                              QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::No,
                                              {}},
                                             parent);
    // Any result other than Yes counts as a refusal, so the row is kept.
    return answer == QMessageBox::Yes;
}

void fechaJanela(QWidget* janela) {
    // qobject_cast gives null when the parent is not an MDI frame or there is no parent; the
    // window then closes itself.
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
        moldura->close();
    else
        janela->close();
}

}  // namespace karvo::forms
