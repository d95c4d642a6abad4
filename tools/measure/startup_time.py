#!/usr/bin/env python3
"""How long the clock takes from exec to its first frame on screen, beside
`xclock -update 1`, on one private Xvfb, side by side.

Each round starts, one after the other, the clock of a build tree on each
SDL 1.2 installed for it (classic SDL, and sdl12-compat, which a library
path selects) and xclock, and times each from just before its exec to the
first frame the X server holds: for the clock the EXIT button's face (grey
230 at (105, 150), drawn last) in the window SDL draws in, found by
_NET_WM_PID; for xclock its window (WM_CLASS XClock) viewable with the
hands drawn (black pixels in it). Each program then ends (SIGTERM), and the
next starts on the same server. Readings are taken every millisecond or so
over Xlib, for every program alike.

Prints every start, then for each program the median, the least and the
most, and the clock's medians over xclock's. Which libSDL each clock mapped
is read from /proc/PID/maps and shown; a run that loaded another stops.

Usage: python3 tools/measure/startup_time.py [--runs 11] [--tree x86_64]
           [--dpi 96] [--sdl classic] [--sdl sdl12-compat]

--env NAME=VALUE adds to the clock's environment only (an experiment in
where the time goes). --tree names a built tree under build/ (scripts/build.sh makes it); --dpi
sets the server's Xft.dpi first, as `xrdb` would (192: the clock at 2x).
The clock gets SDL_AUDIODRIVER only if this script's environment has it.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from checks import Failure  # noqa: E402
from processes import loaded_sdl, sdl_libraries  # noqa: E402
from session import Xvfb  # noqa: E402
from xlib import Display  # noqa: E402

FACE = (230, 230, 230)


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


SCALE = [1]  # the clock's scale on this server: Xft.dpi / 96, rounded down


def clock_frame(x, pid):
    """Whether the clock of pid shows its first frame."""
    n = SCALE[0]
    for top in x.windows_of(pid):
        if not x.viewable(top):
            continue
        kids = x.children(top)
        win = kids[0] if kids else top
        img = x.grab(win, 105 * n + 1, 150 * n + 1)
        if img is not None and img.pixel(105 * n, 150 * n) == FACE:
            return True
    return False


def xclock_frame(x, _pid):
    """Whether an xclock window is viewable with its hands drawn."""
    for top in x.children(x.root):
        wm_class = x.property(top, "WM_CLASS", "STRING") or b""
        if b"XClock" not in wm_class or not x.viewable(top):
            continue
        for win in [top] + x.children(top):
            size = x.size(win)
            img = size and x.grab(win, *size)
            if img and b"\0\0\0" in img.rgb:
                return True
    return False


def one_start(x, display, name, cmd, cwd, env, shown, check_sdl=None):
    """Seconds from just before exec to the first frame."""
    run_env = dict(os.environ, DISPLAY=display, **env)
    run_env.pop("XAUTHORITY", None)
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, cwd=cwd, env=run_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        deadline = t0 + 10
        while not shown(x, proc.pid):
            if proc.poll() is not None:
                raise RuntimeError("%s ended with %s before its first frame" % (name, proc.returncode))
            if time.monotonic() > deadline:
                raise RuntimeError("%s showed no frame in 10 s" % name)
            time.sleep(0.001)
        took = time.monotonic() - t0
        if check_sdl:
            kind, path = loaded_sdl(proc.pid)
            if kind != check_sdl:
                raise RuntimeError("%s loaded %s SDL (%s)" % (name, kind, path))
            LOADED[name] = path
        return took
    finally:
        stop(proc)


LOADED = {}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runs", type=int, default=11, help="starts of each program (default 11)")
    ap.add_argument("--tree", default="x86_64", help="the built tree under build/ (default x86_64)")
    ap.add_argument("--dpi", help="the server's Xft.dpi (default: none set)")
    ap.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                    help="a setting for the clock's environment, repeatable: to try what a start costs")
    ap.add_argument("--sdl", action="append", choices=("classic", "sdl12-compat"),
                    help="SDL 1.2 to start the clock on, repeatable (default every one installed)")
    args = ap.parse_args()
    clock = os.path.join(ROOT, "build", args.tree, "src", "clock")
    assets = os.path.join(ROOT, "build", args.tree, "assets")
    if not os.path.exists(clock):
        sys.exit("%s is missing: scripts/build.sh %s" % (clock, args.tree))
    for tool in ("Xvfb", "xclock"):
        if shutil.which(tool) is None:
            sys.exit("%s not found%s" % (tool, " (Debian package x11-apps)" if tool == "xclock" else ""))
    extra = dict(setting.split("=", 1) for setting in args.env)
    programs = [("clock " + sdl, [clock], assets, dict(env, **extra), clock_frame, sdl)
                for sdl, env in sdl_libraries(clock) if not args.sdl or sdl in args.sdl]
    programs.append(("xclock", ["xclock", "-update", "1"], None, {}, xclock_frame, None))
    # The clock's library path would reach xclock's libraries too: xclock gets none.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    logdir = tempfile.mkdtemp(prefix="startup_time.")
    server = x = None
    times = {name: [] for name, *_ in programs}
    try:
        server = Xvfb(logdir)
        x = Display(server.name)
        if args.dpi:
            x.set_resources("Xft.dpi:\t%s\n" % args.dpi)
            SCALE[0] = max(1, int(float(args.dpi) // 96))
        print("Xvfb on %s%s; %d starts of each, in turn" % (server.name, ", Xft.dpi %s" % args.dpi if args.dpi
                                                            else "", args.runs), flush=True)
        for n in range(args.runs):
            line = []
            for name, cmd, cwd, env, shown, sdl in programs:
                took = one_start(x, server.name, name, cmd, cwd or logdir, env, shown, sdl)
                times[name].append(took)
                line.append("%s %.1f ms" % (name, 1000 * took))
            print("start %2d: %s" % (n + 1, ", ".join(line)), flush=True)
    except (RuntimeError, Failure) as e:
        print("error: %s" % e, file=sys.stderr)
        return 1
    finally:
        if x:
            x.close()
        if server:
            server.stop()
        shutil.rmtree(logdir, ignore_errors=True)
    print()
    print("exec to first frame, ms over %d starts (%s)" % (args.runs, args.tree))
    print("%-20s %8s %8s %8s" % ("program", "median", "least", "most"))
    medians = {}
    for name, values in times.items():
        medians[name] = statistics.median(values)
        print("%-20s %8.1f %8.1f %8.1f" % (name, 1000 * medians[name], 1000 * min(values), 1000 * max(values)))
    for name, path in LOADED.items():
        print("%s loaded %s" % (name, path))
    for name in medians:
        if name != "xclock":
            print("%s / xclock: %.2f" % (name, medians[name] / medians["xclock"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
