#pragma once

#include "generator/engine/GenerationLog.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/Interrupcao.h"
#include "generator/engine/RunContext.h"
#include "generator/engine/RunHooks.h"
#include "generator/engine/RunObserver.h"
#include "generator/engine/Writers.h"
#include "platform/core/Encerramento.h"

#include <memory>
#include <optional>

class QLockFile;

namespace karvo::generator {

class CompactacaoAntecipada;

// How a click of "Confirmar" ended, and what the window does next.
struct RunOutcome {
    enum class Status {
        Refused,     // an input or configuration fault (its message was shown): nothing was generated
        Stopped,     // a step stopped the run (checks, analysis, apportionment)
        Completed,   // the writers ran; summary, archive and run record done
        Failed,      // an error ended the run where it happened (its message was shown)
        Interrupted  // the program is ending: the run stopped and took back what it had made
    };
    // The control the window gives the focus to after a refusal.
    enum class Focus { None, Kind, FolderDialog, Filter, Month, Entity, Orgao, Unidade };

    Status status = Status::Refused;
    Focus focus = Focus::None;
};

// The run driver (`BtnConfirmaClick`): validates the request, saves the options, runs the checks,
// calls the writers of the chosen set in the court's order, packs the archive, shows the summary
// and records the run.
//
// Threading: the run happens on the caller's thread (the window's), inside the click. The record
// writer calls RunObserver::processEvents where window messages may run, so the window repaints
// and "Fechar" (requestClose) can be pressed; the window must not start a second run meanwhile
// (isRunning) nor be destroyed before the click returns.
//
// The program asked to end (a termination signal) stops the run within moments at any step: the
// statement under way on the run's connection is cancelled, no box is shown, and until the set is
// made (the writers done and the archive in place) the run takes back what it made: the court
// files it wrote, the archive it was building and the folder it created; the folder's lock goes.
// From there on the run ends as usual, without boxes.
//
// Files beside the program (LOG_ERROS.XML, CHAVE_LNC.XML) go to RunEnvironment::programFolder.
// When that folder refuses a write or a delete the run goes on (the log stays in the window) and
// the user is told once per run, in a box captioned "Atenção".
class Driver {
  public:
    Driver(RunEnvironment environment, RunObserver& observer, RunHooks hooks = RunHooks::standard());
    ~Driver();

    RunOutcome BtnConfirmaClick(const RunRequest& request);

    // "Fechar" during a run: no further file starts; the run ends as usual.
    void requestClose();
    bool isRunning() const { return m_running; }

    // The log of the last run (the grid of "Log de Erros").
    const GenerationLog& log() const { return m_log; }
    // The last run (its file list, counters and context); null before the first click.
    const GenerationRun* lastRun() const { return m_run.get(); }
    RunHooks& hooks() { return m_hooks; }
    const RunEnvironment& environment() const { return m_env; }

    static QString logFileName() { return QStringLiteral("LOG_ERROS.XML"); }
    static QString journalLinkFileName() { return QStringLiteral("CHAVE_LNC.XML"); }
    static QString semFinalizacao() { return QStringLiteral("< SEM FINALIZAÇÃO DO DIARIO >"); }
    static QString developerMarker() { return QStringLiteral("quelbordebug.crc"); }
    // The lock file that marks an output folder in use by a run.
    static QString folderLockName() { return QStringLiteral("KARVO_GERACAO.LCK"); }

  private:
    RunOutcome execute(const RunRequest& request);
    std::optional<RunOutcome> validate(const RunRequest& request);
    std::optional<RunOutcome> lockFolder(QLockFile& lock, const QString& folder);
    // The set is made: an end asked for from here on no longer undoes the run.
    void setMade();
    // Creates the run's folder (and remembers when it was not there).
    void makeRunFolder(const QString& folder);
    // The program is ending: what the run made goes, and the run says nothing.
    RunOutcome interrupt();
    std::optional<RunOutcome> setContext(const RunRequest& request);
    std::optional<RunOutcome> monthlyRequirements();
    // Runs the writers, then makes the archive when it is asked for: whether one was made.
    bool writeSet(const QList<WriterEntry>& writers);
    QString archivePath() const;
    bool makeArchive(CompactacaoAntecipada* antecipada);
    void summary(bool comparisonKept);
    void finishArchive(bool archived);
    void LOG_GERACAO_KARVO();

    void show(const QString& caption, const QString& text, MessageIcon icon = MessageIcon::None);
    void saveLog();
    void removeBesideProgram(const QString& fileName);
    void programFolderProblem(const QString& text);
    QString besideProgram(const QString& fileName) const;
    // Inside a catch block: the failure in the user's words, the open file abandoned.
    void reportFailure();
    // Before a run: the connection answers, or is attached anew in place through
    // RunEnvironment::reconnect. False (told to the user) when the database cannot be reached: the run
    // does not start.
    bool liveConnection();

    RunEnvironment m_env;
    ObservadorDaGeracao m_observer;
    RunHooks m_hooks;
    GenerationLog m_log;
    std::unique_ptr<GenerationRun> m_run;
    bool m_running = false;
    bool m_programFolderWarned = false;
    QString m_failedFile;
    QString m_archiveError;
    // During a run: the output folder's lock, the folder the run created (empty when it was there)
    // and the cancel of the run's statement when the program is asked to end.
    std::unique_ptr<QLockFile> m_folderLock;
    QString m_createdFolder;
    bool m_runStarted = false;  // this click made m_run
    std::unique_ptr<AoEncerrar> m_cancelOnEnd;
};

// The text of `Edit1` as commitment numbers: integers separated by commas (blanks allowed);
// nothing when the text is empty. std::nullopt when anything else is in it.
std::optional<QList<qint64>> parseFiltroEmpenhos(const QString& text);

}  // namespace karvo::generator
