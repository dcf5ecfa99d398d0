#include "shell/ui/uAppException.h"

#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ConnectionSettings.h"
#include "shell/GalmIni.h"
#include "shell/ShellErrors.h"
#include "shell/ui/Application.h"

#include <cstdlib>

namespace karvo::shell::ui {

using karvo::ui::Box;
using karvo::ui::MessageBox;

namespace {

void showLibraryMissing(const ClientLibraryMissing& e, QWidget* parent) {
    MessageBox::show(
        Box{QMessageBox::Critical,
            QStringLiteral("Erro na Base de Dados"),
            QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                           "encontrado (") +
                e.library() +
                QStringLiteral(") !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                               "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO "
                               "Sistema será finalizado."),
            QMessageBox::Ok,
            QMessageBox::Ok,
            {}},
        parent);
}

QString supportSite() {
    try {
        return GalmIni::load().Site_Suporte;
    } catch (...) {
        return GalmIni().Site_Suporte;
    }
}

}  // namespace

void showExplanation(const Explanation& e, QWidget* parent) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (e.icon) {
        case Explanation::Icon::None:
            break;
        case Explanation::Icon::Information:
            icon = QMessageBox::Information;
            break;
        case Explanation::Icon::Warning:
            icon = QMessageBox::Warning;
            break;
        case Explanation::Icon::Error:
            icon = QMessageBox::Critical;
            break;
    }
    MessageBox::show(Box{icon, e.caption, e.text, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

void AppException(std::exception_ptr error, QWidget* parent) {
    try {
        std::rethrow_exception(error);
    } catch (const ClientLibraryMissing& e) {
        showLibraryMissing(e, parent);
        requestProgramEnd(EXIT_FAILURE);
        return;
    } catch (...) {
    }
    const CaughtError caught = describeException(error);
    if (caught.internal) {
        showExplanation({Explanation::Icon::Error, QStringLiteral("Erro"), caught.message}, parent);
        return;
    }
    const HandlerOutcome outcome =
        explainException(caught.family, caught.message, caught.connectionLost, supportSite());
    if (outcome.box)
        showExplanation(*outcome.box, parent);
    if (!outcome.reconnect)
        return;
    TDM* dm = TDM::instance();
    if (!dm)
        return;
    try {
        dm->Reconnect();
    } catch (const ClientLibraryMissing& e) {
        showLibraryMissing(e, parent);
        requestProgramEnd(EXIT_FAILURE);
    } catch (...) {
        // One attempt; the user tries again through the window.
        MessageBox::showMessage(connectionFailureText(), parent);
    }
}

}  // namespace karvo::shell::ui
