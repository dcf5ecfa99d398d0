#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace karvo::report {
class PreviewWindow;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {
class TDateEdit;
}

namespace karvo::config {

// "Controle de Envios ao TCE": one TCE_ENVIO row per month whose court files an entity sent (state
// of the client, entity, exercise year, month, date of sending, program version), through the data
// module's CdsTceEnvio. The generator refuses a monthly run after January without the previous
// month's row. Prints the list of every entity's sendings. Opened modally.
//
// A register on the register cycle (CicloCadastro), shown with buttons and tabs of its own instead of
// the shell's mode switches: the list state (browse) and the edit state, in which the " Cadastro "
// tab appears for an insert or change. Saves and deletes follow the cycle's transaction convention;
// one the database refuses is reported ("ERRO ao Salvar o Registro: ..." / "ERRO ao Excluir o
// Registro: ...") and changes nothing. After a save the list stands on the saved sending, so the
// next "&Alterar" changes that one.
class TFrmCadTceEnvio : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmCadTceEnvio(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadTceEnvio() override;

    QPushButton* BtnInserir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnVoltar = nullptr;
    QTabWidget* Paginas = nullptr;
    QWidget* TabVisualizar = nullptr;
    QWidget* TabCadastro = nullptr;
    QComboBox* ComboTipoENT = nullptr;
    QLabel* pnMsg = nullptr;
    forms::TDataGrid* Grade = nullptr;
    QLineEdit* DbEmpresa = nullptr;
    QLabel* LABELEMPRESA = nullptr;
    QLineEdit* DbAno = nullptr;
    QLineEdit* DbMes = nullptr;
    forms::TDateEdit* DbDtEnvio = nullptr;

    // The list of the chosen entity's sendings (cdsLista).
    dataset::DataSet& cdsLista() { return m_lista; }
    // The client's state and the exercise year read at opening.
    const QString& est() const { return m_est; }
    const QString& mexer() const { return m_mexer; }
    // Edit state: from "&Inserir", "&Alterar" or a double click until "&Ok" succeeds or "&Cancelar".
    bool emEdicao() const { return m_ciclo.emEdicao(); }
    const forms::CicloCadastro& ciclo() const { return m_ciclo; }
    bool cadastroVisivel() const;

    // How the printed list is shown (the preview's own loop by default); tests look at it instead.
    using MostraPreview = std::function<void(report::PreviewWindow&)>;
    void setMostraPreview(MostraPreview mostra) { m_mostraPreview = std::move(mostra); }

    void FormShow();
    void ComboTipoENTChange();
    void BtnInserirClick();
    void BtnAlterarClick();
    void GradeDblClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnImprimirClick();
    void DbEmpresaExit();
    void DbMesExit();

    void done(int result) override;

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    // The two states as the window shows them: list state (DesabilitarCampos) and edit state.
    void DesabilitarCampos();
    void HabilitarCampos();
    void mostraCadastro(bool visivel);
    // Opens the list's current row in CdsTceEnvio; false when the list has none.
    bool abreLinhaDaLista();
    void editaAberto();
    std::optional<int> entidadeEscolhida() const;
    void erro(const QString& prefixo, const QString& mensagem);
    // Why a save failed, in the user's words: a month already sent is named as such.
    QString motivoDaFalha(const forms::CicloCadastro::Falha& falha) const;

    shell::TDM& m_dm;
    dataset::DataSet m_lista;
    forms::DataBinder m_binder;
    forms::CicloCadastro m_ciclo;
    QString m_est;
    QString m_mexer;
    MostraPreview m_mostraPreview;
};

}  // namespace karvo::config
