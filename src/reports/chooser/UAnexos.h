#pragma once

// The annex chooser "Anexos": where the user picks the entity (consolidated, one entity or a group),
// the month (or bimester) and a report of one of three lists, and prints it.
//
// "Imprimir" rebuilds the print context (contexto()), checks the entity's signatures (offering the
// signature window when none are stored), shows the wait box and runs the selected row: a report
// window is created over the context, printed through RBPrint and discarded; rows served by other
// modules show their refusal; reports not built yet say so.

#include "reports/chooser/CatalogoAnexos.h"
#include "reports/common/ContextoImpressao.h"
#include "shell/SqlFilters.h"
#include "shell/ui/Janela.h"

#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace karvo::shell {
class ServicosRelatorio;
class TDM;
}  // namespace karvo::shell

namespace karvo::reports {

class DadosAnexos;

class TFrmAnexos : public shell::ui::Janela<QWidget> {
    Q_OBJECT
  public:
    explicit TFrmAnexos(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmAnexos() override;

    shell::TDM& dm() const { return m_dm; }
    shell::ServicosRelatorio& servicos() const { return *m_servicos; }
    // The print context of the last click of "Imprimir".
    const ContextoImpressao& contexto() const { return m_contexto; }
    // The datasets of the typed annexes, kept while the chooser is open (the windows of "Digitação"
    // and the automatic filling share them).
    DadosAnexos& dadosAnexos();

    // ---- controls (the names of the original window)
    QGroupBox* GroupMES = nullptr;
    QComboBox* EdtMes = nullptr;
    QCheckBox* CheckData = nullptr;
    QCheckBox* CheckUltimaData = nullptr;
    QGroupBox* RgEntidadeBox = nullptr;
    QButtonGroup* RgEntidade = nullptr;  // ids kConsolidado, kEntidade, kGrupo
    QWidget* PAINELEMPRESA = nullptr;
    QLineEdit* EdtEmpresa = nullptr;
    QToolButton* spEntidade = nullptr;
    QLabel* NomeEmpresa = nullptr;
    QWidget* PAINELGRUPO = nullptr;
    QLineEdit* EdtGrupo = nullptr;
    QToolButton* spGrupo = nullptr;
    QLabel* NomeGrupo = nullptr;
    QGroupBox* GrupoVinculo = nullptr;
    QLineEdit* EdVingrupo = nullptr;
    QLineEdit* EdVinCodigo = nullptr;
    QLabel* LGRUPO = nullptr;
    QLabel* LCODIGO = nullptr;
    QToolButton* btnConsultaPre = nullptr;
    QPushButton* btnDigita = nullptr;
    QPushButton* btnAssinaturas = nullptr;
    QTabWidget* PageGeral = nullptr;
    QListWidget* CheckAnexosINS = nullptr;
    QListWidget* CheckAnexosBAL = nullptr;
    QListWidget* CheckAnexosLRF = nullptr;
    QLabel* LabMensagem = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnFechar = nullptr;

    // The chosen item of RgEntidade.
    int RgEntidadeItemIndex() const;
    // The list of the active tab.
    QListWidget* listaAtiva() const;

    // ---- events (run by the controls; public for tests)
    void FormShow();
    void PageGeralTabClick();
    void CheckAnexosClick(QListWidget* lista);
    void RgEntidadeClick();
    void EdtEmpresaExit();
    void EdtGrupoExit();
    void spEntidadeClick();
    void spGrupoClick();
    void EdVingrupoExit();
    void EdVinCodigoExit();
    void btnConsultaPreClick();
    void btnAssinaturasClick();
    void btnDigitaClick();
    void BtnImprimirClick();
    void btnFecharClick();

    // The vínculo condition of the monthly windows for a table alias (see ContextoImpressao).
    shell::SqlCondition RETORNA_FILTRO(const QString& alias) const;

    // Every modal window the chooser opens (pick lists, the signature window) is shown through this
    // function, which returns the window's result. The default runs the window's own event loop; a
    // test sets one that drives the window and returns its answer.
    using ModalRunner = std::function<int(QDialog& dialog)>;
    void setModalRunner(ModalRunner runner) { m_modal = std::move(runner); }

  protected:
    void primeiraExibicao() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void montaTela();
    QWidget* montaTopo();
    QListWidget* montaLista(const QList<LinhaAnexo>& linhas, const QString& nome);
    void preencheMeses(bool bimestres);
    // Steps 1 to 6 of "Imprimir": false when the click ends there.
    bool preencheContexto();
    // Whether the active tab's list has a chosen row.
    bool linhaSelecionada() const;
    void imprimeLinhaSelecionada();
    int executaModal(QDialog& dialog);

    shell::TDM& m_dm;
    std::unique_ptr<shell::ServicosRelatorio> m_servicos;
    std::unique_ptr<DadosAnexos> m_dadosAnexos;
    ContextoImpressao m_contexto;
    ModalRunner m_modal;
    bool m_saindo = false;  // an edit's exit is running (it may open a pick list)
    bool m_sincronizando = false;
};

// The open annex chooser (FrmAnexos), or null.
TFrmAnexos* FrmAnexos();

}  // namespace karvo::reports
