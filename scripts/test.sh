#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test headless; then once more under AddressSanitizer and UBSan, that
# time on a Persian desktop locale, so a locale-dependent number read shows up.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths inside the tree are hashed relative to it, so any clone reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# The data tests run a second time on a throw-away PostgreSQL server ("…_pg").
pgdir=$(mktemp -d "${TMPDIR:-/tmp}/nurvex-pg.XXXXXX")
trap 'bash scripts/pgtest.sh stop "$pgdir"' EXIT
NURVEX_TEST_PG=$(bash scripts/pgtest.sh start "$pgdir")
export NURVEX_TEST_PG

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNURVEX_WERROR=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

if [ "${NURVEX_SKIP_SANITIZERS:-0}" != 1 ]; then
  # The benchmarks were built above; they are timed by hand, never run here.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNURVEX_WERROR=ON -DNURVEX_SANITIZE=ON \
    -DNURVEX_BUILD_BENCH=OFF
  cmake --build build-asan -j "$jobs"
  LANG=fa_IR.UTF-8 LC_ALL=fa_IR.UTF-8 ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
