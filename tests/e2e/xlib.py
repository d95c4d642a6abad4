"""Xlib reached through ctypes, for what the command line tools do not give
exactly: finding a program's windows by _NET_WM_PID, reading a window's
pixels (XGetImage gives exactly the window's own pixels, wherever it sits),
the pointer, the server's resources, and the close box's WM_DELETE_WINDOW
and key events sent to one window."""

import ctypes
import ctypes.util

from checks import check
from images import Image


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
