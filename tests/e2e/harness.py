"""End-to-end harness: runs the real clock under a private Xvfb, drives it
with real X input (xdotool, XTEST) and reads its window back.

Standard library only. Xlib is reached through ctypes for what the command
line tools do not give exactly: finding the clock's windows by _NET_WM_PID,
reading a window's pixels (XGetImage gives exactly the window's own 480 x 180
pixels, wherever it sits) and sending the close box's WM_DELETE_WINDOW.

A test script lists its cases with @case and ends with main(), which runs
them and ends the process with their result; every case gets its own Xvfb
through Session, and every process a session starts dies with it,
and with the script itself (PR_SET_PDEATHSIG), however the script ends.
"""

import argparse
import atexit
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

START_COLOUR = (21, 170, 48)
WIDTH, HEIGHT = 480, 180
# The wall clock of a 64-bit program is pinned by libfaketime. A 32-bit one is
# built with 64-bit time, which Debian's i386 libfaketime does not answer: the
# tree's tools/timepin library (--timepin) pins it, from the same FAKETIME.
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
# sdl12-compat: SDL 1.2 over SDL 2, from Debian's libsdl1.2-compat, beside the classic library.
SDL12_COMPAT = {
    32: "/usr/lib/i386-linux-gnu/sdl12-compat",
    64: "/usr/lib/x86_64-linux-gnu/sdl12-compat",
}
TOOLS = ("Xvfb", "xdotool")
# The SDL 1.2 a run must load: classic SDL, or sdl12-compat (the SDL 1.2 API
# over SDL2), which a library path selects; CLOCK_SDL names it.
SDL_EXPECTED = os.environ.get("CLOCK_SDL", "classic")
# Passed through to the programs, so that a run under sdl12-compat loads it.
PASSED_ENV = ("LD_LIBRARY_PATH",)
LSAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, timeout, what, interval=0.01):
    """Polls predicate until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# ---------------------------------------------------------------- images

class Image:
    """An RGB picture: width, height and 3 bytes per pixel, row by row."""

    def __init__(self, width, height, rgb, alpha=None):
        self.width, self.height, self.rgb = width, height, bytes(rgb)
        check(len(self.rgb) == width * height * 3, "image data does not match its size")
        # One byte a pixel when the picture came from an RGBA PNG, else None.
        self.alpha = alpha

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, colour, x1, y1, x2, y2):
        """Pixels of exactly colour in the columns x1..x2-1 and rows y1..y2-1."""
        return sum(1 for y in range(y1, y2) for x in range(x1, x2) if self.pixel(x, y) == colour)

    def uniform(self, colour):
        return self.rgb == bytes(colour) * (self.width * self.height)

    def save(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    @staticmethod
    def load(path):
        """Reads an 8-bit RGB or RGBA PNG without interlacing (alpha is kept apart)."""
        with open(path, "rb") as f:
            data = f.read()
        check(data[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
        pos, idat, width = 8, b"", None
        while pos < len(data):
            (length,), kind = struct.unpack(">I", data[pos:pos + 4]), data[pos + 4:pos + 8]
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
                check(depth == 8 and ctype in (2, 6) and interlace == 0,
                      "%s: only 8-bit RGB/RGBA PNGs without interlacing are read" % path)
                bpp = 3 if ctype == 2 else 4
            elif kind == b"IDAT":
                idat += body
        check(width is not None, "%s has no IHDR" % path)
        raw, stride = zlib.decompress(idat), width * bpp
        rows, alpha, prev = [], [], bytearray(stride)
        for y in range(height):
            ftype, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                if ftype == 1:
                    line[i] = (line[i] + a) & 255
                elif ftype == 2:
                    line[i] = (line[i] + b) & 255
                elif ftype == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif ftype == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(bytes(line) if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
            alpha.append(bytes(line[3::4]))
            prev = line
        return Image(width, height, b"".join(rows), b"".join(alpha) if bpp == 4 else None)


def png(width, height, colour):
    """An RGB PNG of one colour, compressed row by row so that a huge one is
    cheap to make: the same row goes into the stream height times."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    packer = zlib.compressobj(6)
    row = b"\0" + bytes(colour) * width
    idat = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def diff_image(expected, actual):
    """Differing pixels in magenta over a dim grey copy of the expected picture."""
    out = bytearray()
    for i in range(0, len(expected.rgb), 3):
        if expected.rgb[i:i + 3] == actual.rgb[i:i + 3]:
            out += bytes([sum(expected.rgb[i:i + 3]) // 12] * 3)
        else:
            out += b"\xff\x00\xff"
    return Image(expected.width, expected.height, out)


# ---------------------------------------------------------------- Xlib

class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class XKeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int), ("pad", ctypes.c_long * 12)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def _xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    w, p, u = ctypes.c_ulong, ctypes.c_void_p, ctypes.c_uint
    sigs = {
        "XOpenDisplay": (p, [ctypes.c_char_p]),
        "XCloseDisplay": (ctypes.c_int, [p]),
        "XDefaultRootWindow": (w, [p]),
        "XInternAtom": (w, [p, ctypes.c_char_p, ctypes.c_int]),
        "XQueryTree": (ctypes.c_int, [p, w, ctypes.POINTER(w), ctypes.POINTER(w),
                                      ctypes.POINTER(ctypes.POINTER(w)), ctypes.POINTER(u)]),
        "XGetWindowProperty": (ctypes.c_int, [p, w, w, ctypes.c_long, ctypes.c_long, ctypes.c_int, w,
                                              ctypes.POINTER(w), ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                              ctypes.POINTER(p)]),
        "XGetWindowAttributes": (ctypes.c_int, [p, w, ctypes.POINTER(XWindowAttributes)]),
        "XTranslateCoordinates": (ctypes.c_int, [p, w, w, ctypes.c_int, ctypes.c_int,
                                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(w)]),
        "XQueryPointer": (ctypes.c_int, [p, w, ctypes.POINTER(w), ctypes.POINTER(w),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(u)]),
        "XGetImage": (ctypes.POINTER(XImage), [p, w, ctypes.c_int, ctypes.c_int, u, u, ctypes.c_ulong,
                                               ctypes.c_int]),
        "XDestroyImage": (ctypes.c_int, [ctypes.POINTER(XImage)]),
        "XSendEvent": (ctypes.c_int, [p, w, ctypes.c_int, ctypes.c_long, p]),
        "XChangeProperty": (ctypes.c_int, [p, w, w, w, ctypes.c_int, ctypes.c_int, ctypes.c_char_p,
                                           ctypes.c_int]),
        "XSync": (ctypes.c_int, [p, ctypes.c_int]),
        "XStringToKeysym": (w, [ctypes.c_char_p]),
        "XKeysymToKeycode": (ctypes.c_ubyte, [p, w]),
        "XFree": (ctypes.c_int, [p]),
        "XSetErrorHandler": (p, [_ERROR_HANDLER]),
    }
    for name, (res, args) in sigs.items():
        fn = getattr(lib, name)
        fn.restype, fn.argtypes = res, args
    return lib


class Display:
    """One connection to an X server. X errors (a window gone meanwhile, a window
    not viewable) do not end the program: the call that caused one fails."""

    _lib = None
    _errors = []

    @classmethod
    def _on_error(cls, _display, _event):
        cls._errors.append(1)
        return 0

    def __init__(self, name):
        if Display._lib is None:
            Display._lib = _xlib()
            Display._handler = _ERROR_HANDLER(Display._on_error)
            Display._lib.XSetErrorHandler(Display._handler)
        self.x = Display._lib
        self.d = self.x.XOpenDisplay(name.encode())
        check(self.d, "cannot open display %s" % name)
        self.root = self.x.XDefaultRootWindow(self.d)
        self.atoms = {}

    def close(self):
        if self.d:
            self.x.XCloseDisplay(self.d)
            self.d = None

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.x.XInternAtom(self.d, name.encode(), 0)
        return self.atoms[name]

    def _call_ok(self, fn, *args):
        """Runs an Xlib request to its reply; false when it failed or raised an X error."""
        del Display._errors[:]
        status = fn(self.d, *args)
        self.x.XSync(self.d, 0)
        return status, not Display._errors

    def _tree(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        status, ok = self._call_ok(self.x.XQueryTree, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(kids), ctypes.byref(n))
        if not (status and ok):
            return None, []
        out = [kids[i] for i in range(n.value)]
        if kids:
            self.x.XFree(kids)
        return parent.value, out

    def children(self, window):
        return self._tree(window)[1]

    def parent(self, window):
        return self._tree(window)[0]

    def property(self, window, name, kind, longest=1 << 20):
        """A window's property of the given type: bytes for an 8-bit one, a
        list of numbers for a 32-bit one (Xlib hands those over as longs); None
        when the window has no such property."""
        atype, afmt = ctypes.c_ulong(), ctypes.c_int()
        nitems, after, prop = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status, ok = self._call_ok(self.x.XGetWindowProperty, window, self.atom(name), 0, longest, 0,
                                   self.atom(kind), ctypes.byref(atype), ctypes.byref(afmt),
                                   ctypes.byref(nitems), ctypes.byref(after), ctypes.byref(prop))
        value = None
        if status == 0 and ok and prop.value and atype.value == self.atom(kind):
            if afmt.value == 8:
                value = ctypes.string_at(prop, nitems.value)
            elif afmt.value == 32:
                value = ctypes.cast(prop, ctypes.POINTER(ctypes.c_ulong))[:nitems.value]
        if prop.value:
            self.x.XFree(prop)
        return value

    def cardinal(self, window, name):
        """The first CARDINAL of a window's property, or None."""
        values = self.property(window, name, "CARDINAL", 1)
        return values[0] if values else None

    def attributes(self, window):
        """XWindowAttributes of the window, or None when it does not exist."""
        attrs = XWindowAttributes()
        status, ok = self._call_ok(self.x.XGetWindowAttributes, window, ctypes.byref(attrs))
        return attrs if status and ok else None

    def viewable(self, window):
        attrs = self.attributes(window)
        return attrs is not None and attrs.map_state == 2  # IsViewable

    def size(self, window):
        attrs = self.attributes(window)
        return None if attrs is None else (attrs.width, attrs.height)

    def position(self, window):
        """The window's top-left corner on the screen."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.d, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(child))
        return x.value, y.value

    def pointer(self):
        """The pointer's position on the screen."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        rx, ry, wx, wy, mask = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint()
        self.x.XQueryPointer(self.d, self.root, ctypes.byref(root), ctypes.byref(child), ctypes.byref(rx),
                             ctypes.byref(ry), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        return rx.value, ry.value

    def windows_of(self, pid):
        """Top-level windows whose _NET_WM_PID is pid."""
        return [w for w in self.children(self.root) if self.cardinal(w, "_NET_WM_PID") == pid]

    def grab(self, window, width, height):
        """Exactly width x height pixels of the window (or pixmap) from its origin,
        or None while it is not viewable or smaller than that."""
        del Display._errors[:]
        img = self.x.XGetImage(self.d, window, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        self.x.XSync(self.d, 0)
        if not img or Display._errors:
            if img:
                self.x.XDestroyImage(img)
            return None
        try:
            im = img.contents
            check(im.bits_per_pixel == 32 and im.byte_order == 0,
                  "unexpected X image format: %d bits per pixel, byte order %d"
                  % (im.bits_per_pixel, im.byte_order))
            data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            masks = (im.red_mask, im.green_mask, im.blue_mask)
            if not all(masks):
                # A pixmap has no visual: its pixels are those of the root window of the same depth.
                masks = self._masks(self.root)
            shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
            check(all(mask >> s == 0xFF for mask, s in zip(masks, shifts)), "unexpected X colour masks %s" % (masks,))
            rgb = bytearray(width * height * 3)
            for y in range(height):
                row = data[y * im.bytes_per_line:y * im.bytes_per_line + width * 4]
                for c, s in enumerate(shifts):
                    rgb[y * width * 3 + c:(y + 1) * width * 3:3] = row[s // 8::4]
            return Image(width, height, rgb)
        finally:
            self.x.XDestroyImage(img)

    def _masks(self, drawable):
        """The colour masks of a window's pixels, or None."""
        del Display._errors[:]
        img = self.x.XGetImage(self.d, drawable, 0, 0, 1, 1, 0xFFFFFFFF, 2)
        self.x.XSync(self.d, 0)
        if not img:
            return None
        im = img.contents
        masks = (im.red_mask, im.green_mask, im.blue_mask)
        self.x.XDestroyImage(img)
        return masks if all(masks) and not Display._errors else None

    def set_resources(self, text):
        """The server's resources, as `xrdb` sets them (RESOURCE_MANAGER on the root window)."""
        data = text.encode()
        self.x.XChangeProperty(self.d, self.root, self.atom("RESOURCE_MANAGER"), self.atom("STRING"), 8,
                               0, data, len(data))  # PropModeReplace
        self.x.XSync(self.d, 0)

    def close_box(self, window):
        """What a window manager sends when the close box is clicked."""
        ev = XClientMessageEvent()
        ev.type, ev.window, ev.format = 33, window, 32  # ClientMessage
        ev.message_type = self.atom("WM_PROTOCOLS")
        ev.data[0], ev.data[1] = self.atom("WM_DELETE_WINDOW"), 0  # CurrentTime
        check(self.x.XSendEvent(self.d, window, 0, 0, ctypes.byref(ev)), "XSendEvent failed")
        self.x.XSync(self.d, 0)

    def send_key(self, window, name, press):
        """A key event sent to the window alone, as a program may send one: the
        server's own keyboard, and what XQueryKeymap says of it, stay as they are."""
        ev = XKeyEvent()
        ev.type = 2 if press else 3  # KeyPress, KeyRelease
        ev.window, ev.root, ev.same_screen = window, self.root, 1
        ev.keycode = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))
        mask = 1 if press else 2  # KeyPressMask, KeyReleaseMask
        check(self.x.XSendEvent(self.d, window, 1, mask, ctypes.byref(ev)), "XSendEvent failed")
        self.x.XSync(self.d, 0)

# ---------------------------------------------------------------- processes

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def spawn(args, before_exec=None, **kwargs):
    """A child process that is killed when this script dies, however it dies;
    before_exec, when given, runs in the child just before its program starts."""
    def prepare():
        _die_with_parent()
        if before_exec:
            before_exec()
    return subprocess.Popen(args, preexec_fn=prepare, **kwargs)


def elf_bits(path):
    with open(path, "rb") as f:
        head = f.read(5)
    check(head[:4] == b"\x7fELF", "%s is not an ELF program" % path)
    return 32 if head[4] == 1 else 64


def time_pin(session):
    """The preload library that pins the wall clock of the session's program."""
    if elf_bits(session.program) == 64:
        return FAKETIME_LIB
    pin = getattr(session.ctx, "timepin", None)
    check(pin is not None and os.path.exists(pin),
          "a 32-bit program's time is pinned by the tree's tools/timepin library: pass it with --timepin"
          " (saw %r)" % pin)
    return pin


def loaded_sdl(pid):
    """(kind, path) of the SDL 1.2 library that the running process pid has
    mapped: sdl12-compat when SDL2 is mapped beside it, classic otherwise."""
    with open("/proc/%d/maps" % pid) as f:
        mapped = {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}
    sdl12 = sorted(p for p in mapped if os.path.basename(p).startswith("libSDL-1.2.so"))
    check(len(sdl12) == 1, "process %d should map one libSDL-1.2, maps %s" % (pid, sdl12 or "none"))
    over_sdl2 = any(os.path.basename(p).startswith("libSDL2-2.0.so") for p in mapped)
    return ("sdl12-compat" if over_sdl2 else "classic"), sdl12[0]


# What the runs of this script loaded: (kind, path, asked for by the case) -> number of runs.
SDL_SEEN = {}


def check_sdl(pid, what, expected=None):
    """The running process pid loaded the SDL 1.2 that this run of the tests
    asks for, or the one that a case asks for by its library path."""
    kind, path = loaded_sdl(pid)
    key = (kind, path, expected is not None)
    SDL_SEEN[key] = SDL_SEEN.get(key, 0) + 1
    expected = expected or SDL_EXPECTED
    check(kind == expected, "%s loaded %s SDL (%s), expected %s" % (what, kind, path, expected))


def report_sdl():
    """One line for each SDL 1.2 library that the runs were seen to load;
    those that a case chose itself apart from those of the run."""
    for (kind, path, chosen), runs in sorted(SDL_SEEN.items()):
        print("libSDL%s: %s SDL %s, in %d runs" % (" chosen by a case" if chosen else "", kind, path, runs))


def passed_env():
    return {k: os.environ[k] for k in PASSED_ENV if k in os.environ}


def sdl_libraries(program):
    """The SDL 1.2 libraries the program can run on here, as (kind, environment):
    classic SDL, and sdl12-compat where it is installed for the program's ELF
    class. Each environment sets the library path whole, so that a run of the
    tests under sdl12-compat still gives classic SDL its turn."""
    compat = SDL12_COMPAT[elf_bits(program)]
    rest = [d for d in os.environ.get("LD_LIBRARY_PATH", "").split(":") if d and d not in SDL12_COMPAT.values()]
    found = [("classic", {"LD_LIBRARY_PATH": ":".join(rest)})]
    if os.path.exists(os.path.join(compat, "libSDL-1.2.so.0")):
        found.append(("sdl12-compat", {"LD_LIBRARY_PATH": ":".join([compat] + rest)}))
    else:
        info("sdl12-compat is not installed for this build (%s): only classic SDL is tried" % compat)
    return found


def on_sdl12_compat(env):
    """Whether a run with this environment loads sdl12-compat: its folder is on the library path."""
    return any(d in SDL12_COMPAT.values() for d in env.get("LD_LIBRARY_PATH", "").split(":"))


def sanitizer_runtime(path):
    """The soname of the ASan runtime that the program links, or None."""
    with open(path, "rb") as f:
        found = re.search(rb"\0(libasan\.so\.\d+)\0", f.read())
    return found.group(1).decode() if found else None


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


# ---------------------------------------------------------------- the clock face

_libm = ctypes.CDLL(ctypes.util.find_library("m") or "libm.so.6")
for _fn in (_libm.cosf, _libm.sinf):
    _fn.restype, _fn.argtypes = ctypes.c_float, [ctypes.c_float]


def _f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def hand_end(angle, length, centre=(370, 90)):
    """Where a hand ends, by the clock's own rule: radians with 3.1416 stored as a
    float, single-precision cosine and sine and products, truncated toward zero."""
    rad = _f32(angle * 3.1416 / 180)
    dx = int(_f32(_libm.cosf(rad) * _f32(length)))
    dy = int(_f32(_libm.sinf(rad) * _f32(length)))
    return centre[0] - dx, centre[1] + dy


SECOND, MINUTE, HOUR = (0, 0, 200), (255, 0, 0), (0, 2, 2)


def hand_ends(h, m, s):
    """The three hands' end pixels and colours at h:m:s."""
    return [("second", hand_end(270 - 6 * s, 80), SECOND),
            ("minute", hand_end(270 - 6 * m - s // 10, 70), MINUTE),
            ("hour", hand_end(270 - 30 * h - m // 2, 50), HOUR)]


def shows_hands(img, h, m, s):
    """Whether the picture shows the end pixels of all three hands at h:m:s."""
    return all(img.pixel(*end) == colour for _, end, colour in hand_ends(h, m, s))


def check_hands(img, h, m, s, where=""):
    for name, (x, y), colour in hand_ends(h, m, s):
        got = img.pixel(x, y)
        check(got == colour, "%s%s hand at %02d:%02d:%02d should end at (%d, %d) in %s, saw %s"
              % (where, name, h, m, s, x, y, colour, got))


# EXIT button (100,140)-(200,164), raised: black outline, grey 100 at inset 1,
# grey 150 at inset 2, face grey 230 inside (away from the label).
BUTTON_PIXELS = [(point, (grey, grey, grey))
                 for inset, grey in ((0, 0), (1, 100), (2, 150))
                 for point in ((100 + inset, 150), (200 - inset, 150), (105, 140 + inset),
                               (105, 164 - inset), (195, 140 + inset))]
BUTTON_PIXELS += [(point, (230, 230, 230)) for point in ((103, 143), (105, 150), (120, 145), (190, 160))]


def check_button(img, where=""):
    for (x, y), colour in BUTTON_PIXELS:
        got = img.pixel(x, y)
        check(got == colour, "%sEXIT button pixel (%d, %d) should be %s, saw %s" % (where, x, y, colour, got))


def check_clock(img, h, m, s, where=""):
    """A whole frame of the clock at h:m:s: hands and raised button."""
    check((img.width, img.height) == (WIDTH, HEIGHT), "%spicture is %dx%d" % (where, img.width, img.height))
    check_hands(img, h, m, s, where)
    check_button(img, where)


# ---------------------------------------------------------------- running cases

_CASES = []
_RAN = []


def case(name):
    def register(fn):
        if not _CASES:
            atexit.register(_cases_left)
        _CASES.append((name, fn))
        return fn
    return register


def _cases_left():
    """A script that listed cases and never ran them has passed nothing: it
    ends with 1, not with the 0 of a script that simply stopped."""
    if not _RAN:
        print("%d cases listed and none run: the script does not end with main()" % len(_CASES), flush=True)
        sys.stderr.flush()
        os._exit(1)


def run_case(name, fn, *args):
    """Runs one case and prints its verdict and time: True when it passed. A
    fault of the test or of a tool counts as a failure all the same."""
    t0 = time.monotonic()
    try:
        fn(*args)
    except Failure as e:
        print("FAIL %s (%.1f s): %s" % (name, time.monotonic() - t0, str(e).replace("\n", "\n  ")), flush=True)
        return False
    except Exception:
        print("FAIL %s (%.1f s): error\n%s" % (name, time.monotonic() - t0, traceback.format_exc()), flush=True)
        return False
    print("PASS %s (%.1f s)" % (name, time.monotonic() - t0), flush=True)
    return True


def finish(passed, failed):
    """How every test script ends, whoever ran its cases: the totals, the SDL
    libraries its runs loaded, and the exit status, 0 only when some case ran
    and none failed. It does not return, so no caller can drop the result."""
    _RAN.append(True)
    print("%d passed, %d failed" % (passed, failed), flush=True)
    report_sdl()
    sys.exit(0 if failed == 0 and passed > 0 else 1)


# The exit status of a script that skips: its tests' SKIP_RETURN_CODE.
SKIP = 77


def skip(why):
    """How a script ends that cannot run its cases here (not root, the machine
    not as they need it): the reason, and the status that ctest shows as a
    skip, not as a pass. It does not return."""
    _RAN.append(True)
    print("SKIP: %s" % why, flush=True)
    sys.exit(SKIP)


class Context:
    def __init__(self, args):
        self.clock = os.path.abspath(args.clock)
        self.assets = os.path.abspath(args.assets)
        self.data = os.path.abspath(args.data)
        self.out = os.path.abspath(args.out)
        self.update = args.update
        self.timepin = os.path.abspath(args.timepin) if getattr(args, "timepin", None) else None
        self.bits = elf_bits(self.clock)


def info(text):
    print("    info: " + text, flush=True)


def arguments(description=None):
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--clock", required=True, help="the clock program")
    p.add_argument("--assets", required=True, help="the tree's asset folder")
    p.add_argument("--data", required=True, help="the folder of the golden pictures")
    p.add_argument("--out", default=".", help="where to write pictures of failures")
    p.add_argument("--update", action="store_true", help="write the golden pictures anew")
    p.add_argument("--timepin", help="the tree's time-pinning library, for a 32-bit program")
    p.add_argument("-k", dest="only", default="", help="run only the cases whose name holds this")
    return p


def main(description=None):
    """The end of every end-to-end script: runs its cases (those -k picks) and
    ends the process through finish(). It does not return."""
    _RAN.append(True)
    args = arguments(description).parse_args()
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("missing tools: %s (scripts/setup.sh installs them)" % " ".join(missing))
        finish(0, 1)
    ctx = Context(args)
    os.makedirs(ctx.out, exist_ok=True)
    # A SIGTERM still ends through the cleanups; a SIGKILL leaves it to PR_SET_PDEATHSIG.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    results = [run_case(name, fn, ctx) for name, fn in _CASES if args.only in name]
    finish(results.count(True), results.count(False))
