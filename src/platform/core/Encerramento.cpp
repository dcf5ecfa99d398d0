#include "platform/core/Encerramento.h"

#include <atomic>

namespace karvo {
namespace {

std::atomic<bool> g_pedido{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

}  // namespace

void pedeEncerramento() {
    g_pedido.store(true, std::memory_order_relaxed);
}

bool encerramentoPedido() {
    return g_pedido.load(std::memory_order_relaxed);
}

void esqueceEncerramento() {
    g_pedido.store(false, std::memory_order_relaxed);
}

}  // namespace karvo
