/*
 * Only names the dialog and sets its title; the data module is not used.
 */
#include "config/UFundos.h"

namespace karvo::config {

TFrmFundos::TFrmFundos(shell::TDM&, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFundos"));
    setWindowTitle(QStringLiteral("Fundos Especiais"));
}

}  // namespace karvo::config
