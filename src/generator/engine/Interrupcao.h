#pragma once

#include "generator/engine/RunObserver.h"

#include <stdexcept>

namespace karvo::generator {

// The program was asked to end (log-out, shutdown, Ctrl+C) while a run was under way: the run stops
// where it is. The driver takes back what the run had made and shows nothing, since nobody is left
// to answer a box.
class GeracaoInterrompida : public std::runtime_error {
  public:
    GeracaoInterrompida() : std::runtime_error("the generation stopped: the program is ending") {}
};

// Throws GeracaoInterrompida when the end of the program has been asked for.
void paraSeEncerrando();

// The window's observer as the run sees it. While the run may still stop (interrompivel), each
// point where window messages run and each box first asks whether the program is ending, and then
// throws GeracaoInterrompida instead of waiting for a person: a box opened after the end was asked
// for would never be closed, and a box the end closed was never read. Once the set is made the run
// is no longer stopped; it ends as usual, with no box if the program is ending.
class ObservadorDaGeracao : public RunObserver {
  public:
    explicit ObservadorDaGeracao(RunObserver& janela) : m_janela(janela) {}

    void setInterrompivel(bool interrompivel) { m_interrompivel = interrompivel; }
    bool interrompivel() const { return m_interrompivel; }

    void fileStarted(int row, const FileRow& content) override { m_janela.fileStarted(row, content); }
    void fileFinished(int row, const FileRow& content) override { m_janela.fileFinished(row, content); }
    void fileListCleared() override { m_janela.fileListCleared(); }
    void totalProgress(int value, int maximum) override { m_janela.totalProgress(value, maximum); }
    void partialProgress(int value, int maximum) override { m_janela.partialProgress(value, maximum); }
    void currentFileText(const QString& text) override { m_janela.currentFileText(text); }
    void currentRecordText(const QString& text) override { m_janela.currentRecordText(text); }
    void errorCountText(const QString& text) override { m_janela.errorCountText(text); }
    void duplicateCountText(const QString& text) override { m_janela.duplicateCountText(text); }
    void sqlEcho(const QStringList& lines) override { m_janela.sqlEcho(lines); }
    void message(const RunMessage& message) override;
    int choose(const RunMessage& message, const QStringList& buttons) override;
    void showLogTab(bool activate) override { m_janela.showLogTab(activate); }
    void showBalanceTab(bool activate) override { m_janela.showBalanceTab(activate); }
    void showFirstTab() override { m_janela.showFirstTab(); }
    void logChanged() override { m_janela.logChanged(); }
    void runningChanged(bool running) override { m_janela.runningChanged(running); }
    void processEvents() override;

  private:
    // Whether a box may be shown now; throws while the run may still stop.
    bool podeMostrar() const;

    RunObserver& m_janela;
    bool m_interrompivel = true;
};

}  // namespace karvo::generator
