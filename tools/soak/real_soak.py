"""The real clock soaked under its own Xvfb with time running fast (libfaketime,
a day in a minute by default): resident memory at the start, after a warm-up
and at the end, and the tick checked all along by the frames changing.

libfaketime shortens sleeps by the factor it speeds the clock up by, so the
tick's SDL_Delay(19) goes by that much faster too and the clock repaints as
fast as it can, hundreds of times a second: each flip is one write to the X
server, which /proc/PID/io counts.

Run by scripts/soak.sh --real; by hand:

    python3 tools/soak/real_soak.py --clock build/tools/src/clock --assets build/tools/assets
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from cases import Context  # noqa: E402
from session import Session  # noqa: E402


def vm(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def writes_and_cpu(pid):
    """Write calls so far (about one a flip) and CPU seconds used."""
    with open("/proc/%d/io" % pid) as f:
        writes = int(dict(line.split(":") for line in f)["syscw"])
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return writes, (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def distinct_frames(clock, seconds):
    """Frames seen while looking every 20 ms for the given time: one per repaint
    that changed the picture."""
    seen, last = 0, None
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        img = clock.screenshot()
        if img.rgb != last:
            seen, last = seen + 1, img.rgb
        time.sleep(0.02)
    return seen, last


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--clock", required=True)
    p.add_argument("--assets", required=True)
    p.add_argument("--seconds", type=float, default=120)
    p.add_argument("--faketime", default="@2026-12-22 00:00:00 x1440", help="empty: real time")
    p.add_argument("--warm-up", type=float, default=20, help="seconds before the reference sample")
    p.add_argument("--every", type=float, default=10, help="seconds between samples")
    a = p.parse_args()
    ctx = Context(argparse.Namespace(clock=a.clock, assets=a.assets, data=".", out=".", update=False))
    print("real soak: %s for %.0f s, FAKETIME=%r" % (ctx.clock, a.seconds, a.faketime), flush=True)
    with Session(ctx) as s:
        clock = s.launch(faketime=a.faketime or None)
        clock.wait_frame()
        pid = clock.proc.pid
        t0 = time.monotonic()
        start = vm(pid, "VmRSS")
        writes0, cpu0 = writes_and_cpu(pid)
        print("start    %6.1f s  VmRSS %7d kB" % (0, start), flush=True)
        warm = None
        stalls = samples = 0
        previous = clock.screenshot().rgb
        while time.monotonic() - t0 < a.seconds:
            time.sleep(min(a.every, max(0, a.seconds - (time.monotonic() - t0))))
            clock.check_running("the soak's end")
            # Seconds of the clock's own time pass between two repaints: two
            # frames a sample apart that are the same mean the tick has stopped.
            frame = clock.screenshot().rgb
            samples += 1
            changed = frame != previous
            stalls += not changed
            previous = frame
            elapsed = time.monotonic() - t0
            rss = vm(pid, "VmRSS")
            label = "        "
            if warm is None and elapsed >= a.warm_up:
                warm, label = rss, "warm-up "
            print("%s %6.1f s  VmRSS %7d kB%s" % (label, elapsed, rss, "" if changed else "  frame unchanged"),
                  flush=True)
        frames, _ = distinct_frames(clock, 5)
        writes, cpu = writes_and_cpu(pid)
        end = vm(pid, "VmRSS")
        hwm = vm(pid, "VmHWM")
        elapsed = time.monotonic() - t0
        print("end      %6.1f s  VmRSS %7d kB  VmHWM %7d kB" % (elapsed, end, hwm), flush=True)
        print("writes   %d to the X server (about one a repaint, %.0f a second), CPU %.1f s"
              % (writes - writes0, (writes - writes0) / elapsed, cpu - cpu0), flush=True)
        clock.key("Escape")
        code = clock.wait_exit()
    warm = start if warm is None else warm
    tick_ok = stalls == 0 and frames >= 3
    print("tick     %s (%d of %d samples changed the frame; %d frames in the last 5 s)"
          % ("OK" if tick_ok else "STOPPED", samples - stalls, samples, frames))
    print("exit     %d after Escape" % code)
    print("VmRSS    %s (start %d kB, warm-up %d kB, end %d kB, %+d kB since the warm-up)"
          % ("MATCH" if warm == end else "DIFFER", start, warm, end, end - warm))
    ok = tick_ok and code == 0 and warm == end
    print("real soak %s" % ("MATCH" if ok else "DIFFER"))
    return 0 if ok else 3


if __name__ == "__main__":
    sys.exit(main())
