#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace karvo::report {
class DataPipeline;
class PreviewWindow;
class Report;
}  // namespace karvo::report

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Cadastro de Fundos para controle Contabil": the special funds (table CADFUNDO: code of up to two
// characters, name, short name) that the expense listing filters by. Browse and edit modes on the
// register cycle (CicloCadastro); adding a fund first shows the explanation page about special funds;
// "Imprimir" previews the list of funds.
class TFrmFundos : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmFundos(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmFundos() override;

    QPushButton* BitBtn1 = nullptr;     // "&Incluir"
    QPushButton* btnalterar = nullptr;  // "&Alterar"
    QPushButton* BitBtn3 = nullptr;     // "&Excluir"
    QPushButton* BitBtn4 = nullptr;     // "Imprimir"
    QPushButton* btnOK = nullptr;       // "&Ok"
    QPushButton* btncancel = nullptr;   // "&Cancela"
    QTabWidget* PG = nullptr;
    QWidget* TabDados = nullptr;  // "Dados do Fundo"
    QLineEdit* DBCODIGO = nullptr;
    QLineEdit* DBNOME = nullptr;
    QLineEdit* DBNOMEREDUZIDO = nullptr;
    forms::TDataGrid* DBGrid1 = nullptr;

    // "Incluindo" while adding, "Alterando" while altering, empty otherwise.
    QString Condicao;

    dataset::DataSet& cdsFundos() { return m_fundos; }
    const forms::CicloCadastro& ciclo() const { return m_ciclo; }
    bool emEdicao() const { return m_ciclo.emEdicao(); }

    // How a report is shown (the preview's own loop by default); tests look at it instead. `nome` is
    // the report's name: "PPHELPFUNDO" (the explanation page) or "RELATORIO" (the list).
    using MostraPreview = std::function<void(const QString& nome, report::PreviewWindow&)>;
    void setMostraPreview(MostraPreview mostra) { m_mostraPreview = std::move(mostra); }

    void FormShow();
    void BitBtn1Click();
    void btnalterarClick();
    void btnOKClick();
    void btncancelClick();
    void BitBtn3Click();
    void BitBtn4Click();
    void DBGrid1DblClick();

    // The explanation page about special funds.
    static std::unique_ptr<report::Report> montaEsclarecimentos();
    // The list of funds over `fundos` (FUNDO, NOMEFUNDO, NOMEABREVIADO), with the client's name, the
    // exercise line and the logo (null when it is not shown).
    static std::unique_ptr<report::Report> montaLista(report::DataPipeline* fundos, const QString& cliente,
                                                      const QString& ano, const QImage& logo);

    void reject() override;

  protected:
    void primeiraExibicao() override { FormShow(); }
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void mostraEstado(forms::CicloCadastro::Estado estado);
    void abreFundos();
    bool exige(QLineEdit* campo, const QString& mensagem);
    void mostra(const QString& nome, report::Report& relatorio, const QString& arquivo);

    shell::TDM& m_dm;
    dataset::DataSet m_fundos;
    forms::DataBinder m_binder;
    forms::CicloCadastro m_ciclo;
    MostraPreview m_mostraPreview;
};

}  // namespace karvo::config
