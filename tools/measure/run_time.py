#!/usr/bin/env python3
"""How long F5 in the window designer takes from the key press to the built
window on screen, on one private Xvfb.

The designer of a build tree opens the sample window of tests/data/disenador
(eight widgets, one of each class); each run presses F5 through XTest with
the pointer over the designer (focus follows it), times from that press to
the top-level window of the designer's child viewable on the server, and
notes on the way when the designer said the build was done ("ejecutando la
ventana"): the build's share. F5 again ends the window before the next run.
Readings are taken every millisecond or so.

Prints every run, then the median, least and most of the whole and of the
build's share.

Usage: python3 tools/measure/run_time.py [--runs 9] [--tree x86_64]
"""

import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from checks import Failure  # noqa: E402
from session import Xvfb  # noqa: E402
from xlib import Display  # noqa: E402

RUNNING = "ejecutando la ventana; F5 vuelve"


def children(pid):
    found = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        found.append(int(name))
            except OSError:
                pass
    return found


def poll(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.001)
    raise Failure("timed out waiting for %s" % what)


class Keys:
    """Key presses through XTest on the measuring connection, as a keyboard's."""

    def __init__(self, x):
        self.x, self.xtst = x, ctypes.CDLL("libXtst.so.6")
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.code = x.x.XKeysymToKeycode(x.d, x.x.XStringToKeysym(b"F5"))

    def f5(self):
        for press in (1, 0):
            self.xtst.XTestFakeKeyEvent(self.x.d, self.code, press, 0)
        self.x.x.XSync(self.x.d, 0)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--runs", type=int, default=9)
    p.add_argument("--tree", default="x86_64")
    args = p.parse_args()
    designer = os.path.join(ROOT, "build", args.tree, "src", "clock-disenador")
    if not os.path.exists(designer):
        sys.exit("%s is missing: scripts/build.sh %s" % (designer, args.tree))
    work = tempfile.mkdtemp(prefix="clock-run-time-")
    server = proc = None
    try:
        shutil.copy(os.path.join(ROOT, "tests", "data", "disenador", "ventana.cpp"), work)
        server = Xvfb(work)
        x = Display(server.name)
        keys = Keys(x)
        out_path = os.path.join(work, "stdout")
        out = open(out_path, "wb")
        env = dict(os.environ, DISPLAY=server.name, SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([designer, "ventana.cpp"], cwd=work, env=env, stdout=out,
                                stdin=subprocess.DEVNULL)

        def lines():
            with open(out_path, "rb") as f:
                return f.read().decode("utf-8", "replace").splitlines()

        top = poll(lambda: next((w for w in x.windows_of(proc.pid) if x.viewable(w)), None), 10, "the designer")
        # The pointer over the designer, right of and below where the built window opens.
        pos = x.position(top)
        w, h = x.size(top)
        subprocess.run(["xdotool", "mousemove", str(pos[0] + w - 10), str(pos[1] + h - 10)],
                       env=env, check=True)
        print("%s on %s: F5 to the built window viewable, %d runs" % (designer, server.name, args.runs))
        totals, builds = [], []
        for run in range(args.runs):
            said = lines().count(RUNNING)
            start = time.monotonic()
            keys.f5()
            built = None
            while True:
                now = time.monotonic()
                if built is None and lines().count(RUNNING) > said:
                    built = now - start
                kids = children(proc.pid)
                if kids and any(x.viewable(t) for t in x.windows_of(kids[0])):
                    break
                if now - start > 60:
                    raise Failure("no window 60 s after F5")
                time.sleep(0.001)
            total = time.monotonic() - start
            built = built if built is not None else total
            totals.append(total)
            builds.append(built)
            print("  run %d: %.3f s, of which the build %.3f s" % (run + 1, total, built), flush=True)
            keys.f5()
            poll(lambda: not children(proc.pid), 10, "the window's end")
        for name, values in (("F5 to the window", totals), ("the build", builds)):
            print("%-17s median %.3f s, least %.3f, most %.3f" % (name, statistics.median(values), min(values),
                                                                max(values)))
    finally:
        if proc is not None and proc.poll() is None:
            proc.terminate()
            proc.wait(10)
        if server is not None:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
