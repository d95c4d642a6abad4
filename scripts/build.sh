#!/usr/bin/env bash
# Configures and builds one tree: x86_64 (default), i386 or asan.
# Usage: scripts/build.sh [x86_64|i386|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-x86_64}
case "$tree" in
  x86_64) flags=() ;;
  i386) flags=(-DCLOCK_M32=ON) ;;
  asan) flags=(-DCLOCK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "unknown build tree: $tree" >&2; exit 2 ;;
esac
cmake -S . -B "build/$tree" "${flags[@]}" > /dev/null
cmake --build "build/$tree" -j "$(nproc)"
# Editors find the 64-bit tree's compile commands at the top of the checkout.
if [ "$tree" = x86_64 ]; then ln -sfn "build/$tree/compile_commands.json" compile_commands.json; fi
