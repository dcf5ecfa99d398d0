#pragma once

// The annex data-entry windows by the class name the chooser's rows give ("TFrmDigVII"...).

#include "reports/entry/UDigAnexo.h"

#include <memory>

namespace karvo::reports {

// Null for a name that is none of the ten windows.
std::unique_ptr<TFrmDigAnexo> criaJanelaDigitacao(const QString& classe, DadosAnexos& dados,
                                                  QWidget* parent = nullptr);

}  // namespace karvo::reports
