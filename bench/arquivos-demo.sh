#!/usr/bin/env bash
# Writes the court files of every month of the demo municipality (db/demo), for both of its
# entities, through the real driver (karvo-bench-mensal: the writers and the journal links, without
# the pre-generation checks), so that the files of two builds can be compared byte for byte:
#
#   bench/arquivos-demo.sh BUILD_DIR OUT_DIR
#   # e.g. once with the code before a change, once after, then:
#   diff -r before/arquivos after/arquivos
#
# BUILD_DIR is a build configured with -DKARVO_BUILD_BENCH=ON (karvo-createdb and
# karvo-bench-mensal are built in it when missing). OUT_DIR gets the demo database (base.fdb, made
# anew) and arquivos/E<entity>/M<month>/ with each run's files. The run log (GERACAO*.LOG and the
# like) carries the date and time of the run: compare the .TXT files, or leave the logs out.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  sed -n '2,13p' "$0"
  exit 2
fi
build=$1
out=$2
cmake --build "$build" -j"$(nproc)" --target karvo-createdb karvo-bench-mensal >/dev/null
mkdir -p "$out"
rm -f "$out/base.fdb"
"$build/tools/karvo-createdb" --no-forced-writes "$out/base.fdb" db/schema db/demo
rm -rf "$out/arquivos"
# Entity 1, the city hall (organ 01, unit 02); entity 2, the council (organ 02, unit 03).
for entidade in "1 01 02" "2 02 03"; do
  read -r e orgao unidade <<<"$entidade"
  for mes in $(seq 1 12); do
    pasta="$out/arquivos/E$e/M$(printf %02d "$mes")"
    mkdir -p "$pasta"
    "$build/bench/karvo-bench-mensal" "$out/base.fdb" --mes "$mes" --entidade "$e" --orgao "$orgao" \
      --unidade "$unidade" --sem-aquecimento --saida "$pasta" >"$pasta.saida" 2>&1 || {
      echo "E$e M$mes: a geração falhou (veja $pasta.saida)" >&2
      exit 1
    }
  done
done
echo "arquivos em $out/arquivos"
