#!/usr/bin/env bash
# valgrind memcheck of one real run of the clock: under its own Xvfb, left to
# tick for a while (a repaint a second), then ended by SIGTERM as a session's
# end would. Prints the leak summary and every definitely or indirectly lost
# block, and any memory error, whose stack passes through our own code
# (src/xgrafi, src/objetos, src/main); what SDL, the X libraries and the font
# stack keep until exit is counted but not ours.
#
# Usage: scripts/memcheck.sh [x86_64|i386] [SECONDS]     (x86_64, 15 s)
# MEMCHECK_TREE=DIR uses that configured build tree instead of the preset's
# (build/x86_64 or build/i386, configured here when it has no clock). The
# 32-bit run needs the i386 libc's debugging symbols (libc6-dbg:i386), which
# valgrind's start-up redirections read from ld.so; they are installed here
# when missing.
# Exit code 0 when nothing of ours leaks or errs, 1 when something does.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-x86_64}
seconds=${2:-15}
case "$arch" in
  x86_64) dbg=libc6-dbg ;;
  i386) dbg=libc6-dbg:i386 ;;
  *) echo "usage: $0 [x86_64|i386] [SECONDS]" >&2; exit 2 ;;
esac
tree=${MEMCHECK_TREE:-build/$arch}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
for p in valgrind "$dbg"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get -o DPkg::Lock::Timeout=600 update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    --no-install-recommends "${missing[@]}"
fi

if [ -z "${MEMCHECK_TREE:-}" ] && [ ! -x "$tree/src/clock" ]; then
  cmake --preset "$arch" > /dev/null
fi
cmake --build "$tree" -j "$(nproc)" --target clock assets > /dev/null

work=$(mktemp -d /tmp/clock-memcheck.XXXXXX)
xvfb=
clock=
cleanup() {
  [ -z "$clock" ] || kill -KILL "$clock" 2>/dev/null || true
  [ -z "$xvfb" ] || kill -TERM "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number into the file.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
xvfb=$!
exec {display_fd}>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=:$(tr -d '\n' < "$work/display")

log=$work/memcheck.log
(cd "$tree/assets" && exec env DISPLAY="$display" SDL_AUDIODRIVER=dummy TZ=UTC \
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
  --num-callers=30 --fullpath-after= --log-file="$log" ../src/clock > "$work/stdout") &
clock=$!
echo "== $tree/src/clock under valgrind on $display for $seconds s"
sleep "$seconds"
kill -0 "$clock" 2>/dev/null || { echo "the clock ended before SIGTERM" >&2; cat "$log" >&2; exit 1; }
kill -TERM "$clock"
status=0
for _ in $(seq 1200); do kill -0 "$clock" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$clock" 2>/dev/null; then
  echo "the clock did not end within 120 s of SIGTERM" >&2
  exit 1
fi
wait "$clock" || status=$?
clock=

python3 - "$log" "$status" "$arch" "$seconds" "$(cat "$work/stdout")" <<'EOF'
import re
import sys

log, status, arch, seconds, stdout = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
ours = re.compile(r"/src/(xgrafi|objetos|main)/[^/:]+:\d+")
records, current = [], None
for raw in open(log, errors="replace"):
    line = re.sub(r"^==\d+== ?", "", raw.rstrip("\n"))
    if not line.strip():
        if current:
            records.append(current)
        current = None
    elif current is None:
        current = [line]
    else:
        current.append(line)
if current:
    records.append(current)

leaks = [r for r in records if re.search(r"(definitely|indirectly) lost in loss record", r[0])]
# Every other block that has a stack is a memory error (invalid read or
# write, use of an uninitialised value, a bad free).
errors = [r for r in records if r not in leaks and any(re.match(r"\s+(at|by) 0x", l) for l in r[1:])]
summary = [l.strip() for r in records for l in r
           if re.match(r"\s*(definitely lost|indirectly lost|possibly lost|still reachable|suppressed):", l)
           or l.startswith("ERROR SUMMARY") or l.strip().startswith(("in use at exit", "total heap usage"))]


def frames(record):
    return [l.strip() for l in record if re.match(r"\s+(at|by) 0x", l)]


def function(frame):
    return re.sub(r"^(at|by) 0x[0-9A-F]+: ", "", frame).split(" (")[0]


# What our code owns once one of these returns it, so that its loss is ours.
OWNED = re.compile(r"^(SDL_CreateRGBSurface\w*|SDL_DisplayFormat\w*|SDL_ConvertSurface|IMG_Load\w*"
                   r"|TTF_OpenFont\w*|TTF_Render\w*|SDL_CreateCursor|SDL_RWFrom\w*|malloc|calloc|realloc"
                   r"|strdup|operator new.*)$")


def through_us(record):
    """None when no frame of the stack is in src/; else (our innermost frame,
    what it called, whether the lost block is ours to free)."""
    stack = frames(record)
    for i, frame in enumerate(stack):
        if ours.search(frame):
            callee = function(stack[i - 1]) if i > 0 else "(allocator)"
            owned = i == 0 or OWNED.match(callee) is not None or ours.search(stack[i - 1]) is not None
            return function(frame) + " " + ours.search(frame).group(0), callee, owned
    return None


print("clock stdout: %r, exit code %d after SIGTERM" % (stdout, status))
print("\n".join(summary))
via = [(r, through_us(r)) for r in leaks]
via = [(r, v) for r, v in via if v]
our_leaks = [r for r, v in via if v[2]]


def faults_in_us(record):
    """The error is ours when the first frame past valgrind's and libc's own
    (memcpy, strlen and the like) is in src/."""
    for frame in frames(record):
        if not re.search(r"vgpreload_|/libc\.so|/ld-linux|string/|libc-|/glibc", frame):
            return ours.search(frame) is not None
    return False


our_errors = [r for r in errors if faults_in_us(r)]
for r in errors:
    if not faults_in_us(r):
        print("--- the library's error: %s (%s)" % (r[0], function(frames(r)[0])))
for r, (frame, callee, owned) in via:
    print("--- %s: %s" % ("OURS" if owned else "the library's", r[0]))
    print("    our innermost frame %s calls %s" % (frame, callee))
    if owned:
        print("\n".join(r))
for r in our_errors:
    print("--- OURS, memory error:")
    print("\n".join(r))
# From the leak summary: a definitely lost block's record counts the blocks
# it alone reached again, which are also indirectly lost records of their own.
lost = sum(int(m.group(1).replace(",", "")) for l in summary
           for m in [re.match(r"(?:definitely|indirectly) lost: ([\d,]+) bytes", l)] if m)
print("memcheck %s %s s: exit %d, %d lost records (%d bytes definitely or indirectly lost); %d with a "
      "stack through src/, %d of them blocks our code owns; %d memory errors, %d of them in our code: %s"
      % (arch, seconds, status, len(leaks), lost, len(via), len(our_leaks), len(errors), len(our_errors),
         "CLEAN" if not our_leaks and not our_errors and status == 0 else "FOUND"))
sys.exit(0 if not our_leaks and not our_errors and status == 0 else 1)
EOF
