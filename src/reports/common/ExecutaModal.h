#pragma once

#include <functional>

class QDialog;

namespace karvo::reports {

// Shows a modal dialog and returns its result (the chooser's way, which tests replace).
using ExecutaModal = std::function<int(QDialog& dialog)>;

}  // namespace karvo::reports
