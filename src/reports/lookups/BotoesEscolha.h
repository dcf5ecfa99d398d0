#pragma once

// The bottom bar of the report windows' pick lists: "&Confirmar" and "Cancela&r" at the right of the
// bar, the bar under the grid; Confirmar and a double click on the grid choose, Cancelar gives up.

#include <tuple>  // callers take the pair with std::tie
#include <utility>

class QAbstractItemView;
class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace karvo::reports {

// botoes may already hold the window's own controls at its left. Returns Confirmar and Cancelar.
std::pair<QPushButton*, QPushButton*> botoesEscolha(QDialog& dialogo, QBoxLayout& raiz, QHBoxLayout* botoes,
                                                    QAbstractItemView& grade);

}  // namespace karvo::reports
