#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace karvo::shell {

class TDM;

// The two start-up gates of the main window. Each returns the messages to show (plain boxes); a
// gate with a message closes the main window, which ends the program.

// The lowest database script version the program works with (VERSAO.NROSCRIPT).
inline constexpr int kMinimumScriptVersion = 7350;
// The lowest version of the family's auxiliary tool "pirno8.exe" beside the program.
inline constexpr int kMinimumToolVersion[4] = {8, 0, 0, 157};

// VERSAO.NROSCRIPT as text ("SELECT * FROM VERSAO"); empty when the table has no row.
QString readNroScript(TDM& dm);

// Gate 1. exercicio is the exercise shown in the status bar. Throws ConversionError when the
// script version is not an integer.
std::optional<QString> scriptGateMessage(const QString& nroScript, const QString& exercicio);

// Gate 2, for the tool file in the program folder (found without regard to letter case). A missing
// tool gives two messages: not found, then version "0". Versions compare number by number (major,
// then minor, release and build). Never throws.
QStringList toolGateMessages(const QString& programFolder, const QString& exercicio);

}  // namespace karvo::shell
