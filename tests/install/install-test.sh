#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks what a desktop
# system gets: the files in their places, a desktop entry and metadata that
# the validators accept, a manual page that lists the options --help lists,
# and where the installed program keeps its data (the data folder, or the
# program folder when a file named "portable" stands beside it).
#   install-test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d /tmp/lumora-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { [ -f "$1" ] || fail "missing $1"; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

id=io.lumora.Lumora
exe="$prefix/bin/lumora"
[ -x "$exe" ] || fail "no executable at $exe"
expect_file "$prefix/share/applications/$id.desktop"
expect_file "$prefix/share/metainfo/$id.metainfo.xml"
expect_file "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  expect_file "$png"
  # The picture is as large as the folder it sits in says.
  if [ -f "$png" ]; then
    dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')"
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
  fi
done
expect_file "$prefix/share/man/man1/lumora.1.gz"
expect_file "$prefix/share/doc/lumora/README.md"
expect_file "$prefix/share/doc/lumora/copyright"

# Free software under GPL-3.0-or-later: Debian's machine-readable copyright
# file naming the system's copy of the licence, the same licence in the
# metadata, and no homepage or address the project does not have.
copyright="$prefix/share/doc/lumora/copyright"
if [ -f "$copyright" ]; then
  head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not in Debian's machine-readable form"
  grep -q '^License: GPL-3+$' "$copyright" || fail "the copyright file does not give GPL-3+"
  grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not name the licence text"
fi
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/share/metainfo/$id.metainfo.xml" \
  || fail "the metadata does not give GPL-3.0-or-later"
grep -qi 'homepage\|lumora\.io' "$prefix/share/metainfo/$id.metainfo.xml" && fail "the metadata names a homepage"
src="$(cd "$(dirname "$0")/../.." && pwd)"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$src/LICENSE" && grep -q 'Version 3, 29 June 2007' "$src/LICENSE" \
  || fail "LICENSE does not hold the GPL's text"
grep -q 'Homepage\|HOMEPAGE' "$src/dist/CMakeLists.txt" && fail "the package names a homepage"

desktop="$prefix/share/applications/$id.desktop"
grep -q '^Categories=.*Office;.*Finance;' "$desktop" || fail "desktop entry is not in Office and Finance"
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "desktop entry has no Chinese name"
grep -q "^Icon=$id\$" "$desktop" || fail "desktop entry names another icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refused the desktop entry"
else
  echo "SKIP: desktop-file-validate is not installed (scripts/install-deps.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" \
    || fail "appstreamcli refused the metadata"
else
  echo "SKIP: appstreamcli is not installed (scripts/install-deps.sh installs it)"
fi
grep -q "<release version=\"$("$exe" --version 2>/dev/null | awk '{print $2}')\"" \
  "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metadata's release is not the program's version"

# The manual page and --help name the same options.
help_options="$(QT_QPA_PLATFORM=offscreen "$exe" --help 2>/dev/null | grep -oE '^ +(-[a-z?], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort -u)"
man_options="$(zcat "$prefix/share/man/man1/lumora.1.gz" | grep -E '^\.(B|BR|BI) ' | sed 's/\\-/-/g' | grep -oE -- '--[a-z-]+' | sort -u)"
[ -n "$help_options" ] || fail "--help lists no option"
if [ "$help_options" != "$man_options" ]; then
  fail "the manual page and --help differ:"
  diff <(echo "$help_options") <(echo "$man_options") || true
fi

# run HOME XDG_DATA_HOME [ENV...] -- starts the installed program to prepare
# its home folder and quit, with a fresh environment of that user.
run_init() {
  local home="$1" xdg="$2"; shift 2
  env -i PATH=/usr/bin:/bin HOME="$home" ${xdg:+XDG_DATA_HOME="$xdg"} QT_QPA_PLATFORM=offscreen "$@" \
    "$exe" --init >"$work/init.out" 2>"$work/init.err" || { fail "lumora --init failed"; cat "$work/init.err"; }
}

# Installed: the data folder, never beside the executable.
run_init "$work/home1" "$work/home1/xdg"
expect_file "$work/home1/xdg/Lumora/Data/Lumora.db"
expect_file "$work/home1/xdg/Lumora/Lumora.ini"
grep -q "$work/home1/xdg/Lumora/Data/Lumora.db" "$work/init.out" || fail "--init did not say where the books are"
[ ! -e "$prefix/bin/Data" ] && [ ! -e "$prefix/bin/Lumora.ini" ] || fail "the installed program wrote beside its executable"
# Without XDG_DATA_HOME: ~/.local/share/Lumora.
run_init "$work/home2" ""
expect_file "$work/home2/.local/share/Lumora/Data/Lumora.db"
[ ! -e "$prefix/bin/Data" ] || fail "the installed program wrote beside its executable"

# Portable: a file named "portable" beside the executable.
touch "$prefix/bin/portable"
run_init "$work/home3" "$work/home3/xdg"
expect_file "$prefix/bin/Data/Lumora.db"
expect_file "$prefix/bin/Lumora.ini"
[ ! -e "$work/home3/xdg/Lumora" ] || fail "a portable install wrote into the data folder"
# An explicit home still wins over the portable file.
run_init "$work/home4" "$work/home4/xdg" LUMORA_HOME="$work/explicit"
expect_file "$work/explicit/Data/Lumora.db"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install checks passed"
