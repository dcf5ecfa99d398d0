#pragma once

#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

class TFrmPesqLicita;

// "Licitação no Emp.": an entity's commitments of a month made by unenforceability of bidding
// ("INEXIGIBILIDADE" as legal ground or modality), to which the user attaches the bidding that
// justified them, chosen in the bidding search; the choice fills the commitment's bidding columns
// in DESPES (written by PKEMP). Opened modally from the main menu.
class TFrmCompletarLicitacao : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmCompletarLicitacao(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCompletarLicitacao() override;

    dataset::DataSet& Cds() { return m_cds; }

    QComboBox* ComboTipoENT = nullptr;
    QComboBox* ComboMes = nullptr;
    QWidget* PainelDados = nullptr;
    QLineEdit* DbTpem = nullptr;
    QLineEdit* DbNempg = nullptr;
    QLineEdit* DbDatae = nullptr;
    QLineEdit* DbVadem = nullptr;
    QLineEdit* DbProclic = nullptr;
    QToolButton* sbPesq_Licitacao = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* BtnAlterar = nullptr;
    forms::TDataGrid* Grade = nullptr;

    // How the bidding search is shown (modally by default); tests choose in it instead.
    using MostraPesquisa = std::function<int(TFrmPesqLicita&)>;
    void setMostraPesquisa(MostraPesquisa mostra) { m_mostraPesquisa = std::move(mostra); }

    void FormShow();
    void Lista();
    void BtnAlterarClick();
    void sbPesq_LicitacaoClick();
    void BtnConfirmaClick();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    void painel(bool habilitado);

    shell::TDM& m_dm;
    dataset::DataSet m_cds;
    forms::DataBinder m_binder;
    MostraPesquisa m_mostraPesquisa;
};

}  // namespace karvo::config
