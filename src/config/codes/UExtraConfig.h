#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

class TFrmCadTipoExtra;

// "Ficha Extra": the extra-budgetary fichas of the chosen entity (every entity's when none is
// chosen; the fichas of carried-over commitments, ledger account 3211..., are never listed), each
// with the court's code of extra-budgetary type it carries (EXTRA.COD_TIPOEXTRA). A double click on
// a ficha opens the code window (TFrmCadTipoExtra) to link a code to that ficha of that entity; the
// list is read again when it closes. Opened modally, after the main window's one-time migration.
class TFrmExtraConfig : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmExtraConfig(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmExtraConfig() override;

    QComboBox* ComboTipoENT = nullptr;
    forms::TDataGrid* DbgExtra = nullptr;
    QLabel* LabExtra = nullptr;
    QPushButton* BtnAdicionar = nullptr;
    QPushButton* BtnFechar = nullptr;

    // The fichas (with their code's type, subtype, breakdown and descriptions).
    dataset::DataSet& CdsExtra() { return m_extra; }

    void FormShow();
    void ComboTipoENTChange();
    // Shows the current ficha's description under the grid.
    void MostraDescricao();
    // Opens the code window in link mode for the current ficha.
    void DbgExtraDblClick();
    // Opens the code window in register mode (the button is hidden).
    void BtnAdicionarClick();
    void BtnFecharClick();

    // How the code window is shown (modally by default); tests drive it instead.
    using MostraCodigos = std::function<void(TFrmCadTipoExtra&)>;
    void setMostraCodigos(MostraCodigos mostra) { m_mostraCodigos = std::move(mostra); }

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    void abreCodigos(bool vinculo);

    shell::TDM& m_dm;
    dataset::DataSet m_extra;
    MostraCodigos m_mostraCodigos;
};

}  // namespace karvo::config
