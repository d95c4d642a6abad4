#!/usr/bin/env bash
# Builds the fuzz tree (preset fuzz: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes every target at once, each for the
# given number of seconds.
# Usage: scripts/fuzz.sh [seconds]    (default 3600: an hour per target)
# Each target's corpus grows in build/fuzz/corpus/<target>, starting from the
# seeds in fuzz/corpus/<target>; a crashing input is written to
# build/fuzz/artifacts/<target>/ and the run's output to build/fuzz/<target>.log.
# Exits non-zero when any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
targets=(fuzz_raster fuzz_widgets)
tree=build/fuzz

mkdir -p "$tree"
{ cmake --preset fuzz && cmake --build --preset fuzz -j "$(nproc)"; } > "$tree/build.log" 2>&1 ||
  { cat "$tree/build.log"; exit 1; }

# SDL, X and the font stack keep some allocations until exit.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp

declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$tree/corpus/$t" "$tree/artifacts/$t"
  "$tree/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$tree/artifacts/$t/" "$tree/corpus/$t" "fuzz/corpus/$t" > "$tree/$t.log" 2>&1 &
  pids[$t]=$!
done
echo "fuzzing ${targets[*]} for ${seconds}s each; output in $tree/<target>.log"

status=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then result=ok; else result=CRASHED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$tree/$t.log")
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$tree/$t.log" | tail -n 1)
  echo "$t: $result, ${runs:-?} executions, $coverage, corpus $(ls "$tree/corpus/$t" | wc -l) inputs"
  if [ "$result" = CRASHED ]; then
    grep -E '^(SUMMARY|==[0-9]+==ERROR)|check failed|runtime error' "$tree/$t.log" | head -n 5
    ls "$tree/artifacts/$t"
  fi
done
exit $status
