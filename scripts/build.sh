#!/usr/bin/env bash
# Configures and builds into build/ (or $KARVO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KARVO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${KARVO_BUILD_TYPE:-RelWithDebInfo} ${KARVO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
