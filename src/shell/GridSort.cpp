/*
 * Sorts an open dataset by a clicked grid column and toggles the direction on repeated clicks.
 */
#include "shell/GridSort.h"

#include "platform/dataset/DataSet.h"

namespace karvo::shell {

void ORDENA_GRID(dataset::DataSet& ds, const QString& field) {
    if (!ds.isActive())
        return;
    const QList<dataset::SortKey>& current = ds.sort();
    const bool sameField =
        current.size() == 1 && current.first().field.compare(field, Qt::CaseInsensitive) == 0;
    const bool descending = sameField && !current.first().descending;
    ds.setSort(QList<dataset::SortKey>{{ds.field(field).name, descending, false}});
    ds.first();
}

}  // namespace karvo::shell
