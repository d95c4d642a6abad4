"""Every window of the toolkit (the clock, the gallery, the designer) started
in a hostile world, on classic SDL and on sdl12-compat: under nohup with
SIGINT ignored, as a shell's background job is (SIGHUP and SIGINT leave it
running, SIGTERM ends it with 0), and with SIGTERM ignored (SIGINT ends it);
a named pipe, a folder or a device in place of the font (the gallery and
the designer then take the library's own font, as for a missing one, and a
SIGTERM sent while they start ends them with 0, as one sent while the start
waits on a stopped X server does once it goes on); and a desktop that asks for
a scale larger than the screen (Xft.dpi 9999, OBJETOS_ESCALA=8 on a 1280 x
1024 screen): the window is enlarged only as far as it fits."""

import os
import shutil
import signal
import sys
import time

from cases import case, main
from checks import check
from processes import sdl_libraries
from session import Session

SCREEN = "1280x1024x24"
# SIGTERM after the window shows: a program still starting has had time to end.
ENDS_WITHIN = 3.0


def programs(ctx):
    """(name, program, arguments, 1x window size) of every window of the toolkit."""
    galeria, disenador = os.environ.get("CLOCK_E2E_GALERIA"), os.environ.get("CLOCK_E2E_DISENADOR")
    check(galeria and disenador, "CLOCK_E2E_GALERIA and CLOCK_E2E_DISENADOR name the programs (ctest gives them)")
    return [("the clock", ctx.clock, (), (480, 180)), ("the gallery", galeria, (), (480, 240)),
            ("the designer", disenador, ("nueva.cpp",), (760, 300))]


def launch(s, program, args, sdl, sdl_env, cwd=None, ignored=(), nohup=False, env=None):
    """One program, its window found; ignored are the signals it starts with ignored."""
    def ignore():
        for sig in ignored:
            signal.signal(sig, signal.SIG_IGN)
    s.program = program
    run_env = dict(sdl_env, **(env or {}))
    # A sanitizer's leak scan reads nohup for the program: leaks are the other tests' to find.
    run_env["LSAN_OPTIONS"] = "detect_leaks=0"
    # The designer writes in its folder: the session's own.
    cwd = cwd or (s.dir if args else None)
    if nohup:
        s.program = shutil.which("nohup")
        args = (program, *args)
    p = s.launch(cwd=cwd, env=run_env, args=args, before_exec=ignore)
    p.find_windows(sdl=sdl)
    return p


def ends(p, sig, what):
    """sig ends the program with 0 within ENDS_WITHIN seconds."""
    p.proc.send_signal(sig)
    try:
        code = p.proc.wait(ENDS_WITHIN)
    except Exception:
        code = None
    check(code == 0, "%s: %s gave exit code %s within %.0f s, expected 0; stdout %r"
          % (what, sig.name, code, ENDS_WITHIN, p.stdout()))


def stays(p, sigs, what):
    for sig in sigs:
        p.proc.send_signal(sig)
    time.sleep(0.5)
    p.check_alive("%s: %s" % (what, ", ".join(sig.name for sig in sigs)))


@case("under nohup with SIGINT ignored, SIGHUP and SIGINT leave each program running and SIGTERM ends it; "
      "with SIGTERM ignored, SIGINT ends it")
def ignored_signals(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        for name, program, args, _ in programs(ctx):
            what = "%s on %s" % (name, sdl)
            with Session(ctx) as s:
                p = launch(s, program, args, sdl, sdl_env, ignored=(signal.SIGINT,), nohup=True)
                p.wait_catching(signal.SIGTERM)
                stays(p, (signal.SIGHUP, signal.SIGINT), what + " under nohup, SIGINT ignored")
                ends(p, signal.SIGTERM, what + " under nohup, SIGINT ignored")
                p = launch(s, program, args, sdl, sdl_env, ignored=(signal.SIGTERM,))
                p.wait_catching(signal.SIGINT)
                stays(p, (signal.SIGTERM,), what + " with SIGTERM ignored")
                ends(p, signal.SIGINT, what + " with SIGTERM ignored")


def fifo(path):
    os.mkfifo(path)


def folder(path):
    os.mkdir(path)


def device(path):
    # Endless zeros: no font, and reading it would never end.
    os.symlink("/dev/zero", path)


@case("setam.ttf a named pipe, a folder or a device: the gallery and the designer start on the library's "
      "font, and a SIGTERM sent while they start ends them with 0")
def font_not_a_file(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        for name, program, args, _ in programs(ctx)[1:]:
            for make in (fifo, folder, device):
                what = "%s on %s, setam.ttf a %s" % (name, sdl, make.__name__)
                with Session(ctx) as s:
                    here = os.path.join(s.dir, "carpeta")
                    os.mkdir(here)
                    make(os.path.join(here, "setam.ttf"))
                    # The window shows before the font is read: the signal comes during the start.
                    p = launch(s, program, args, sdl, sdl_env, cwd=here)
                    if args:
                        p.wait_catching(signal.SIGTERM)
                    else:
                        # The gallery's lines come once its start is over, after the font.
                        time.sleep(0.5)
                        check(p.stdout().count("\n") >= 9, "%s: the gallery's lines did not come; stdout %r"
                              % (what, p.stdout()))
                    ends(p, signal.SIGTERM, what)


@case("SIGTERM while the start waits on a stopped X server: each program ends with 0 once the server goes on")
def signal_while_waiting(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        for name, program, args, _ in programs(ctx):
            what = "%s on %s" % (name, sdl)
            with Session(ctx) as s:
                s.server.proc.send_signal(signal.SIGSTOP)
                try:
                    s.program = program
                    p = s.launch(cwd=s.dir if args else None, env=dict(sdl_env, LSAN_OPTIONS="detect_leaks=0"),
                                 args=args)
                    p.wait_catching(signal.SIGTERM)
                    # Its start now waits in a read of the server's answer.
                    time.sleep(0.3)
                    p.proc.send_signal(signal.SIGTERM)
                    time.sleep(0.3)
                    p.check_running("the server went on")
                finally:
                    s.server.proc.send_signal(signal.SIGCONT)
                try:
                    code = p.proc.wait(ENDS_WITHIN)
                except Exception:
                    code = None
                check(code == 0, "%s: exit code %s within %.0f s of the server's going on, expected 0; stdout %r"
                      % (what, code, ENDS_WITHIN, p.stdout()))


# (Xft.dpi, environment): each asks for more than the screen holds.
TOO_LARGE = [("9999", None), ("96", {"OBJETOS_ESCALA": "8"})]


@case("Xft.dpi 9999 or OBJETOS_ESCALA=8 on a 1280x1024 screen: each window at the largest scale that fits "
      "(the clock's and the gallery's 2, the designer's 1); the clock's enlarged EXIT ends it")
def scale_capped(ctx):
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        for dpi, env in TOO_LARGE:
            for name, program, args, (w, h) in programs(ctx):
                n = max(1, min(1280 // w, 1024 // h))
                what = "%s on %s at Xft.dpi %s%s" % (name, sdl, dpi, " with %s" % env if env else "")
                with Session(ctx, screen=SCREEN) as s:
                    s.x.set_resources("Xft.dpi:\t%s\n" % dpi)
                    p = launch(s, program, args, sdl, sdl_env, env=env)
                    size = s.x.size(p.top)
                    check(size == (w * n, h * n), "%s: a %s window, expected %dx%d" % (what, size, w * n, h * n))
                    if name == "the clock":
                        # EXIT's (150, 152) at 1x.
                        p.point(150 * n, 152 * n)
                        p.xdotool("click", 1)
                        code = p.wait_exit()
                        check(code == 0, "%s: the enlarged EXIT gave exit code %s" % (what, code))
                    else:
                        ends(p, signal.SIGTERM, what)


if __name__ == "__main__":
    sys.exit(main(__doc__))
