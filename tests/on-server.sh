#!/bin/sh
# Runs a test program against the PostgreSQL server of NURVEX_TEST_PG; without
# one the test is skipped (exit 77), not failed.
[ -n "${NURVEX_TEST_PG:-}" ] || { echo "NURVEX_TEST_PG is not set: no PostgreSQL server to test against"; exit 77; }
NURVEX_TEST_ENGINE=postgresql exec "$@"
