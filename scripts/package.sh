#!/usr/bin/env bash
# Builds the Debian package from a clean build folder and checks it with
# Debian's own tools: lintian (no error and no warning), desktop-file-validate
# on the menu entry and appstreamcli on the software-centre metadata.
#   scripts/package.sh [<build folder>]     (default: build-package)
# Leaves <build folder>/nurvex_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths inside the tree are hashed relative to it, so any clone reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/install-deps.sh lintian desktop-file-utils appstream
dir=${1:-build-package}

rm -rf "$dir"
# Built with the hardening Debian's own packages get (fortified functions,
# stack protector, read-only relocations, immediate binding).
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DNURVEX_BUILD_TESTS=OFF -DNURVEX_BUILD_BENCH=OFF
cmake --build "$dir" --target package
deb=$(echo "$dir"/nurvex_*_amd64.deb)

# An override of a lintian tag lives in packaging/ with the reason beside it.
lintian --fail-on error,warning --display-info "$deb"

tree=$(mktemp -d "${TMPDIR:-/tmp}/nurvex-package.XXXXXX")
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree"/usr/share/applications/nurvex.desktop
# The web page and its screenshot are published with the release; the check needs no network.
appstreamcli validate --no-net --explain "$tree"/usr/share/metainfo/*.metainfo.xml
# The metadata, the menu entry and the icon as one installed whole.
appstreamcli validate-tree --no-net "$tree"

echo "$deb: checked by lintian, desktop-file-validate and appstreamcli"
