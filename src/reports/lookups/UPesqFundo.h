#pragma once

// The fund pick list "PEQUISA DE FUNDOS ESPECIAIS": the special funds (CADFUNDO); "&Incluir" opens
// the funds register and lists the new fund. The caller reads fundo() after "&Confirmar".

#include "platform/dataset/DataSet.h"
#include "reports/common/ExecutaModal.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

class TFrmPesquisaFundo : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPesquisaFundo(shell::TDM& dm, QWidget* owner = nullptr);

    // The funds register is shown through this (tests answer it); exec() by default.
    void setModalRunner(ExecutaModal modal) { m_modal = std::move(modal); }

    QTableView* gridpesquisa = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* btncancel = nullptr;

    dataset::DataSet& cdsLocFundo() { return m_cds; }
    QVariant fundo() const;

    void FormShow();
    void btnincluirClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_cds;
    ExecutaModal m_modal;
};

}  // namespace karvo::reports
