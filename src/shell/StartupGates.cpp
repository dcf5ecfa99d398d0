/*
 * Reads the database's script version and computes the two start-up gates. readNroScript feeds
 * scriptGateMessage, and toolGateMessages checks the auxiliary tool's file version beside the
 * program.
 */
#include "shell/StartupGates.h"

#include "platform/db/Statement.h"
#include "shell/BaseDados.h"
#include "shell/FileVersion.h"
#include "shell/ProgramFolder.h"
#include "shell/ShellErrors.h"

#include <algorithm>

namespace karvo::shell {

QString readNroScript(TDM& dm) {
    db::Connection& c = dm.Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("SELECT * FROM VERSAO"));
    s.execute(tr);
    QString out;
    // Only the first row of VERSAO is read.
    if (s.next()) {
        out = s.value(QStringLiteral("NROSCRIPT")).toString().trimmed();
        s.close();
    }
    tr.commit();
    return out;
}

std::optional<QString> scriptGateMessage(const QString& nroScript, const QString& exercicio) {
    bool ok = false;
    // Surrounding blanks are ignored: " 7350 " passes the gate, while "7349" gives the message and
    // "" throws.
    const int version = nroScript.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("'%1' não é um número inteiro válido (VERSAO.NROSCRIPT).").arg(nroScript));
    if (version >= kMinimumScriptVersion)
        return std::nullopt;
    return QStringLiteral(
               "Atualize e Execute o arquivo \"MELDRA\" (Definição das Tabelas(MelDra)) do atual "
               "exercício (") +
           exercicio + u')' + QStringLiteral("\r\r") + QStringLiteral("Versão Atual: \"") + nroScript + u'"';
}

QStringList toolGateMessages(const QString& folder, const QString& exercicio) {
    QStringList messages;
    const QString name = QStringLiteral("pirno8.exe");
    // There is no early return here: the version check below still runs and adds its own message.
    if (!fileExistsInFolder(folder, name))
        messages << QStringLiteral(
            "Arquivo \"PIRNO8\" (GALM - Auxiliares(MelDra)) não foi encontrado.\r\rAtualize "
            "seu sistema.");
    const QString path = fileInFolder(folder, name);
    const auto numbers = readPeFileVersion(path);
    bool current = false;
    if (numbers)
        current =
            !std::lexicographical_compare(numbers->begin(), numbers->end(), std::begin(kMinimumToolVersion),
                                          std::end(kMinimumToolVersion), [](int a, int b) { return a < b; });
    if (!current)
        messages << QStringLiteral(
                        "Atualize e Execute o arquivo \"PIRNO8\" (GALM - Auxiliares(MelDra)) do atual "
                        "exercício (") +
                        exercicio + u')' + QStringLiteral("\r\r") + QStringLiteral("Versão Atual: \"") +
                        GetFileVersion(path) + u'"';
    return messages;
}

}  // namespace karvo::shell
