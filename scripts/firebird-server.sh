#!/usr/bin/env bash
# A Firebird server of its own for the tests, from Debian's server package:
#
#   scripts/firebird-server.sh start [folder]   installs the package when missing and starts a server
#   scripts/firebird-server.sh stop [folder]    stops it and removes the folder
#
# The server listens on the loopback address only (127.0.0.1, port KARVO_FB_PORT, 3059 by default,
# so that a system server on 3050 is left alone), runs as the user firebird with its own
# configuration, security database and lock files in the folder (default
# ${TMPDIR:-/tmp}/karvo-firebird-server), and its SYSDBA password is made for this start and never
# printed. `start` writes the folder's `env` file (readable by its owner only); source it to run the
# tests against the server:
#
#   scripts/firebird-server.sh start && (. "${TMPDIR:-/tmp}/karvo-firebird-server/env" && scripts/test.sh)
#   scripts/firebird-server.sh stop
#
# Needs the administrator's right (to install the package and to start the server as firebird).
set -euo pipefail

command=${1:-}
folder=${2:-${TMPDIR:-/tmp}/karvo-firebird-server}
port=${KARVO_FB_PORT:-3059}
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0

die() {
  echo "firebird-server: $*" >&2
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_server() {
  dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed" && return
  # The package's own service is not wanted here: it would take port 3050 with a password of its own.
  echo "firebird3.0-server firebird3.0-server/password password" | as_root debconf-set-selections
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends firebird3.0-server
}

# The start time of a process that has not ended (field 22 of its stat, after the name, which may
# hold spaces or brackets).
process_start() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  read -r -a fields <<<"${stat##*) }"
  [[ ${fields[0]} != [ZX] ]] && echo "${fields[19]}"
}

# The process that `start` launched, while it runs: known by its pid and start time, not by its
# name, which is setsid's, setpriv's or env's until the chain has reached the server, and so that a
# pid taken again by another process is not mistaken for it.
server_pid() {
  [ -f "$folder/pid" ] && [ -f "$folder/started" ] || return 1
  local pid
  pid=$(cat "$folder/pid")
  [ -n "$pid" ] && [ "$(process_start "$pid")" = "$(cat "$folder/started")" ] && echo "$pid"
}

start() {
  install_server
  [ -d "$fbroot/plugins" ] || die "the Firebird server files are not in $fbroot"
  if server_pid >/dev/null; then
    die "a server already runs from $folder (stop it first)"
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    die "port $port of 127.0.0.1 is taken; choose another with KARVO_FB_PORT"
  fi
  as_root rm -rf "$folder"
  mkdir -p "$folder/lock"
  chmod 0755 "$folder"
  for x in plugins lib UDF firebird.msg plugins.conf fbtrace.conf; do
    ln -s "$fbroot/$x" "$folder/$x"
  done
  # The character sets' module is named from the root and must be found under its own name there,
  # not through a link.
  mkdir "$folder/intl"
  cp -L "$fbroot/intl/"* "$folder/intl/"
  cat >"$folder/firebird.conf" <<EOF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
ServerMode = Super
UdfAccess = None
SecurityDatabase = $folder/security3.fdb
EOF
  cat >"$folder/databases.conf" <<EOF
security.db = $folder/security3.fdb
{
	RemoteAccess = false
	DefaultDbCachePages = 50
}
EOF
  # A security database of its own, with a SYSDBA password made for this start.
  local password
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  [ ${#password} -ge 16 ] || die "could not make a password"
  FIREBIRD=$folder FIREBIRD_LOCK=$folder/lock isql-fb -q -b -user SYSDBA >/dev/null <<EOF ||
CREATE DATABASE '$folder/security3.fdb';
EOF
    die "could not create the security database"
  # The user manager builds its table when the first user is created.
  FIREBIRD=$folder FIREBIRD_LOCK=$folder/lock isql-fb -q -b -user SYSDBA "$folder/security3.fdb" \
    >/dev/null <<EOF || die "could not set the SYSDBA password"
CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp;
COMMIT;
EOF
  umask 077
  printf 'export KARVO_TEST_SERVER=127.0.0.1/%s\nexport ISC_USER=SYSDBA\nexport ISC_PASSWORD=%s\n' \
    "$port" "$password" >"$folder/env"
  umask 022
  as_root chown -R firebird:firebird "$folder/lock" "$folder/security3.fdb"
  # The server runs as firebird; its output goes to the folder's log. Without job control the
  # background job leads no process group, so setsid does not fork and each link execs the next:
  # the pid written is the server's own.
  setsid setpriv --reuid=firebird --regid=firebird --init-groups \
    env -i FIREBIRD="$folder" FIREBIRD_LOCK="$folder/lock" FIREBIRD_TMP="$folder/lock" \
    /usr/sbin/firebird >"$folder/server.log" 2>&1 </dev/null &
  process_start $! >"$folder/started" || true
  echo $! >"$folder/pid"
  # Until the port answers or what was launched has ended; a minute only as a guard against a server
  # that does neither (a loaded machine takes seconds).
  for _ in $(seq 1 600); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "firebird-server: listening on 127.0.0.1/$port; settings in $folder/env"
      return
    fi
    server_pid >/dev/null || break
    sleep 0.1
  done
  cat "$folder/server.log" >&2 || true
  stop
  die "the server did not start"
}

stop() {
  local pid
  if pid=$(server_pid); then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      server_pid >/dev/null || break
      sleep 0.1
    done
    if server_pid >/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  as_root rm -rf "$folder"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) die "usage: $0 start|stop [folder]" ;;
esac
