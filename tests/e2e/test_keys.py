"""The ways to end the clock (Escape, the close box, SIGTERM, SIGINT) and what the
other keys do: R, F1 and F2 redraw and keep it running, all others nothing; F2
when SDL cannot give the window back ends the clock with exit code 4."""

import os
import signal
import sys
import time

from cases import case, main
from checks import check, info
from clockface import HEIGHT, WIDTH, check_clock
from processes import SDL_EXPECTED, sanitizer_runtime, time_pin
from session import Session

# Frozen time: every frame of the clock is the same, whenever it is drawn.
FROZEN = "2026-12-22 10:09:30"
HMS = (10, 9, 30)

# From the window's going to the process's end the clock waits 500 ms; the
# band is broad, for a loaded machine, and only tells a pause from none.
PAUSE_BAND = (0.4, 2.0)

QUITS = [
    ("Escape", lambda clock: clock.key("Escape")),
    ("close box (WM_DELETE_WINDOW)", lambda clock: clock.close_box()),
    ("SIGTERM", lambda clock: clock.proc.send_signal(signal.SIGTERM)),
    ("SIGINT (Ctrl+C)", lambda clock: clock.proc.send_signal(signal.SIGINT)),
]


def quit_case(name, ask):
    @case("quit by %s: exit 0, about half a second after the window closes" % name)
    def run(ctx):
        with Session(ctx) as s:
            clock = s.launch(faketime=FROZEN)
            clock.wait_frame()
            ask(clock)
            code, pause = clock.quit_timing()
            check(code == 0, "exit code %s, expected 0" % code)
            check(PAUSE_BAND[0] <= pause <= PAUSE_BAND[1],
                  "the process ended %.3f s after its window closed, expected %.1f to %.1f s"
                  % (pause, PAUSE_BAND[0], PAUSE_BAND[1]))
            info("window closed to process end: %.3f s" % pause)


for _name, _ask in QUITS:
    quit_case(_name, _ask)


def still_showing(clock, after):
    clock.check_alive(after)
    check_clock(clock.screenshot(), *HMS, where="after %s: " % after)


@case("keys a, space, Return, F3, Shift_L do nothing: the clock keeps running and showing")
def other_keys(ctx):
    with Session(ctx) as s:
        clock = s.launch(faketime=FROZEN)
        clock.wait_frame()
        for key in ("a", "space", "Return", "F3", "Shift_L"):
            clock.key(key)
            time.sleep(0.15)  # several ticks of the loop
            still_showing(clock, "key %s" % key)
            check(s.x.size(clock.top) == (WIDTH, HEIGHT), "after key %s the window is %s"
                  % (key, s.x.size(clock.top)))
        clock.key("Escape")
        check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)


@case("keys r, F1, F2, F1, F2, Shift+R: still running and drawing; F1 goes full screen, F2 back to 480x180")
def redraw_keys(ctx):
    with Session(ctx) as s:
        clock = s.launch(faketime=FROZEN)
        clock.wait_frame()
        for key in ("r", "F1", "F2", "F1", "F2", "R"):
            clock.key(key)
            time.sleep(0.3)  # F1 and F2 remake the window
            if key == "F1" and SDL_EXPECTED == "sdl12-compat":
                # SDL2 asks the window manager for full screen and scales the
                # picture to it; with none, as here, the window stays black until F2.
                clock.check_alive("key F1")
                info("after F1 the window is %s, %s" % (s.x.size(clock.top), "black" if clock.screenshot().uniform(
                    (0, 0, 0)) else "not black"))
                continue
            still_showing(clock, "key %s" % key)
            if key == "F1":
                # Xvfb lets SDL go full screen: the picture moves into a window of the screen's size.
                holder = s.x.size(s.x.parent(clock.drawing_window()))
                check(holder == (1024, 768), "after F1 the picture lies in a window of %s, not the "
                      "full 1024x768 screen" % (holder,))
            if key == "F2":
                win = clock.drawing_window()
                sizes = (s.x.size(clock.top), s.x.size(win))
                check(sizes == ((WIDTH, HEIGHT),) * 2, "after F2 the window and its child are %s, %s" % sizes)
                check(s.x.position(win) == s.x.position(clock.top), "after F2 the picture is at %s, not at the "
                      "window's corner %s" % (s.x.position(win), s.x.position(clock.top)))
        clock.key("Escape")
        check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
        check(clock.stdout() == "Profundidad bit=32  byte=4\n", "stdout %r" % clock.stdout())


# The README's troubleshooting table: after F2 the window could not be had
# back, even at a second try, and the clock ends with this code.
EXIT_F2_NO_WINDOW = 4


def refusing_video_modes(s, refused=None):
    """A clock whose later video modes the preload refuses: all of them, or the first refused ones."""
    shim = os.environ.get("CLOCK_E2E_SIN_VENTANA")
    check(shim and os.path.exists(shim), "CLOCK_E2E_SIN_VENTANA names no preload: %r" % shim)
    # The run's own preloads (the sanitizer's runtime first, the time pin) stay.
    asan = sanitizer_runtime(s.ctx.clock)
    env = {"LD_PRELOAD": " ".join(([asan] if asan else []) + [time_pin(s), shim])}
    if refused is not None:
        env["SIN_VENTANA_NEGADAS"] = str(refused)
    return s.launch(faketime=FROZEN, env=env)


@case("F2 when SDL refuses the window once: the second try has it back, the clock goes on drawing")
def f2_refused_once(ctx):
    with Session(ctx) as s:
        clock = refusing_video_modes(s, refused=1)
        clock.wait_frame()
        clock.key("F2")
        time.sleep(0.3)  # F2 remakes the window
        still_showing(clock, "F2 refused once")
        clock.key("Escape")
        check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
        check(clock.stdout() == "Profundidad bit=32  byte=4\n", "stdout %r" % clock.stdout())


@case("F2 when SDL gives no window back: one line with SDL's reason, the window goes, exit code 4")
def f2_without_a_window(ctx):
    with Session(ctx) as s:
        clock = refusing_video_modes(s)
        clock.wait_frame()
        clock.key("F2")
        code, _ = clock.quit_timing()
        out = clock.stdout()
        check(code == EXIT_F2_NO_WINDOW, "exit code %s after F2, expected %d; stdout %r"
              % (code, EXIT_F2_NO_WINDOW, out))
        check(out == "Profundidad bit=32  byte=4\n"
              "Error al restablecer la ventana: the test refuses every video mode after the first\n",
              "stdout %r" % out)


if __name__ == "__main__":
    sys.exit(main(__doc__))
