#pragma once

#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/analysis/AnaliseMensal.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QProgressDialog;
class QPushButton;

namespace karvo::report {
class Document;
class PreviewWindow;
class Report;
}  // namespace karvo::report

namespace karvo::generator {

// TFrmAnalise, "Análise de Inconsistências": the findings of the month analysis in a read-only memo,
// "Imprimir" (the report "RESULTADO DA ANÁLISE DE INCONSISTÊNCIAS" in its preview) and "Fechar".
class TFrmAnalise : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmAnalise(QWidget* parent = nullptr);
    ~TFrmAnalise() override;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* RzBitBtn1 = nullptr;  // "Imprimir"
    QPushButton* BtnFechar = nullptr;  // "Fechar"

    // Appends to the memo a line holding one blank, every line of `lista` and another line holding
    // one blank; then empties `lista`.
    void GeraErroINI(QStringList& lista);
    // The memo's lines.
    QStringList linhas() const;

    void BtnFecharClick();
    // Lays the report out and shows it in the preview (printing and export are the preview's).
    void RzBitBtn1Click();

    // The report of the window (`ppReport1`); its memo `ppMemo1` takes the memo's text when it prints.
    report::Report& ppReport1() { return *m_report; }
    report::Document geraDocumento();

    // How the preview is shown; the default shows it modally. Tests look at it instead.
    using MostraPreview = std::function<void(report::PreviewWindow&)>;
    void setMostraPreview(MostraPreview mostra) { m_mostraPreview = std::move(mostra); }

  private:
    void buildReport();

    std::unique_ptr<report::Report> m_report;
    MostraPreview m_mostraPreview;
};

// The month analysis as the generation window runs it (driver step 16): the checks, and when they
// find something the analysis window with the findings, shown modally; the run then ends.
// Install it in the hooks the window gives the driver: hooks.analysis =
// std::make_unique<AnalysisHook>(window).
// The checks run on a connection of their own beside the window's thread, so the windows stay
// responsive; meanwhile a progress box ("FrmAnaliseProgresso") shows the check under way and its
// "Cancelar" stops the analysis, the statement running included. The program asked to end stops it
// the same way and the run with it (GeracaoInterrompida); the worker never waits on the window's
// thread past a stop.
class AnalysisHook : public AnaliseMensal {
  public:
    // How the window is shown; the default is a modal exec(). Tests close it themselves.
    using Mostra = std::function<void(TFrmAnalise&)>;
    explicit AnalysisHook(QWidget* parent = nullptr, Mostra mostra = {});

    // Called on the window's thread each time the box shows a new step (tests press "Cancelar").
    using AoProgredir = std::function<void(QProgressDialog&, int feitas, int total)>;
    void setAoProgredir(AoProgredir ao) { m_aoProgredir = std::move(ao); }

  protected:
    AnaliseResultado analisa(GenerationRun& run) override;

  private:
    QPointer<QWidget> m_owner;
    AoProgredir m_aoProgredir;
};

// The window's side of the analysis and the adjustments: a core AnaliseMensal in `hooks` (the one
// RunHooks::standard() gives) becomes an AnalysisHook owned by `janela`, and AjustesPreGeracao gets
// the wait box. Other hooks (a test's) are left as they are. The generation window calls it on the
// hooks it hands its driver.
void instalaGanchosJanela(RunHooks& hooks, QWidget* janela);

// The wait box of the adjustments' discount block (TfrmAguardeVista), for
// hooks.adjustments = std::make_unique<AjustesPreGeracao>(aguardeVista(window)).
AguardeVista aguardeVista(QWidget* parent = nullptr);

}  // namespace karvo::generator
