#!/usr/bin/env bash
# Configures and builds one tree of CMakePresets.json (default x86_64) in
# build/<preset>: x86_64, i386 and asan with their tests; fuzz, bench, tools,
# tools-i386, release, deb-amd64, deb-i386 (`cmake --list-presets` lists them).
# Usage: scripts/build.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-x86_64}
cmake --preset "$tree" > /dev/null
cmake --build --preset "$tree" -j "$(nproc)"
# Editors find the 64-bit tree's compile commands at the top of the checkout.
if [ "$tree" = x86_64 ]; then ln -sfn "build/$tree/compile_commands.json" compile_commands.json; fi
