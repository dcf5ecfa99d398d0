#pragma once

#include <QIcon>

namespace karvo::ui {

// Pictures the style's own set lacks, drawn here so they look the same on every desktop (and under
// Xvfb, which has no icon theme).
QIcon iconeImpressora();  // "Imprimir"
QIcon iconeCalendario();  // the button of a date field
QIcon iconePrograma();    // the program's windows (instead of Qt's logo)

}  // namespace karvo::ui
