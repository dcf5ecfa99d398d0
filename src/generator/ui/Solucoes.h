#pragma once

#include <QString>

namespace karvo::generator {

// The fixed help text of the tab "Soluções".
QString solucoesText();

}  // namespace karvo::generator
