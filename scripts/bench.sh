#!/usr/bin/env bash
# Builds the benchmarks in their own Release tree (preset bench, build/bench)
# and runs them headless on SDL's dummy video driver from the tree's asset
# folder. Prints Google Benchmark's table, then each benchmark's time against
# the two floors (a full-window blit of the background and a memcpy of the
# window's pixels).
# Arguments go to the benchmark program, e.g. --benchmark_filter=Dibujar.
# With --designer it times the window designer's open and save instead, on
# sources of 10 kB to 10 MB in the folder given after it (default /tmp).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
mkdir -p build
{ cmake --preset bench && cmake --build --preset bench -j "$(nproc)"; } > build/bench.log 2>&1 ||
  { cat build/bench.log; exit 1; }
if [ "${1:-}" = --designer ]; then exec build/bench/bench/disenador_bench "${@:2}"; fi
cd build/bench/assets
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec ../bench/clock_bench "$@"
