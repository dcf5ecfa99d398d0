#pragma once

class QRect;
class QSize;
class QWidget;

namespace karvo::shell::ui {

// The size at which every scroll area of `window` shows its whole content (no scroll bar), within
// `screen` (an available screen geometry): the window's present size grown by what each area lacks.
QSize sizeShowingEveryControl(QWidget* window, const QRect& screen);
// Resizes `window` to that size on the screen it opens on (before or at its first show).
void openWhole(QWidget* window);

}  // namespace karvo::shell::ui
