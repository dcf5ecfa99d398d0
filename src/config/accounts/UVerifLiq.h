#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace karvo::db {
class Connection;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// Sets the liquidation date and the payment date of each liquidation of the entity (or of one of its
// commitments) to the first dates of its DESSUB rows, all in one transaction; a database error undoes
// every change and is passed on. Returns the log lines of the changes.
QStringList corrigeDatasLiquidacao(db::Connection& conexao, int empresa, std::optional<int> empenho);

// "Verificar Liquidações" ("Verificação de Datas de Liquidação"). Modal.
class TFrmVerifLiq : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmVerifLiq(shell::TDM& dm, QWidget* parent = nullptr);

    QLineEdit* EdEmpresa = nullptr;
    QLabel* LbEmpresa = nullptr;
    QLineEdit* EdEmpenho = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QPushButton* BtnProcessar = nullptr;
    QPushButton* BtnFechar = nullptr;

    void EdEmpresaExit();
    void BtnProcessarClick();

  private:
    shell::TDM& m_dm;
};

}  // namespace karvo::config
