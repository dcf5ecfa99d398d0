/*
 * Adds the pick-list button bar to a dialog and wires its accept and reject paths.
 */
#include "reports/lookups/BotoesEscolha.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace karvo::reports {

std::pair<QPushButton*, QPushButton*> botoesEscolha(QDialog& dialogo, QBoxLayout& raiz, QHBoxLayout* botoes,
                                                    QAbstractItemView& grade) {
    // The stretch goes after any controls botoes already holds, so those stay at the left and the
    // two buttons at the right; botoes must not be null.
    botoes->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&Confirmar"), &dialogo);
    auto* cancela = new QPushButton(QStringLiteral("Cancela&r"), &dialogo);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    raiz.addLayout(botoes);
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancela, &QPushButton::clicked, &dialogo, &QDialog::reject);
    QObject::connect(&grade, &QAbstractItemView::doubleClicked, &dialogo, &QDialog::accept);
    return {ok, cancela};
}

}  // namespace karvo::reports
