#!/usr/bin/env python3
"""Draws the clock's icon: a round dial with twelve marks and three hands.

One list of shapes, on a 256 x 256 grid, gives both the scalable icon
(clock.svg) and its PNG sizes, which are rasterised here with an analytic
edge coverage so that no SVG renderer is needed. The output is deterministic:
running the script again writes the same bytes, and the files it writes are
committed under assets/icons/.

Usage: tools/draw/draw_icon.py [--out FOLDER]   (default: assets/icons)
"""

import argparse
import math
import os
import re
import struct
import sys
import zlib

GRID = 256
CENTRE = GRID / 2

BEZEL = (0x2E, 0x34, 0x36)
FACE = (0xF7, 0xF3, 0xE8)
INK = (0x2E, 0x34, 0x36)
# The hands in the clock's own colours: a dark hour hand, a red minute hand
# (red as the time readout) and a blue second hand (blue as the date).
RED = (0xD0, 0x20, 0x20)
BLUE = (0x20, 0x4A, 0xC0)


def polar(radius, turn):
    """A point at `radius` from the centre, `turn` of a full turn clockwise from 12."""
    angle = 2 * math.pi * turn
    return (CENTRE + radius * math.sin(angle), CENTRE - radius * math.cos(angle))


def shapes():
    """The icon, back to front: ("disc", colour, (cx, cy), r) and ("bar", colour, a, b, width)."""
    out = [
        ("disc", BEZEL, (CENTRE, CENTRE), 120),
        ("disc", FACE, (CENTRE, CENTRE), 104),
    ]
    for hour in range(12):
        major = hour % 3 == 0
        inner = 76 if major else 84
        out.append(("bar", INK, polar(inner, hour / 12), polar(94, hour / 12), 12 if major else 6))
    # Ten past ten, the hands apart and the dial's top left free; the second
    # hand at forty seconds, with a short tail through the centre.
    out.append(("bar", INK, (CENTRE, CENTRE), polar(56, (10 + 10 / 60) / 12), 16))
    out.append(("bar", RED, (CENTRE, CENTRE), polar(82, 10 / 60), 10))
    out.append(("bar", BLUE, polar(-22, 40 / 60), polar(88, 40 / 60), 5))
    out.append(("disc", BLUE, (CENTRE, CENTRE), 10))
    return out


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def svg(items):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{GRID}" height="{GRID}" '
        f'viewBox="0 0 {GRID} {GRID}">',
        "  <title>clock</title>",
    ]
    for item in items:
        if item[0] == "disc":
            _, colour, (cx, cy), r = item
            lines.append(f'  <circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{hex_colour(colour)}"/>')
        else:
            _, colour, (x1, y1), (x2, y2), width = item
            lines.append(
                f'  <line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" '
                f'stroke="{hex_colour(colour)}" stroke-width="{width:g}" stroke-linecap="round"/>'
            )
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def distance(item, x, y):
    """Signed distance, in grid units, from (x, y) to the shape's edge (negative inside)."""
    if item[0] == "disc":
        _, _, (cx, cy), r = item
        return math.hypot(x - cx, y - cy) - r
    _, _, (x1, y1), (x2, y2), width = item
    dx, dy = x2 - x1, y2 - y1
    t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) - width / 2


def bounds(item):
    if item[0] == "disc":
        _, _, (cx, cy), r = item
        return cx - r, cy - r, cx + r, cy + r
    _, _, (x1, y1), (x2, y2), width = item
    h = width / 2
    return min(x1, x2) - h, min(y1, y2) - h, max(x1, x2) + h, max(y1, y2) + h


def raster(items, size):
    """RGBA rows of the icon at size x size, each shape laid over the ones before."""
    scale = size / GRID
    colour = [[0.0, 0.0, 0.0] for _ in range(size * size)]
    alpha = [0.0] * (size * size)
    for item in items:
        x0, y0, x1, y1 = bounds(item)
        first_col, last_col = max(0, int(x0 * scale) - 1), min(size, int(x1 * scale) + 2)
        first_row, last_row = max(0, int(y0 * scale) - 1), min(size, int(y1 * scale) + 2)
        rgb = [c / 255 for c in item[1]]
        for row in range(first_row, last_row):
            for col in range(first_col, last_col):
                # The part of the pixel the shape covers, from the distance of
                # the pixel's centre to the edge, in pixels.
                d = distance(item, (col + 0.5) / scale, (row + 0.5) / scale) * scale
                cover = min(1.0, max(0.0, 0.5 - d))
                if cover == 0.0:
                    continue
                i = row * size + col
                below = alpha[i] * (1 - cover)
                out = cover + below
                colour[i] = [(s * cover + c * below) / out for s, c in zip(rgb, colour[i])]
                alpha[i] = out
    rows = []
    for row in range(size):
        line = bytearray()
        for col in range(size):
            i = row * size + col
            line += bytes(round(c * 255) for c in colour[i]) + bytes([round(alpha[i] * 255)])
        rows.append(bytes(line))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9))
            + chunk(b"IEND", b""))


def sizes(source):
    """The PNG sizes: CLOCK_ICON_SIZES of the source tree's CMakeLists.txt, which the clock
    carries and the install puts in the icon theme."""
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"^set\(CLOCK_ICON_SIZES ([0-9 ]+)\)$", f.read(), re.MULTILINE)
    if found is None:
        raise SystemExit("CMakeLists.txt sets no CLOCK_ICON_SIZES")
    return [int(size) for size in found.group(1).split()]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "icons"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    items = shapes()
    with open(os.path.join(args.out, "clock.svg"), "w", encoding="utf-8") as f:
        f.write(svg(items))
    for size in sizes(os.path.join(here, "..", "..")):
        with open(os.path.join(args.out, f"clock-{size}.png"), "wb") as f:
            f.write(png(raster(items, size), size))


if __name__ == "__main__":
    sys.exit(main())
