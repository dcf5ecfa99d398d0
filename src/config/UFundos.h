#pragma once

// The special funds register.

#include <QDialog>

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

class TFrmFundos : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmFundos(shell::TDM& dm, QWidget* parent = nullptr);
};

}  // namespace karvo::config
