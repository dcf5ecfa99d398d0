#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// The court's extra-budgetary codes (table TIPO_EXTRA: type, subtype and breakdown of the subtype
// with their descriptions), in two modes:
// - register mode (the panel of fields shown): "Incluir", "Alterar", "Excluir" and "Confirmar" on
//   the register cycle (CicloCadastro), with the court's numbering proposed while typing and checked
//   on saving (RegrasTipoExtra.h);
// - link mode (the panel and its buttons hidden): a double click on a code writes it into the
//   extra-budgetary ficha `Ficha` of the entity `Empresa`, and the window closes.
// "Adicionar/Alterar" switches between the two; "Localizar" opens the search by description.
class TFrmCadTipoExtra : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmCadTipoExtra(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadTipoExtra() override;

    // The ficha to link, set by the caller before showing (link mode): its number and its entity.
    QString Ficha;
    std::optional<int> Empresa;

    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnLocalizar = nullptr;
    QPushButton* BtnAdicionar = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;
    QWidget* PanelCadastro = nullptr;
    QComboBox* CbTipo = nullptr;
    QLineEdit* SubTipo = nullptr;
    QLineEdit* Descr_subTipo = nullptr;
    QLineEdit* Desdobra = nullptr;
    QLineEdit* Descr_desdobra = nullptr;
    forms::TDataGrid* DBGrid = nullptr;
    QPlainTextEdit* MemoRegras = nullptr;
    QLabel* LabFicha = nullptr;
    QLabel* LabDica = nullptr;

    dataset::DataSet& CdsSub() { return m_sub; }
    const forms::CicloCadastro& ciclo() const { return m_ciclo; }
    bool emEdicao() const { return m_ciclo.emEdicao(); }
    // Register mode: the panel of fields is shown.
    bool modoCadastro() const;
    // Link mode: the panel and the register's buttons hidden (as the ficha list opens the window).
    void modoVinculo();

    void FormShow();
    void FazSQL();
    void PreencheCombo();
    void PreencheDescricaoSubTipo();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnConfirmaClick();
    void BtnFecharClick();
    void BtnAdicionarClick();
    void BtnLocalizarClick();
    void DBGridDblClick();
    // Leaving (or choosing in) the type list, leaving the subtype, its description and the breakdown.
    void CbTipoExit();
    void SubTipoExit();
    void Descr_subTipoExit();
    void DesdobraExit();

    void reject() override;

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    void mostraEstado(forms::CicloCadastro::Estado estado);
    // The type chosen in the list (1 to 5), 0 when none.
    int tipoEscolhido() const;
    void escreve(QLineEdit* campo, const QVariant& valor);
    void limpaCampos();
    void informa(const QString& texto, QWidget* foco);
    void avisa(const QString& texto, QWidget* foco);
    void vincula();

    shell::TDM& m_dm;
    dataset::DataSet m_sub;
    forms::DataBinder m_binder;
    forms::CicloCadastro m_ciclo;
};

}  // namespace karvo::config
