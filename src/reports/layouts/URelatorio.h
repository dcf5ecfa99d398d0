#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/report/Document.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace karvo::shell {
class TDM;
}
namespace karvo::report {
class PageView;
class Report;
}  // namespace karvo::report

namespace karvo::reports {

// The name box of the manager ("Gerador de Relatórios"). A test queues the answers; a queued answer
// is returned without showing anything (nullopt stands for "Cancel").
class PerguntaNome {
  public:
    static std::optional<QString> pergunta(QWidget* parent, const QString& titulo, const QString& rotulo,
                                           const QString& inicial = {});
    static void setNextAnswer(std::optional<QString> resposta);
    static void clearNextAnswers();
};

// The layout manager "GERENCIADOR DE RELATÓRIOS" of one report: lists, previews, creates, edits,
// deletes, renames, copies, marks as default and exchanges with ".RTM" files the stored layouts of
// the report `Relatorio` of the window `Formulario`. Every change is written at once, in its own
// transaction (TD2); a failed write is rolled back and the list shows what is stored.
//
// Operations act on the row of the selected item, by its key (CODIGO), even where two layouts share
// a name.
class TFRelatorio : public QDialog {
    Q_OBJECT
  public:
    explicit TFRelatorio(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFRelatorio() override;

    QString Formulario;
    QString Arquivo;
    report::Report* Relatorio = nullptr;
    report::Report* Rel_Original = nullptr;
    int iNovaPasta = 0;

    // The report designer: edits the report in place, true when the user kept the changes. The
    // default opens report::LayoutDesigner maximised; tests replace it.
    using Designer = std::function<bool(report::Report& relatorio, QWidget* parent)>;
    void setDesigner(Designer designer) { m_designer = std::move(designer); }

    // ---- the events (run by the controls; public for tests)
    void FormShow();
    void PreencheRelatorios();
    // Selects the list item of a row (by CODIGO) and loads its layout into Relatorio; false when the
    // list has no such row.
    bool selecionaCodigo(int codigo);
    void lvRelatoriosSelect(QTreeWidgetItem* item);
    void BtnNovoClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnPadraoClick();
    void btnOriginalClick();
    void Renomear1Click();
    void Copiar1Click();
    void SalvaremArquivo1Click();
    void CarregardeArquivo1Click();
    void BtnOKClick();
    void btnSairClick();
    void btnZMClick();
    void btnZNClick();
    void btnCancelarClick();

    // ---- state, for tests
    dataset::DataSet& cdsItem() { return m_cdsItem; }
    // CODIGO of the selected item; 0 when none.
    int codigoSelecionado() const;
    bool modoEdicao() const { return m_modoEdicao; }
    const report::Document& visualizacao() const { return m_doc; }
    int zoomPercent() const { return m_zoom; }
    QString statusText() const;
    // The file name "Salvar em Arquivo" proposes for a layout name.
    static QString nomeArquivoProposto(const QString& nome);

    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* btnFerramentas = nullptr;
    QPushButton* BtnPadrao = nullptr;
    QPushButton* btnOriginal = nullptr;
    QMenu* popFerramentas = nullptr;
    QAction* Renomear1 = nullptr;
    QAction* Copiar1 = nullptr;
    QAction* SalvaremArquivo1 = nullptr;
    QAction* CarregardeArquivo1 = nullptr;
    QTreeWidget* lvRelatorios = nullptr;
    QScrollArea* ppVisualizar = nullptr;
    QLabel* ppStatus = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* btnSair = nullptr;
    QPushButton* btnZM = nullptr;
    QPushButton* btnZN = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void acrescentaLinha(const QByteArray& layout, const QString& nome);
    void buildUi();
    QString componente() const;
    // Positions cdsItem on the selected item's row; false (and nothing moved) when none.
    bool posicionaSelecionado();
    bool linhaTravada() const;
    // Asks a layout name until it is not blank; nullopt on Cancel (after its message).
    std::optional<QString> perguntaNomeNovo();
    // Saves the pending changes of cdsItem in TD2; false (changes dropped, boxes shown) on failure.
    bool Salvar();
    void Desabilita();
    void Abilita();
    void mostraVisualizacao();
    void limpaVisualizacao();
    void aplicaZoom();
    void marcaSelecionado();

    shell::TDM& m_dm;
    dataset::DataSet m_cdsItem;
    Designer m_designer;
    report::Document m_doc;
    report::PageView* m_view = nullptr;
    int m_zoom = 100;
    bool m_modoEdicao = false;
    QString m_componente;  // the report's name when the manager opened
};

// The global manager window (the hidden one of start-up, or the one open now); null when none.
TFRelatorio* FRelatorio();

}  // namespace karvo::reports
