"""Start-up of the real clock: its output, its window, the start colour and
the exit codes of a missing display and of broken assets."""

import os
import re
import signal
import sys
import time

from harness import (HEIGHT, START_COLOUR, WIDTH, Failure, Image, Session, case, check, check_sdl, info,
                     main, sdl_libraries, wait_until)

DEPTH_LINE = "Profundidad bit=32  byte=4\n"
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LAUNCHER = os.path.join(SOURCE, "packaging", "clock.desktop.in")
ICONS = os.path.join(SOURCE, "assets", "icons")
ICON = os.path.join(ICONS, "clock-64.png")
# The icon theme's sizes, which classic SDL's window offers in _NET_WM_ICON.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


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


@case("picture that loads slowly: the window shows the start colour until the load fails, exit 2")
def start_colour(ctx):
    # reloj.jpg is a named pipe: opening it blocks until the test opens the other
    # end, so the window stays as it is before the assets load for as long as we look.
    with Session(ctx) as s:
        folder = s.assets(reloj="fifo")
        clock = s.launch(cwd=folder)
        clock.find_windows()
        watch = StartColourWatch()

        def look():
            return watch.see(clock.x.grab(clock.child, WIDTH, HEIGHT))
        wait_until(lambda: look() and watch.coloured, 5, "the start colour in the window")
        deadline = time.monotonic() + 0.5
        while time.monotonic() < deadline:
            look()
            check(clock.running(), "the clock ended while its picture was still loading")
        # Opening the pipe's other end lets the load go on; closing it, it reads an empty file.
        os.close(os.open(os.path.join(folder, "reloj.jpg"), os.O_WRONLY))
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


@case("the window's title and icon name are the launcher's name, its icons the clock's icons")
def title_and_icon(ctx):
    name, icon = launcher_name(), Image.load(ICON)
    size = (icon.width, icon.height)
    theme = {n: Image.load(os.path.join(ICONS, "clock-%d.png" % n)) for n in ICON_SIZES}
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
            wanted = list(ICON_SIZES) if sdl == "classic" else [size[0]]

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
    drivers = {"classic": ("dummy", "caca"), "sdl12-compat": ("dummy", "offscreen")}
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
                # SDL's handler turns SIGTERM into a quit; however long the start-up
                # took, the signal goes once the clock has that handler.
                clock.wait_catching(signal.SIGTERM)
                clock.proc.send_signal(signal.SIGTERM)
                code = clock.wait_exit(10)
                check(code == 0 and clock.stdout() == DEPTH_LINE,
                      "%s, %s: expected exit code 0 and stdout %r, saw %s and %r"
                      % (sdl, driver, DEPTH_LINE, code, clock.stdout()))


def free_display():
    """A display number that no X server here answers on."""
    number = 90
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return number


if __name__ == "__main__":
    sys.exit(main(__doc__))
