"""The EXIT button (100,140)-(200,164) under real pointer input: a left press
strictly inside ends the clock with 0, at once, before any release; presses
on its outline, with the right button, or released on it after starting
outside do nothing."""

import sys
import time

from cases import case, main
from checks import check
from clockface import check_clock
from session import Session

FROZEN = "2026-12-22 10:09:30"
HMS = (10, 9, 30)


def press(x, y, button=1):
    return [("point", x, y), ("mousedown", button)]


def release(x, y, button=1):
    return [("point", x, y), ("mouseup", button)]


# (what, pointer steps, whether the clock ends). A press that ends it has no
# release after it, but for the drag: the press alone must do it.
CASES = [
    ("left press at (150, 150)", press(150, 150), True),
    ("left press at (101, 141), the top-left inside corner", press(101, 141), True),
    ("left press at (199, 163), the bottom-right inside corner", press(199, 163), True),
    ("left press dragged off the button before its release", press(150, 150) + release(300, 100), True),
    ("left click on the left outline (100, 150)", press(100, 150) + release(100, 150), False),
    ("left click on the right outline (200, 150)", press(200, 150) + release(200, 150), False),
    ("left click on the top outline (150, 140)", press(150, 140) + release(150, 140), False),
    ("left click on the bottom outline (150, 164)", press(150, 164) + release(150, 164), False),
    ("right click at (150, 150)", press(150, 150, 3) + release(150, 150, 3), False),
    ("middle click at (150, 150)", press(150, 150, 2) + release(150, 150, 2), False),
    ("left press at (300, 100) released on the button at (150, 150)", press(300, 100) + release(150, 150), False),
]


def mouse_case(what, steps, ends):
    @case("mouse: %s %s" % (what, "ends the clock with 0" if ends else "does nothing"))
    def run(ctx):
        with Session(ctx) as s:
            clock = s.launch(faketime=FROZEN)
            clock.wait_frame()
            for step in steps:
                if step[0] == "point":
                    clock.point(step[1], step[2])
                else:
                    clock.xdotool(step[0], step[1])
            if ends:
                code = clock.wait_exit(3)
                check(code == 0, "exit code %s, expected 0" % code)
                return
            time.sleep(0.2)  # ten ticks of the loop
            clock.check_alive(what)
            check_clock(clock.screenshot(), *HMS, where="afterwards: ")
            clock.key("Escape")
            check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)


for _case in CASES:
    mouse_case(*_case)


if __name__ == "__main__":
    sys.exit(main(__doc__))
