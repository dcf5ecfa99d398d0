#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QDialog;
class QWidget;

namespace karvo::report {
class PreviewWindow;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::shell::ui {
class TFrmPrincipalMS8_Karvo;
}

namespace karvo::menu {

// The main menu's buttons connected to their windows. Each connected button is one entry of
// entradas(): its object name and what a click does, through the helpers below; a button without an
// entry keeps saying that its window is not available. Adding a window is adding its entry, e.g.
//   {QStringLiteral("BtnImpAnexos"),
//    [](TMenuPrincipal& m) { m.principal().openChildKeepingActive(new reports::TFrmAnexos(m.dm())); }},
// (and linking the window's library to karvo_menu).
class TMenuPrincipal : public QObject {
    Q_OBJECT
  public:
    struct Entrada {
        QString botao;
        std::function<void(TMenuPrincipal&)> abre;
    };
    static const QList<Entrada>& entradas();

    // Lives as long as the main window (its child).
    explicit TMenuPrincipal(shell::ui::TFrmPrincipalMS8_Karvo& principal);

    shell::ui::TFrmPrincipalMS8_Karvo& principal() const { return m_principal; }
    shell::TDM& dm() const;

    // ---- what the entries use
    // The one-time data migration; a failure shows the box of ExecSQL and the window still opens.
    void AplicaUpdate();
    // The window as the main window's single maximised child.
    void filha(QWidget* janela);
    // The window shown modally with the main window as owner, freed when it returns.
    void modal(QDialog* janela);

    // "Log de Erros": prints the program folder's LOG_ERROS.XML.
    void BtnErrosClick();
    // "Analisador Web": opens the court's web analyser in the default browser.
    void BtnAnalisadorClick();

    // ---- seams (tests answer them instead of a browser or a preview's own loop)
    using AbreEndereco = std::function<bool(const QUrl&)>;
    void setAbreEndereco(AbreEndereco abre) { m_abreEndereco = std::move(abre); }
    using MostraPreview = std::function<void(report::PreviewWindow&)>;
    void setMostraPreview(MostraPreview mostra) { m_mostraPreview = std::move(mostra); }

  private:
    shell::ui::TFrmPrincipalMS8_Karvo& m_principal;
    AbreEndereco m_abreEndereco;
    MostraPreview m_mostraPreview;
};

// Connects every entry's button of the main window; the returned menu is owned by the window.
TMenuPrincipal* ligaMenuPrincipal(shell::ui::TFrmPrincipalMS8_Karvo& principal);

}  // namespace karvo::menu
