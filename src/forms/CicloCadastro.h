#pragma once

#include "shell/DataEntryTransaction.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <exception>
#include <functional>

class QWidget;

namespace karvo::dataset {
class DataSet;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {

class DataBinder;

// The browse and edit cycle of a register window over one table: the state the window is in, the
// table's row following it, and the one way a register saves, the transaction convention of the
// data-entry windows (shell/DataEntryTransaction.h: the edit posted, the changes applied in TD, the
// refused rows counted in Erros, then commit, or rollback with the changes kept pending).
//
//   Consulta --incluir()--> Inclusao  --confirmar() committed, cancelar()--> Consulta
//   Consulta --alterar()--> Alteracao --confirmar() committed, cancelar()--> Consulta
//
// The state lives here, never in which buttons are enabled. A window connects estadoMudou to the
// routine that shows its modes (the shell's mode switches, or buttons and tabs of its own) and asks
// emEdicao() whenever it must know. A save that fails keeps the state and the user's edit for
// another attempt; cancelar() then discards it with whatever else the failure left pending.
//
// The row shown in Consulta stays the one the user works on: after a committed save the saved row
// is the table's current row (an inserted row with the key the database gave it), cancelar()
// returns to the row the user was on when the edit began, and a refused delete leaves the row the
// user chose current. Each is found by the row's key (the update table's key fields), so a window
// that reads its table again afterwards asks voltaAoRegistro() to stand on that row again.
class CicloCadastro : public QObject {
    Q_OBJECT
  public:
    enum class Estado { Consulta, Inclusao, Alteracao };

    // Where the table's rows are kept.
    enum class Guarda {
        Banco,    // a database table, saved by the transaction convention
        Arquivo,  // a file that the window writes itself: saving only posts the row
    };

    CicloCadastro(shell::TDM& dm, dataset::DataSet& tabela, Guarda guarda = Guarda::Banco,
                  QObject* parent = nullptr);

    Estado estado() const { return m_estado; }
    bool emEdicao() const { return m_estado != Estado::Consulta; }
    dataset::DataSet& tabela() const { return m_tabela; }

    // Consulta, without touching the table: the window opens.
    void consulta();
    // "Incluir": a row appended to the table; Inclusao.
    void incluir();
    // "Alterar": the current row put into edit; Alteracao. Without a current row the table refuses
    // (DataSetError) and nothing changes; a window that tells the user asks temRegistroAtual() first.
    void alterar();
    bool temRegistroAtual() const;

    // What a failed save gives the window to tell the user.
    struct Falha {
        shell::ConfirmResult resultado;  // the refused rows, the database error that stopped the save
        std::exception_ptr excecao;      // an error before the database work (a post the table refused)
        // The first reason: the exception's, else the first refused row's, else the stopping error's.
        QString mensagem() const;
        // The database refused a row whose key (or a unique value) another row already has.
        bool chaveRepetida() const;
    };
    using AvisoDeFalha = std::function<void(const Falha&)>;

    // "Confirmar": saves the table. Committed: Consulta and true. Otherwise `avisa` gets the failure,
    // the state and the edit stay, and the answer is false.
    bool confirmar(const AvisoDeFalha& avisa);
    // The same, the failure told by the convention's boxes (each refused row explained, then "Erro
    // ao Gravar o Registro!"; shell/ui/FormHelpers.h).
    bool confirmar(QWidget* janela);
    // "Confirmar" of a window whose controls binder shows: the row put into edit when the table
    // browses, the controls written to it, then `completa` (the window's own values, may be empty),
    // then confirmar(avisa). Any failure refreshes the controls from the row and reaches `avisa`, one
    // before the save as its exception; the answer is whether the row was saved.
    bool gravaEdicao(DataBinder& binder, const std::function<void()>& completa, const AvisoDeFalha& avisa);

    // "Excluir": deletes the current row (an edit in progress is dropped first) and saves the delete.
    // Committed: Consulta. Refused: the row comes back as the current row (voltaAoRegistro stands on it
    // after a new read) and the state stays; the result says why. An error outside the database work
    // also brings the row back and is passed on.
    shell::ConfirmResult excluir();
    // The same, every failure (a refused delete or an error outside the database work) given to
    // `avisa`; the answer is whether the row was deleted.
    bool excluir(const AvisoDeFalha& avisa);

    // "Cancelar": the edit in progress and whatever a failed save left pending are discarded and an
    // open transaction rolled back; the row the user was on when the edit began is current again;
    // Consulta.
    void cancelar();

    // The "Fechar" button that reads "Cancelar" while editing: in Consulta the window closes (with its
    // frame when it is the main window's child) and the answer is false; otherwise the edit is
    // cancelled (cancelar()) and the answer is true, so the window shows the row again.
    bool cancelaOuFecha(QWidget* janela);
    // The window closes (Esc, the title bar, a button that closes it): an edit in progress is
    // cancelled, nothing of it kept. In Consulta nothing changes.
    void abandona();

    // Reads the table again with `le` (which may close and open it), then stands on the row that was
    // current, found by its key.
    void rele(const std::function<void()>& le);

    // Makes the row of the last committed save, after "Cancelar" the row the user was on, or after a
    // refused delete the row the user chose, the table's current row again, found by its key: for a
    // window that has read its table again. False, leaving the table where it is, when the table has
    // no key or the row is no longer there.
    bool voltaAoRegistro();

  signals:
    // Every entry into a state, also into the one the cycle is in.
    void estadoMudou(CicloCadastro::Estado estado);

  private:
    void entra(Estado estado);
    // The current row's key values (the update table's key fields); empty without a key or a row.
    QVariantList chaveAtual() const;

    shell::TDM& m_dm;
    dataset::DataSet& m_tabela;
    Guarda m_guarda;
    Estado m_estado = Estado::Consulta;
    // The key of the row to stand on in Consulta (see voltaAoRegistro).
    QVariantList m_registro;
};

}  // namespace karvo::forms
