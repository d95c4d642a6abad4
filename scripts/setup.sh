#!/usr/bin/env bash
# Installs what building, running and testing the clock needs on Debian 12:
# the SDL 1.2 development files, the 32-bit runtime libraries beside them,
# sdl12-compat for both (the SDL 1.2 API over SDL2, installed beside classic
# SDL in <libdir>/sdl12-compat, where a library path selects it), the font
# the clock ships as setam.ttf, and the tools of the end-to-end tests.
# Runs as root or through sudo; does nothing when everything is already there.
set -euo pipefail

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

native=(build-essential cmake pkg-config g++-multilib
        libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev
        fonts-liberation2 python3 libgtest-dev googletest libbenchmark-dev libx11-dev
        xvfb xdotool x11-utils x11-apps faketime imagemagick
        desktop-file-utils lintian man-db file clang libclang-rt-14-dev libsdl1.2-compat)
foreign=(libsdl1.2debian:i386 libsdl-image1.2:i386 libsdl-ttf2.0-0:i386 libfaketime:i386
         libsdl1.2-compat:i386)

missing=()
for p in "${native[@]}" "${foreign[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
as_root apt-get update -q
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
