#!/usr/bin/env bash
# Tries a built package the way a shop meets it, on a machine given to the trial
# (it installs the package and a PostgreSQL server; run it as root, e.g. inside
# ../shared/tools/fresh-debian after scripts/package.sh):
#   - starts the program from its menu entry as an ordinary user on a Persian
#     desktop (a virtual 1366x768 screen with a window manager), first with the
#     shop's files in the user's data folder, then with a PostgreSQL server named
#     in /etc/nurvex/nurvex.ini, and checks that its window shows each time;
#   - shows the manual page in English and in Persian.
#   scripts/package-trial.sh [<build folder>]     (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
deb=$(echo "$dir"/nurvex_*_amd64.deb)
[ -f "$deb" ] || { echo "no package in $dir: run scripts/package.sh first" >&2; exit 1; }

bash scripts/install-deps.sh openbox x11-utils man-db
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb"

user=shop
id "$user" >/dev/null 2>&1 || useradd -m "$user"
home=$(getent passwd "$user" | cut -d: -f6)
# A system image unpacked by root may leave "/" closed to every other user.
runuser -u "$user" -- test -x /usr/bin/nurvex || chmod o+x /
work=$(mktemp -d /tmp/nurvex-trial.XXXXXX)
chmod 755 "$work"
screen=:57
cleanup() {
  pkill -u "$user" -x nurvex 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  bash scripts/pgtest.sh stop "$work/pg" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$screen" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 2
runuser -u "$user" -- env -i HOME="$home" DISPLAY="$screen" PATH=/usr/bin:/bin openbox >/dev/null 2>&1 &

# The command a desktop runs for the menu entry, without its field codes.
menu_command=$(sed -n 's/^Exec=//p' /usr/share/applications/nurvex.desktop | sed 's/ %[fFuUik]//g')

# The title of a window of the program that is on the screen (Qt names the
# window class after the program), if there is one.
shown_window() {
  local id
  for id in $(xwininfo -display "$screen" -root -tree 2>/dev/null | awk '/\("nurvex"/ {print $1}'); do
    if xwininfo -display "$screen" -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      xwininfo -display "$screen" -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* //p'
      return
    fi
  done
}

# Starts the program as the shop's user and waits for its first window.
start_from_menu() {
  local label=$1
  runuser -u "$user" -- env -i HOME="$home" USER="$user" DISPLAY="$screen" PATH=/usr/bin:/bin \
    LANG=fa_IR.UTF-8 LC_ALL=fa_IR.UTF-8 sh -c "exec $menu_command" >"$work/$label.out" 2>&1 &
  local program=$! window=""
  for _ in $(seq 60); do
    window=$(shown_window)
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 1
  done
  if [ -z "$window" ]; then
    echo "$label: no window of the program appeared" >&2
    cat "$work/$label.out" >&2
    exit 1
  fi
  echo "$label: window shown:$window"
}

stop_program() {
  pkill -u "$user" -x nurvex || true
  for _ in $(seq 20); do pgrep -u "$user" -x nurvex >/dev/null || return 0; sleep 0.5; done
  pkill -9 -u "$user" -x nurvex || true
}

# With files: a shop's first start asks how to begin.
start_from_menu sqlite
stop_program

# With a server: the configuration names it, and the program must reach it.
pg=$(bash scripts/pgtest.sh start "$work/pg")
psql "$pg" -q -c "create role $user login" -c "create database nurvexshop owner $user"
socket=$(sed -n 's/.*host=\([^ ]*\).*/\1/p' <<<"$pg")
sed -i -e 's/^Engine=.*/Engine=postgresql/' -e "s|^Host=.*|Host=$socket|" \
  -e 's/^Name=.*/Name=nurvexshop/' -e "s/^User=.*/User=$user/" /etc/nurvex/nurvex.ini
start_from_menu postgresql
# The program looks at the server before it asks, and may have closed its connection since.
sessions=$(psql "$pg" -Atq -c "select sessions from pg_stat_database where datname = 'nurvexshop'")
[ "$sessions" -gt 0 ] || { echo "postgresql: the program never reached the server" >&2; exit 1; }
echo "postgresql: the program reached nurvexshop ($sessions session(s))"
stop_program

man -P cat nurvex | head -n 12
LANG=fa_IR.UTF-8 LC_ALL=fa_IR.UTF-8 man -P cat nurvex | head -n 12
echo "$deb: installed and started from its menu entry with files and with a server"
