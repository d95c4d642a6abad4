"""The clock's picture as the tests know it: its size and start colour, where
each hand ends at a time by the clock's own float rule, and the raised EXIT
button's pixels."""

import ctypes
import ctypes.util
import struct

from checks import check

START_COLOUR = (21, 170, 48)
WIDTH, HEIGHT = 480, 180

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
