#pragma once

// "Financeiro", the financial balance window of the chooser's "Balancete Financeiro GALM" row: the
// user picks the month, the scope (consolidated, one entity or a group), an optional vínculo and
// whether reserve commitments count, and prints "BALANCETE FINANCEIRO", receipts beside expenses on
// the same pages (BalanceteFinanceiro, FormaBalancete::Janela). The dialog stays open after a print.
//
// Of the chooser it takes only the month (the initial choice), the signature switches and the date
// line; the entity, group and vínculo are its own. The header names the scope's entity: the code
// that filters is the code of the header.

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "reports/balances/BuscaEscopo.h"
#include "reports/balances/PipelinesCabecalho.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/common/ExecutaModal.h"
#include "reports/monthly/BalanceteFinanceiro.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

class EscopoEntidade;

class TFrmFinanceiro : public QDialog {
    Q_OBJECT
  public:
    TFrmFinanceiro(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, int mes,
                   QWidget* owner = nullptr);
    ~TFrmFinanceiro() override;

    // The chooser's row: creates the window over the context, shows it modally, frees it.
    static void abre(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, int mes,
                     QWidget* owner, const ExecutaModal& modal);

    // Pick lists are shown through this (tests answer them); exec() by default.
    void setModalRunner(ExecutaModal modal) { m_modal = std::move(modal); }

    QComboBox* cbMesRef = nullptr;
    QCheckBox* che = nullptr;  // "Entra no Balancete"
    QRadioButton* REntidade[3] = {};
    QWidget* PAINELEMPRESA = nullptr;
    QLineEdit* editempresa = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* LABELEMPRESA = nullptr;
    QWidget* PAINELGRUPO = nullptr;
    QLineEdit* edgrupo = nullptr;
    QToolButton* spGrupo = nullptr;
    QLabel* LBLGRUPO = nullptr;
    EscopoEntidade* m_escopo = nullptr;  // owns the controls above
    QCheckBox* chvinculo = nullptr;
    QGroupBox* pvinc = nullptr;
    QLineEdit* editvincpre = nullptr;
    QLineEdit* editvinccod = nullptr;
    QToolButton* btnconsultaPre = nullptr;
    QLabel* LGRUPO = nullptr;
    QLabel* LCODIGO = nullptr;
    QProgressBar* EV = nullptr;
    QProgressBar* Ev2 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "OK"
    QPushButton* BitBtn2 = nullptr;  // "&Cancelar"

    int REntidadeItemIndex() const;
    void setREntidadeItemIndex(int item);

    void FormShow();
    void editempresaExit();
    void edgrupoExit();
    void SpeedButton1Click();
    void spGrupoClick();
    void chvinculoClick();
    void btnconsultaPreClick();
    void editvincpreExit();
    void editvinccodExit();
    // The print.
    void BitBtn1Click();

    report::Report& relatorio() { return m_relatorio; }
    // The lines, filters and header entity of the last print.
    const ListasBalancete& listas() const { return m_listas; }
    const FiltrosBalancete& filtros() const { return m_filtros; }
    int entidadeCabecalho() const { return m_entidadeCabecalho; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void montaTela();
    void montaLayout();
    void relatorioPreviewFormCreate();
    bool cabecalhoNomeiaEntidade(int entidade);
    int executaModal(QDialog& d) { return m_modal ? m_modal(d) : d.exec(); }

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    int m_mesInicial;
    ExecutaModal m_modal;
    bool m_saindo = false;
    std::unique_ptr<BuscaEscopo> m_busca;  // the scope box's pick lists

    report::Report m_relatorio;
    report::RowsPipeline m_ppDBPipeline1;
    report::RowsPipeline m_ppDBPipeline2;
    PipelinesCabecalho m_cabecalho;
    ListasBalancete m_listas;
    FiltrosBalancete m_filtros;
    int m_entidadeCabecalho = 0;
};

}  // namespace karvo::reports
