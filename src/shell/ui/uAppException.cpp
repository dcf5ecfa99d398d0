/*
 * Application-wide error handling. AppException first checks for a missing client library, which
 * shows its own box and ends the program. Any other error is classified by describeException.
 * Internal errors show their message as is; the rest go through explainException, which may ask
 * for one in-place reconnect of the data module. A non-empty falha then heads the result in a
 * single "Erro" box. showExplanation maps the explanation's icon onto a QMessageBox icon.
 */
#include "shell/ui/uAppException.h"

#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ConnectionSettings.h"
#include "shell/GalmIni.h"
#include "shell/ShellErrors.h"
#include "shell/ui/Application.h"

#include <cstdlib>
#include <optional>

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

// If loading the INI throws, a default-constructed GalmIni's Site_Suporte is used, so building the
// explanation does not fail on the INI.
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
    // Ok is both the only button and the default.
    MessageBox::show(Box{icon, e.caption, e.text, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

void AppException(std::exception_ptr error, QWidget* parent, const QString& falha) {
    try {
        // The empty catch (...) lets every exception other than a missing library continue to the
        // general path below.
        std::rethrow_exception(error);
    } catch (const ClientLibraryMissing& e) {
        showLibraryMissing(e, parent);
        // requestProgramEnd is followed by return, so no second box is shown for this error.
        requestProgramEnd(EXIT_FAILURE);
        return;
    } catch (...) {
    }
    const CaughtError caught = describeException(error);
    std::optional<Explanation> box;
    if (caught.internal) {
        box = Explanation{Explanation::Icon::Error, QStringLiteral("Erro"), caught.message};
    } else {
        const HandlerOutcome outcome =
            explainException(caught.family, caught.message, caught.connectionLost, supportSite());
        // outcome.box may be empty. Then only falha, when given, produces a box.
        box = outcome.box;
        TDM* dm = TDM::instance();
        if (outcome.reconnect && dm) {
            // In place: every window keeps the connection it was given. One attempt; when it fails
            // the box says so too, and the next read or save tries again by itself.
            try {
                dm->Reconnect();
            } catch (const ClientLibraryMissing& e) {
                showLibraryMissing(e, parent);
                requestProgramEnd(EXIT_FAILURE);
                return;
            } catch (...) {
                // When the reconnect also failed, the box text is replaced by the connection-lost
                // text with the failure text added.
                if (box)
                    box->text = connectionLostText(caught.message, connectionFailureText());
            }
        }
    }
    // Example: falha "Erro ao Gravar o Registro!" and an explanation text T give one box with the
    // Error icon, caption "Erro" and the text "Erro ao Gravar o Registro!\r\rT". The explanation's
    // own caption and icon are replaced.
    if (!falha.isEmpty())
        box = Explanation{Explanation::Icon::Error, QStringLiteral("Erro"),
                          box ? falha + QStringLiteral("\r\r") + box->text : falha};
    if (box)
        showExplanation(*box, parent);
}

}  // namespace karvo::shell::ui
