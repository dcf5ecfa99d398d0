#include "config/codes/RodapeConfirma.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace karvo::config {

RodapeConfirma rodapeConfirma(QWidget* janela, const QString& dica) {
    RodapeConfirma r{};
    r.dica = new QLabel(dica, janela);
    r.dica->setObjectName(QStringLiteral("LblRodape"));
    // A long hint wraps: on one line it made the window wider than the main window's work area.
    r.dica->setWordWrap(true);
    r.confirma = new QPushButton(janela->style()->standardIcon(QStyle::SP_DialogApplyButton),
                                 QStringLiteral("Confirmar"), janela);
    r.confirma->setObjectName(QStringLiteral("BtnConfirma"));
    r.fechar = new QPushButton(janela->style()->standardIcon(QStyle::SP_DialogCloseButton),
                               QStringLiteral("Fechar"), janela);
    r.fechar->setObjectName(QStringLiteral("BtnFechar"));
    r.linha = new QHBoxLayout;
    r.linha->addWidget(r.dica, 1);
    r.linha->addWidget(r.confirma);
    r.linha->addWidget(r.fechar);
    return r;
}

}  // namespace karvo::config
