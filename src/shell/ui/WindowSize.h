#pragma once

class QRect;
class QSize;
class QWidget;

namespace karvo::shell::ui {

// The room the window manager's frame (title bar and borders) takes around `window`: its own once
// shown; before, that of another window of the program on screen; with none, what Qt assumes when
// it places a dialog (a title bar of 40 pixels, borders of 10).
QSize frameAround(const QWidget* window);
// The size at which every scroll area of `window` shows its whole content (no scroll bar), within
// `screen` (an available screen geometry) with the window's frame: the window's present size grown
// by what each area lacks.
QSize sizeShowingEveryControl(QWidget* window, const QRect& screen);
// Resizes `window` to that size on the screen it opens on (before or at its first show), and keeps
// it, frame and all, within that screen once shown.
void openWhole(QWidget* window);

}  // namespace karvo::shell::ui
