#include "platform/core/Encerramento.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace karvo {
namespace {

std::atomic<bool> g_pedido{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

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

}  // namespace

void pedeEncerramento() {
    g_pedido.store(true);
}

bool encerramentoPedido() {
    return g_pedido.load();
}

void esqueceEncerramento() {
    g_pedido.store(false);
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
    const std::lock_guard lock(mutexDasAcoes());
    // A copy: an action may end the life of another registration on this thread.
    const std::vector<const std::function<void()>*> agora = acoes();
    for (const std::function<void()>* acao : agora) {
        const auto& lista = acoes();
        if (std::find(lista.begin(), lista.end(), acao) != lista.end() && *acao)
            (*acao)();
    }
}

void encerraEInsiste(std::chrono::milliseconds limite) {
    const auto ate = std::chrono::steady_clock::now() + limite;
    for (;;) {
        encerraAgora();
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
