#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace karvo::config {

// The foot of the court-code windows: the hint line (LblRodape, stretching), "Confirmar"
// (BtnConfirma) and "Fechar" (BtnFechar), made on janela in a row that the window places and wires.
struct RodapeConfirma {
    QLabel* dica;
    QPushButton* confirma;
    QPushButton* fechar;
    QHBoxLayout* linha;
};
RodapeConfirma rodapeConfirma(QWidget* janela, const QString& dica);

}  // namespace karvo::config
