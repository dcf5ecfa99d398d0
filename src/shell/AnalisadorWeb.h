#pragma once

#include "shell/GalmIni.h"

#include <QUrl>

namespace karvo::shell {

// The court's web analyser: the host set by key Site_Analisador of GALM.INI (section GALM) followed by
// the fixed path "saepc/principal.jsp". A host written without scheme is reached over http.
QUrl enderecoAnalisadorWeb(const GalmIni& ini);

}  // namespace karvo::shell
