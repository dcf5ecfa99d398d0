#pragma once

// "LISTAGEM POR LOCAL/FUNC./CAT.", the expense listing window of the annex chooser's last row: the
// user chooses a stage (committed, liquidated, paid), a period and further filters, up to six
// grouping levels and the print options, and prints the matching commitments (ListagemDespesa). The
// window stays open after a print and keeps its choices; it has its own entity choice.

#include "reports/common/ContextoImpressao.h"
#include "reports/common/ExecutaModal.h"
#include "reports/expenses/ListaEmpPorCodRelatorio.h"

#include <QComboBox>
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace karvo::forms {
class TDateEdit;
}
namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

class EscopoEntidade;

// A drop-down list that asks to be refilled just before it opens.
class ComboAgrupa : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    std::function<void()> aoAbrir;
    void showPopup() override;
};

class TFrmEmpPorCod : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmEmpPorCod(shell::ServicosRelatorio& servicos, QWidget* owner = nullptr);
    ~TFrmEmpPorCod() override;

    // The chooser's row: creates the window, shows it modally, frees it.
    static void abre(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, int mes,
                     QWidget* owner, const ExecutaModal& modal);

    // Pick lists and the layout manager are shown through this (tests answer them); exec() by default.
    void setModalRunner(ExecutaModal modal) { m_modal = std::move(modal); }

    QRadioButton* Tipo[3] = {};  // "Empenhado", "Liquidado", "Pago"
    QListWidget* ENS = nullptr;
    QListWidget* TPEM = nullptr;
    QListWidget* listaemp = nullptr;
    forms::TDateEdit* DATAINICIAL = nullptr;
    forms::TDateEdit* DATAFINAL = nullptr;
    QLineEdit* Editlocal = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLineEdit* editfuncional = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLineEdit* editcategoria = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* btnInduso = nullptr;
    QToolButton* btnfongrupo = nullptr;
    QToolButton* btnfoncodigo = nullptr;
    QLabel* la3 = nullptr;
    QLineEdit* edVingrupo = nullptr;
    QLineEdit* edVinCodigo = nullptr;
    QLineEdit* editfundo = nullptr;
    QToolButton* btnpesquisafundo = nullptr;
    QLineEdit* Defor = nullptr;
    QLineEdit* AteFor = nullptr;
    QToolButton* btnconsfor = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QLineEdit* EDTIT = nullptr;
    QLineEdit* edIDFolhaDe = nullptr;
    QLineEdit* edIDFolhaAte = nullptr;
    QLineEdit* edCpf = nullptr;
    QLineEdit* edContaDebito = nullptr;
    QLineEdit* edContaCredito = nullptr;
    QCheckBox* ORC = nullptr;
    QCheckBox* EXTRA = nullptr;
    QCheckBox* RESTOS = nullptr;
    QCheckBox* CkIncorpa = nullptr;
    QCheckBox* ckProdu = nullptr;
    QCheckBox* checkempenhos = nullptr;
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
    ComboAgrupa* CboAgrupa[6] = {};
    QPushButton* btngrupo = nullptr;
    QPushButton* BtnLayout = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* btncancel = nullptr;

    ListagemDespesa& listagem() { return m_listagem; }
    int REntidadeItemIndex() const;
    void setREntidadeItemIndex(int item);

    void FormShow();
    // Refills list n (1 to 6) with the captions no other list has chosen.
    void CarregaComboBox(int n);
    void CboAgrupaChange(int n);
    void LimpaCombo(int n);
    void btngrupoClick();
    void editempresaExit();
    void edgrupoExit();
    void DeforExit();
    void AteForExit();
    void edIDFolhaDeExit();
    void edIDFolhaAteExit();
    void DATAINICIALExit();
    void DATAFINALExit();
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void edVingrupoExit();
    void edVinCodigoExit();
    void editfundoExit();
    void SpeedButton1Click();
    void spGrupoClick();
    void btnconsforClick();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void btnIndusoClick();
    void btnfongrupoClick();
    void btnfoncodigoClick();
    void btnpesquisafundoClick();
    void BtnImprimirClick();
    void BtnLayoutClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window's choices for a print; false (after the box) on a date that is not one.
    bool escolhas(EscolhasListagem& e, OpcoesListagem& o);
    void montaTela();
    void FormCreate();
    int executaModal(QDialog& d) { return m_modal ? m_modal(d) : d.exec(); }
    bool pesquisaFornecedor(QLineEdit* destino);
    bool pesquisaFonte(const QString& tabela, const QString& campo, QLineEdit* destino,
                       const QString& coluna);
    void pesquisaClassificacao(QLineEdit* edit, const QStringList& itens,
                               const QList<QPair<int, int>>& posicoes);
    bool existe(const QString& sql, const QVariantList& params, QVariant* primeiro = nullptr);

    shell::ServicosRelatorio& m_servicos;
    ListagemDespesa m_listagem;
    ExecutaModal m_modal;
    bool m_saindo = false;
};

}  // namespace karvo::reports
