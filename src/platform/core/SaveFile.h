#pragma once

// Saving a file whole or not at all. Every file the program writes goes through a QSaveFile and is
// finished here: on a full disk Debian's Qt 6.4 can report a QSaveFile commit as done while its last
// flush failed, leaving an empty file in place of the old one.

#include <QByteArray>
#include <QString>

class QFileDevice;
class QIODevice;
class QSaveFile;

namespace karvo {

// Writes `bytes` to the device and checks that it took them all. On failure `motivo` (when given)
// receives the reason in Portuguese.
bool gravaTudo(QIODevice& device, const QByteArray& bytes, QString* motivo = nullptr);

// Completes a save file: flushes what it holds, checks the device's error, then commits. On any
// failure the temporary file is removed, the target keeps what it had and `motivo` receives the
// reason in Portuguese ("disco cheio", ...).
bool concluiGravacao(QSaveFile& file, QString* motivo = nullptr);

// A whole file in one go: opened, written and completed as above.
bool gravaArquivo(const QString& path, const QByteArray& bytes, QString* motivo = nullptr);

// The reason of the device's last error in Portuguese: the cause when it is a known one (disco
// cheio, sem permissão de gravação, ...), else the system's text.
QString motivoErroArquivo(const QIODevice& device);

// The cause of a system error code (errno) in Portuguese: a known one named ("disco cheio", ...),
// else "erro do sistema" with the system's text.
QString motivoDoErro(int codigo);

}  // namespace karvo
