#pragma once

#include "shell/GalmIni.h"

#include <QString>

namespace karvo::shell {

// The value of an environment variable, empty when it is not set.
QString GetEnvVarValue(const QString& name);

// The folder (with a trailing separator) in which the INI file arqIni is opened: the program
// folder, or in terminal mode (TERMINAL_SERVICES "S" in the program folder's GALM.INI) a per-user
// copy under APPDATA + "Dranotek" + "GALM_8", made once and never refreshed. Without APPDATA no
// per-user folder can be formed and the program folder is used; so it is when the copy fails.
QString camIniUsuario(const QString& arqIni);

// F up to the first "GALM_8" (letter case ignored), followed by "GALM_8"; F itself without it.
QString familyFolder(const QString& folder);

// The location of kind tipo ("D" data folder, "B" database folder, "TD" court code tables, "RTM"
// report templates; letter case ignored) exactly as the family's rules write it, with the INI's
// separators, creating nothing. An unknown kind gives an empty text.
QString caminhoDBText(const GalmIni& ini, const QString& tipo);

// A workstation path as this machine opens it: on Linux backslashes become "/" (the INI writes
// Windows folders such as "\dados\GALM_8\").
QString localPath(const QString& path);

// CaminhoDB: reads GALM.INI anew and returns the location of kind tipo for use on this machine
// (localPath of caminhoDBText; a server-mode "B" location "host:path" is returned as written, for
// the database server). Creates the "TD" folder (server mode, all levels) and the "RTM" folder
// (one level) when absent; throws DirectoryError when that fails.
QString CaminhoDB(const QString& tipo);
QString CaminhoDB(const GalmIni& ini, const QString& tipo);

// The exercise year's database: CaminhoDB("B") + "GALM" + Ano + ".FDB".
QString databaseLocation(const GalmIni& ini);

}  // namespace karvo::shell
