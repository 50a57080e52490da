#!/usr/bin/env bash
# Installs every Debian package Lumora needs to build, run, test and be looked at.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
  qt6-charts-dev libqt6opengl6-dev qt6-image-formats-plugins qt6-translations-l10n qt6-svg-dev libqt6svg6
  libxlsxwriter-dev libcurl4-openssl-dev nettle-dev libgtest-dev
  postgresql python3-aiosmtpd python3-openpyxl
  xvfb xauth imagemagick fonts-noto-cjk
  lintian desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
