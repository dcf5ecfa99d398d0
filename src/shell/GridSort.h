#pragma once

#include <QString>

namespace karvo::dataset {
class DataSet;
}

namespace karvo::shell {

// ORDENA_GRID: the sort of a grid title click. A click on another column than the current sort
// column sorts ascending by it; a further click on the same column toggles descending and ascending;
// then the first row becomes current. Does nothing when the dataset is not open.
void ORDENA_GRID(dataset::DataSet& dataset, const QString& field);

}  // namespace karvo::shell
