"""The clock started in an unlucky world: standard error, or standard output
and error, closed (the X connection must not take descriptor 2); standard
output a pipe whose reader has gone (no SIGPIPE death: the exit code stays
0, or 2 when the picture is missing; the gallery and the designer too);
SIGTERM at 50 moments over the first second of a run (each run ends with 0
within a second of the signal); Escape held down while the window opens
(it acts only once released and pressed again). Where SDL is part of the
fault, each case runs on classic SDL and on sdl12-compat."""

import concurrent.futures
import os
import signal
import subprocess
import sys
import threading
import time

from cases import case, main
from checks import Failure, check, info
from clockface import HEIGHT, WIDTH, check_button
from processes import sdl_libraries
from session import Session

# From the signal to the process's end: the rest of the start-up, a tick and the half-second pause.
WITHIN = 1.0


def gone_reader():
    """The writing end of a pipe whose reading end is already closed."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    return write_end


def ends_on(clock, sig, what):
    """Sends sig to the running clock: it must end with 0."""
    clock.proc.send_signal(sig)
    try:
        code = clock.proc.wait(5)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "%s: after %s, exit code %s, expected 0" % (what, signal.Signals(sig).name, code))


def shows_face(clock, sdl, what):
    """The clock's whole first frame in its 480 x 180 window. Its time runs
    unpinned: the time preload opens a descriptor of its own before main, and
    a closed descriptor 2 would no longer be the next one free."""
    clock.wait_frame(sdl=sdl)
    size = clock.x.size(clock.child)
    check(size == (WIDTH, HEIGHT), "%s: a %dx%d window" % (what, *size))
    check_button(clock.screenshot(), "%s: " % what)


@case("standard error closed, and standard output too: the face shows, SIGTERM ends it with 0")
def closed_streams(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        # SDL's start opens the sound system, which, with no sound card, writes
        # its error lines on standard error: into the X connection, were that
        # descriptor 2.
        env = dict(sdl_env, SDL_AUDIODRIVER="alsa")
        for closed, shell in (((2,), "clock 2>&-"), ((1, 2), "clock >&- 2>&-")):
            what = "%s, %s" % (sdl, shell)
            with Session(ctx) as s:
                clock = s.launch(env=env, before_exec=lambda: [os.close(fd) for fd in closed])
                shows_face(clock, sdl, what)
                ends_on(clock, signal.SIGTERM, what)


@case("standard output a pipe whose reader has gone: SIGTERM ends it with 0; in an empty folder, exit 2")
def gone_pipe(ctx):
    with Session(ctx) as s:
        out = gone_reader()
        clock = s.launch(stdout=out)
        os.close(out)
        shows_face(clock, None, "the clock")
        ends_on(clock, signal.SIGTERM, "the clock")
        # In an empty folder the picture's failure line meets the gone reader,
        # and exit 2 still says why.
        out = gone_reader()
        clock = s.launch(cwd=s.assets(reloj=None, setam=None), stdout=out)
        os.close(out)
        code = clock.wait_exit(10)
        check(code == 2, "an empty folder: exit code %s, expected 2" % code)


@case("the gallery and the designer with a gone reader: the gallery's lines, SIGTERM, exit 0; usage, exit 2")
def gone_pipe_other_programs(ctx):
    galeria, disenador = os.environ.get("CLOCK_E2E_GALERIA"), os.environ.get("CLOCK_E2E_DISENADOR")
    check(galeria and disenador, "CLOCK_E2E_GALERIA and CLOCK_E2E_DISENADOR name the programs (ctest gives them)")
    with Session(ctx) as s:
        # The gallery prints its eight lines and flushes them before its first frame.
        s.program = galeria
        out = gone_reader()
        gallery = s.launch(stdout=out)
        os.close(out)
        gallery.find_windows()
        time.sleep(0.5)
        gallery.check_running("SIGTERM")
        ends_on(gallery, signal.SIGTERM, "the gallery")
        s.program = disenador
        out = gone_reader()
        designer = s.launch(stdout=out)
        os.close(out)
        code = designer.wait_exit(10)
        check(code == 2, "the designer without a file: exit code %s, expected 2" % code)


RUNS = 50
PARALLEL = 5
# A session numbers its runs' output files as it starts them: one start at a time.
STARTING = threading.Lock()


def block_sigterm():
    signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM])


def early_signal(s, sdl_env, moment):
    """One run: SIGTERM moment seconds after exec; (exit code, seconds from the
    signal to the end). The clock starts with SIGTERM blocked, as a launcher
    may leave it: before its main runs no program can catch a signal (the
    kernel's default would end it, about 15 ms here), and the clock must take
    a pending one once main has its handler."""
    # A sanitizer build's leak scan at exit (a quarter of a second) is no part
    # of the clock's ending; the other cases keep it.
    with STARTING:
        clock = s.launch(env=dict(sdl_env, LSAN_OPTIONS="detect_leaks=0"), before_exec=block_sigterm)
    time.sleep(moment)
    sent = time.monotonic()
    clock.proc.send_signal(signal.SIGTERM)
    try:
        # Well past the second it has; a run that hangs fails here, not by the script's timeout.
        code = clock.proc.wait(3)
    except subprocess.TimeoutExpired:
        code = None
    return code, time.monotonic() - sent


@case("SIGTERM at 50 moments over the first second: every run ends with 0 within a second")
def early_sigterm(ctx):
    moments = [i / RUNS for i in range(RUNS)]
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        with Session(ctx) as s, concurrent.futures.ThreadPoolExecutor(PARALLEL) as pool:
            results = list(pool.map(lambda m: early_signal(s, sdl_env, m), moments))
        bad = ["at %.2f s: exit %s %.2f s later" % (m, code, took)
               for m, (code, took) in zip(moments, results) if code != 0 or took > WITHIN]
        worst = max(took for _, took in results)
        info("%s: %d of %d runs ended with 0 within %.1f s; slowest end %.2f s after its signal"
             % (sdl, RUNS - len(bad), RUNS, WITHIN, worst))
        check(not bad, "%s: %d of %d runs failed: %s" % (sdl, len(bad), RUNS, "; ".join(bad)))


def released_then_fresh_escape(clock, what):
    """Once the held Escape is up, the clock still runs, and a fresh Escape ends it with 0."""
    time.sleep(0.3)
    clock.check_alive("%s: Escape released" % what)
    clock.key("Escape")
    try:
        code = clock.wait_exit()
    except Failure as e:
        raise Failure("%s: a fresh Escape: %s" % (what, e))
    check(code == 0, "%s: a fresh Escape gave exit code %s, expected 0" % (what, code))


def hold_escape(ctx, sdl, sdl_env, pointer_inside):
    """Escape goes down before the clock starts. Held on the window through the
    X server's key repeat it does nothing; released away from the window, where
    the clock sees no release, it is no longer held. A fresh press then ends it."""
    what = "%s, Escape held %s" % (sdl, "on the window" if pointer_inside else "and released away from it")
    with Session(ctx) as s:
        def xdotool(*args):
            subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=s.display), check=True, timeout=10)
        # With no window manager the window opens at the screen's corner.
        xdotool("mousemove", *(("240", "90") if pointer_inside else ("700", "500")))
        xdotool("keydown", "Escape")
        clock = s.launch(env=sdl_env)
        shows_face(clock, sdl, what)
        if pointer_inside:
            # The repeat begins 660 ms after the press.
            time.sleep(1.5)
            clock.check_alive("%s: Escape held for 1.5 s" % what)
            xdotool("keyup", "Escape")
        else:
            xdotool("keyup", "Escape")
            clock.point(240, 90)
        released_then_fresh_escape(clock, what)


@case("Escape down while the window opens: it acts only once released and pressed again")
def held_key(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        for pointer_inside in (True, False):
            hold_escape(ctx, sdl, sdl_env, pointer_inside)


def ghost_release(ctx, sdl, sdl_env):
    """Escape held on the window since before the clock started. SDL then passes
    on a release and a press while the key is still down: the X server's
    repeat, a release and a press a few microseconds apart, when the press is
    not yet read as the release is; or, over SDL2, the release its keyboard
    reset sends when the window loses the focus and the press it sends when
    it has it back. Neither is the user letting go: the clock goes on until
    Escape is really released and pressed again."""
    what = "%s, Escape held on the window" % sdl
    with Session(ctx) as s:
        def xdotool(*args):
            subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=s.display), check=True, timeout=10)
        xdotool("mousemove", "240", "90")
        xdotool("keydown", "Escape")
        clock = s.launch(env=sdl_env)
        shows_face(clock, sdl, what)
        # Over SDL2 the window's keyboard is reconciled with the server's
        # 200 ms after it has the focus: the press held comes then.
        time.sleep(1.0)
        # Classic SDL, which did not see the key go down, takes the first press
        # as it; the release and the press after it are the repeat's.
        for press in (True, False, True):
            s.x.send_key(clock.top, "Escape", press)
            # Each read by a tick of its own, as when the press came late.
            time.sleep(0.2)
        clock.check_alive("%s: a release and a press while it was still down" % what)
        xdotool("keyup", "Escape")
        released_then_fresh_escape(clock, what)


@case("Escape held on the window: a release and a press SDL passes on while it is still down do nothing")
def held_key_ghost(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        ghost_release(ctx, sdl, sdl_env)


if __name__ == "__main__":
    sys.exit(main(__doc__))
