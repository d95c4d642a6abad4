#!/usr/bin/env bash
# Installs what building, running and testing the clock needs on Debian 12:
# the SDL 1.2 development files, the 32-bit runtime libraries beside them,
# sdl12-compat for both (the SDL 1.2 API over SDL2, installed beside classic
# SDL in <libdir>/sdl12-compat, where a library path selects it), the font
# the clock ships as setam.ttf, and the tools of the end-to-end tests.
# Runs as root or through sudo; does nothing when everything is already there.
#
# Usage: scripts/setup.sh [run|test]
#   run    only what building and running the 64-bit clock needs (scripts/run.sh)
#   test   everything, with the i386 architecture added for the 32-bit
#          libraries (the default; the test command and the other scripts)
set -euo pipefail

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# What building and running the 64-bit clock needs (python3 writes the
# toolkit's manual pages from its headers); the test set adds the 32-bit
# build's, the tests', the format check's, the packages' and the fuzzers'.
run=(build-essential cmake pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev
     fonts-liberation2 python3)
native=("${run[@]}" g++-multilib clang-format-14
        libgtest-dev googletest libbenchmark-dev libx11-dev
        xvfb xdotool x11-utils x11-apps twm faketime imagemagick
        desktop-file-utils lintian man-db file abigail-tools appstream clang libclang-rt-14-dev libsdl1.2-compat)
foreign=(libsdl1.2debian:i386 libsdl-image1.2:i386 libsdl-ttf2.0-0:i386 libsdl1.2-compat:i386)

mode=${1:-test}
case "$mode" in
  run) wanted=("${run[@]}") ;;
  test) wanted=("${native[@]}" "${foreign[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$mode" = test ]; then
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
fi
# Another apt (an update, an unattended upgrade) may hold the lock a while.
apt=(apt-get -o DPkg::Lock::Timeout=600)
as_root "${apt[@]}" update -q
as_root env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
