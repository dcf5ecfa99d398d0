#pragma once

class QLineEdit;
class QWidget;

namespace karvo::config {

// Enter and Down Arrow move the focus to the next control, Up Arrow to the previous one; Enter
// produces no character.
void moveFocusWithKeys(QWidget* control);

// A code field: only the digits 0 to 9 can be typed (and erased).
void acceptDigitsOnly(QLineEdit* edit);

}  // namespace karvo::config
