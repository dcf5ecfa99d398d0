#pragma once

#include "generator/engine/RunContext.h"

#include <QList>
#include <QString>

namespace karvo::generator {

// The items of the two hidden file lists: `CheckPPA` (planning set, 11 items) and `CheckBal`
// (monthly set, 41 items), as the list `CheckTXT` shows them (sorted).
const QStringList& checkPPA();
const QStringList& checkBal();

// The file list of a run kind with every item taking `ticked` ("Marcar/Desmarcar Todos."),
// except items ending "(VETADO)" in any letter case, which are disabled and unticked.
QList<FileItem> fileList(RunKind kind, bool ticked);
// Whether an item can never be ticked.
bool isVetoed(const QString& itemText);

}  // namespace karvo::generator
