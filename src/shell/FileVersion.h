#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace karvo::shell {

// Major, minor, release and build of a file version.
using VersionNumbers = std::array<quint16, 4>;

// The fixed file version of a Windows executable's version resource (VS_VERSIONINFO under
// RT_VERSION): reads the PE headers, finds the resource section and walks the resource directory.
// Nothing when the bytes are not a PE image, carry no version resource or are damaged; never reads
// outside the bytes.
std::optional<VersionNumbers> readPeFileVersion(const QByteArray& image);
std::optional<VersionNumbers> readPeFileVersion(const QString& path);

// GetFileVersion: the four numbers of a file's version written one after the other in decimal
// without separators (8.0.0.157 gives "800157"); "0" when the file has no version or cannot be read.
QString GetFileVersion(const QString& fileName);

// GetBuildInfo: the program's own version as "major.minor.release.build" (set at build time).
QString GetBuildInfo();

}  // namespace karvo::shell
