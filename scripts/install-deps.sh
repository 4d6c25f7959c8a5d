#!/usr/bin/env bash
# Installs, from Debian's packages, everything the program needs to build, run and be tested,
# and the further packages named as arguments (the package checkers of scripts/package.sh).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-private-dev qt6-charts-dev qt6-serialport-dev qt6-svg-dev libqt6sql6-sqlite qt6-qpa-plugins
  libqt6sql6-psql postgresql
  qt6-image-formats-plugins
  libssl-dev libsqlite3-dev zlib1g-dev libzip-dev libzint-dev libx11-dev libgl-dev libqt6opengl6-dev libxkbcommon-dev
  fonts-noto-core qt6-translations-l10n
  xvfb xauth poppler-utils zbar-tools
  locales dpkg-dev file
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  # The tests make their own throw-away PostgreSQL cluster; the package's main
  # cluster would only be a server nobody uses (and cannot start without an init).
  if [[ " ${missing[*]} " == *" postgresql "* ]]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends postgresql-common
    $SUDO sed -ri 's/^#?\s*create_main_cluster\s*=.*/create_main_cluster = false/' \
      /etc/postgresql-common/createcluster.conf
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Every shop runs its desktop in Persian, so the tests run once under that locale too.
if ! locale -a 2>/dev/null | grep -qix 'fa_IR.utf8'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO localedef -i fa_IR -c -f UTF-8 fa_IR.UTF-8
fi
