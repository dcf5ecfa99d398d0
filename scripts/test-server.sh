#!/usr/bin/env bash
# Runs every test against a Firebird server of its own on the loopback address (started by
# scripts/firebird-server.sh for this run and stopped afterwards), as scripts/test.sh does on the
# embedded engine. Arguments go to ctest. Needs the administrator's right.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(mktemp -d "${TMPDIR:-/tmp}/karvo-firebird-server.XXXXXX")
trap 'bash scripts/firebird-server.sh stop "$folder"' EXIT
bash scripts/firebird-server.sh start "$folder"
# shellcheck disable=SC1091 # written by the start above
. "$folder/env"
bash scripts/test.sh "$@"
