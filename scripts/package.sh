#!/usr/bin/env bash
# Builds the Release clock of both builds and their Debian packages: clock,
# and the toolkit's libobjetos1 (the library), libobjetos-dev (headers,
# pkg-config and CMake modules, manual pages) and clock-disenador (the
# designer and the gallery):
# build/deb-amd64 (64-bit) and build/deb-i386 (32-bit, -m32) into
# build/packages/, and prints the packages' paths.
# Usage: scripts/package.sh [-jN]   (N build jobs; every core by default)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
case "${1:-}" in
  "") ;;
  -j[1-9]*) jobs=${1#-j} ;;
  *) echo "usage: $0 [-jN]" >&2; exit 2 ;;
esac
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [-jN]" >&2; exit 2; }
scripts/setup.sh test
# CPack runs dpkg-shlibdeps only on the files `file` says are programs.
for tool in dpkg-shlibdeps file; do
  command -v "$tool" > /dev/null || { echo "$tool is missing (Debian packages: dpkg-dev, file)" >&2; exit 1; }
done
out=$PWD/build/packages
mkdir -p "$out"
for arch in amd64 i386; do
  tree=build/deb-$arch
  cmake --preset "deb-$arch" > "$tree.log" 2>&1 || { cat "$tree.log"; exit 1; }
  cmake --build --preset "deb-$arch" -j "$jobs" >> "$tree.log" 2>&1 || { cat "$tree.log"; exit 1; }
  # The package directory holds CPack's staging folder too; only the .debs are kept.
  rm -rf "$tree/cpack"
  (cd "$tree" && cpack -G DEB -B "$PWD/cpack") >> "$tree.log" 2>&1 || { cat "$tree.log"; exit 1; }
  for package in clock libobjetos1 libobjetos-dev clock-disenador; do
    deb=$(find "$tree/cpack" -maxdepth 1 -name "${package}_*_$arch.deb")
    [ -n "$deb" ] || { echo "cpack made no $arch $package package (see $tree.log)" >&2; exit 1; }
    mv -f "$deb" "$out/"
    echo "$out/$(basename "$deb")"
  done
done
