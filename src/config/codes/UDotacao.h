#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Dotações": every budget-credit entry (DESALD) of the chosen entity and month of the exercise with
// the court's type of budget change (TIPO_MS, any text of up to 60 characters), which the
// budget-amendment file writes as typed. "Gravar" writes only TIPO_MS of the changed entries, by
// NLANC, in one transaction with the database's triggers as they are: an entry a trigger refuses is
// explained and nothing of the save is kept. Opened modally.
class TFrmDotacao : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmDotacao(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmDotacao() override;

    QComboBox* ComboTipoENT = nullptr;
    QComboBox* ComboMes = nullptr;
    forms::TDataGrid* Dbxml = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    // The entries (CdsDes), with their ficha's programme, function, sub-function, project and
    // category beside them.
    dataset::DataSet& CdsDes() { return m_des; }

    void FormShow();
    void AbreTabela();
    void BtnConfirmaClick();
    void BtnFecharClick();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_des;
};

}  // namespace karvo::config
