#pragma once

#include "shell/ui/uAppException.h"

#include <QShowEvent>

namespace karvo::shell::ui {

// A window (Base: QWidget, QDialog, QMainWindow or a window built on them) whose opening work,
// reading its tables and filling its lists, runs once, when it is first shown: the window overrides
// primeiraExibicao(). An error there goes to the application-wide handler and the window stays
// open, so it can still be closed.
template <class Base>
class Janela : public Base {
  public:
    using Base::Base;

  protected:
    virtual void primeiraExibicao() {}
    // The window has been shown (its opening work has run, or failed).
    bool jaExibida() const { return m_exibida; }

    void showEvent(QShowEvent* event) override {
        Base::showEvent(event);
        if (m_exibida)
            return;
        m_exibida = true;
        guarded([this] { primeiraExibicao(); }, this);
    }

  private:
    bool m_exibida = false;
};

}  // namespace karvo::shell::ui
