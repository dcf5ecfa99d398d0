#include "generator/engine/Interrupcao.h"

#include "platform/core/Encerramento.h"

namespace karvo::generator {

void paraSeEncerrando() {
    if (encerramentoPedido())
        throw GeracaoInterrompida();
}

bool ObservadorDaGeracao::podeMostrar() const {
    if (!encerramentoPedido())
        return true;
    if (m_interrompivel)
        throw GeracaoInterrompida();
    return false;
}

void ObservadorDaGeracao::message(const RunMessage& message) {
    if (!podeMostrar())
        return;
    m_janela.message(message);
    podeMostrar();
}

int ObservadorDaGeracao::choose(const RunMessage& message, const QStringList& buttons) {
    if (!podeMostrar())
        return -1;
    const int escolha = m_janela.choose(message, buttons);
    // The end closed the dialog: no button was chosen.
    return podeMostrar() ? escolha : -1;
}

void ObservadorDaGeracao::processEvents() {
    // The window first: the loop takes the word that the program ends.
    m_janela.processEvents();
    if (m_interrompivel)
        paraSeEncerrando();
}

}  // namespace karvo::generator
