#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// The search of the extra-budgetary codes by description ("Pesquisa Tipo de Lançamento de Ficha
// Extra Orçamentária"), opened from the code window's "Localizar": every code with its subtype and
// breakdown descriptions; a typed text keeps the codes whose descriptions contain it. "Confirmar" or
// a double click chooses the current code (the window is accepted).
class TFrmLocSubTipo : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmLocSubTipo(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmLocSubTipo() override;

    QLineEdit* EdtLocalizar = nullptr;
    forms::TDataGrid* DbgSubTipo = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    dataset::DataSet& CdsLoc() { return m_loc; }
    // The code chosen by "Confirmar" or a double click.
    std::optional<int> codigo() const { return m_codigo; }

    // Reads the codes for the text of "Localizar".
    void Filtra();
    void BtnConfirmaClick();

  protected:
    void primeiraExibicao() override { Filtra(); }

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_loc;
    std::optional<int> m_codigo;
};

}  // namespace karvo::config
