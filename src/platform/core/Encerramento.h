#pragma once

// A termination signal (log-out, shutdown, Ctrl+C) asks the program to end through its event loop.
// Long work that runs in the main thread without returning to the loop (a report laid out page after
// page) asks here whether the end was asked for, and stops, so that the loop gets to end the program.

namespace karvo {

// Safe to call from a signal handler and from any thread.
void pedeEncerramento();
bool encerramentoPedido();
// For tests that ask for the end and then go on.
void esqueceEncerramento();

}  // namespace karvo
