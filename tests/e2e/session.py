"""A case's own X server and the runs of a program on it: Xvfb on a display
number it picks itself, the program's windows and pictures, real X input
through xdotool (XTEST), and the process's signals, exit and output. Every
process a session starts dies with it, and with the script itself
(PR_SET_PDEATHSIG), however the script ends."""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from checks import Failure, check, wait_until
from clockface import HEIGHT, WIDTH
from processes import check_sdl, on_sdl12_compat, passed_env, sanitizer_runtime, spawn, time_pin
from xlib import Display

LSAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")


class Xvfb:
    """A private X server on a display number that it picks itself."""

    def __init__(self, logdir, screen="1024x768x24"):
        read_fd, write_fd = os.pipe()
        self.log = open(os.path.join(logdir, "xvfb.log"), "wb")
        try:
            self.proc = spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen,
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_fd,), stdout=self.log, stderr=subprocess.STDOUT)
        finally:
            os.close(write_fd)
        try:
            got = b""
            deadline = time.monotonic() + 10
            while not got.endswith(b"\n"):
                left = deadline - time.monotonic()
                check(left > 0 and select.select([read_fd], [], [], left)[0], "Xvfb did not start in 10 s")
                more = os.read(read_fd, 16)
                check(more, "Xvfb ended at start (see %s)" % self.log.name)
                got += more
        finally:
            os.close(read_fd)
        self.name = ":" + got.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class Clock:
    """One run of the clock program on a session's display."""

    def __init__(self, session, cwd, faketime, display, env, args=(), before_exec=None, stdout=None):
        self.s, self.x = session, session.x
        self.stdout_path = os.path.join(session.dir, "clock%d.stdout" % len(session.clocks))
        run_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "SDL_AUDIODRIVER": "dummy", "TZ": "UTC"}
        # Sanitizer builds: what SDL and the X and font libraries keep until exit is no leak of the clock's.
        run_env["LSAN_OPTIONS"] = "suppressions=" + LSAN_SUPPRESSIONS
        run_env.update((k, v) for k, v in os.environ.items() if k.endswith("SAN_OPTIONS"))
        run_env.update(passed_env())
        asan = sanitizer_runtime(session.program)
        if display:
            run_env["DISPLAY"] = session.display
        if faketime:
            # The tick's sleeps and SDL's ticks keep real monotonic time; only the clock is faked.
            run_env.update(LD_PRELOAD=time_pin(session), FAKETIME=faketime, FAKETIME_DONT_FAKE_MONOTONIC="1")
            if asan:
                # ASan's runtime must come first; behind libfaketime its pthread
                # interceptors break SDL's threads at exit ("The futex facility ...").
                run_env["LD_PRELOAD"] = asan + " " + run_env["LD_PRELOAD"]
        # A name given None is left out of the run's environment.
        run_env.update(env or {})
        run_env = {k: v for k, v in run_env.items() if v is not None}
        if asan and on_sdl12_compat(run_env):
            # SDL 2 unloads the GL and EGL libraries it opened before exit, and
            # what they kept can then no longer be told apart from the clock's
            # own leaks; those are checked on classic SDL.
            run_env["LSAN_OPTIONS"] += ":detect_leaks=0"
        self.out = open(self.stdout_path, "wb")
        self.started = time.monotonic()
        # stderr stays the script's, so that a sanitizer's report reaches the test log.
        # before_exec and stdout: the world a case starts the program in (closed descriptors, a
        # blocked signal), a standard output of its own.
        self.proc = spawn([session.program, *args], before_exec, cwd=cwd, env=run_env, stdin=subprocess.DEVNULL,
                          stdout=self.out if stdout is None else stdout)
        self.top = self.child = self.origin = None

    # --- windows

    def drawing(self, top):
        """Where SDL draws in a top-level window: classic SDL's one child, or,
        over SDL2, which makes no child, the top-level window itself."""
        if not self.x.viewable(top):
            return None
        kids = self.x.children(top)
        if not kids:
            return top
        return kids[0] if self.x.viewable(kids[0]) else None

    def find_windows(self, timeout=10, sdl=None):
        """Waits for the top-level window (by _NET_WM_PID) and the window where
        SDL draws (child below is that one; the same window over SDL2), and
        checks which SDL the clock loaded: the run's, or sdl when a case chose it."""
        def found():
            self.check_running("its window appeared")
            for top in self.x.windows_of(self.proc.pid):
                win = self.drawing(top)
                if win is not None:
                    return top, win
            return None
        self.top, self.child = wait_until(found, timeout, "the clock's window")
        check_sdl(self.proc.pid, "the clock", sdl)
        return self.top, self.child

    def drawing_window(self):
        """The window SDL draws in, where the picture is, wherever F1 or F2 put it."""
        if self.child is not None and self.x.viewable(self.child):
            return self.child
        for top in self.x.windows_of(self.proc.pid):
            win = self.drawing(top)
            if win is not None:
                self.top, self.child = top, win
                return win
        return None

    def screenshot(self, timeout=5, size=(WIDTH, HEIGHT)):
        """The window's picture; size is the program's window size (the gallery's is 480 x 240)."""
        def grab():
            self.check_running("a picture of its window")
            win = self.drawing_window()
            return None if win is None else self.x.grab(win, *size)
        return wait_until(grab, timeout, "a %dx%d picture of the program's window" % size)

    def wait_frame(self, timeout=10, sdl=None):
        """Waits for a whole first frame: the EXIT button is drawn last, its face grey 230.
        The SDL the clock loaded is checked as find_windows does."""
        self.find_windows(timeout, sdl)

        def frame():
            self.check_running("its first frame")
            img = self.screenshot()
            return img if img.pixel(105, 150) == (230, 230, 230) else None
        return wait_until(frame, timeout, "the clock's first frame")

    # --- input

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=dict(os.environ, DISPLAY=self.s.display),
                       check=True, timeout=10, stdout=subprocess.DEVNULL)

    def point(self, x, y):
        """Puts the pointer on pixel (x, y) of the clock's picture (focus follows it)."""
        win = self.drawing_window()
        if win is not None:
            self.origin = self.x.position(win)
        check(self.origin is not None, "the clock has no window to point at")
        # Screen coordinates: a gesture goes on where the window was, even once it
        # has gone. xdotool's --sync would wait for ever when the pointer is there already.
        target = (self.origin[0] + x, self.origin[1] + y)
        self.xdotool("mousemove", *target)
        wait_until(lambda: self.x.pointer() == target, 5, "the pointer at (%d, %d)" % (x, y))

    def key(self, name):
        if self.drawing_window() is not None:
            self.point(240, 90)
        self.xdotool("key", name)

    def close_box(self):
        self.x.close_box(self.top)

    # --- the process

    def running(self):
        return self.proc.poll() is None

    def check_running(self, doing):
        if self.proc.poll() is not None:
            raise Failure("the clock ended (exit code %s) before %s; stdout %r"
                          % (self.proc.returncode, doing, self.stdout()))
        return None

    def check_alive(self, after):
        """Still running with its window: nothing has ended it, nor begun to."""
        check(self.running(), "the clock ended after %s (exit code %s)" % (after, self.proc.returncode))
        check(self.x.attributes(self.top) is not None,
              "the clock's window closed after %s: it is quitting" % after)

    def catches(self, signum):
        """Whether the process has a handler for the signal (SigCgt of /proc/PID/status)."""
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                caught = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
        except (OSError, StopIteration):
            return False
        return bool(caught >> (signum - 1) & 1)

    def wait_catching(self, signum, timeout=5):
        """Waits until the running process handles the signal itself: sent before
        that, the signal's default action would end it, whatever the program does."""
        def catching():
            self.check_running("it caught %s" % signal.Signals(signum).name)
            return self.catches(signum)
        wait_until(catching, timeout, "the clock to catch %s" % signal.Signals(signum).name)

    def wait_exit(self, timeout=5):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the clock was still running %.1f s later" % timeout)

    def quit_timing(self, timeout=5):
        """After a quit was asked: (exit code, seconds from the window's going to the
        process's end). Polls both every 2 ms."""
        deadline = time.monotonic() + timeout
        gone = None
        while time.monotonic() < deadline:
            now = time.monotonic()
            if gone is None and self.x.attributes(self.top) is None:
                gone = now
            if self.proc.poll() is not None:
                check(gone is not None, "the process ended before its window closed")
                return self.proc.returncode, now - gone
            time.sleep(0.002)
        raise Failure("the clock did not end within %.1f s (window %s)"
                      % (timeout, "closed" if gone else "still open"))

    def stdout(self):
        self.out.flush()
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()


class Session:
    """A case's own X server, temporary folder and clock runs; all ended on exit."""

    def __init__(self, ctx, xserver=True, screen="1024x768x24"):
        self.ctx, self.program, self.screen = ctx, ctx.clock, screen
        self.xserver, self.clocks, self.server, self.x = xserver, [], None, None
        self.display = None

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="clock-e2e-")
        try:
            if self.xserver:
                self.server = Xvfb(self.dir, self.screen)
                self.display = self.server.name
                self.x = Display(self.display)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for clock in self.clocks:
            clock.kill()
        if self.x:
            self.x.close()
        if self.server:
            self.server.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def assets(self, **files):
        """A folder with the tree's assets, where each keyword replaces one:
        None leaves it out, bytes are its new content."""
        folder = os.path.join(self.dir, "assets%d" % len(os.listdir(self.dir)))
        os.mkdir(folder)
        for name in ("reloj.jpg", "setam.ttf"):
            key = name.split(".")[0]
            path = os.path.join(folder, name)
            if key not in files:
                shutil.copy(os.path.join(self.ctx.assets, name), path)
            elif files[key] is not None:
                with open(path, "wb") as f:
                    f.write(files[key])
        return folder

    def launch(self, cwd=None, faketime=None, display=True, env=None, args=(), before_exec=None, stdout=None):
        clock = Clock(self, cwd or self.ctx.assets, faketime, display, env, args, before_exec, stdout)
        self.clocks.append(clock)
        return clock
