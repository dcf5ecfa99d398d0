// The program: no arguments. It finds the product family's INI file in its program folder (the
// folder named by KARVO_PROGRAM_DIR, else its own folder), and the main window's first show connects
// to the exercise year's database and applies the start-up gates.
#include "menu/MenuPrincipal.h"
#include "platform/core/Memoria.h"
#include "platform/db/ProcessEnd.h"
#include "reports/layouts/UdmRelatorios.h"
#include "shell/BaseDados.h"
#include "shell/ui/Application.h"
#include "shell/ui/FrmPrincipalMS8.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv) {
    karvo::devolveBlocosGrandesAoSistema();
    // Before Qt starts a thread: termination signals go to the program's own watcher only.
    karvo::shell::ui::blockTerminationSignals();
    karvo::shell::ui::KarvoApplication app(argc, argv);
    karvo::shell::TDM dm;  // DM: before every window; nothing is opened here
    karvo::shell::ui::TFrmPrincipalMS8_Karvo mainWindow(dm);
    karvo::menu::ligaMenuPrincipal(mainWindow);
    // The report-layout store and its hidden manager, right after the main window; nothing opened.
    karvo::reports::ObjetosRelatorio objetosRelatorio(dm);
    // The whole work area also where no window manager maximises (a bare X server, Xvfb).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    const int loopStatus = app.exec();
    // A program that cannot work (no Firebird client) ends with its own status, however the loop
    // ended.
    const int status =
        karvo::shell::ui::programEndRequested() ? karvo::shell::ui::programEndStatus() : loopStatus;
    // The windows and the data module close now; the process ends even if the engine does not let go.
    karvo::db::endProcessWithin(karvo::db::kExitLimit, status);
    return status;
}
