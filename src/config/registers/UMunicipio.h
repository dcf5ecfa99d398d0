#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Município / Órgão": the installation's municipality code (CADCLI.COD_MUNIC, chosen once from the
// court's table MS_municipio_orgaos.xml) and the organ-type file TIPO_ORGAO.XML of the data folder,
// filled from the court's table the first time and kept by hand afterwards. Opened modally.
//
// The organ rows are a register on the register cycle (CicloCadastro) over a table kept in that
// file: "Confirmar" posts the row and the window writes the file.
class TFrmMunicipio : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    // dataFolder and tableFolder: CaminhoDB "D" and "TD" when empty.
    explicit TFrmMunicipio(shell::TDM& dm, QWidget* parent = nullptr, QString dataFolder = {},
                           QString tableFolder = {});
    ~TFrmMunicipio() override;

    // The position of the configured municipality in the municipality list; lives for the program
    // run.
    static int IndiceComboMun;

    QComboBox* ComboMUN = nullptr;
    QLineEdit* EdCodMunicipio = nullptr;
    QLineEdit* EdMunicipio = nullptr;
    QLineEdit* EdCodOrgao = nullptr;
    QLineEdit* EdOrgao = nullptr;
    QComboBox* ComboTipoOrgao = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;
    forms::TDataGrid* DBGrid1 = nullptr;

    // The organ rows of the configured municipality.
    dataset::DataSet& orgaos() { return m_orgaos; }
    // The chosen municipality item split into its code and its name.
    const QStringList& Municipio() const { return m_municipio; }
    // An organ row is being added or changed.
    bool emEdicao() const { return m_ciclo.emEdicao(); }
    const forms::CicloCadastro& ciclo() const { return m_ciclo; }

    void FormShow();
    void FazTipoORGAO();
    void ComboMUNChange();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnConfirmaClick();
    void BtnExcluirClick();
    void BtnFecharClick();
    void DBGrid1CellClick();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    QString codMunic();
    void selecionaMunicipio();
    void mostraEstado(forms::CicloCadastro::Estado estado);
    void modoConsulta();
    void modoEdicao();
    void mostraTipo();
    bool exige(QWidget* focus, bool vazio, const QString& campo);

    shell::TDM& m_dm;
    QString m_dataFolder;
    QString m_tableFolder;
    dataset::DataSet m_orgaos;
    forms::DataBinder m_binder;
    forms::CicloCadastro m_ciclo;
    QStringList m_municipio;
};

}  // namespace karvo::config
