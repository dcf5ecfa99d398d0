#include "shell/AnalisadorWeb.h"

namespace karvo::shell {

QUrl enderecoAnalisadorWeb(const GalmIni& ini) {
    QString host = ini.Site_Analisador.trimmed();
    if (!host.contains(QStringLiteral("://")))
        host.prepend(QStringLiteral("http://"));
    if (!host.endsWith(u'/'))
        host += u'/';
    return QUrl(host + QStringLiteral("saepc/principal.jsp"));
}

}  // namespace karvo::shell
