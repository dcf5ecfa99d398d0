#pragma once

#include <functional>

class QLineEdit;
class QWidget;

namespace karvo::forms {

// Enter and Down Arrow move the focus to the next control, Up Arrow to the previous one; Enter
// produces no character.
void moveFocusWithKeys(QWidget* control);
// Enter and the arrows do nothing: the focus stays and the window does not see them.
void keepFocusOnKeys(QWidget* control);

// A code field: only the digits 0 to 9 can be typed (and erased).
void acceptDigitsOnly(QLineEdit* edit);

// Calls `onExit` when the control loses the focus to another control of its window (not when
// another window or the control's own pop-up takes it); a call does not start again from within.
void onExit(QWidget* control, std::function<void()> onExit);

}  // namespace karvo::forms
