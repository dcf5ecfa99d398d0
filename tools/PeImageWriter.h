#pragma once

#include <QByteArray>
#include <array>
#include <optional>

namespace karvo::tools {

// A minimal 32-bit Windows executable image (never meant to run) whose only content is one resource:
// a VS_VERSIONINFO with the given file and product version when a version is given, else a small
// manifest resource (an executable without version information). The demo set-up and the tests use
// it for the family's auxiliary tool "pirno8.exe".
QByteArray makePeImage(const std::optional<std::array<quint16, 4>>& version);

}  // namespace karvo::tools
