"""The clock on a dense screen: the X server announces Xft.dpi as a desktop
of X11 does (`xrdb` puts it in the root window's RESOURCE_MANAGER), and the
window is shown that many times 96 dpi larger, rounded down, each pixel of
the 1x frame a square: the golden frame of the same frozen time, enlarged.
The mouse is brought back to the 1x picture, so the enlarged EXIT ends it.
On classic SDL the graphics layer enlarges; over sdl12-compat, SDL2 does.
"""

import os
import sys
import time

from cases import case, main
from checks import check, wait_until
from clockface import HEIGHT, WIDTH
from images import Image, diff_image
from processes import SDL_EXPECTED
from session import Session

FROZEN = "2026-12-22 10:09:30"
# A screen that holds the window at 3x whole, so that all of it can be read back.
SCREEN = "1600x900x24"
SCREEN_SIZE = (1600, 900)
GOLDEN = "clock-2026-12-22-10-09-30.png"


def enlarged(img, n):
    """The picture with each pixel an n x n square."""
    rows = []
    for y in range(img.height):
        row = img.rgb[y * img.width * 3:(y + 1) * img.width * 3]
        wide = b"".join(row[i:i + 3] * n for i in range(0, len(row), 3))
        rows.append(wide * n)
    return Image(img.width * n, img.height * n, b"".join(rows))


def dense_clock(s, dpi, env=None):
    """A clock at the frozen time on a server that announces dpi."""
    s.x.set_resources("Xft.dpi:\t%s\n" % dpi)
    clock = s.launch(faketime=FROZEN, env=env)
    clock.find_windows()
    return clock


def check_shows(ctx, s, clock, n, what):
    """The window and the picture SDL draws in are n times 480 x 180 and
    show the golden frame enlarged n times; the mismatch is written out."""
    size = (WIDTH * n, HEIGHT * n)
    expected = enlarged(Image.load(os.path.join(ctx.data, GOLDEN)), n)
    seen = {}

    def shown():
        win = clock.drawing_window()
        sizes = (s.x.size(clock.top), None if win is None else s.x.size(win))
        seen["sizes"] = sizes
        if sizes != (size, size):
            return None
        seen["picture"] = clock.screenshot(size=size)
        return seen["picture"].rgb == expected.rgb

    try:
        wait_until(shown, 10, "the %dx%d frame" % size)
    except AssertionError:
        check(seen.get("sizes") == (size, size), "%s: the window and its picture are %s, expected %s"
              % (what, seen.get("sizes"), size))
        check("picture" in seen, "%s: no picture of the window could be read" % what)
        stem = os.path.join(ctx.out, "scale-%d-%s" % (n, what.replace(" ", "-")))
        seen["picture"].save(stem + ".actual.png")
        diff_image(expected, seen["picture"]).save(stem + ".diff.png")
        check(False, "%s: the picture is not %s enlarged %d times; wrote %s.actual.png and .diff.png"
              % (what, GOLDEN, n, stem))


def click(clock, x, y):
    clock.point(x, y)
    clock.xdotool("click", 1)


# (dpi, environment, scale): Xft.dpi / 96 rounded down, and how a user keeps 1x.
SCALES = [("192", None, 2), ("288", None, 3), ("144", None, 1), ("192", {"OBJETOS_ESCALA": "1"}, 1)]

for _dpi, _env, _n in SCALES:
    def scale_case(dpi=_dpi, env=_env, n=_n):
        name = "Xft.dpi %s%s: a %dx%d window showing the frame enlarged %d times" % (
            dpi, "".join(", %s=%s" % kv for kv in (env or {}).items()), WIDTH * n, HEIGHT * n, n)

        @case(name)
        def scaled(ctx):
            with Session(ctx, screen=SCREEN) as s:
                clock = dense_clock(s, dpi, env)
                check_shows(ctx, s, clock, n, "at %s dpi" % dpi)
                clock.key("Escape")
                check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
    scale_case()


@case("Xft.dpi 192: a click where EXIT is at 1x misses; one on the doubled EXIT ends it with 0")
def doubled_exit(ctx):
    with Session(ctx, screen=SCREEN) as s:
        clock = dense_clock(s, 192)
        check_shows(ctx, s, clock, 2, "before the clicks")
        # (150, 150) lies on the 1x button but is (75, 75) of the picture.
        click(clock, 150, 150)
        time.sleep(0.3)
        clock.check_alive("a click at (150, 150) of the doubled window")
        # (300, 304) is the button's (150, 152).
        click(clock, 300, 304)
        code = clock.wait_exit()
        check(code == 0, "exit code %s after the click on the doubled EXIT" % code)


@case("Xft.dpi 192: F1, F2, F1, F2 keep it running; F1 goes full screen on classic SDL, F2 is doubled again")
def keys_doubled(ctx):
    with Session(ctx, screen=SCREEN) as s:
        clock = dense_clock(s, 192)
        check_shows(ctx, s, clock, 2, "at start")
        for key in ("F1", "F2", "F1", "F2"):
            clock.key(key)
            time.sleep(0.3)  # F1 and F2 remake the window
            clock.check_alive("key %s" % key)
            if key == "F2":
                check_shows(ctx, s, clock, 2, "after F2")
            elif SDL_EXPECTED == "classic":
                # Xvfb lets classic SDL go full screen: the doubled picture moves
                # into a window of the screen's size (sdl12-compat's full screen
                # waits for a window manager, which there is none of here).
                holder = s.x.size(s.x.parent(clock.drawing_window()))
                check(holder == SCREEN_SIZE, "after F1 the picture lies in a window of %s, not the full "
                      "%dx%d screen" % ((holder,) + SCREEN_SIZE))
        click(clock, 300, 304)
        check(clock.wait_exit() == 0, "exit code %s after the doubled EXIT" % clock.proc.returncode)


if __name__ == "__main__":
    sys.exit(main(__doc__))
