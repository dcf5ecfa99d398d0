/*
 * Builds the register-window base as one QDialog: a title label, a top row of five action buttons,
 * a body that takes the extra height, and a bottom row of confirm, cancel and hidden leave
 * buttons. Derived windows reach each part through accessors and fill body(). First-show work
 * comes from Janela.
 */
#include "shell/ui/UFormBase.h"

#include "platform/ui/Icones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace karvo::shell::ui {

// Each button is parented to the dialog. autoDefault is off so that Enter pressed in a body field
// does not click whichever of these buttons last had focus.
QPushButton* TFormBase::button(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The title and body are created in the initializer list, so both exist before the layout below
// uses them.
TFormBase::TFormBase(const QString& title, QWidget* parent)
    : Janela(parent), m_title(new QLabel(title, this)), m_body(new QWidget(this)) {
    setObjectName(QStringLiteral("FormBase"));
    setWindowTitle(title);
    m_title->setObjectName(QStringLiteral("PnTitulo"));
    m_title->setMinimumHeight(36);
    m_title->setIndent(12);
    m_title->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 14pt; background: "
                       "qlineargradient(x1:0, y1:0, x2:1, "
                       "y2:0, stop:0 #1d4f7a, stop:1 #7fa7c9); }"));

    QStyle* st = style();
    m_incluir = button(QStringLiteral("&Inserir"), QStringLiteral("BtnIncluir"));
    m_incluir->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    m_alterar = button(QStringLiteral("&Alterar"), QStringLiteral("BtnAlterar"));
    m_alterar->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_excluir = button(QStringLiteral("&Excluir"), QStringLiteral("BtnExcluir"));
    m_excluir->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    m_localizar = button(QStringLiteral("&Localizar"), QStringLiteral("BtnLocalizar"));
    m_localizar->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    m_imprimir = button(QStringLiteral("Im&primir"), QStringLiteral("BtnImprimir"));
    m_imprimir->setIcon(karvo::ui::iconeImpressora());
    m_ok = button(QStringLiteral("&Confirmar"), QStringLiteral("BtnOk"));
    m_ok->setIcon(st->standardIcon(QStyle::SP_DialogApplyButton));
    m_cancel = button(QStringLiteral("Cancela&r"), QStringLiteral("BtnCancel"));
    m_cancel->setIcon(st->standardIcon(QStyle::SP_DialogCancelButton));
    m_sair = button(QStringLiteral("Sair (Esc)"), QStringLiteral("BtnSair"));
    // Hidden, but its click still leads to reject, the same Cancel result that Esc gives a
    // QDialog.
    m_sair->setVisible(false);
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    for (QPushButton* b : {m_incluir, m_alterar, m_excluir, m_localizar, m_imprimir})
        top->addWidget(b);
    // The stretch after the top row pushes its buttons to the left.
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    // The stretch before the bottom row pushes its buttons to the right.
    bottom->addStretch(1);
    for (QPushButton* b : {m_ok, m_cancel, m_sair})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(top);
    // A stretch factor of 1 gives the body all the height left over by the title and the two
    // button rows.
    layout->addWidget(m_body, 1);
    layout->addLayout(bottom);
}

}  // namespace karvo::shell::ui
