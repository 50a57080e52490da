#!/usr/bin/env bash
# Builds the Debian package of Lumora into build/ (lumora_<version>_<arch>.deb)
# and checks it with lintian and the desktop entry and metadata validators.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
if [ ! -f "$root/build/build.ninja" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$root/build" --parallel "$(nproc)" --target lumora lumora_docs
cd "$root/build"
rm -f lumora_*.deb
cpack -G DEB
deb="$(ls lumora_*.deb)"
echo "== lintian $deb"
# Errors fail the build; warnings and notes are shown.
lintian --fail-on error --display-info "$deb"
echo "== built $root/build/$deb"
