#pragma once

#include <QString>
#include <QStringList>

namespace karvo::generator {

// State image of a file list row (`imgStatus`).
enum class FileState { Errors = 0, Success = 1, Filling = 2, NoInformation = 3, Warnings = 4 };

// One row of the file list `LstArqs`.
struct FileRow {
    QString arquivo;  // "Arquivo": the file name (`Arq`)
    QString tipo;     // "Tipo de Arquivo": `ArqZIP`
    QString linhas;   // "Linhas"
    QString data;     // "Data"
    QString tamanho;  // "Tamanho"
    QString status;   // "Status"
    FileState state = FileState::Filling;
};

enum class MessageIcon { None, Information, Warning, Error, Question };

// A message the run shows the user (a message box of the window).
struct RunMessage {
    QString caption;  // empty: the application title "TCE/MS - KARVO"
    QString text;
    MessageIcon icon = MessageIcon::None;
};

// How the run talks to the generation window. Every hook has a default that does nothing, so the
// core runs in a test without any window. The run calls the hooks on its own thread (the window's
// thread: see Driver.h), in the order the steps happen.
class RunObserver {
  public:
    virtual ~RunObserver() = default;

    // File list: a row is added when a file starts (state Filling) and completed when it ends.
    virtual void fileStarted(int /*row*/, const FileRow& /*content*/) {}
    virtual void fileFinished(int /*row*/, const FileRow& /*content*/) {}
    virtual void fileListCleared() {}

    // ProgTotal (files of the run) and ProgParcial (rows of the current file).
    virtual void totalProgress(int /*value*/, int /*maximum*/) {}
    virtual void partialProgress(int /*value*/, int /*maximum*/) {}

    // LabArqATU, LabRegAtu, LabContaErros, LabErroIgnorado.
    virtual void currentFileText(const QString& /*text*/) {}
    virtual void currentRecordText(const QString& /*text*/) {}
    virtual void errorCountText(const QString& /*text*/) {}
    virtual void duplicateCountText(const QString& /*text*/) {}

    // The SQL echo (`Memo1`, tab "SQL do Arquivo"): lines to append.
    virtual void sqlEcho(const QStringList& /*lines*/) {}

    // A message box; returns when the user has closed it.
    virtual void message(const RunMessage& /*message*/) {}
    // A dialog with its own buttons; returns the index of the button pressed, -1 when the dialog
    // was closed without one.
    virtual int choose(const RunMessage& /*message*/, const QStringList& /*buttons*/) { return -1; }

    // Tabs: the log ("Log de Erros") and the balance divergences ("Erros dos Saldos").
    virtual void showLogTab(bool /*activate*/) {}
    virtual void showBalanceTab(bool /*activate*/) {}
    // The first tab ("Geração de Arquivos").
    virtual void showFirstTab() {}
    // The log changed (rows added or cleared).
    virtual void logChanged() {}

    // From the start of the generation to its end: "Confirmar" disabled, the options locked.
    virtual void runningChanged(bool /*running*/) {}

    // "Let pending window messages run": the window repaints and "Fechar" can be pressed. Called
    // when a file starts, on every query, every row step, every finding and when a file ends.
    virtual void processEvents() {}
};

}  // namespace karvo::generator
