#!/usr/bin/env bash
# Soaks the clock and says whether anything grew.
#
#   scripts/soak.sh [REPAINTS]       headless: Repaint() REPAINTS times (1000000)
#                                    on SDL's dummy driver, counting VmRSS and
#                                    the SDL surfaces alive (tools/soak/soak.cpp)
#   scripts/soak.sh --real [SECONDS] the real clock under Xvfb for SECONDS (120),
#                                    VmRSS and the tick (tools/soak/real_soak.py)
#
# Both run with time going fast through libfaketime, so that the readouts go
# through many times and dates: SOAK_FAKETIME sets it (headless: a day a
# second from 2026-12-22 00:00 UTC; real: a day a minute, where libfaketime
# shortens the tick's sleeps by as much, so the clock repaints hundreds of
# times a second); SOAK_FAKETIME=off runs on real time. Builds the 64-bit tree
# of the tools preset, build/tools, for itself.
# Prints the figures and MATCH or DIFFER; exits 0 on MATCH, 3 on DIFFER.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=headless
if [ "${1:-}" = "--real" ]; then
  mode=real
  shift
fi
arg=${1:-}
if [ -n "$arg" ] && [[ ! "$arg" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [REPAINTS] | --real [SECONDS]" >&2
  exit 2
fi

tree=build/tools
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
mkdir -p build
echo "== building $tree"
{ cmake --preset tools && cmake --build --preset tools -j "$(nproc)"; } > "$tree.log" 2>&1 ||
  { cat "$tree.log"; exit 1; }

if [ "$mode" = real ]; then
  fake=${SOAK_FAKETIME:-@2026-12-22 00:00:00 x1440}
  [ "$fake" != off ] || fake=""
  exec python3 tools/soak/real_soak.py --clock "$tree/src/clock" --assets "$tree/assets" \
    --seconds "${arg:-120}" --faketime "$fake"
fi

soak=$tree/tools/soak/soak

fake=${SOAK_FAKETIME:-@2026-12-22 00:00:00 x86400}
env=(TZ=UTC SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
if [ "$fake" != off ]; then
  [ -e "$faketime_lib" ] || { echo "$faketime_lib is missing: run scripts/setup.sh" >&2; exit 1; }
  # Only the wall clock runs fast: the soak's own stopwatch keeps real time.
  env+=(LD_PRELOAD="$faketime_lib" FAKETIME="$fake" FAKETIME_DONT_FAKE_MONOTONIC=1)
fi
echo "== $soak ${arg:-1000000} repaints, FAKETIME=${fake}"
start=$(date +%s.%N)
status=0
env "${env[@]}" "$soak" "${arg:-1000000}" "$tree/assets" || status=$?
echo "wall     $(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f s", b - a }')"
exit $status
