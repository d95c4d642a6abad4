"""The readouts across a daylight-saving change while the clock runs: with
the zone Europe/Madrid and time running from two seconds before the change,
the frames go from the local time before it to the local time after it from
one repaint to the next (a repaint comes about once a second), and the first
frame after it is the whole frame of a clock frozen at that local time. The
zone is named in TZ, or given as the path of its zone file, read as
/etc/localtime is. The start is given as an offset in seconds from the real
time, which names the first of the two 02:59:58 of a fall-back night and
needs no date read back (libfaketime's FAKETIME_FMT=%s hangs a program
under AddressSanitizer, whose strptime it then calls)."""

import calendar
import sys
import time

from cases import case, main
from checks import check, info
from clockface import shows_hands
from images import diff_image
from session import Session

ZONE = "Europe/Madrid"
ZONE_FILE = ":/usr/share/zoneinfo/" + ZONE
# (change, TZ, the day, the change's instant in UTC, the local time a second
# before it, the local time at it). The changes of 2040 are past 2038-01-19,
# where a 32-bit time_t ends, and past the zone file's table of changes,
# where the C library takes them from the file's closing rule.
CHANGES = [
    ("spring forward, 02:00 CET is 03:00 CEST", ZONE, "2026-03-29", "01:00:00", "01:59:59", "03:00:00"),
    ("fall back, 03:00 CEST is 02:00 CET", ZONE, "2026-10-25", "01:00:00", "02:59:59", "02:00:00"),
    ("spring forward, 02:00 CET is 03:00 CEST", ZONE_FILE, "2040-03-25", "01:00:00", "01:59:59", "03:00:00"),
    ("fall back, 03:00 CEST is 02:00 CET", ZONE_FILE, "2040-10-28", "01:00:00", "02:59:59", "02:00:00"),
]
LOOK_FOR = 6.0  # seconds of frames, from a start two seconds before the change


def seconds_of(hms):
    h, m, s = (int(v) for v in hms.split(":"))
    return h * 3600 + m * 60 + s


def hms_of(seconds):
    return seconds // 3600 % 24, seconds // 60 % 60, seconds % 60


def shown(img, candidates):
    """The candidates, (h, m, s), whose three hand ends all show in the picture."""
    return [hms for hms in candidates if shows_hands(img, *hms)]


def frames_across(clock, candidates):
    """The indices of the candidates shown by the distinct frames of a running
    clock, until one past the change's second shows or LOOK_FOR runs out."""
    seen, last = [], None
    deadline = time.monotonic() + LOOK_FOR
    while time.monotonic() < deadline and (not seen or seen[-1][0] < 3):
        img = clock.screenshot()
        if img.rgb != last:
            last = img.rgb
            found = shown(img, candidates)
            check(len(found) == 1, "a frame shows %s of the local times %s" % (found or "none", candidates))
            seen.append((candidates.index(found[0]), img))
        time.sleep(0.05)
    return seen


for _change in CHANGES:
    def change_case(change=_change):
        name, tz, day, utc, before, after = change

        @case("TZ=%s, %s %s: the readouts follow it from one repaint to the next" % (tz, day, name))
        def follows(ctx):
            start = calendar.timegm(time.strptime("%s %s" % (day, utc), "%Y-%m-%d %H:%M:%S")) - 2
            # Two seconds before the change, the one before it, then the change and three after.
            candidates = [hms_of(seconds_of(before) - 1), hms_of(seconds_of(before))]
            candidates += [hms_of(seconds_of(after) + k) for k in range(4)]
            with Session(ctx) as s:
                clock = s.launch(faketime="%+d" % (start - int(time.time())), env={"TZ": tz})
                clock.wait_frame()
                seen = frames_across(clock, candidates)
                clock.key("Escape")
                check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
                order = [candidates[i] for i, _ in seen]
                info("frames showed %s" % ", ".join("%02d:%02d:%02d" % hms for hms in order))
                indices = [i for i, _ in seen]
                check(indices == sorted(indices), "the frames went back in time: %s" % order)
                check(indices[0] < 2, "no frame showed the time before the change: %s" % order)
                check(indices[-1] >= 3, "no frame showed the second after the change in %.0f s: %s"
                      % (LOOK_FOR, order))
                first_after = next((i, img) for i, img in seen if i >= 2)
                # The first repaint after the change: at most a second after it.
                check(first_after[0] <= 3, "the first frame after the change showed %02d:%02d:%02d, "
                      "more than a second after %s" % (candidates[first_after[0]] + (after,)))
                # The same local time, frozen in UTC, draws the same frame: both readouts and the hands.
                hms = candidates[first_after[0]]
                frozen = s.launch(faketime="%s %02d:%02d:%02d" % ((day,) + hms))
                expected = frozen.wait_frame()
                frozen.key("Escape")
                check(frozen.wait_exit() == 0, "exit code %s after Escape" % frozen.proc.returncode)
                differ = sum(1 for a, b in zip(expected.rgb[0::3], first_after[1].rgb[0::3]) if a != b)
                if expected.rgb != first_after[1].rgb:
                    diff_image(expected, first_after[1]).save("%s/zone-%s.diff.png" % (ctx.out, day))
                check(expected.rgb == first_after[1].rgb,
                      "the frame at %02d:%02d:%02d %s differs from a clock's frozen there in UTC (%d pixels "
                      "differ in red; wrote %s/zone-%s.diff.png)" % (hms + (tz, differ, ctx.out, day)))
    change_case()


if __name__ == "__main__":
    sys.exit(main(__doc__))
