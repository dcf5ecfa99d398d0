/*
 * Turns key presses and focus loss on form controls into behaviour through event filters.
 * FocusKeys either replays Enter, Down and Up on the same control as Tab or Shift+Tab, so Qt walks
 * the focus chain, or swallows those keys. ExitFilter runs a callback when the focus leaves for
 * another control of the window. Each filter is created with the control as its QObject parent, so
 * it is deleted with the control. The digit-only helper attaches a validator owned by the edit.
 */
#include "forms/FormKeys.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace karvo::forms {

namespace {

class FocusKeys : public QObject {
  public:
    // move false: the keys are taken and do nothing.
    FocusKeys(QObject* parent, bool move) : QObject(parent), m_move(move) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only in moving mode do Ctrl and Alt combinations pass through; in keeping mode
        // Ctrl+Enter or Alt+Up are swallowed like the plain keys.
        if (m_move && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        int move = 0;
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                move = Qt::Key_Tab;
                break;
            case Qt::Key_Up:
                move = Qt::Key_Backtab;
                break;
            default:
                return false;
        }
        // Returning true stops the control and every later filter or parent from seeing the key.
        if (!m_move)
            return true;
        // Tab and Backtab walk the window's focus chain as the user would.
        QKeyEvent tab(QEvent::KeyPress, move, move == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // The synthetic Tab goes synchronously through this same filter, but Tab is not in the
        // switch, so it returns false there and cannot recurse.
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }

  private:
    bool m_move;
};

class ExitFilter : public QObject {
  public:
    ExitFilter(QObject* parent, std::function<void()> onExit)
        : QObject(parent), m_onExit(std::move(onExit)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // m_running stops a second run when the callback itself moves the focus out again, for
            // example by opening a dialog, while the first run is still going.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_running) {
                m_running = true;
                m_onExit();
                m_running = false;
            }
        }
        // The event is never consumed: the control still handles its own focus loss.
        return false;
    }

  private:
    std::function<void()> m_onExit;
    bool m_running = false;
};

}  // namespace

void onExit(QWidget* control, std::function<void()> f) {
    control->installEventFilter(new ExitFilter(control, std::move(f)));
}

void moveFocusWithKeys(QWidget* control) {
    control->installEventFilter(new FocusKeys(control, true));
}

void keepFocusOnKeys(QWidget* control) {
    control->installEventFilter(new FocusKeys(control, false));
}

void acceptDigitsOnly(QLineEdit* edit) {
    // The pattern uses `*`, so an empty text is valid and the edit can always be emptied.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

}  // namespace karvo::forms
