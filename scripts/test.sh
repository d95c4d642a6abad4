#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test of both builds:
# the 64-bit tree, the 32-bit tree, and the 64-bit tree again under
# AddressSanitizer and UndefinedBehaviorSanitizer; the unit and end-to-end
# tests of both builds again under sdl12-compat (the SDL 1.2 API over SDL2),
# each run showing the libSDL its programs loaded; then a short fuzzing run
# of the primitives and the widgets.
#
# The trees are the presets x86_64, i386 and asan (warnings are errors in
# them); before them the C++ sources' format is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
status=0
echo "== format"
scripts/format.sh --check || status=1
for tree in x86_64 i386 asan; do
  echo "== $tree"
  mkdir -p build
  scripts/build.sh "$tree" > "build/$tree.log" 2>&1 || { cat "build/$tree.log"; exit 1; }
  ctest --preset "$tree" -j "$(nproc)" || status=1
done
# The same trees, not new builds: only the library path changes.
for tree in x86_64 i386; do
  echo "== $tree under sdl12-compat"
  scripts/sdl12_compat.sh "$tree" || status=1
done
echo "== fuzz"
fuzz/smoke.sh || status=1
exit $status
