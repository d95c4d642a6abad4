#!/usr/bin/env bash
# The ABI of libobjetos.so.1 as a build tree made it, against the baseline
# kept for its architecture in packaging/abi/<multiarch>.abi (abigail-tools):
#   scripts/abi.sh check TREE   compares; any change to the exported
#                               functions, variables or the types they reach
#                               (a field added to a class, an array resized)
#                               fails, with abidiff's report
#   scripts/abi.sh write TREE   writes the tree's ABI as the new baseline
# A change is taken on purpose: with the version raised, and with the
# SONAME raised when abidiff calls it incompatible (docs/toolkit.md).
# Only the types of the public headers count; the paths of the checkout and
# of the tree are left out, so that any checkout compares alike.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: $0 check|write TREE" >&2; exit 2; }
[ $# -eq 2 ] || usage
for tool in abidw abidiff; do
  command -v "$tool" > /dev/null || { echo "$tool is missing (Debian package: abigail-tools)" >&2; exit 1; }
done
mode=$1
tree=$(cd "$2" && pwd)
library=$(readlink -f "$tree/src/libobjetos.so.1")
[ -f "$library" ] || { echo "$tree has no src/libobjetos.so.1: build it first" >&2; exit 2; }
case "$(od -An -tx1 -j4 -N1 "$library" | tr -d ' ')" in
  01) multiarch=i386-linux-gnu ;;
  02) multiarch=x86_64-linux-gnu ;;
  *) echo "$library is no ELF library" >&2; exit 2 ;;
esac
baseline=packaging/abi/$multiarch.abi

# The library's ABI on standard output.
describe() {
  abidw --headers-dir src/xgrafi/include --headers-dir src/objetos/include --drop-private-types --no-show-locs \
        --no-corpus-path "$library" |
    sed -e "s|='$tree/|='TREE/|g" -e "s|='$PWD/|='|g"
}

case "$mode" in
  write)
    describe > "$baseline"
    echo "wrote $baseline"
    ;;
  check)
    [ -f "$baseline" ] || { echo "no baseline $baseline (scripts/abi.sh write $2)" >&2; exit 1; }
    current=$(mktemp --suffix=.abi)
    trap 'rm -f "$current"' EXIT
    describe > "$current"
    status=0
    abidiff "$baseline" "$current" || status=$?
    if [ "$status" -eq 0 ]; then
      echo "the ABI of $library is that of $baseline"
    else
      echo "FAIL: the ABI of $library differs from $baseline (abidiff status $status)." >&2
      echo "If the change is meant, raise the version (and the SONAME when abidiff calls it" >&2
      echo "incompatible) and write the baseline again: scripts/abi.sh write $2" >&2
      exit 1
    fi
    ;;
  *) usage ;;
esac
