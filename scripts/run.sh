#!/usr/bin/env bash
# Builds Lumora and starts it on its embedded default database.
# Extra arguments go to the program (for example --home DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
exec "$root/build/lumora" "$@"
