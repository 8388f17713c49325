#!/usr/bin/env bash
# Installs the Debian packages Sorvo needs to build, test and run. Safe to run again: apt-get skips
# what is installed. Runs apt-get as root, or through sudo when not root.
#   scripts/setup.sh          the desktop build and its tests
#   scripts/setup.sh --web    also the browser build (emscripten, pngquant, optipng) and its test (chromium, node)
set -euo pipefail

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libpng-dev libdeflate-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfreetype-dev libopenal-dev
  libgles2-mesa-dev libegl1-mesa-dev libegl-mesa0 libgl1-mesa-dri libgles2
  fonts-lato
  xvfb xauth
  clang-format python3
)
WEB_PACKAGES=(emscripten chromium nodejs pngquant optipng)
if [ "${1:-}" = "--web" ]; then APT_PACKAGES+=("${WEB_PACKAGES[@]}"); fi

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
