#pragma once

#include <chrono>

namespace karvo::db {

// The last safety net of a way out: ends the process with `status` (without running anything more)
// when it is still there `limit` after this call, so an engine that never returns from a detach or
// from its own shutdown cannot keep the program spinning. Only the first call counts. Loading the
// Firebird client arms it for an exit that does not come through the program's end (Qt ends the
// process when its display is gone): kExitLimit, status 1.
void endProcessWithin(std::chrono::milliseconds limit, int status);
inline constexpr std::chrono::seconds kExitLimit{10};

}  // namespace karvo::db
