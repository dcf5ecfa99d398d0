#pragma once

#include "generator/engine/RunObserver.h"

#include <QColor>
#include <QIcon>

namespace karvo::generator {

// The state images of the file list (`imgStatus`) and of the log's status column.
QIcon stateIcon(FileState state);
QIcon logStatusIcon(const QString& status);
// The background of a file list row: light red for "... COM ERROS!", the button face for
// "COM ADVERTÊNCIA!", none (invalid) otherwise.
QColor rowColor(const QString& status);

}  // namespace karvo::generator
