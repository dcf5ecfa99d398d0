#pragma once

#include <QString>

namespace karvo::shell {

// The environment variable that names the program folder of an installed copy.
inline constexpr char kProgramFolderVariable[] = "KARVO_PROGRAM_DIR";

// The program folder, with a trailing "/": the folder of the files that lie "beside the program"
// (GALM.INI, pirno8.exe, QUILMARO.exe, LOG_ERROS.XML, ...). It is the folder named by
// KARVO_PROGRAM_DIR when that variable is set and not blank, else the executable's own folder.
// Read anew at every call.
QString programFolder();

// The path of the file `name` in `folder`, found without regard to letter case as on the family's
// original system: the exact name when it exists, else the first entry whose name matches
// ignoring case, else folder + name (a file that does not exist).
QString fileInFolder(const QString& folder, const QString& name);

// Whether fileInFolder(folder, name) exists as a file.
bool fileExistsInFolder(const QString& folder, const QString& name);

// Adds a trailing "/" when missing (an empty folder stays empty).
QString withTrailingSlash(const QString& folder);

}  // namespace karvo::shell
