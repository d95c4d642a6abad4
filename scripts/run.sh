#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit clock and starts it in a window,
# with the asset folder (reloj.jpg, setam.ttf) as its working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh x86_64 > /dev/null
cd build/x86_64/assets
exec ../src/clock
