#!/usr/bin/env bash
# clang-format 14 with the repository's .clang-format over every tracked C++
# source: reformats them in place, or with --check (the test command's)
# reports every place that drifted and fails when there is one.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
# tests/data holds window sources as the designer writes them, in its own layout.
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' ':!tests/data')
case "${1:-}" in
  --check) exec clang-format-14 --dry-run -Werror "${sources[@]}" ;;
  "") exec clang-format-14 -i "${sources[@]}" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
