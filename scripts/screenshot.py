#!/usr/bin/env python3
"""Makes the README's screenshot: runs the real clock of a build tree under a
private Xvfb at a frozen time (faketime, TZ=UTC) and writes its window's
480x180 pixels as a PNG. Needs Xvfb, xdotool and faketime (scripts/setup.sh);
a 32-bit tree's time is pinned by its own tools/timepin library.

From the repository root:

    python3 scripts/screenshot.py build/x86_64            # writes docs/screenshot.png
    python3 scripts/screenshot.py build/i386 --time "2026-12-22 10:09:30" -o /tmp/shot.png
"""

import argparse
import os
import sys
import types

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import Failure, Session  # noqa: E402


def screenshot(clock, assets, timepin, when, out):
    ctx = types.SimpleNamespace(clock=os.path.abspath(clock), assets=os.path.abspath(assets),
                                timepin=os.path.abspath(timepin))
    with Session(ctx) as s:
        run = s.launch(faketime=when)
        frame = run.wait_frame()
        run.key("Escape")
        code = run.wait_exit()
        if code != 0:
            raise Failure("the clock ended with %s" % code)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    frame.save(out)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("build", nargs="?", default=os.path.join(ROOT, "build", "x86_64"),
                   help="a configured and built tree (default build/x86_64)")
    p.add_argument("--time", default="2026-12-22 10:09:30", help="the frozen local time shown, in UTC")
    p.add_argument("-o", "--out", default=os.path.join(ROOT, "docs", "screenshot.png"), help="the PNG to write")
    p.add_argument("--clock", help="the program, if not <build>/src/clock")
    p.add_argument("--assets", help="the asset folder, if not <build>/assets")
    p.add_argument("--timepin", help="a 32-bit program's time-pinning library, if not "
                   "<build>/tools/timepin/libtimepin.so")
    args = p.parse_args()
    clock = args.clock or os.path.join(args.build, "src", "clock")
    assets = args.assets or os.path.join(args.build, "assets")
    timepin = args.timepin or os.path.join(args.build, "tools", "timepin", "libtimepin.so")
    for path in (clock, assets):
        if not os.path.exists(path):
            sys.exit("%s is missing: configure and build the tree first" % path)
    try:
        screenshot(clock, assets, timepin, args.time, args.out)
    except Failure as e:
        sys.exit("screenshot failed: %s" % e)
    print("wrote %s" % args.out)


if __name__ == "__main__":
    main()
