#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, listening only on a Unix
# socket inside <dir>, with trust authentication for local connections.
#   pgtest.sh start <dir>   makes and starts the cluster; prints the connection
#                           (libpq "key=value" form) for NURVEX_TEST_PG
#   pgtest.sh stop <dir>    stops it and removes <dir>
# Run as root, the server runs as the "postgres" user, which owns <dir>.
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder of the cluster}
bin=${PG_BIN:-/usr/lib/postgresql/15/bin}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
start)
  # A system image unpacked by root may leave "/" closed to every other user;
  # the server's own user then cannot even reach its programs.
  if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$bin/initdb"; then chmod o+x /; fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  # The socket folder must be reachable by the test programs, the data folder by the server alone.
  chmod 755 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  # Durability is not what these tests are about; speed is.
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  user=$(as_owner id -un)
  echo "host=$dir port=5432 user=$user dbname=postgres"
  ;;
stop)
  if [ -d "$dir/data" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop <dir>" >&2
  exit 2
  ;;
esac
