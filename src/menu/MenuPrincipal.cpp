/*
 * Connects the main window's buttons, by object name, to lambdas that open each configuration,
 * register, report or tool window. entradas() is a static table. ligaMenuPrincipal creates one
 * TMenuPrincipal as a child of the window and gives each entry's lambda to setButtonAction,
 * capturing the menu pointer. The lambdas open non-modal children through filha and dialogs
 * through modal, and some run AplicaUpdate first. The browser and the preview's loop are reached
 * through replaceable function members, so BtnAnalisadorClick and BtnErrosClick can run without a
 * real browser or modal loop.
 */
#include "menu/MenuPrincipal.h"

#include "config/accounts/UCadFonteConta.h"
#include "config/accounts/UCadLiqRestos.h"
#include "config/accounts/UCompararContaBancaria.h"
#include "config/accounts/UVerifLiq.h"
#include "config/accounts/UVerificarContaCorrente.h"
#include "config/codes/UCatec2012.h"
#include "config/codes/UCompletarLicitacao.h"
#include "config/codes/UConfigDevolucaoDuodecimo.h"
#include "config/codes/UConfigFonteRecurso.h"
#include "config/codes/UConfigReceita.h"
#include "config/codes/UConfigVinculo.h"
#include "config/codes/UControleDocumento.h"
#include "config/codes/UDotacao.h"
#include "config/codes/UExtraConfig.h"
#include "config/codes/UPcasp.h"
#include "config/registers/UAltOrgUnid.h"
#include "config/registers/UCadDecretoPregao.h"
#include "config/registers/UCadExtra.h"
#include "config/registers/UCadPublicLic.h"
#include "config/registers/UCadResponsavel.h"
#include "config/registers/UCadTceEnvio.h"
#include "config/registers/UEntidade.h"
#include "config/registers/UMunicipio.h"
#include "forms/CabecalhoRelatorio.h"
#include "generator/ui/UGeraKarvo.h"
#include "menu/RelatorioErro.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/MessageBox.h"
#include "reports/chooser/UAnexos.h"
#include "reports/common/DataSetPipeline.h"
#include "shell/AnalisadorWeb.h"
#include "shell/BaseDados.h"
#include "shell/Migracao.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/FrmPrincipalMS8.h"
#include "shell/ui/uAppException.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>

namespace karvo::menu {

using karvo::ui::MessageBox;

const QList<TMenuPrincipal::Entrada>& TMenuPrincipal::entradas() {
    // Built once on first use. Each name string is passed to setButtonAction exactly as written
    // here.
    static const QList<Entrada> lista{
        // KARVO
        {QStringLiteral("BtnGerar"),
         [](TMenuPrincipal& m) {
             // The migration runs before the window is created, so the window reads data that is
             // already updated. A failure other than a lost connection still lets the window open.
             m.AplicaUpdate();
             m.filha(new generator::TFrmGeraKarvo(generator::TFrmGeraKarvo::environment(m.dm())));
         }},
        {QStringLiteral("BtnErros"), [](TMenuPrincipal& m) { m.BtnErrosClick(); }},
        {QStringLiteral("BtnAnalisador"), [](TMenuPrincipal& m) { m.BtnAnalisadorClick(); }},
        // Configurações
        {QStringLiteral("BtnEntidades"),
         [](TMenuPrincipal& m) {
             m.AplicaUpdate();
             m.filha(new config::TFrmEntidade(m.dm()));
         }},
        {QStringLiteral("BtnResponsaveis"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCadResponsavel(m.dm())); }},
        {QStringLiteral("BtnMunicOrgao"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmMunicipio(m.dm())); }},
        {QStringLiteral("BtnFichaExtra"),
         [](TMenuPrincipal& m) {
             m.AplicaUpdate();
             m.modal(new config::TFrmExtraConfig(m.dm()));
         }},
        {QStringLiteral("btnFonteRecurso"),
         [](TMenuPrincipal& m) { m.filha(new config::TFrmConfigFonteRecurso(m.dm())); }},
        {QStringLiteral("BtnConfigRec"),
         [](TMenuPrincipal& m) { m.filha(new config::TFrmConfigReceita(m.dm())); }},
        {QStringLiteral("BtnCategEconomica"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCatec2012(m.dm())); }},
        {QStringLiteral("BtnAlteraOrgao"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmAltOrgUnid(m.dm())); }},
        {QStringLiteral("BtnDotacao"), [](TMenuPrincipal& m) { m.modal(new config::TFrmDotacao(m.dm())); }},
        // Cadastros
        {QStringLiteral("btnCompletarLicitacao"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCompletarLicitacao(m.dm())); }},
        {QStringLiteral("btnDecretoPregao"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCadDecretoPregao(m.dm())); }},
        {QStringLiteral("btnPublicLic"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCadPublicLic(m.dm())); }},
        {QStringLiteral("btnConfigVinculo"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmConfigVinculo(m.dm())); }},
        {QStringLiteral("btnPcasp"), [](TMenuPrincipal& m) { m.modal(new config::TFrmPcasp(m.dm())); }},
        {QStringLiteral("btnCadExtra"), [](TMenuPrincipal& m) { m.modal(new config::TFrmCadExtra(m.dm())); }},
        {QStringLiteral("btnDevolucaoDuodecimo"),
         [](TMenuPrincipal& m) { m.filha(new config::TFrmConfigDevolucaoDuodecimo(m.dm())); }},
        {QStringLiteral("btnLiqRestos"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCadLiqRestos(m.dm())); }},
        {QStringLiteral("BtnFonteConta"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCadFonteConta(m.dm())); }},
        {QStringLiteral("btnVerificarContas"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmVerificarContaCorrente(m.dm())); }},
        {QStringLiteral("btnCompararContas"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmCompararContaBancaria(m.dm())); }},
        {QStringLiteral("BtnVerificarLiq"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmVerifLiq(m.dm())); }},
        {QStringLiteral("btnControleDocumentos"),
         [](TMenuPrincipal& m) { m.modal(new config::TFrmControleDocumento(m.dm())); }},
        {QStringLiteral("btnEnvio"), [](TMenuPrincipal& m) { m.modal(new config::TFrmCadTceEnvio(m.dm())); }},
        // Relatórios
        {QStringLiteral("BtnImpAnexos"),
         [](TMenuPrincipal& m) {
             // A visible child is closed (it frees itself); the chooser frees itself on close too.
             m.principal().openChildKeepingActive(new reports::TFrmAnexos(m.dm()));
             // Runs the pending events once, so the events queued by the opening are handled
             // before the click returns.
             QCoreApplication::processEvents();
         }},
    };
    return lista;
}

// Parented to the main window, so Qt deletes the menu along with it. The default seams open the
// URL with the desktop's handler and run the preview's modal loop; tests replace both through the
// setters.
TMenuPrincipal::TMenuPrincipal(shell::ui::TFrmPrincipalMS8_Karvo& principal)
    : QObject(&principal),
      m_principal(principal),
      m_abreEndereco([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_mostraPreview([](report::PreviewWindow& preview) { preview.exec(); }) {
    // Named so the window's children can be searched for it by name.
    setObjectName(QStringLiteral("MenuPrincipal"));
}

shell::TDM& TMenuPrincipal::dm() const {
    return m_principal.dm();
}

void TMenuPrincipal::AplicaUpdate() {
    // Only a lost connection goes to the application-wide exception handler and stops there. Any
    // other db::Error shows the box and returns normally, so the caller still opens its window.
    // Exceptions that are not db::Error pass through uncaught.
    try {
        shell::AplicaUpdate(dm());
    } catch (const db::Error& e) {
        if (e.isConnectionLost()) {
            // Hands over the error being handled in this catch.
            shell::ui::AppException(std::current_exception(), &m_principal);
            return;
        }
        // Nothing was changed (one transaction); the window opens all the same.
        MessageBox::show({QMessageBox::Critical,
                          QStringLiteral("Atenção"),
                          QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         &m_principal);
    }
}

void TMenuPrincipal::filha(QWidget* janela) {
    m_principal.openChild(janela);
}

void TMenuPrincipal::modal(QDialog* janela) {
    m_principal.showModal(janela);
}

void TMenuPrincipal::BtnErrosClick() {
    // The client data is read first for the report header. The log is loaded into a local dataset
    // that must stay alive until the preview closes, because the report's rows come from it.
    const forms::DadosCliente cliente = forms::leDadosCliente(dm());
    dataset::DataSet CdsLOG1;
    // A missing file and an empty log show the same message. isEmpty is checked only after
    // carregaLog succeeded.
    if (!RelatorioErro::carregaLog(CdsLOG1, shell::programFolder()) || CdsLOG1.isEmpty()) {
        MessageBox::showMessage(QStringLiteral("Não há registros para Imprimir!!!"), &m_principal);
        return;
    }
    // The pipeline wraps CdsLOG1 and must outlive relatorio. It is declared before relatorio, so
    // it is destroyed after it.
    reports::DataSetPipeline linhas(CdsLOG1);
    const std::unique_ptr<report::Report> relatorio = RelatorioErro::monta(&linhas, cliente);
    report::PreviewOptions opcoes;
    opcoes.maximised = true;
    opcoes.zoomMode = report::ZoomMode::Percent;
    opcoes.zoomPercent = 80;
    opcoes.fileName = QStringLiteral("LOG_ERROS");
    // run() lays out the pages before the preview is built. The preview opens maximised at 80%
    // zoom and offers LOG_ERROS as the file name.
    report::PreviewWindow preview(relatorio->run(), opcoes, &m_principal);
    // Goes through the seam. By default exec() blocks until the preview closes, which keeps the
    // locals above alive while it is shown.
    m_mostraPreview(preview);
}

void TMenuPrincipal::BtnAnalisadorClick() {
    // The ini settings are loaded again on each click, so an address changed in the ini is used
    // without a restart.
    const QUrl endereco = shell::enderecoAnalisadorWeb(shell::GalmIni::load());
    // When the opener returns false, the message shows the full address so the user can open it by
    // hand.
    if (!m_abreEndereco(endereco))
        MessageBox::showMessage(
            QStringLiteral("Não foi possível abrir o endereço ") + endereco.toString() + u'.', &m_principal);
}

TMenuPrincipal* ligaMenuPrincipal(shell::ui::TFrmPrincipalMS8_Karvo& principal) {
    // The constructor parents the menu to principal, so the raw pointer captured below stays valid
    // as long as the window exists.
    auto* menu = new TMenuPrincipal(principal);
    for (const TMenuPrincipal::Entrada& e : TMenuPrincipal::entradas()) {
        // Each action copies the entry's function and captures the menu by pointer. A click calls
        // that function on the menu.
        principal.setButtonAction(e.botao, [menu, abre = e.abre] { abre(*menu); });
    }
    return menu;
}

}  // namespace karvo::menu
