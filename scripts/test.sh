#!/usr/bin/env bash
# Builds and runs every test. Each test program creates its own Firebird database from db/ with the
# embedded engine in a temporary folder; no server is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
build=${KARVO_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
