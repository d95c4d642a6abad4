"""The X server going away under a running clock: its Xvfb is ended (SIGTERM,
or SIGKILL with no goodbye to the clients) while the clock ticks. The clock
must end by itself within seconds, neither hanging nor spinning: SDL's X11
driver hands the lost connection on to Xlib's own I/O error handler, which
prints its XIO line and ends the program with exit code 1."""

import contextlib
import os
import signal
import sys
import time

from cases import case, main
from checks import Failure, check, info
from session import Session

DEPTH_LINE = "Profundidad bit=32  byte=4\n"
ENDS_WITHIN = 5.0


@contextlib.contextmanager
def stderr_into(path):
    """Programs started inside write their stderr into path (a sanitizer's
    report too); this script's own stderr is back afterwards."""
    saved = os.dup(2)
    target = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    sys.stderr.flush()
    os.dup2(target, 2)
    try:
        yield
    finally:
        os.dup2(saved, 2)
        os.close(saved)
        os.close(target)


def cpu_seconds(pid):
    """User plus system time of a process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def still_there(clock):
    """What a clock that has not ended is doing: spinning or waiting."""
    before = cpu_seconds(clock.proc.pid)
    time.sleep(1)
    used = cpu_seconds(clock.proc.pid) - before
    return "it hangs, using %.0f%% of a CPU (%s)" % (100 * used, "spinning" if used > 0.5 else "blocked")


def full_screen(clock):
    clock.key("F1")
    time.sleep(0.3)
    clock.check_alive("F1")


# (name, the signal that ends the X server, what is done to the clock first)
CASES = [
    ("SIGTERM to the X server while the clock ticks", signal.SIGTERM, None),
    ("SIGKILL to the X server while the clock ticks", signal.SIGKILL, None),
    ("SIGKILL to the X server while the clock is in full screen (F1)", signal.SIGKILL, full_screen),
]


def run_case(ctx, name, sig, before):
    with Session(ctx) as s:
        stderr_path = os.path.join(s.dir, "clock.stderr")
        with stderr_into(stderr_path):
            clock = s.launch()
        clock.wait_frame()
        # A second repaint after the first: the tick is going when the server goes.
        time.sleep(1.2)
        if before:
            before(clock)
        clock.check_alive("its first frames")
        display = s.display
        # This script's own connection goes first: Xlib would end the script too.
        s.x.close()
        s.x = clock.x = None
        gone = time.monotonic()
        s.server.proc.send_signal(sig)
        s.server.proc.wait(5)
        while clock.running() and time.monotonic() - gone < ENDS_WITHIN:
            time.sleep(0.005)
        if clock.running():
            raise Failure("%s: expected the clock to end within %.0f s of its X server, but %s"
                                 % (name, ENDS_WITHIN, still_there(clock)))
        took = time.monotonic() - gone
        code = clock.proc.returncode
        with open(stderr_path, errors="replace") as f:
            err = f.read()
        info("%s: ended %.3f s after the server, exit code %d, stderr %r" % (name, took, code, err))
        check(code == 1, "%s: expected exit code 1 (Xlib's I/O error handler), saw %s; stderr %r"
              % (name, code, err))
        check(clock.stdout() == DEPTH_LINE, "%s: expected stdout %r, saw %r" % (name, DEPTH_LINE, clock.stdout()))
        xio = 'XIO:  fatal IO error'
        check(err.startswith(xio) and ('on X server "%s"' % display) in err,
              "%s: expected stderr to be Xlib's line %r ... on X server \"%s\", saw %r" % (name, xio, display, err))


def register(name, sig, before):
    case(name)(lambda ctx: run_case(ctx, name, sig, before))


for entry in CASES:
    register(*entry)


if __name__ == "__main__":
    sys.exit(main(__doc__))
