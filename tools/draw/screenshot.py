#!/usr/bin/env python3
"""Makes the README's screenshot: runs the real clock of a build tree under a
private Xvfb at a frozen time (faketime, TZ=UTC) and writes its window's
480x180 pixels as a PNG. Needs Xvfb, xdotool and faketime (scripts/setup.sh);
a 32-bit tree's time is pinned by its own tools/timepin library.
With --designer, the developer docs' picture of the window designer instead:
clock-disenador on the example window of tests/data/disenador, its EXIT
button selected, 760x300 pixels.

From the repository root:

    python3 tools/draw/screenshot.py build/x86_64            # writes docs/screenshot.png
    python3 tools/draw/screenshot.py build/i386 --time "2026-12-22 10:09:30" -o /tmp/shot.png
    python3 tools/draw/screenshot.py --designer              # writes docs/disenador.png
"""

import argparse
import os
import shutil
import sys
import types

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from checks import Failure, wait_until  # noqa: E402
from session import Session  # noqa: E402

DESIGNER_SIZE = (760, 300)
# A point on the example's EXIT button, (360, 196) on the canvas at (115, 5).
EXIT_ON_CANVAS = (115 + 400, 5 + 208)


def finish(run, frame, what, out):
    """Escape ends the program, which must end with 0; then the frame is written."""
    run.key("Escape")
    code = run.wait_exit()
    if code != 0:
        raise Failure("%s ended with %s" % (what, code))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    frame.save(out)


def screenshot(clock, assets, timepin, when, out):
    ctx = types.SimpleNamespace(clock=os.path.abspath(clock), assets=os.path.abspath(assets),
                                timepin=os.path.abspath(timepin))
    with Session(ctx) as s:
        run = s.launch(faketime=when)
        finish(run, run.wait_frame(), "the clock", out)


def designer_screenshot(designer, out):
    ctx = types.SimpleNamespace(clock=os.path.abspath(designer), assets=None)
    with Session(ctx) as s:
        shutil.copy(os.path.join(ROOT, "tests", "data", "disenador", "ventana.cpp"), s.dir)
        run = s.launch(cwd=s.dir, args=["ventana.cpp"])
        run.find_windows()
        run.screenshot(size=DESIGNER_SIZE)
        run.point(*EXIT_ON_CANVAS)
        run.xdotool("click", "1")
        def selected():
            """The picture once the selection's magenta frame is round EXIT."""
            img = run.screenshot(size=DESIGNER_SIZE)
            return img if img.pixel(115 + 358, 5 + 194) == (255, 0, 255) else None
        finish(run, wait_until(selected, 5, "the EXIT button selected"), "the designer", out)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("build", nargs="?", default=os.path.join(ROOT, "build", "x86_64"),
                   help="a configured and built tree (default build/x86_64)")
    p.add_argument("--time", default="2026-12-22 10:09:30", help="the frozen local time shown, in UTC")
    p.add_argument("-o", "--out", help="the PNG to write (default docs/screenshot.png, docs/disenador.png)")
    p.add_argument("--designer", action="store_true", help="the window designer instead of the clock")
    p.add_argument("--clock", help="the program, if not <build>/src/clock")
    p.add_argument("--assets", help="the asset folder, if not <build>/assets")
    p.add_argument("--timepin", help="a 32-bit program's time-pinning library, if not "
                   "<build>/tools/timepin/libtimepin.so")
    args = p.parse_args()
    if args.designer:
        designer = os.path.join(args.build, "src", "clock-disenador")
        out = args.out or os.path.join(ROOT, "docs", "disenador.png")
        needed, make = [designer], lambda: designer_screenshot(designer, out)
    else:
        clock = args.clock or os.path.join(args.build, "src", "clock")
        assets = args.assets or os.path.join(args.build, "assets")
        timepin = args.timepin or os.path.join(args.build, "tools", "timepin", "libtimepin.so")
        out = args.out or os.path.join(ROOT, "docs", "screenshot.png")
        needed, make = [clock, assets], lambda: screenshot(clock, assets, timepin, args.time, out)
    for path in needed:
        if not os.path.exists(path):
            sys.exit("%s is missing: configure and build the tree first" % path)
    try:
        make()
    except Failure as e:
        sys.exit("screenshot failed: %s" % e)
    print("wrote %s" % out)


if __name__ == "__main__":
    sys.exit(main())
