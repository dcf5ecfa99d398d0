#!/usr/bin/env bash
# Builds the program, prepares a demo folder and starts the program on it (after
# scripts/setup-debian.sh).
#
#   scripts/demo.sh [--recreate] [--no-start] [folder]
#
# The folder (./demo by default) becomes the program folder (KARVO_PROGRAM_DIR) and holds:
#   GALM.INI             the family's INI file: local mode (embedded engine), exercise 2014
#   ARQ2014/GALM2014.FDB the demo database, built from db/schema and db/demo; rebuilt when those
#                        scripts change or with --recreate
#   ARQ2014/             also the year's local files (TIPO_ORGAO.XML, ...)
#   ARQ2013/GALM2013.FDB the previous exercise's database, built from db/schema and db/demo/2013,
#                        which the carried-over commitments window reads
#   MELDRA/              the court's code tables
#   pirno8.exe           the family's auxiliary tool with its version (8.0.0.157)
# Without a DISPLAY the program runs under Xvfb (the script says so, and how to stop it). Nothing
# outside the demo folder is changed, and a folder that this script did not make is refused unless
# it is empty.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

recreate=0
start=1
folder=demo
for arg in "$@"; do
  case "$arg" in
    --recreate) recreate=1 ;;
    --no-start) start=0 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    -*) echo "opção desconhecida: $arg" >&2; exit 2 ;;
    *) folder=$arg ;;
  esac
done

# Only the program and the two tools the demo folder needs; scripts/test.sh builds the tests.
KARVO_BUILD_TARGETS="karvo karvo-createdb karvo-mkversionexe" scripts/build.sh
build=${KARVO_BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac

mkdir -p "$folder"
demo=$(cd "$folder" && pwd)
marker="$demo/.karvo-demo"
if [ ! -f "$marker" ] && [ -n "$(ls -A "$demo")" ]; then
  echo "A pasta $demo já tem arquivos e não foi criada por este script; escolha outra pasta." >&2
  exit 1
fi
touch "$marker"

year=2014
mkdir -p "$demo/ARQ$year" "$demo/ARQ$((year - 1))" "$demo/MELDRA"

cat > "$demo/GALM.INI" <<INI
[GALM]
TERMINAL_SERVICES=N
Ano=$year
Servidor=
SO_Servidor=LINUX
Caminho_Base_Dados=$demo/
Diretorio_Servidor=
Diretorio_Servidor_MELDRA=
DLL=
INI

# The database, rebuilt when the scripts it comes from change.
fdb="$demo/ARQ$year/GALM$year.FDB"
stampfile="$demo/ARQ$year/.scripts.sha256"
stamp=$(for f in $(ls db/schema/*.sql db/demo/*.sql 2>/dev/null | sort); do echo "== $f"; cat "$f"; done | sha256sum | cut -d' ' -f1)
if [ "$recreate" = 1 ] || [ ! -f "$fdb" ] || [ "$(cat "$stampfile" 2>/dev/null)" != "$stamp" ]; then
  echo "Criando a base de demonstração $fdb"
  rm -f "$fdb" "$stampfile"
  "$build/tools/karvo-createdb" "$fdb" db/schema db/demo
  echo "$stamp" > "$stampfile"
fi

# The previous exercise's database, likewise.
previous=$((year - 1))
fdbprev="$demo/ARQ$previous/GALM$previous.FDB"
stampprev="$demo/ARQ$previous/.scripts.sha256"
stamp=$(for f in $(ls db/schema/*.sql db/demo/$previous/*.sql 2>/dev/null | sort); do echo "== $f"; cat "$f"; done | sha256sum | cut -d' ' -f1)
if [ "$recreate" = 1 ] || [ ! -f "$fdbprev" ] || [ "$(cat "$stampprev" 2>/dev/null)" != "$stamp" ]; then
  echo "Criando a base do exercício anterior $fdbprev"
  rm -f "$fdbprev" "$stampprev"
  "$build/tools/karvo-createdb" "$fdbprev" db/schema "db/demo/$previous"
  echo "$stamp" > "$stampprev"
fi

# The court's code tables of the demo (kept up to date) and the local files of the year's data
# folder (copied once: the program's windows write them), when the project carries them.
if [ -d db/demo/MELDRA ] && [ -n "$(ls -A db/demo/MELDRA)" ]; then
  cp -f db/demo/MELDRA/* "$demo/MELDRA/"
fi
if [ -d db/demo/data ] && [ -n "$(ls -A db/demo/data)" ]; then
  cp -n db/demo/data/* "$demo/ARQ$year/"
fi
# The software supplier's identity that the ISI files write: a settings file the program saved
# before the demo carried one gets the demo's section.
ini="$demo/ARQ$year/TCEMSPARAM.INI"
if [ -f "$ini" ] && ! grep -qi '^\[FORNECEDOR_SISTEMA\]' "$ini"; then
  printf '\r\n' >> "$ini"
  sed -n '/^\[FORNECEDOR_SISTEMA\]/,$p' db/demo/data/TCEMSPARAM.INI >> "$ini"
fi

"$build/tools/karvo-mkversionexe" "$demo/pirno8.exe" 8.0.0.157

echo "Pasta de demonstração: $demo"
[ "$start" = 1 ] || exit 0

export KARVO_PROGRAM_DIR="$demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
Esta máquina não tem tela (DISPLAY vazio): o programa vai rodar numa tela virtual (Xvfb,
1366x768) e nenhuma janela aparece aqui; o terminal fica parado enquanto ele roda.
  - Para ver o programa, rode este script numa sessão gráfica ou por "ssh -X" (com DISPLAY
    definido); a pasta de demonstração já criada é reaproveitada.
  - Para parar o programa, tecle Ctrl+C neste terminal.
MSG
  exec xvfb-run -a -s "-screen 0 1366x768x24" "$build/src/app/karvo"
fi
exec "$build/src/app/karvo"
