#!/usr/bin/env bash
# For someone who only wants the clock: installs what building and running
# the 64-bit clock needs when it is missing (scripts/setup.sh run), builds
# only the clock and its asset folder in build/release (presets release and
# clock), showing the build's progress, and starts it in a window with the
# asset folder (reloj.jpg, setam.ttf) as its working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
cmake --preset release
cmake --build --preset clock -j "$(nproc)"
cd build/release/assets
exec ../src/clock
