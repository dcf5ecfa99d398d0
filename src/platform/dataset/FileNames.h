#pragma once

#include <QString>

namespace karvo::dataset {

// The path of the file in folder whose name equals name without regard to letter case (the data
// and court-table folders come from Windows, where "TIPO_ORGAO.xml" and "TIPO_ORGAO.XML" are one
// file). An exact match wins; among several others the first in name order. Empty when none.
QString findFileNoCase(const QString& folder, const QString& name);

// findFileNoCase(), or folder/name when there is no such file yet (the path to create).
QString filePathNoCase(const QString& folder, const QString& name);

}  // namespace karvo::dataset
