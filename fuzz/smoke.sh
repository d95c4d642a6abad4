#!/usr/bin/env bash
# The fuzz targets' share of the test suite: builds the fuzz tree (preset
# fuzz), replays every saved crash in fuzz/regressions/<target>, then fuzzes
# each target for a few seconds (10 unless FUZZ_SMOKE_SECONDS says otherwise)
# from a temporary copy of its seeds in fuzz/corpus/<target>. The targets run
# side by side.
# Fails when any input crashes; that input is kept in build/fuzz/smoke/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SMOKE_SECONDS:-10}
targets=(fuzz_raster fuzz_widgets fuzz_disenador)
tree=build/fuzz

mkdir -p "$tree"
{ cmake --preset fuzz && cmake --build --preset fuzz -j "$(nproc)"; } > "$tree/smoke-build.log" 2>&1 ||
  { cat "$tree/smoke-build.log"; exit 1; }

export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

smoke() {
  local t=$1
  local saved
  for saved in fuzz/regressions/"$t"/*; do
    [ -e "$saved" ] || continue
    "$tree/fuzz/$t" -timeout=10 "$saved" || { echo "regression input $saved fails"; return 1; }
  done
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  cp fuzz/corpus/"$t"/* "$work/$t/corpus/"
  "$tree/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$t/artifacts/" "$work/$t/corpus"
}

declare -A pids
for t in "${targets[@]}"; do
  smoke "$t" > "$work/$t.log" 2>&1 &
  pids[$t]=$!
done

status=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
    echo "fuzz smoke $t: ok, ${runs:-?} executions in ${seconds}s"
  else
    status=1
    echo "fuzz smoke $t: FAILED"
    tail -n 60 "$work/$t.log"
    if [ -n "$(ls -A "$work/$t/artifacts" 2>/dev/null)" ]; then
      mkdir -p "$tree/smoke/$t"
      cp "$work/$t/artifacts"/* "$tree/smoke/$t/"
      echo "crashing input kept in $tree/smoke/$t/"
    fi
  fi
done
exit $status
