#pragma once

// The searches of the scope box in the budget follow-up and the financial balance windows: the "..."
// buttons open the entity and the group pick lists, and leaving a typed code shows its name (or opens
// the list when the code names nothing).

#include "reports/common/ExecutaModal.h"

class QWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

class EscopoEntidade;

class BuscaEscopo {
  public:
    // modal: the window's runner (empty runs exec()); saindo: the window's guard that keeps a pick
    // list's own focus changes from running an edit's exit again.
    BuscaEscopo(shell::TDM& dm, EscopoEntidade& escopo, QWidget* janela, const ExecutaModal& modal,
                bool& saindo)
        : m_dm(dm), m_escopo(escopo), m_janela(janela), m_modal(modal), m_saindo(saindo) {}

    void saidaEmpresa() const;
    void saidaGrupo() const;
    void pesquisaEmpresa() const;
    void pesquisaGrupo() const;

  private:
    int executa(QDialog& d) const;

    shell::TDM& m_dm;
    EscopoEntidade& m_escopo;
    QWidget* m_janela;
    const ExecutaModal& m_modal;
    bool& m_saindo;
};

}  // namespace karvo::reports
