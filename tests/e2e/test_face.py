"""The clock face at pinned times (faketime, TZ=UTC): where each hand ends,
the colours of the two readouts, the raised EXIT button, a second hand
that moves while time runs, and how often the face is repainted."""

import os
import statistics
import sys
import time

from cases import case, main
from checks import check, info
from clockface import SECOND, check_button, check_clock, hand_end, hand_ends, shows_hands
from images import Image
from session import Session

TIME_REGION = (50, 1, 260, 46)    # the time readout's text starts at (50, 1)
DATE_REGION = (30, 46, 260, 100)  # the date readout's at (30, 45)
TIME_RED, DATE_BLUE = (255, 7, 7), (0, 0, 200)


@case("hand rule of the tests themselves matches the documented second-hand ends")
def hand_rule(_ctx):
    # The offsets truncate single-precision products: 5 s ends at (409, 21), not (410, 21).
    for sec, end in ((0, (370, 10)), (15, (450, 90)), (30, (370, 170)), (45, (290, 90)),
                     (5, (409, 21)), (25, (410, 159)), (35, (331, 159))):
        got = hand_end(270 - 6 * sec, 80)
        check(got == end, "second hand at %d s: the rule gives %s, expected %s" % (sec, got, end))
    for hms, end in (((0, 0, 0), (370, 40)), ((12, 0, 0), (370, 40)), ((23, 59, 59), (370, 41)),
                     ((6, 30, 0), (358, 138))):
        got = hand_ends(*hms)[2][1]
        check(got == end, "hour hand at %02d:%02d:%02d: the rule gives %s, expected %s" % (hms + (got, end)))


def readouts(img, where):
    for (colour, region, name), (other, other_name) in (
            ((TIME_RED, TIME_REGION, "time"), (DATE_BLUE, "date blue")),
            ((DATE_BLUE, DATE_REGION, "date"), (TIME_RED, "time red"))):
        n = img.count(colour, *region)
        check(n >= 200, "%sthe %s readout's region %s has %d pixels of %s, expected hundreds"
              % (where, name, region, n, colour))
        n = img.count(other, *region)
        check(n == 0, "%sthe %s readout's region %s has %d pixels of the %s" % (where, name, region, n, other_name))


FROZEN_TIMES = [(10, 9, 30), (10, 9, 15), (10, 9, 45), (6, 30, 0), (23, 59, 59), (0, 0, 5)]

for _hms in FROZEN_TIMES:
    def face_case(hms=_hms):
        @case("face at %02d:%02d:%02d (frozen): hand ends, readout colours, raised EXIT button" % hms)
        def run(ctx):
            with Session(ctx) as s:
                clock = s.launch(faketime="2026-12-22 %02d:%02d:%02d" % hms)
                img = clock.wait_frame()
                where = "at %02d:%02d:%02d: " % hms
                check_clock(img, *hms, where=where)
                readouts(img, where)
                clock.key("Escape")
                check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
    face_case()


def shown_second(img, h, m):
    """The seconds s (at h:m:s, minutes not passing) whose three hand ends all show."""
    return [sec for sec in range(60) if shows_hands(img, h, m, sec)]


def date_as_golden(ctx, img, day, where):
    """The date readout as in the golden frame of that day at 10:09:30 (test_golden.py)."""
    golden = Image.load(os.path.join(ctx.data, "clock-%s-10-09-30.png" % day))
    x1, y1, x2, y2 = DATE_REGION
    differ = sum(1 for y in range(y1, y2) for x in range(x1, x2) if img.pixel(x, y) != golden.pixel(x, y))
    check(differ == 0, "%sthe date readout's region %s differs from the golden of %s in %d pixels"
          % (where, DATE_REGION, day, differ))


# The second day is past 2038-01-19, where a 32-bit time_t ends.
RUNNING_DAYS = ["2026-12-22", "2040-06-01"]

for _day in RUNNING_DAYS:
    def running_case(day=_day):
        @case("running time from %s 10:09:30: the second hand moves between two pictures 2 s apart, "
              "the date stays" % day)
        def second_hand_moves(ctx):
            with Session(ctx) as s:
                clock = s.launch(faketime="@%s 10:09:30" % day)
                first = clock.wait_frame()
                time.sleep(2.0)
                second = clock.screenshot()
                s1, s2 = shown_second(first, 10, 9), shown_second(second, 10, 9)
                check(len(s1) == 1 and len(s2) == 1, "cannot tell the second from the hands: %s, then %s" % (s1, s2))
                s1, s2 = s1[0], s2[0]
                info("the hands showed 10:09:%02d, then 10:09:%02d" % (s1, s2))
                check(30 <= s1 <= 31 and 1 <= s2 - s1 <= 3,
                      "seconds %d then %d, expected about 30 and 2 later" % (s1, s2))
                end = hand_end(270 - 6 * s1, 80)
                check(second.pixel(*end) != SECOND, "the second hand's old end %s is still %s" % (end, SECOND))
                check(first.rgb != second.rgb, "the two pictures are the same")
                check_button(second, "second picture: ")
                readouts(second, "second picture: ")
                for img, where in ((first, "first picture: "), (second, "second picture: ")):
                    date_as_golden(ctx, img, day, where)
                clock.key("Escape")
                check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
    running_case()


# Without input the face is repainted every 51 ticks of 19 ms, about once a
# second. libfaketime's "i" form steps the clock's time 2 s at every reading,
# so every repaint shows a new second and the face changes at each one: the
# interval between two changes is the repaint period, in real time (its rate
# form, "x", would also shorten the tick's sleeps). The median of several
# intervals stands a few late repaints on a loaded machine; the bounds take
# a tick of 19 ms with room, and neither one of 38 ms nor 51 of 9 ms.
REPAINT_PERIOD = (0.8, 1.5)
REPAINTS = 9


@case("repaint period: with the time stepping 2 s a reading, the face changes about once a second")
def repaint_period(ctx):
    with Session(ctx) as s:
        clock = s.launch(faketime="@2026-12-22 10:09:30 i2,0")
        last = clock.wait_frame().rgb
        changes = []
        start = time.monotonic()
        deadline = start + REPAINTS * REPAINT_PERIOD[1] * 2 + 5
        while len(changes) < REPAINTS and time.monotonic() < deadline:
            img = clock.screenshot()
            now = time.monotonic()
            if img.rgb != last:
                changes.append(now)
                last = img.rgb
            time.sleep(0.005)
        check(len(changes) == REPAINTS, "the face changed %d times in %.0f s, expected %d"
              % (len(changes), time.monotonic() - start, REPAINTS))
        intervals = [b - a for a, b in zip(changes, changes[1:])]
        period = statistics.median(intervals)
        info("intervals between face changes: %s s; median %.3f s"
             % (" ".join("%.3f" % i for i in intervals), period))
        check(REPAINT_PERIOD[0] <= period <= REPAINT_PERIOD[1],
              "the face changed every %.3f s (median of %d intervals), expected %.1f to %.1f s"
              % (period, len(intervals), REPAINT_PERIOD[0], REPAINT_PERIOD[1]))
        clock.key("Escape")
        check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)


if __name__ == "__main__":
    sys.exit(main(__doc__))
