#!/usr/bin/env bash
# Runs the unit and end-to-end tests of a built tree again under
# sdl12-compat (the SDL 1.2 API over SDL2, which a library path selects)
# and shows which SDL 1.2 library the tests saw loaded: first in the tree's
# last run (the test command's run under classic SDL), then in this one.
# The tests check the library themselves against CLOCK_SDL; here a run in
# which no test showed one, or showed another, fails too.
# Usage: scripts/sdl12_compat.sh PRESET    (x86_64 or i386)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:?usage: $0 PRESET}
# The tree's word size is its clock's ELF class (1: 32-bit, 2: 64-bit).
clock=build/$tree/src/clock
[ -f "$clock" ] || { echo "$clock is missing: scripts/build.sh $tree" >&2; exit 1; }
triplet=x86_64-linux-gnu
if [ "$(od -An -tx1 -j4 -N1 "$clock" | tr -d ' ')" = 01 ]; then triplet=i386-linux-gnu; fi
compat=/usr/lib/$triplet/sdl12-compat
[ -e "$compat/libSDL-1.2.so.0" ] || { echo "$compat/libSDL-1.2.so.0 is missing: run scripts/setup.sh" >&2; exit 1; }
log=build/$tree/Testing/Temporary/LastTest.log

# The "libSDL: KIND SDL PATH[, in N runs]" lines of the last run, summed by
# library; fails unless there are some and all of them name the given kind.
# Those of a case that chose its SDL itself ("libSDL chosen by a case: ...")
# are not the run's.
loaded() {
  awk -v want="$1" '
    /^libSDL: / { runs = ($NF == "runs") ? $(NF - 1) : 1; sub(/, in [0-9]+ runs$/, "")
                  n[$2 " SDL " $4] += runs; if ($2 != want) other = 1 }
    END { for (k in n) printf "  %s: %d runs\n", k, n[k]
          if (length(n) == 0) print "  no test showed the SDL it loaded"
          exit (length(n) == 0 || other) }' "$log"
}

status=0
echo "loaded in the last run of build/$tree:"
loaded classic || status=1
echo "-- $tree under sdl12-compat ($compat)"
LD_LIBRARY_PATH=$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} CLOCK_SDL=sdl12-compat \
  ctest --preset "$tree" -L 'unit|e2e' -j "$(nproc)" || status=1
echo "loaded in the sdl12-compat run of build/$tree:"
loaded sdl12-compat || status=1
exit $status
