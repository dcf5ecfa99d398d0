#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "shell/ui/Janela.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Entidades": for the entity chosen in the grid, its contact columns and, from the organs of
// TIPO_ORGAO.XML of the configured municipality, its court organ code (TABEMPRESA.CODAUDESP), organ
// type (TIPO_TCE) and unit (COD_UNID), edited through the data module's CdsEntidade. Opened as the
// main window's single child; refuses to open while TIPO_ORGAO.XML is missing.
//
// A register of the entities that changes rows only ("Alterar"), on the register cycle
// (CicloCadastro); the organ list is enabled only while an entity is being changed.
class TFrmEntidade : public shell::ui::Janela<QWidget> {
    Q_OBJECT
  public:
    // dataFolder: CaminhoDB "D" when empty.
    explicit TFrmEntidade(shell::TDM& dm, QWidget* parent = nullptr, QString dataFolder = {});
    ~TFrmEntidade() override;

    forms::TDataGrid* DBGrid1 = nullptr;
    QTabWidget* Paginas = nullptr;
    // The eleven data edits, in tab order: code, name, CNPJ, address, district, postal code, phone,
    // fax, organ type, unit code, consolidation number.
    QLineEdit* DbEmpresa = nullptr;
    QLineEdit* DbNome = nullptr;
    QLineEdit* DbCnpj = nullptr;
    QLineEdit* DbEndereco = nullptr;
    QLineEdit* DbBairro = nullptr;
    QLineEdit* DbCep = nullptr;
    QLineEdit* DbFone = nullptr;
    QLineEdit* DbFax = nullptr;
    QLineEdit* DbTipoTce = nullptr;
    QLineEdit* DbCodUnid = nullptr;
    QLineEdit* DbCodTce = nullptr;
    QComboBox* CbEnt = nullptr;
    QLabel* LblTipoOrgao = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    bool emEdicao() const { return m_ciclo.emEdicao(); }
    const forms::CicloCadastro& ciclo() const { return m_ciclo; }

    void FormShow();
    void Pesquisar_Orgao();
    bool VerificaSeExisteOrgao();
    void CbEntChange();
    void CbEntExit();
    void BtnAlterarClick();
    void BtnConfirmaClick();
    void BtnFecharClick();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    QString codMunic();
    // Shows the cycle's state: the mode switches (the organ list kept as it is), then the organ
    // list and the close button.
    void mostraEstado(forms::CicloCadastro::Estado estado);
    QLineEdit* dataEdit(const char* name, const QString& field, bool digitsOnly = false);

    shell::TDM& m_dm;
    QString m_dataFolder;
    forms::DataBinder m_binder;
    forms::CicloCadastro m_ciclo;
};

}  // namespace karvo::config
