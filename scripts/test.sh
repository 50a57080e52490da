#!/usr/bin/env bash
# Builds Lumora and runs the whole test suite: every data-layer test on the
# embedded SQLite engine and, on a throw-away PostgreSQL cluster started here,
# on PostgreSQL too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"

if [ -z "${LUMORA_TEST_PG:-}" ]; then
  pgdir="$(mktemp -d /tmp/lumora-pg.XXXXXX)"
  port=$(( 20000 + RANDOM % 20000 ))
  trap 'bash "$root/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
  LUMORA_TEST_PG="$(bash "$root/scripts/pg-cluster.sh" start "$pgdir" "$port")"
  export LUMORA_TEST_PG
fi
echo "PostgreSQL for the tests: $LUMORA_TEST_PG"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
