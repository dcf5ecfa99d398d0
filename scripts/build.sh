#!/usr/bin/env bash
# Configures and builds into build/ (or $KARVO_BUILD_DIR): everything, or only the targets named in
# $KARVO_BUILD_TARGETS (separated by blanks).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KARVO_BUILD_DIR:-build}
generator=()
# Ninja when installed (a folder configured before keeps its generator).
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=${KARVO_BUILD_TYPE:-RelWithDebInfo} ${KARVO_CMAKE_ARGS:-} >/dev/null
if [ -n "${KARVO_BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086 # one word per target
  cmake --build "$build" -j"$(nproc)" --target $KARVO_BUILD_TARGETS
else
  cmake --build "$build" -j"$(nproc)"
fi
