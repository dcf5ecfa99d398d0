#include "forms/CicloCadastro.h"

#include "forms/Botoes.h"
#include "forms/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "shell/BaseDados.h"
#include "shell/ErrorExplanations.h"
#include "shell/ui/FormHelpers.h"

namespace karvo::forms {

using dataset::DataSet;

CicloCadastro::CicloCadastro(shell::TDM& dm, DataSet& tabela, Guarda guarda, QObject* parent)
    : QObject(parent), m_dm(dm), m_tabela(tabela), m_guarda(guarda) {}

void CicloCadastro::entra(Estado estado) {
    m_estado = estado;
    emit estadoMudou(estado);
}

void CicloCadastro::consulta() {
    entra(Estado::Consulta);
}

QVariantList CicloCadastro::chaveAtual() const {
    const auto& tabela = m_tabela.updateTable();
    if (!tabela || tabela->keyFields.isEmpty() || !temRegistroAtual())
        return {};
    QVariantList chave;
    for (const QString& campo : tabela->keyFields)
        chave << m_tabela.value(campo);
    return chave;
}

bool CicloCadastro::voltaAoRegistro() {
    const auto& tabela = m_tabela.updateTable();
    if (m_registro.isEmpty() || !tabela || !m_tabela.isActive() || m_tabela.state() != DataSet::State::Browse)
        return false;
    return m_tabela.locate(tabela->keyFields.join(u';'), m_registro);
}

void CicloCadastro::incluir() {
    const QVariantList onde = chaveAtual();
    // The row first: a table that refuses it leaves the window where it was.
    m_tabela.append();
    m_registro = onde;
    entra(Estado::Inclusao);
}

bool CicloCadastro::temRegistroAtual() const {
    return m_tabela.isActive() && m_tabela.recNo() >= 0;
}

void CicloCadastro::alterar() {
    const QVariantList onde = chaveAtual();
    m_tabela.edit();
    m_registro = onde;
    entra(Estado::Alteracao);
}

QString CicloCadastro::Falha::mensagem() const {
    if (excecao)
        return shell::describeException(excecao).message;
    return resultado.motivo();
}

bool CicloCadastro::Falha::chaveRepetida() const {
    bool repetida = resultado.error && resultado.error->isUniqueViolation();
    for (const dataset::ApplyFailure& f : resultado.refused)
        repetida = repetida || f.error.isUniqueViolation();
    if (excecao)
        repetida = repetida || shell::describeException(excecao).uniqueViolation;
    return repetida;
}

bool CicloCadastro::confirmar(const AvisoDeFalha& avisa) {
    if (m_guarda == Guarda::Arquivo) {
        if (m_tabela.state() == DataSet::State::Edit || m_tabela.state() == DataSet::State::Insert)
            m_tabela.post();
        m_registro = chaveAtual();
        entra(Estado::Consulta);
        return true;
    }
    Falha falha;
    try {
        // While the save waits on another user's row, the list shows its rows as before.
        const DataSet::ViewHold mostra(m_tabela);
        falha.resultado = shell::confirmChanges(m_dm, shell::pendingChangesOf(m_tabela));
    } catch (...) {
        m_dm.Rollback(m_dm.TD);
        falha.resultado.erros = m_dm.Erros = qMax(m_dm.Erros, 1);
        falha.excecao = std::current_exception();
    }
    if (falha.resultado.committed) {
        // The saved row is current, with the key the database gave a new one.
        m_registro = chaveAtual();
        entra(Estado::Consulta);
        return true;
    }
    if (avisa)
        avisa(falha);
    return false;
}

bool CicloCadastro::confirmar(QWidget* janela) {
    return confirmar(
        [janela](const Falha& f) { shell::ui::AvisaFalhaAoGravar(f.resultado, f.excecao, janela); });
}

bool CicloCadastro::gravaEdicao(DataBinder& binder, const std::function<void()>& completa,
                                const AvisoDeFalha& avisa) {
    const AvisoDeFalha falhou = [&binder, &avisa](const Falha& f) {
        binder.refresh();
        if (avisa)
            avisa(f);
    };
    try {
        if (m_tabela.state() == DataSet::State::Browse)
            m_tabela.edit();
        binder.flush();
        if (completa)
            completa();
    } catch (...) {
        falhou(Falha{{}, std::current_exception()});
        return false;
    }
    return confirmar(falhou);
}

shell::ConfirmResult CicloCadastro::excluir() {
    // Undoing a refused delete leaves the table on its first row: the user's row is found again by its
    // key, so that the next "Excluir" acts on the row the user chose, not on another one.
    const QVariantList escolhido = chaveAtual();
    const auto volta = [this, &escolhido] {
        m_tabela.cancelUpdates();
        if (!escolhido.isEmpty())
            m_registro = escolhido;
        voltaAoRegistro();
    };
    shell::ConfirmResult r;
    {
        // While the delete waits on another user's row, the list shows the chosen row as before;
        // afterwards it is gone, or current again.
        const DataSet::ViewHold mostra(m_tabela);
        try {
            m_tabela.cancel();
            m_tabela.remove();
            if (m_guarda == Guarda::Arquivo)
                r.committed = true;
            else
                r = shell::confirmChanges(m_dm, shell::pendingChangesOf(m_tabela));
        } catch (...) {
            m_dm.Rollback(m_dm.TD);
            if (m_guarda == Guarda::Banco && m_tabela.isActive())
                volta();
            throw;
        }
        if (!r.committed) {
            // The row is still in the table: it comes back to the list, the current row again.
            volta();
            return r;
        }
    }
    entra(Estado::Consulta);
    return r;
}

bool CicloCadastro::excluir(const AvisoDeFalha& avisa) {
    Falha falha;
    try {
        falha.resultado = excluir();
    } catch (...) {
        falha.excecao = std::current_exception();
    }
    if (falha.resultado.committed)
        return true;
    if (avisa)
        avisa(falha);
    return false;
}

bool CicloCadastro::cancelaOuFecha(QWidget* janela) {
    if (!emEdicao()) {
        fechaJanela(janela);
        return false;
    }
    cancelar();
    return true;
}

void CicloCadastro::abandona() {
    if (emEdicao())
        cancelar();
}

void CicloCadastro::rele(const std::function<void()>& le) {
    const QVariantList onde = chaveAtual();
    le();
    const auto& tabela = m_tabela.updateTable();
    if (!onde.isEmpty() && tabela && m_tabela.isActive())
        m_tabela.locate(tabela->keyFields.join(u';'), onde);
}

void CicloCadastro::cancelar() {
    m_tabela.cancel();
    if (m_guarda == Guarda::Banco) {
        m_tabela.cancelUpdates();
        m_dm.Rollback(m_dm.TD);
    }
    voltaAoRegistro();
    entra(Estado::Consulta);
}

}  // namespace karvo::forms
