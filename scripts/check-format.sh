#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted with the project's .clang-format
# (fix with: cmake --build build --target format).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
