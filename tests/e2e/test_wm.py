"""A window manager that dies under the programs: twm manages the clock's,
the gallery's and the designer's windows, and is killed and started again
20 times around them, each window minimised, unmapped and mapped, resized
and moved between. An X error about the manager's gone frame must never end
a program (Xlib's own handler would, with exit code 1): every one is still
running at the end, and SIGTERM ends it with 0. On both SDLs.

Over SDL2 each move has SDL ask for its window's parent (XQueryTree), then
where that parent lies: a death between the two gives the error. The
marco_lento preload holds XQueryTree 150 ms once it has found a frame, and
the manager dies within that time."""

import ctypes
import os
import signal
import subprocess
import sys
import time

from cases import case, main
from checks import check, info, wait_until
from processes import sanitizer_runtime, sdl_libraries, spawn
from session import Session

ROUNDS = 20


class Manager:
    """twm on the session's display, started and killed at will."""

    def __init__(self, s):
        self.s, self.proc = s, None
        self.log = open(os.path.join(s.dir, "twm.log"), "ab")

    def start(self):
        # A configuration of its own, so that a user's .twmrc plays no part: Xvfb
        # has only its built-in fonts, and twm ends at start without one it can open.
        rc = os.path.join(self.s.dir, "twmrc")
        if not os.path.exists(rc):
            with open(rc, "w") as f:
                f.writelines('%s "fixed"\n' % kind for kind in ("TitleFont", "ResizeFont", "MenuFont",
                                                                "IconFont", "IconManagerFont"))
        self.proc = spawn(["twm", "-f", rc], env=dict(os.environ, DISPLAY=self.s.display, LC_ALL="C"),
                          stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)

    def kill(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc = None


def xlib(s):
    """The session's connection, with the calls that a user's gestures make through a manager."""
    lib, w, i = s.x.x, ctypes.c_ulong, ctypes.c_int
    for name, args in (("XIconifyWindow", [ctypes.c_void_p, w, i]), ("XMapWindow", [ctypes.c_void_p, w]),
                       ("XUnmapWindow", [ctypes.c_void_p, w]), ("XResizeWindow", [ctypes.c_void_p, w, i, i]),
                       ("XMoveWindow", [ctypes.c_void_p, w, i, i])):
        getattr(lib, name).argtypes = args
    return lib


def gestures(s, window, k):
    """Minimise, map, unmap and map again, resize and move the window, as a user and a manager do."""
    x, d = xlib(s), s.x.d
    x.XIconifyWindow(d, window, 0)
    x.XSync(d, 0)
    time.sleep(0.02)
    x.XMapWindow(d, window)
    x.XUnmapWindow(d, window)
    x.XSync(d, 0)
    time.sleep(0.02)
    x.XMapWindow(d, window)
    x.XResizeWindow(d, window, 300 + 20 * (k % 5), 200 + 10 * (k % 3))
    x.XMoveWindow(d, window, 10 + 15 * k, 10 + 7 * k)
    x.XSync(d, 0)


def programs(ctx):
    """(name, program, arguments) of every window of the toolkit."""
    galeria, disenador = os.environ.get("CLOCK_E2E_GALERIA"), os.environ.get("CLOCK_E2E_DISENADOR")
    check(galeria and disenador, "CLOCK_E2E_GALERIA and CLOCK_E2E_DISENADOR name the programs (ctest gives them)")
    return [("the clock", ctx.clock, ()), ("the gallery", galeria, ()), ("the designer", disenador, ("nueva.cpp",))]


def slow_frames(ctx, sdl_env):
    """The run's environment with the marco_lento preload, behind a sanitizer's runtime."""
    shim = os.environ.get("CLOCK_E2E_MARCO_LENTO")
    check(shim and os.path.exists(shim), "CLOCK_E2E_MARCO_LENTO names no preload: %r" % shim)
    asan = sanitizer_runtime(ctx.clock)
    return dict(sdl_env, LD_PRELOAD=" ".join(([asan] if asan else []) + [shim]))


def framed(s, running):
    """Every program's window lies in a frame of the manager's."""
    return all(s.x.parent(p.top) not in (None, s.x.root) for _, p in running)


def run_on(ctx, sdl, sdl_env):
    sdl_env = slow_frames(ctx, sdl_env)
    with Session(ctx) as s:
        wm = Manager(s)
        running = []
        for name, program, args in programs(ctx):
            s.program = program
            # The designer reads and writes in its folder: the session's own.
            p = s.launch(cwd=s.dir if args else None, env=sdl_env, args=args)
            p.find_windows(sdl=sdl)
            running.append((name, p))
        # Started once the windows are found: it takes them out of the root window's children.
        wm.start()
        try:
            for k in range(ROUNDS):
                wait_until(lambda: framed(s, running), 10, "twm's frames round the windows (round %d)" % k)
                for name, p in running:
                    p.check_running("round %d of the window manager's deaths" % k)
                    gestures(s, p.top, k)
                # Within the preload's hold of the moves' XQueryTree: a tick and a little more.
                time.sleep(0.05)
                wm.kill()
                wm.start()
            wm.kill()
            time.sleep(0.5)
            ended = ["%s (exit code %s)" % (name, p.proc.returncode) for name, p in running if not p.running()]
            check(not ended, "%s: after %d deaths of the window manager, ended: %s"
                  % (sdl, ROUNDS, ", ".join(ended)))
            for name, p in running:
                p.proc.send_signal(signal.SIGTERM)
                code = p.wait_exit(5)
                check(code == 0, "%s: %s ended with %s after SIGTERM, expected 0" % (sdl, name, code))
        finally:
            wm.kill()
        info("%s: all three ran through %d deaths of the window manager" % (sdl, ROUNDS))


@case("twm killed and started again 20 times around the clock, the gallery and the designer: all run on")
def manager_dies(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        run_on(ctx, sdl, sdl_env)


if __name__ == "__main__":
    sys.exit(main(__doc__))
