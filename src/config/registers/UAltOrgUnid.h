#pragma once

#include "forms/UCadastroBase.h"
#include "platform/dataset/DataSet.h"

#include <memory>

namespace karvo::config {

// "Alterar Orgão/Unid.": the changes of an entity's budget organ and unit (table ZOZAV_ALT_ORGAO,
// every entity's rows; the database numbers ID). The monthly organ-change file and the unit file
// read them. A new change takes its origin from the entity's court organ and unit as soon as the
// entity is typed. Opened modally from the main menu.
class TFrmAltOrgUnid : public forms::TFrmCadastroBase {
    Q_OBJECT
  public:
    explicit TFrmAltOrgUnid(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmAltOrgUnid() override;

    dataset::DataSet& CdsAltOrg() { return *m_altOrg; }

    QLineEdit* DBEdit3 = nullptr;   // organ of origin
    QLineEdit* DBEdit4 = nullptr;   // unit of origin
    QLineEdit* DBEdit6 = nullptr;   // organ of destination
    QLineEdit* DBEdit14 = nullptr;  // unit of destination
    forms::TDateEdit* EvDBDateEdit1 = nullptr;
    forms::TDateEdit* EvDBDateEdit2 = nullptr;
    QLineEdit* DBEdit16 = nullptr;  // justification

    void DbEmpresaExit() override;

  protected:
    void abreTabela() override;
    void novoRegistro() override;
    bool validaRegistro() override;

  private:
    // The table exists before the register is built on it.
    TFrmAltOrgUnid(shell::TDM& dm, std::unique_ptr<dataset::DataSet> tabela, QWidget* parent);

    std::unique_ptr<dataset::DataSet> m_altOrg;
};

}  // namespace karvo::config
