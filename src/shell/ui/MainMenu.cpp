/*
 * Describes the main menu as data (four group names and a list of 27 buttons, each a group index,
 * caption and object name) and builds a GroupBar from it. buildMainMenu adds the groups, then the
 * buttons, and connects every button to the "not available" box. setMainMenuAction later finds a
 * button by its object name and replaces that connection with a real action run under guarded. So
 * buildMainMenu must run on a bar before setMainMenuAction can find any button in it.
 */
#include "shell/ui/MainMenu.h"

#include "platform/ui/GroupBar.h"
#include "platform/ui/MessageBox.h"
#include "shell/ui/uAppException.h"

#include <QHash>
#include <QStyle>
#include <QToolButton>

namespace karvo::shell::ui {

// Function-local static, built on first call and shared afterwards. A button's group field indexes
// this list, so the order matters: group 1 lands in "Configurações".
const QList<QString>& mainMenuGroups() {
    static const QList<QString> groups{QStringLiteral("KARVO"), QStringLiteral("Configurações"),
                                       QStringLiteral("Cadastros"), QStringLiteral("Relatórios")};
    return groups;
}

// Within a group, buttons appear in list order. Object names must stay distinct, because
// setMainMenuAction's findChild reaches only one button per name.
const QList<MainMenuButton>& mainMenuButtons() {
    static const QList<MainMenuButton> buttons{
        {0, QStringLiteral("  Gerar TXT"), QStringLiteral("BtnGerar")},
        {0, QStringLiteral("Log de Erros"), QStringLiteral("BtnErros")},
        {0, QStringLiteral("Analisador Web"), QStringLiteral("BtnAnalisador")},
        {1, QStringLiteral("Entidades"), QStringLiteral("BtnEntidades")},
        {1, QStringLiteral("Responsáveis"), QStringLiteral("BtnResponsaveis")},
        {1, QStringLiteral("Município / Órgão"), QStringLiteral("BtnMunicOrgao")},
        {1, QStringLiteral("Ficha Extra"), QStringLiteral("BtnFichaExtra")},
        {1, QStringLiteral("Config. Receitas"), QStringLiteral("BtnConfigRec")},
        {1, QStringLiteral("Categ. Econ de Restos a Pagar"), QStringLiteral("BtnCategEconomica")},
        {1, QStringLiteral("Alterar Orgão/Unid."), QStringLiteral("BtnAlteraOrgao")},
        {1, QStringLiteral("Dotações"), QStringLiteral("BtnDotacao")},
        {1, QStringLiteral(" Fonte Recurso"), QStringLiteral("btnFonteRecurso")},
        {1, QStringLiteral("Devolução Duod./Transf."), QStringLiteral("btnDevolucaoDuodecimo")},
        {2, QStringLiteral("Licitação no Emp."), QStringLiteral("btnCompletarLicitacao")},
        {2, QStringLiteral("Decreto Pregão"), QStringLiteral("btnDecretoPregao")},
        {2, QStringLiteral("Publicações Lic."), QStringLiteral("btnPublicLic")},
        {2, QStringLiteral("Vínculo com o Balanço Geral"), QStringLiteral("btnConfigVinculo")},
        {2, QStringLiteral("Liq.Restos"), QStringLiteral("btnLiqRestos")},
        {2, QStringLiteral("Verificar Contas"), QStringLiteral("btnVerificarContas")},
        {2, QStringLiteral("Comparar Contas"), QStringLiteral("btnCompararContas")},
        {2, QStringLiteral("PCASP"), QStringLiteral("btnPcasp")},
        {2, QStringLiteral("Verificar Liquidações"), QStringLiteral("BtnVerificarLiq")},
        {2, QStringLiteral("Implantação de Bancos por Fonte de Recurso"), QStringLiteral("BtnFonteConta")},
        {2, QStringLiteral("Extras Inválidos"), QStringLiteral("btnCadExtra")},
        {2, QStringLiteral("Controle de Documentos"), QStringLiteral("btnControleDocumentos")},
        {2, QStringLiteral("Controle de Envios"), QStringLiteral("btnEnvio")},
        {3, QStringLiteral("Impressão dos Anexos"), QStringLiteral("BtnImpAnexos")},
    };
    return buttons;
}

QString notAvailableText() {
    return QStringLiteral("Esta opção ainda não está disponível nesta versão do sistema.");
}

namespace {

// A picture per kind of button, from the style's own set.
QStyle::StandardPixmap buttonPicture(const MainMenuButton& b) {
    // Pictures chosen per object name. A name missing here takes its group's picture from byGroup.
    static const QHash<QString, QStyle::StandardPixmap> pictures{
        {QStringLiteral("BtnGerar"), QStyle::SP_MediaPlay},
        {QStringLiteral("BtnErros"), QStyle::SP_MessageBoxWarning},
        {QStringLiteral("BtnAnalisador"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("BtnEntidades"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("BtnResponsaveis"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("btnVerificarContas"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("BtnVerificarLiq"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("btnCompararContas"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("btnControleDocumentos"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("btnEnvio"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("BtnImpAnexos"), QStyle::SP_FileDialogListView},
    };
    // Indexed by group. value() falls back to SP_FileIcon for an index outside 0..3. Example:
    // "BtnDotacao" is not in pictures and has group 1, so it gets SP_FileDialogDetailedView.
    static const QList<QStyle::StandardPixmap> byGroup{QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                                       QStyle::SP_FileIcon, QStyle::SP_FileDialogListView};
    return pictures.value(b.objectName, byGroup.value(b.group, QStyle::SP_FileIcon));
}

}  // namespace

void buildMainMenu(karvo::ui::GroupBar* bar, QWidget* messageParent) {
    QStyle* st = bar->style();
    // groupIcons.at(g) needs one entry per group, so mainMenuGroups() cannot grow past four
    // without a fifth icon here.
    const QList<QStyle::StandardPixmap> groupIcons{QStyle::SP_ComputerIcon, QStyle::SP_FileDialogDetailedView,
                                                   QStyle::SP_DirIcon, QStyle::SP_FileDialogContentsView};
    // Groups go in before any button, so each addButton group index refers to a group that already
    // exists.
    for (int g = 0; g < mainMenuGroups().size(); ++g)
        bar->addGroup(mainMenuGroups().at(g), st->standardIcon(groupIcons.at(g)));
    for (const MainMenuButton& b : mainMenuButtons()) {
        QToolButton* button = bar->addButton(b.group, b.caption, st->standardIcon(buttonPicture(b)));
        // This name is the key setMainMenuAction searches for.
        button->setObjectName(b.objectName);
        // messageParent is the connection's context, so the connection ends when that widget is
        // destroyed.
        QObject::connect(button, &QToolButton::clicked, messageParent, [messageParent] {
            karvo::ui::MessageBox::showMessage(notAvailableText(), messageParent);
        });
    }
    // Collapsing runs after every button is added, so the menu opens with all four groups closed.
    bar->collapseAll();
}

bool setMainMenuAction(karvo::ui::GroupBar* bar, const QString& objectName, std::function<void()> action,
                       QWidget* errorParent) {
    // findChild searches all descendants of the bar, not only its direct children.
    auto* button = bar->findChild<QToolButton*>(objectName);
    if (!button)
        return false;
    // Removes every slot on clicked, both the "not available" box and any earlier action. Calling
    // this twice for one name therefore replaces the action instead of running both.
    QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr);
    // action is moved into the lambda. guarded sends anything it throws to AppException with
    // errorParent as the box's owner.
    QObject::connect(button, &QToolButton::clicked, errorParent,
                     [action = std::move(action), errorParent] { guarded(action, errorParent); });
    return true;
}

}  // namespace karvo::shell::ui
