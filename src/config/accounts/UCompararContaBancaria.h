#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace karvo::db {
class Connection;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Comparar Contas" ("COMPARAR TIPO DE CONTA BANCÁRIA ENTRE EXERCÍCIOS"), exercise 2014 only: the
// accounts with an opening balance of this year's database (grid "2014", whose "Tipo" is edited and
// saved with "Gravar") beside the accounts with a balance in the 2013 database (grid "2013", read
// through a connection of its own). Modal.
class TFrmCompararContaBancaria : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmCompararContaBancaria(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCompararContaBancaria() override;

    forms::TDataGrid* DBGrid2014 = nullptr;
    forms::TDataGrid* DBGrid2013 = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnFechar = nullptr;

    dataset::DataSet& CdsCon() { return m_con; }
    dataset::DataSet& CdsCon2() { return m_con2; }

    // false when the window closes at once (another exercise).
    bool FormShow();
    void BtnGravarClick();

  protected:
    void primeiraExibicao() override;

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_con;
    dataset::DataSet m_con2;
    std::unique_ptr<db::Connection> m_conexao2;
};

}  // namespace karvo::config
