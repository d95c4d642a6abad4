"""Start-up of the real clock: its output, its window, the start colour and
the exit codes of a missing display and of broken assets."""

import ctypes
import fcntl
import os
import re
import select
import signal
import socket
import struct
import sys
import termios
import threading
import time

from cases import case, main
from checks import Failure, check, info, wait_until
from clockface import HEIGHT, START_COLOUR, WIDTH
from images import Image, png
from processes import check_sdl, passed_env, sdl_libraries, spawn
from session import LSAN_SUPPRESSIONS, Session
from xlib import Display

DEPTH_LINE = "Profundidad bit=32  byte=4\n"
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LAUNCHER = os.path.join(SOURCE, "packaging", "clock.desktop.in")
ICONS = os.path.join(SOURCE, "assets", "icons")
ICON = os.path.join(ICONS, "clock-64.png")


@case("start-up: depth line, a 480x180 window, a first frame; Escape then ends it with 0")
def start_up(ctx):
    with Session(ctx) as s:
        clock = s.launch()
        t0 = clock.started
        top, child = clock.find_windows()
        t_window = time.monotonic() - t0
        clock.wait_frame()
        info("launch to window %.3f s, launch to first frame %.3f s" % (t_window, time.monotonic() - t0))
        for name, win in (("top-level", top), ("child", child)):
            size = s.x.size(win)
            check(size == (WIDTH, HEIGHT), "the %s window is %s, not 480x180" % (name, size))
        clock.key("Escape")
        check(clock.wait_exit() == 0, "exit code %s after Escape" % clock.proc.returncode)
        check(clock.stdout() == DEPTH_LINE, "stdout %r, expected %r" % (clock.stdout(), DEPTH_LINE))


class StartColourWatch:
    """Pictures of a clock whose assets do not load: black while SDL has mapped the
    window and not yet flipped the start colour, then only the start colour."""

    def __init__(self):
        self.shots = self.coloured = 0

    def see(self, img):
        if img is None:
            return None
        self.shots += 1
        if img.uniform(START_COLOUR):
            self.coloured += 1
        else:
            check(self.coloured == 0 and img.uniform((0, 0, 0)),
                  "picture %d of the window is not all the start colour %s: %s at (0, 0)"
                  % (self.shots, START_COLOUR, img.pixel(0, 0)))
        return img


@case("standard output a log file, then a pipe: the depth line is there while the clock runs, not only at its exit")
def depth_line_at_once(ctx):
    with Session(ctx) as s:
        # The run's own standard output is a file of the session's, as a log file is.
        clock = s.launch()
        clock.wait_frame()
        check(clock.stdout() == DEPTH_LINE, "a log file holds %r while the clock runs, expected %r"
              % (clock.stdout(), DEPTH_LINE))
        clock.key("Escape")
        check(clock.wait_exit() == 0, "a log file: exit code %s after Escape" % clock.proc.returncode)
        read_end, write_end = os.pipe()
        try:
            clock = s.launch(stdout=write_end)
            os.close(write_end)
            write_end = None
            clock.wait_frame()
            got, deadline = b"", time.monotonic() + 2
            while not got.endswith(b"\n") and select.select([read_end], [], [], max(0, deadline - time.monotonic()))[0]:
                more = os.read(read_end, 256)
                if not more:
                    break
                got += more
            check(got.decode("utf-8", "replace") == DEPTH_LINE,
                  "a pipe gave %r in the 2 s after the first frame, expected %r" % (got, DEPTH_LINE))
            clock.check_alive("the depth line was read from the pipe")
            clock.key("Escape")
            check(clock.wait_exit() == 0, "a pipe: exit code %s after Escape" % clock.proc.returncode)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)


@case("missing reloj.jpg: its error line, exit 2; any picture caught is the start colour")
def missing_picture(ctx):
    with Session(ctx) as s:
        clock = s.launch(cwd=s.assets(reloj=None))
        # The window lives for milliseconds: check whatever pictures of it we catch.
        watch = StartColourWatch()
        while clock.running():
            win = clock.drawing_window()
            if win is not None:
                watch.see(s.x.grab(win, WIDTH, HEIGHT))
        check(clock.wait_exit() == 2, "exit code %s, expected 2" % clock.proc.returncode)
        expected = DEPTH_LINE + "Error al cargar reloj.jpg\n"
        check(clock.stdout() == expected, "stdout %r, expected %r" % (clock.stdout(), expected))
        info("caught %d pictures, %d of the start colour" % (watch.shots, watch.coloured))


# A picture that takes seconds to decode: 10000 x 10000 pixels, its last
# tenth cut off, so that the load fails once nearly all of it is read.
SLOW_PICTURE = png(10000, 10000, (128, 128, 128))
SLOW_PICTURE = SLOW_PICTURE[:len(SLOW_PICTURE) * 9 // 10]


@case("picture that loads slowly: the window shows the start colour until the load fails, exit 2")
def start_colour(ctx):
    with Session(ctx) as s:
        folder = s.assets(reloj=SLOW_PICTURE)
        clock = s.launch(cwd=folder)
        clock.find_windows()
        watch = StartColourWatch()

        def look():
            return watch.see(clock.x.grab(clock.child, WIDTH, HEIGHT))
        wait_until(lambda: look() and watch.coloured, 5, "the start colour in the window")
        # Until the window goes, it still shows only the start colour.
        while clock.running() and clock.x.attributes(clock.top) is not None:
            look()
        check(clock.wait_exit() == 2, "exit code %s, expected 2" % clock.proc.returncode)
        expected = DEPTH_LINE + "Error al cargar reloj.jpg\n"
        check(clock.stdout() == expected, "stdout %r, expected %r" % (clock.stdout(), expected))
        info("%d pictures, %d of the start colour" % (watch.shots, watch.coloured))


@case("font file that is not a font: 'Error cargando Font', exit 2")
def bad_font(ctx):
    with Session(ctx) as s:
        clock = s.launch(cwd=s.assets(setam=b"this is not a TrueType font\n" * 20))
        check(clock.wait_exit() == 2, "exit code %s, expected 2" % clock.proc.returncode)
        expected = DEPTH_LINE + "Error cargando Font\n"
        check(clock.stdout() == expected, "stdout %r, expected %r" % (clock.stdout(), expected))


@case("missing setam.ttf: 'Error cargando Font', exit 2")
def missing_font(ctx):
    with Session(ctx) as s:
        clock = s.launch(cwd=s.assets(setam=None))
        check(clock.wait_exit() == 2, "exit code %s, expected 2" % clock.proc.returncode)
        expected = DEPTH_LINE + "Error cargando Font\n"
        check(clock.stdout() == expected, "stdout %r, expected %r" % (clock.stdout(), expected))


@case("no display (DISPLAY unset, SDL_VIDEODRIVER=x11): exit 1, nothing printed")
def no_display(ctx):
    with Session(ctx, xserver=False) as s:
        clock = s.launch(display=False, env={"SDL_VIDEODRIVER": "x11"})
        check(clock.wait_exit() == 1, "exit code %s, expected 1" % clock.proc.returncode)
        check(clock.stdout() == "", "stdout %r, expected nothing" % clock.stdout())


def launcher_name():
    """The program's name as its desktop launcher gives it (Name=)."""
    with open(LAUNCHER, encoding="utf-8") as f:
        return next(line[5:].strip() for line in f if line.startswith("Name="))


def icon_mismatch(icon, picture):
    """The first of the icon's opaque pixels that the picture does not show, or None."""
    for i, a in enumerate(icon.alpha):
        x, y = i % icon.width, i // icon.width
        if a == 255 and picture.pixel(x, y) != icon.pixel(x, y):
            return "(%d, %d): %s, not %s" % (x, y, picture.pixel(x, y), icon.pixel(x, y))
    return None


def window_icons(x, window, size):
    """The icons the window offers the window manager, as (where, picture): the
    pixmap of WM_HINTS (classic SDL) and the ARGB pictures of _NET_WM_ICON (SDL 2)."""
    found = []
    hints = x.property(window, "WM_HINTS", "WM_HINTS")
    if hints and hints[0] & 4:  # IconPixmapHint
        found.append(("WM_HINTS icon pixmap", x.grab(hints[3], *size)))
    argb = x.property(window, "_NET_WM_ICON", "CARDINAL") or []
    while len(argb) >= 2:
        w, h = argb[0], argb[1]
        pixels = argb[2:2 + w * h]
        rgb = b"".join(bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255)) for p in pixels)
        found.append(("_NET_WM_ICON %dx%d" % (w, h), Image(w, h, rgb) if len(pixels) == w * h else None))
        argb = argb[2 + w * h:]
    return found


def icon_sizes():
    """The icon theme's sizes (CLOCK_ICON_SIZES, which ctest gives), which classic SDL's window
    offers in _NET_WM_ICON."""
    sizes = os.environ.get("CLOCK_E2E_ICON_SIZES", "").split(",")
    check(all(size.isdigit() for size in sizes), "CLOCK_E2E_ICON_SIZES names no sizes: %r" % sizes)
    return [int(size) for size in sizes]


@case("the window's title and icon name are the launcher's name, its icons the clock's icons")
def title_and_icon(ctx):
    name, icon = launcher_name(), Image.load(ICON)
    size = (icon.width, icon.height)
    sizes = icon_sizes()
    theme = {n: Image.load(os.path.join(ICONS, "clock-%d.png" % n)) for n in sizes}
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        with Session(ctx) as s:
            clock = s.launch(env=sdl_env)
            # The window is read once the first frame shows, not as soon as it is
            # mapped: over SDL 2, sdl12-compat's SDL_SetVideoMode shows the window
            # and only then gives it the icon, so a clock held up between the two
            # has a window without one for a while. The frame comes after
            # SDL_SetVideoMode has returned and goes down the same X connection, so
            # the server has the icon by the time it shows. Classic SDL names the
            # window and sets its icon before it maps it.
            clock.wait_frame(sdl=sdl)
            top = clock.top
            for prop in ("WM_NAME", "WM_ICON_NAME"):
                title = s.x.property(top, prop, "STRING")
                check(title == name.encode(), "%s: %s %r, expected %r" % (sdl, prop, title, name))
            wanted = sizes if sdl == "classic" else [size[0]]

            def offered_sizes():
                return sorted(picture.width for where, picture in window_icons(s.x, top, size)
                              if picture is not None and where.startswith("_NET_WM_ICON"))
            # On classic SDL the larger icons go on the window once it has shown
            # its first frame: they may come a moment after it.
            try:
                wait_until(lambda: offered_sizes() == wanted, 5, "the icon sizes %s" % wanted)
            except Failure:
                pass
            offered = offered_sizes()
            check(offered == wanted, "%s: _NET_WM_ICON offers the sizes %s, expected %s" % (sdl, offered, wanted))
            icons = window_icons(s.x, top, size)
            check(icons, "%s: the window offers no icon (neither WM_HINTS nor _NET_WM_ICON)" % sdl)
            for where, picture in icons:
                check(picture is not None and picture.width == picture.height and picture.width in theme,
                      "%s: %s is no square picture of the icon theme's sizes" % (sdl, where))
                wrong = icon_mismatch(theme[picture.width], picture)
                check(wrong is None, "%s: %s differs from clock-%d.png at %s" % (sdl, where, picture.width, wrong))
            info("%s: WM_HINTS and _NET_WM_ICON %s show the theme's pictures" % (sdl, offered))
            clock.key("Escape")
            check(clock.wait_exit() == 0, "%s: exit code %s after Escape" % (sdl, clock.proc.returncode))


def check_icon_name(icon_name, sdl, name, when=""):
    """The name a window manager shows for the iconified window (WM_ICON_NAME)
    is the title. SDL 2 creates and maps its window in one step, so on
    sdl12-compat the layer can name the icon only once the window is mapped."""
    if sdl == "classic":
        check(icon_name == name.encode(), "%s: %sWM_ICON_NAME %r, expected %r" % (sdl, when, icon_name, name))
    else:
        info("%s: %sWM_ICON_NAME %r" % (sdl, when, icon_name))


class XMapRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class XConfigureRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("detail", ctypes.c_int),
                ("value_mask", ctypes.c_ulong)]


class XWindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong), ("stack_mode", ctypes.c_int)]


class HeldMaps:
    """A window manager's hold on the top-level windows: it takes the
    substructure redirect of the root window, so a program's map of its
    window comes here as a request, and the window stays unmapped until
    pump() has looked at it and maps it. Both SDLs wait for the map before
    they go on, so what a window has when it is looked at is what it had
    when its program mapped it."""

    MAP_REQUEST, CONFIGURE_REQUEST = 20, 23
    SUBSTRUCTURE_REDIRECT = 1 << 20

    def __init__(self, display, look):
        self.x = Display(display)
        lib, w, p = self.x.x, ctypes.c_ulong, ctypes.c_void_p
        for fn, res, args in (("XSelectInput", ctypes.c_int, [p, w, ctypes.c_long]),
                              ("XPending", ctypes.c_int, [p]), ("XNextEvent", ctypes.c_int, [p, p]),
                              ("XMapWindow", ctypes.c_int, [p, w]),
                              ("XConfigureWindow", ctypes.c_int, [p, w, ctypes.c_uint, p])):
            getattr(lib, fn).restype, getattr(lib, fn).argtypes = res, args
        self.look, self.mapped = look, []
        lib.XSelectInput(self.x.d, self.x.root, self.SUBSTRUCTURE_REDIRECT)
        lib.XSync(self.x.d, 0)

    def pump(self):
        """Answers every request that has come: a map after look(window), a
        change of place or size as asked."""
        lib, d = self.x.x, self.x.d
        event = (ctypes.c_long * 24)()
        while lib.XPending(d):
            lib.XNextEvent(d, event)
            kind = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0]
            if kind == self.MAP_REQUEST:
                window = ctypes.cast(event, ctypes.POINTER(XMapRequestEvent))[0].window
                self.look(window)
                self.mapped.append(window)
                lib.XMapWindow(d, window)
            elif kind == self.CONFIGURE_REQUEST:
                ask = ctypes.cast(event, ctypes.POINTER(XConfigureRequestEvent))[0]
                changes = XWindowChanges(ask.x, ask.y, ask.width, ask.height, ask.border_width, ask.above,
                                         ask.detail)
                # The mask's bits up to CWStackMode name the fields of XWindowChanges.
                lib.XConfigureWindow(d, ask.window, ask.value_mask & 0x7F, ctypes.byref(changes))
            lib.XSync(d, 0)

    def close(self):
        self.x.close()


@case("before its window is mapped: the title, the icon name and (classic SDL) the icon are on it")
def named_before_mapped(ctx):
    name, icon = launcher_name(), Image.load(ICON)
    size = (icon.width, icon.height)
    for sdl, sdl_env in sdl_libraries(ctx.clock):
        with Session(ctx) as s:
            seen = {}

            def look(window):
                seen[window] = (s.x.property(window, "WM_NAME", "STRING"),
                                s.x.property(window, "WM_ICON_NAME", "STRING"), window_icons(s.x, window, size))

            held = HeldMaps(s.display, look)
            try:
                clock = s.launch(env=sdl_env)

                def first_frame():
                    held.pump()
                    clock.check_running("its first frame")
                    win = clock.drawing_window()
                    img = None if win is None else s.x.grab(win, WIDTH, HEIGHT)
                    return img is not None and img.pixel(105, 150) == (230, 230, 230)
                wait_until(first_frame, 10, "%s: the clock's first frame, its map held until looked at" % sdl)
            finally:
                held.close()
            check(clock.top in seen, "%s: the clock's window %s was not among those mapped through the "
                  "window manager (%s)" % (sdl, clock.top, held.mapped))
            title, icon_name, icons = seen[clock.top]
            check(title == name.encode(), "%s: when the window was mapped its WM_NAME was %r, expected %r"
                  % (sdl, title, name))
            check_icon_name(icon_name, sdl, name, "when the window was mapped its ")
            if sdl == "classic":
                # sdl12-compat gives SDL 2's window its icon only once it shows.
                check(icons, "%s: when the window was mapped it offered no icon" % sdl)
                for where, picture in icons:
                    wrong = None if picture is None else icon_mismatch(icon, picture)
                    check(picture is not None and wrong is None, "%s: when the window was mapped its %s did "
                          "not show %s: %s" % (sdl, where, ICON, wrong or "no such picture"))
            clock.key("Escape")
            check(clock.wait_exit() == 0, "%s: exit code %s after Escape" % (sdl, clock.proc.returncode))


def bmp(img):
    """A 24-bit BMP of the picture, bottom row first: its last byte is the
    red of the top row's last pixel when a row needs no padding."""
    check(img.width % 4 == 0, "a BMP row of %d pixels is padded" % img.width)
    rows = b"".join(bytes(v for x in range(img.width) for v in reversed(img.pixel(x, y)))
                    for y in reversed(range(img.height)))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info_head = struct.pack("<IiiHHIIiiII", 40, img.width, img.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return head + info_head + rows


def test_icon():
    """A 32 x 32 picture in which every pixel differs from its neighbours, and
    the top row's last one, the BMP's last bytes, from every other."""
    rgb = b"".join(bytes(((x * 8) & 255, (y * 8) & 255, ((x + y) * 4) & 255)) for y in range(32) for x in range(32))
    rgb = rgb[:31 * 3] + bytes((250, 20, 200)) + rgb[32 * 3:]
    return Image(32, 32, rgb)


@case("a program on the shared toolkit with its own BMP or PNG icon: the window's icon shows every pixel")
def library_icon(ctx):
    program = os.environ.get("CLOCK_E2E_CON_ICONO")
    check(program and os.path.exists(program), "CLOCK_E2E_CON_ICONO names no program: %r" % program)
    icon = test_icon()
    for sdl, sdl_env in sdl_libraries(program):
        for kind in ("bmp", "png"):
            with Session(ctx) as s:
                path = os.path.join(s.dir, "icono." + kind)
                if kind == "bmp":
                    with open(path, "wb") as f:
                        f.write(bmp(icon))
                else:
                    icon.save(path)
                s.program = program
                run = s.launch(env=sdl_env, args=(path,))
                run.find_windows(sdl=sdl)
                icons = wait_until(lambda: window_icons(s.x, run.top, (icon.width, icon.height)), 5,
                                   "%s, %s: an icon on the window" % (sdl, kind))
                for where, picture in icons:
                    check(picture is not None, "%s, %s icon: %s is no %dx%d picture"
                          % (sdl, kind, where, icon.width, icon.height))
                    wrong = [(x, y) for y in range(icon.height) for x in range(icon.width)
                             if picture.pixel(x, y) != icon.pixel(x, y)]
                    check(not wrong, "%s, %s icon: %s differs from the picture in %d pixels, first at %s: %s, not %s"
                          % (sdl, kind, where, len(wrong), wrong[:1], wrong and picture.pixel(*wrong[0]),
                             wrong and icon.pixel(*wrong[0])))
                info("%s, %s icon: %s" % (sdl, kind, ", ".join(where for where, _ in icons)))
                run.key("Escape")
                check(run.wait_exit() == 0, "%s, %s: exit code %s after Escape" % (sdl, kind, run.proc.returncode))


# The drivers each SDL falls back to when no display opens: classic SDL's
# text-terminal ones, SDL 2's invisible one under sdl12-compat.
FALLBACKS = {"classic": ("caca", "aalib"), "sdl12-compat": ("offscreen",)}
NO_DISPLAY = re.compile(r"No hay pantalla que abrir \(SDL: (\w+)\)\n")


@case("no display, SDL_VIDEODRIVER unset: one line naming SDL's fallback driver, exit 1")
def no_display_fallback(ctx):
    # DISPLAY unset, with and without a terminal type (libcaca's terminal
    # output ends a process by itself when it has none), and naming no server.
    settings = (("DISPLAY unset, no TERM", {}), ("DISPLAY unset, TERM=xterm", {"TERM": "xterm"}),
                ("DISPLAY naming no server", {"DISPLAY": ":%d" % free_display()}))
    with Session(ctx, xserver=False) as s:
        for sdl, sdl_env in sdl_libraries(ctx.clock):
            for what, env in settings:
                clock = s.launch(display=False, env=dict(sdl_env, **env))
                code = clock.wait_exit(10)
                out = clock.stdout()
                match = NO_DISPLAY.fullmatch(out)
                check(code == 1 and match and match.group(1) in FALLBACKS[sdl],
                      "%s, %s: expected exit code 1 and the line naming one of %s; saw %s and stdout %r"
                      % (sdl, what, FALLBACKS[sdl], code, out))
                info("%s, %s: %r" % (sdl, what, out))


@case("a driver that shows nothing, asked for in SDL_VIDEODRIVER: the clock runs; SIGTERM ends it with 0")
def named_invisible_driver(ctx):
    # SDL takes some drivers' names in any case, as a user may spell them.
    drivers = {"classic": ("dummy", "caca", "CACA"), "sdl12-compat": ("dummy", "offscreen", "OFFSCREEN")}
    with Session(ctx, xserver=False) as s:
        for sdl, sdl_env in sdl_libraries(ctx.clock):
            for driver in drivers[sdl]:
                # libcaca draws nowhere, not over the test's output.
                env = dict(sdl_env, SDL_VIDEODRIVER=driver, CACA_DRIVER="null")
                clock = s.launch(display=False, env=env)
                # Its output waits in the buffer of a file: a second of running must do.
                time.sleep(1)
                check(clock.running(), "%s, %s: ended with %s, stdout %r"
                      % (sdl, driver, clock.proc.returncode, clock.stdout()))
                check_sdl(clock.proc.pid, "the clock on %s" % driver, sdl)
                # The clock's handler turns SIGTERM into a quit; however long the
                # start-up took, the signal goes once the clock has that handler.
                clock.wait_catching(signal.SIGTERM)
                clock.proc.send_signal(signal.SIGTERM)
                code = clock.wait_exit(10)
                check(code == 0 and clock.stdout() == DEPTH_LINE,
                      "%s, %s: expected exit code 0 and stdout %r, saw %s and %r"
                      % (sdl, driver, DEPTH_LINE, code, clock.stdout()))


def on_terminal(ctx, env, escape):
    """A run of the clock (classic SDL) on a pseudo-terminal of 80 x 24 with DISPLAY
    unset: (exit code, what it wrote on the terminal, the terminal's settings
    before, after). With escape, Escape is typed on the terminal half a second
    after the depth line, in the tick loop (a SIGTERM would be the terminal
    library's, not the clock's)."""
    master, slave = os.openpty()
    try:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        before = termios.tcgetattr(slave)
        run_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm", "SDL_AUDIODRIVER": "dummy",
                   "LSAN_OPTIONS": "suppressions=" + LSAN_SUPPRESSIONS}
        run_env.update((k, v) for k, v in os.environ.items() if k.endswith("SAN_OPTIONS"))
        run_env.update(passed_env(), **dict(sdl_libraries(ctx.clock))["classic"])
        run_env.update(env)
        proc = spawn([ctx.clock], cwd=ctx.assets, env=run_env, stdin=slave, stdout=slave, stderr=slave)
        shown, deadline, up = b"", time.monotonic() + 10, None
        # What it writes is read as it comes, or a terminal library's drawing would fill the terminal.
        while time.monotonic() < deadline:
            ended = proc.poll() is not None
            while select.select([master], [], [], 0 if ended else 0.05)[0]:
                shown += os.read(master, 1 << 16)
            if ended:
                break
            if up is None and DEPTH_LINE.encode().strip() in shown:
                up = time.monotonic()
            if escape and up is not None and time.monotonic() > up + 0.5:
                os.write(master, b"\x1b")
                escape = False
        if proc.poll() is None:
            proc.kill()
        code = proc.wait()
        return code, shown, before, termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)


@case("on a text terminal (a pseudo-terminal): its settings come back at the exit; SDL's fall-back draws nothing on it")
def terminal_given_back(ctx):
    names = ("iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed", "cc")
    # (what, environment, Escape typed, exit code, whether the terminal shows only the no-display line)
    runs = (("caca asked for by name", {"SDL_VIDEODRIVER": "caca"}, True, 0, False),
            ("no display: SDL falls back", {}, False, 1, True))
    for what, env, escape, want_code, only_line in runs:
        code, shown, before, after = on_terminal(ctx, env, escape)
        check(code == want_code, "%s: exit code %s, expected %s; the terminal's last text %r"
              % (what, code, want_code, shown[-200:]))
        line = NO_DISPLAY.fullmatch(shown.decode("utf-8", "replace").replace("\r\n", "\n"))
        check(not only_line or (line and line.group(1) in FALLBACKS["classic"]),
              "%s: the terminal shows %r, expected only the line naming one of %s"
              % (what, shown[-300:], FALLBACKS["classic"]))
        changed = [(n, b, a) for n, b, a in zip(names, before, after) if b != a]
        check(not changed, "%s: after the exit the terminal's settings are not those before: %s" % (what, changed))
        info("%s: %d bytes on the terminal" % (what, len(shown)))


class SoundServer:
    """A listening socket that stands in for a sound server: PULSE_SERVER names
    it, and a PulseAudio client connects to it; or, named so, for a session
    bus. Each connection is counted and closed at once, so that the client
    gives up instead of waiting for a reply."""

    def __init__(self, folder, name="pulse"):
        self.path = os.path.join(folder, name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(self.path)
        self.sock.listen(8)
        self.connections = 0
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                conn = self.sock.accept()[0]
            except OSError:
                return
            self.connections += 1
            conn.close()

    def close(self):
        self.sock.shutdown(socket.SHUT_RDWR)
        self.sock.close()


@case("no sound system and no new session bus: without SDL_AUDIODRIVER, DBUS_SESSION_BUS_ADDRESS and a bus"
      " in XDG_RUNTIME_DIR, nothing connects to the sound server and dbus-launch is never run")
def no_sound_no_bus(ctx):
    with Session(ctx) as s:
        # A dbus-launch of our own, first on the PATH, leaves a mark when run.
        bin_dir = os.path.join(s.dir, "bin")
        mark = os.path.join(s.dir, "dbus-launch-ran")
        os.makedirs(bin_dir, exist_ok=True)
        stand_in = os.path.join(bin_dir, "dbus-launch")
        with open(stand_in, "w") as f:
            f.write("#!/bin/sh\necho \"$@\" >> '%s'\nexit 1\n" % mark)
        os.chmod(stand_in, 0o755)
        server = SoundServer(s.dir)
        try:
            for sdl, sdl_env in sdl_libraries(ctx.clock):
                env = dict(sdl_env, PATH=bin_dir + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
                           SDL_AUDIODRIVER=None, DBUS_SESSION_BUS_ADDRESS=None, XDG_RUNTIME_DIR=s.dir,
                           PULSE_SERVER="unix:" + server.path)
                clock = s.launch(env=env)
                # SDL's sound starts in SDL_Init, before the first frame.
                clock.wait_frame(sdl=sdl)
                check(server.connections == 0, "%s: the clock connected to the sound server" % sdl)
                check(not os.path.exists(mark), "%s: dbus-launch ran" % sdl)
                clock.key("Escape")
                check(clock.wait_exit() == 0, "%s: exit code %s after Escape" % (sdl, clock.proc.returncode))
        finally:
            server.close()


# The name each SDL gives its PulseAudio driver, and whether the clock runs
# when that driver finds no sound server: classic SDL starts without sound,
# SDL2 fails SDL_Init on a driver the user named, and the clock ends with 1
# as on any SDL that does not start.
PULSE_DRIVER = {"classic": ("pulse", True), "sdl12-compat": ("pulseaudio", False)}


@case("a user's own SDL_AUDIODRIVER is respected: naming PulseAudio's driver, SDL tries the sound server; "
      "with none there, classic SDL runs the clock without sound, over SDL2 it ends with 1, printing nothing")
def own_audio_driver(ctx):
    with Session(ctx) as s:
        server = SoundServer(s.dir)
        try:
            for sdl, sdl_env in sdl_libraries(ctx.clock):
                before = server.connections
                driver, runs = PULSE_DRIVER[sdl]
                what = "%s, SDL_AUDIODRIVER=%s" % (sdl, driver)
                clock = s.launch(env=dict(sdl_env, SDL_AUDIODRIVER=driver, PULSE_SERVER="unix:" + server.path))
                # The server closes every connection at once: the driver fails in SDL_Init.
                if runs:
                    clock.wait_frame(sdl=sdl)
                    clock.key("Escape")
                code = clock.wait_exit(10)
                check(server.connections > before, "%s: no connection to the sound server" % what)
                want = (0, DEPTH_LINE) if runs else (1, "")
                check((code, clock.stdout()) == want, "%s: exit code %s and stdout %r, expected %s and %r"
                      % (what, code, clock.stdout(), *want))
        finally:
            server.close()


@case("a user's own DBUS_SESSION_BUS_ADDRESS is kept: over SDL2 the clock connects to that bus, classic SDL to none")
def own_bus(ctx):
    with Session(ctx) as s:
        # The runtime folder holds no bus: the address the user gave is the only one.
        bus = SoundServer(s.dir, "bus-of-mine")
        try:
            for sdl, sdl_env in sdl_libraries(ctx.clock):
                before = bus.connections
                clock = s.launch(env=dict(sdl_env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus.path,
                                          XDG_RUNTIME_DIR=s.dir))
                clock.wait_frame(sdl=sdl)
                if sdl == "sdl12-compat":
                    wait_until(lambda: bus.connections > before, 5, "sdl12-compat: a connection to the user's bus")
                else:
                    check(bus.connections == before, "classic SDL connected to the session bus")
                clock.key("Escape")
                check(clock.wait_exit() == 0, "%s: exit code %s after Escape" % (sdl, clock.proc.returncode))
        finally:
            bus.close()


def free_display():
    """A display number that no X server here answers on."""
    number = 90
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return number


if __name__ == "__main__":
    sys.exit(main(__doc__))
