#pragma once

#include "TestDatabase.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <optional>

namespace karvo::test {

// A program folder in a temporary directory: KARVO_PROGRAM_DIR points to it and APPDATA is unset
// while the object lives (both restored afterwards).
class ProgramFolder {
  public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // With a trailing "/".
    QString path() const;
    // Writes a file of the folder (sub-folders created).
    void write(const QString& relative, const QByteArray& bytes) const;
    // GALM.INI with the given lines under [GALM].
    void writeIni(const QStringList& galmLines) const;
    // The exercise database as the INI's local mode expects it: <folder>/data/ARQ<ano>/GALM<ano>.FDB, a
    // link to the test database, and a GALM.INI in local mode pointing at it (extra lines appended).
    void useDatabase(const TestDatabase& database, const QString& ano = QStringLiteral("2014"),
                     const QStringList& extraLines = {}) const;
    // "pirno8.exe" with the given version (none: an executable without version information).
    void writeTool(const std::optional<std::array<quint16, 4>>& version,
                   const QString& name = QStringLiteral("pirno8.exe")) const;

  private:
    QTemporaryDir m_dir;
    QByteArray m_oldProgramDir;
    bool m_hadProgramDir;
    QByteArray m_oldAppData;
    bool m_hadAppData;
};

// How long a loop or a wait for a signal may take before a test calls it hung: a hang detector, not
// a measure (what it waits for comes within moments, within seconds on a loaded machine).
inline constexpr std::chrono::seconds kHung{60};

// Runs the application's event loop; the status it ended with, or -100 when it hung.
int runLoop();
// Runs the application's event loop and raises sig in it; the status the loop ended with, or -100
// when it hung.
int loopStatusAfterSignal(int sig);
// Raises sig at the process, as from outside (kill, log-out), and waits until the program's signal
// watcher has asked for the end; false when it never did.
bool raiseAndAwaitTheEnd(int sig);

}  // namespace karvo::test
