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
# Optimised without debug information, in unity builds (several files compiled as one): the build
# takes a third of the time. A folder of your own for debugging: KARVO_BUILD_TYPE=Debug
# KARVO_UNITY_BUILD=OFF KARVO_BUILD_DIR=build-debug.
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=${KARVO_BUILD_TYPE:-Release} \
  -DCMAKE_UNITY_BUILD=${KARVO_UNITY_BUILD:-ON} ${KARVO_CMAKE_ARGS:-} >/dev/null
if [ -n "${KARVO_BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086 # one word per target
  cmake --build "$build" -j"$(nproc)" --target $KARVO_BUILD_TARGETS
else
  cmake --build "$build" -j"$(nproc)"
fi
