#!/usr/bin/env python3
"""Draws assets/reloj.jpg, the 480x180 picture the clock window shows behind
everything it paints itself.

The picture is a soft blue-grey vertical gradient with three calm areas laid
out under what the program draws on top each second:
  * a light ivory panel hanging from the top edge on the left, behind the red
    time readout at (50, 1) and the blue date readout at (30, 45);
  * a faint recessed plate behind the EXIT button at (100, 140)-(200, 164);
  * a light dial face centred on (370, 90) with a rim ring at radius ~84 and
    twelve hour marks.  The hands are 1-px lines up to 80 px long, so the face
    stays pale and plain inside the marks.

The hour marks sit exactly on the pixels the program's dial routine uses: it
works in single precision and truncates the offsets toward zero, which this
script emulates by round-tripping values through a C float.

Everything is written as an ImageMagick MVG drawing over a gradient and
rendered with `convert`.  No colour comes near cyan (0, 255, 255), which the
program treats as transparent.  Run from the repository root:

    python3 tools/draw/draw_background.py
"""

import math
import os
import struct
import subprocess
import sys

WIDTH, HEIGHT = 480, 180
QUALITY = 92
OUTPUT = os.path.join("assets", "reloj.jpg")

# Dial geometry shared with the program.
CX, CY = 370, 90
MARK_OUTER, MARK_INNER = 80.0, 70.0

# Palette: muted blue-grey surroundings, warm light surfaces, dark marks.
SKY_TOP = "#7d8ba0"
SKY_BOTTOM = "#4c586c"
PANEL_FILL = "#f4f1e8"
PANEL_EDGE = "#c9c2b0"
PLATE_FILL = "#42505f"
PLATE_EDGE = "#6d7a8c"
FACE_FILL = "#f7f5ef"
FACE_SHADE = "#ebe7dc"
RIM_OUTER = "#2f3744"
RIM_INNER = "#8d96a4"
MARK = "#262a33"
SHADOW = "rgba(20,24,32,0.35)"


def f32(x):
    """Rounds a double to the nearest single-precision value."""
    return struct.unpack("f", struct.pack("f", x))[0]


def hour_marks():
    """Yields the twelve mark lines (x0, y0, x1, y1), inner end first."""
    for step in range(12):
        a = step * 30
        r = f32(a * 3.1416 / 180)
        c, s = f32(math.cos(r)), f32(math.sin(r))
        ox, oy = int(f32(c * MARK_OUTER)), int(f32(s * MARK_OUTER))
        ix, iy = int(f32(c * MARK_INNER)), int(f32(s * MARK_INNER))
        yield (CX - ix, CY + iy, CX - ox, CY + oy)


def circle(cx, cy, r):
    return "circle %g,%g %g,%g" % (cx, cy, cx + r, cy)


def mvg():
    d = ["viewbox 0 0 %d %d" % (WIDTH, HEIGHT)]

    # Readout panel: hangs from the top edge so only its lower corners show.
    # A soft drop shadow first, then the panel and a thin warm outline.
    d += ["push graphic-context",
          "stroke none", "fill %s" % SHADOW,
          "roundrectangle 20,-16 254,98 14,14",
          "pop graphic-context",
          "push graphic-context",
          "fill %s" % PANEL_FILL, "stroke %s" % PANEL_EDGE, "stroke-width 1.5",
          "roundrectangle 18,-16 251,95 14,14",
          "pop graphic-context"]

    # Plate behind the EXIT button: slightly darker than the gradient and
    # well clear of the button, so the grey face stands out on a quiet field.
    d += ["push graphic-context",
          "fill %s" % PLATE_FILL, "stroke %s" % PLATE_EDGE, "stroke-width 1",
          "roundrectangle 88,131 212,173 8,8",
          "pop graphic-context"]

    # Dial: shadow, dark outer rim, lighter inner bevel, then the face with a
    # gentle shading ring near its edge.
    d += ["push graphic-context", "stroke none",
          "fill %s" % SHADOW, circle(CX + 2, CY + 2, 87),
          "fill %s" % RIM_OUTER, circle(CX, CY, 87),
          "fill %s" % RIM_INNER, circle(CX, CY, 84),
          "fill %s" % FACE_SHADE, circle(CX, CY, 82),
          "fill %s" % FACE_FILL, circle(CX, CY, 78),
          "pop graphic-context"]

    # Hour marks: 3-px strokes centred on the program's own mark lines.
    # MVG puts pixel centres at integer coordinates, so the line between two
    # integer points covers exactly the pixels the program would set.
    d += ["push graphic-context", "fill none",
          "stroke %s" % MARK, "stroke-width 3", "stroke-linecap butt"]
    d += ["line %d,%d %d,%d" % m for m in hour_marks()]
    d += ["pop graphic-context"]

    # A small hub where the hands meet.
    d += ["push graphic-context", "stroke none",
          "fill %s" % MARK, circle(CX, CY, 3),
          "pop graphic-context"]
    return "\n".join(d) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, OUTPUT)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    # The drawing goes on the command line: Debian's ImageMagick policy
    # refuses to read "@file" arguments.
    subprocess.run(
        ["convert", "-size", "%dx%d" % (WIDTH, HEIGHT),
         "gradient:%s-%s" % (SKY_TOP, SKY_BOTTOM),
         "-draw", mvg(),
         "-strip", "-sampling-factor", "4:4:4", "-quality", str(QUALITY),
         out],
        check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
