#include "platform/core/Encerramento.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace karvo {
namespace {

// Odd while the end is asked for: each request its own odd number, so that what was started for one
// request tells it from a later one.
std::atomic<PedidoDeEncerramento> g_pedido{0};
static_assert(std::atomic<PedidoDeEncerramento>::is_always_lock_free, "set from a signal handler");

// To the next number when the end is not yet as wanted (asked for or not).
void passaPara(bool pedido) {
    PedidoDeEncerramento atual = g_pedido.load();
    while ((atual % 2 == 1) != pedido && !g_pedido.compare_exchange_weak(atual, atual + 1)) {
    }
}

// The actions registered, in the order they were; the mutex is held while they run, so that an
// object that goes away waits for its own.
std::recursive_mutex& mutexDasAcoes() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<const std::function<void()>*>& acoes() {
    static std::vector<const std::function<void()>*> lista;
    return lista;
}

void correAcoes() {
    const std::lock_guard lock(mutexDasAcoes());
    // A copy: an action may end the life of another registration on this thread.
    const std::vector<const std::function<void()>*> agora = acoes();
    for (const std::function<void()>* acao : agora) {
        const auto& lista = acoes();
        if (std::find(lista.begin(), lista.end(), acao) != lista.end() && *acao)
            (*acao)();
    }
}

}  // namespace

void pedeEncerramento() {
    passaPara(true);
}

bool encerramentoPedido() {
    return g_pedido.load() % 2 == 1;
}

void esqueceEncerramento() {
    passaPara(false);
}

PedidoDeEncerramento pedidoDeEncerramento() {
    const PedidoDeEncerramento atual = g_pedido.load();
    return atual % 2 == 1 ? atual : 0;
}

bool encerramentoAindaPedido(PedidoDeEncerramento pedido) {
    return pedido != 0 && g_pedido.load() == pedido;
}

AoEncerrar::AoEncerrar(std::function<void()> acao) : m_acao(std::move(acao)) {
    const std::lock_guard lock(mutexDasAcoes());
    acoes().push_back(&m_acao);
}

AoEncerrar::~AoEncerrar() {
    const std::lock_guard lock(mutexDasAcoes());
    auto& lista = acoes();
    lista.erase(std::remove(lista.begin(), lista.end(), &m_acao), lista.end());
}

void encerraAgora() {
    pedeEncerramento();
    correAcoes();
}

void encerraEInsiste(PedidoDeEncerramento pedido, std::chrono::milliseconds limite) {
    const auto ate = std::chrono::steady_clock::now() + limite;
    for (;;) {
        if (!encerramentoAindaPedido(pedido))
            return;
        correAcoes();
        {
            const std::lock_guard lock(mutexDasAcoes());
            if (acoes().empty())
                return;
        }
        if (std::chrono::steady_clock::now() >= ate)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace karvo
