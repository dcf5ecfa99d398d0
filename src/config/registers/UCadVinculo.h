#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/UFormBase.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace karvo::report {
class PreviewWindow;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {
class TDataGrid;
}

namespace karvo::config {

// The codes of application (table VINCODIGO) shown as the tree of their groups. Group 001 / code 001
// is the system's own control code: only its court code can be changed. The first opening on an
// empty group table registers that pair (group and code together, or neither).
class TFrmCadVinculo : public shell::ui::TFormBase {
    Q_OBJECT
  public:
    explicit TFrmCadVinculo(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadVinculo() override;

    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* EdtLocalizar = nullptr;
    QComboBox* CbTipoFiltro = nullptr;
    QPushButton* SbLoc = nullptr;
    QLineEdit* DBEdit1 = nullptr;  // group
    QPushButton* BTNVINGRUPO = nullptr;
    QLabel* LblGrupoNome = nullptr;
    QLineEdit* DBEdit2 = nullptr;  // code
    QLineEdit* DBEdit3 = nullptr;  // name
    QComboBox* CbTipo = nullptr;
    QComboBox* CbClasse = nullptr;
    QLineEdit* EdtVinculoTce = nullptr;
    QLineEdit* EdtDetalhamento = nullptr;

    dataset::DataSet& cdsVinCod() { return m_codigos; }
    forms::CicloCadastro& ciclo() { return m_ciclo; }

    void FormShow();
    void Carrega();
    void SbLocClick();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BTNVINGRUPOClick();
    void DBEdit1Exit();
    void DBEdit2Exit();
    // "Im&primir": the list "CÓDIGOS DE APLICAÇÃO" in the preview (printer, PDF, spreadsheet).
    void BtnImprimirClick();
    // Shows the preview (a test takes the printed document instead).
    using MostraPreview = std::function<void(report::PreviewWindow&)>;
    void setMostraPreview(MostraPreview mostra) { m_mostraPreview = std::move(mostra); }

    // Esc and "Sair (Esc)": an edit in progress is cancelled first.
    void reject() override;

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    void semente();
    void abreCodigos();
    void mostraEstado(forms::CicloCadastro::Estado estado);
    void PEGA(QTreeWidgetItem* item);
    void mostraNomeGrupo();

    shell::TDM& m_dm;
    dataset::DataSet m_codigos;
    dataset::DataSet m_arvore;
    forms::CicloCadastro m_ciclo;
    forms::DataBinder m_binder;
    bool m_carregando = false;
    bool m_saindoGrupo = false;
    MostraPreview m_mostraPreview;
};

// The groups of the codes of application (table VINGRUPO).
class TfrmcadVingrupo : public shell::ui::TFormBase {
    Q_OBJECT
  public:
    explicit TfrmcadVingrupo(shell::TDM& dm, QWidget* parent = nullptr);
    ~TfrmcadVingrupo() override;

    forms::TDataGrid* DBGrid1 = nullptr;
    QLineEdit* EdtGrupo = nullptr;
    QLineEdit* EdtNome = nullptr;

    dataset::DataSet& cdsVinGru() { return m_grupos; }
    forms::CicloCadastro& ciclo() { return m_ciclo; }

    void FormShow();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();

    // Esc and "Sair (Esc)": an edit in progress is cancelled first.
    void reject() override;

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    void abre();
    void mostraEstado(forms::CicloCadastro::Estado estado);

    shell::TDM& m_dm;
    dataset::DataSet m_grupos;
    forms::CicloCadastro m_ciclo;
    forms::DataBinder m_binder;
};

// A group or code typed in its edit, padded to three digits ("5" -> "005"); empty stays empty.
QString tresDigitosVinculo(const QString& texto);

}  // namespace karvo::config
