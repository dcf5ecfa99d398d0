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

// How the program names the cause of a failed write, the same for every file it writes (court files,
// zip, log, registers, PDF, spreadsheet, print to file), in Portuguese: a known cause is named
// ("disco cheio", "sem permissão de gravação na pasta", ...), whether it comes as the system's code
// or as a text in the C library's or in Qt's words (translated or not); a failure with no cause given
// on a folder with no room left is "disco cheio"; anything else is "erro do sistema" with the
// system's text.
//
// The device's last error; `codigo` is the errno taken right after the failed call, when there is one.
QString motivoErroArquivo(const QIODevice& device, int codigo = 0);
// A system error code (errno); `pasta`, when given, is the folder that was being written.
QString motivoDoErro(int codigo, const QString& pasta = QString());
// True when the folder's file system has not one block left for the program.
bool pastaSemEspaco(const QString& pasta);

}  // namespace karvo
