#pragma once

// A termination signal (log-out, shutdown, Ctrl+C) asks the program to end through its event loop.
// Long work that runs in the main thread without returning to the loop (a report laid out page after
// page) asks here whether the end was asked for, and stops, so that the loop gets to end the program.
// Work that cannot ask (a statement waiting on the database, a thread waiting on another) registers
// an action with AoEncerrar that stops it from outside.

#include <chrono>
#include <cstdint>
#include <functional>

namespace karvo {

// Safe to call from a signal handler and from any thread.
void pedeEncerramento();
bool encerramentoPedido();
// For tests that ask for the end and then go on.
void esqueceEncerramento();

// The request for the end that stands, 0 when none: asking again while one stands is the same
// request, asking after esqueceEncerramento another. What a signal starts acts only while its own
// request stands, so a thread that starts late leaves a forgotten end alone. Safe from any thread.
using PedidoDeEncerramento = std::uint32_t;
PedidoDeEncerramento pedidoDeEncerramento();
bool encerramentoAindaPedido(PedidoDeEncerramento pedido);

// While it lives, `acao` runs each time the end is asked for (encerraAgora), on the thread that
// asks, and again while the end stays asked for (encerraEInsiste): it must be quick, safe from any
// thread and harmless when repeated (cancel a statement, wake a wait). Register first, then look at
// encerramentoPedido(): an end asked for before the registration is not acted on. The destructor
// waits for an action under way, so the action may use what the owner keeps until then.
class AoEncerrar {
  public:
    explicit AoEncerrar(std::function<void()> acao);
    ~AoEncerrar();
    AoEncerrar(const AoEncerrar&) = delete;
    AoEncerrar& operator=(const AoEncerrar&) = delete;

  private:
    std::function<void()> m_acao;
};

// Asks for the end and runs every registered action, once. Not from a signal handler.
void encerraAgora();
// For `pedido`, asked for already: runs the actions at once, then again every tenth of a second for
// as long as any is registered, at most for `limite`: a cancel that comes while no statement runs is
// lost, so a statement started just after it is stopped by the next. Stops once `pedido` no longer
// stands; never asks for the end itself. The program calls it on a termination signal.
void encerraEInsiste(PedidoDeEncerramento pedido, std::chrono::milliseconds limite);

}  // namespace karvo
