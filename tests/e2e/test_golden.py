"""Whole frames of the real clock at frozen times, compared pixel for pixel
with the stored pictures tests/data/e2e/clock-<date>-<time>.png: the time of
the README's screenshot, and two past 2038-01-19, where a 32-bit time_t ends.
Both builds, 32-bit and 64-bit, must give these same frames.

On a mismatch the actual frame and a diff (differing pixels in magenta over
a dimmed copy of the golden) are written to the --out folder, and the
failure says where. To write the golden anew, from the repository root:

    cmake --build build/x86_64 --target e2e-golden-update

which runs this script with --update on that tree's clock (any tree: the
32-bit and 64-bit frames are the same).
"""

import os
import subprocess
import sys

from cases import case, main
from checks import check, info
from images import Image, diff_image
from session import Session

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "draw", "screenshot.py")

FROZEN = "2026-12-22 10:09:30"
# The dates of the 32-bit build's time_t: a date two years past its end, and a far one.
FROZEN_TIMES = [FROZEN, "2040-06-01 10:09:30", "2100-02-28 23:59:59"]


def golden_name(when):
    return "clock-%s.png" % when.replace(" ", "-").replace(":", "-")


for _when in FROZEN_TIMES:
    def golden_case(when=_when):
        @case("golden frame at %s (frozen), pixel for pixel" % when)
        def golden(ctx):
            with Session(ctx) as s:
                clock = s.launch(faketime=when)
                clock.wait_frame()
                frame = clock.screenshot()
                clock.key("Escape")
                check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
            path = os.path.join(ctx.data, golden_name(when))
            if ctx.update:
                frame.save(path)
                info("wrote %s" % path)
                return
            compare(ctx, frame, golden_name(when), "")
    golden_case()


def compare(ctx, frame, golden, tag):
    path = os.path.join(ctx.data, golden)
    check(os.path.exists(path), "no golden %s: write it with --update" % path)
    expected = Image.load(path)
    check((expected.width, expected.height) == (frame.width, frame.height),
          "the golden is %dx%d, the frame %dx%d" % (expected.width, expected.height, frame.width, frame.height))
    if expected.rgb == frame.rgb:
        return
    differ = [(i // 3 % frame.width, i // 3 // frame.width) for i in range(0, len(frame.rgb), 3)
              if frame.rgb[i:i + 3] != expected.rgb[i:i + 3]]
    stem = os.path.join(ctx.out, golden[:-4] + tag)
    frame.save(stem + ".actual.png")
    diff_image(expected, frame).save(stem + ".diff.png")
    x, y = differ[0]
    check(False, "%d pixels differ from %s, the first at (%d, %d): %s, expected %s; wrote %s.actual.png "
          "and %s.diff.png" % (len(differ), path, x, y, frame.pixel(x, y), expected.pixel(x, y), stem, stem))


@case("tools/draw/screenshot.py at 10:09:30 writes the golden frame")
def screenshot_script(ctx):
    if ctx.update:
        info("skipped: --update writes the golden only")
        return
    out = os.path.join(ctx.out, "screenshot.png")
    if os.path.exists(out):
        os.remove(out)
    pin = ["--timepin", ctx.timepin] if ctx.timepin else []
    run = subprocess.run([sys.executable, SCRIPT, "--clock", ctx.clock, "--assets", ctx.assets, *pin,
                          "--time", FROZEN, "-o", out], capture_output=True, text=True, timeout=30)
    check(run.returncode == 0, "the script ended with %d: %s" % (run.returncode, run.stderr.strip()))
    compare(ctx, Image.load(out), golden_name(FROZEN), ".script")


if __name__ == "__main__":
    sys.exit(main(__doc__))
