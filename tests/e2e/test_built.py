"""Windows made from scratch in the window designer, clock-disenador, with
real pointer and key input, saved, built as the tree builds its own
programs (built.py) and run: each widget behaves in the built window as it
did in the designer's test mode (F5), pixel for pixel, and the EXIT button
ends it with 0.

The same presses go to test mode's canvas first, then to the built window;
after each the window must show what the canvas showed."""

import os

from built import build, launch
from cases import case, main
from checks import Failure, check, info, wait_until
from designer import CANVAS, SIZE, click, drag, on_canvas, palette, panel_row, read, said, save, start
from images import diff_image
from session import Session

# A new window's size.
WINDOW = (480, 240)


class Widget:
    """A widget to place: its class, its corner, the text typed over its
    class's name (None keeps it), the list typed in the panel's list row."""

    def __init__(self, cls, corner, text=None, entries=None):
        self.cls, self.corner, self.text, self.entries = cls, corner, text, entries


# One widget of every class, none over another.
EVERY_CLASS = [
    Widget("CBoton", (20, 20)),
    Widget("Chequeo", (20, 70)),
    Widget("TextoE", (160, 20)),
    Widget("TextoS", (160, 70)),
    Widget("SpinBox", (20, 120)),
    Widget("SpinBoxS", (160, 120), entries="uno|dos|tres"),
    Widget("SpinBoxD", (300, 120), entries="rojo|verde"),
    Widget("Boton", (360, 196), text="EXIT"),
]
# A list spin box's list is the panel's fifth row: x, y, width, height, list.
LIST_ROW = 4
# The list spin box copied with Ctrl+C and Ctrl+V lands 8 right and 8 down
# of it, over it; dragged from where only the copy lies, away from its
# resize handles, it goes to (160, 170).
COPY_FROM, COPY_TO = (220, 148), (212, 190)
# Presses in the window, each with the area of the widget it presses and
# the text typed after it: (what, point, area, typed). An arrow column is
# the 20 pixels at a spin box's left, up its upper half, down its lower one.
TOGGLE, BOX, FIELD = (20, 20, 120, 44), (20, 70, 36, 86), (160, 20, 260, 44)
SPIN, LIST, COPY, OWN = (20, 120, 70, 144), (160, 120, 230, 144), (160, 170, 230, 194), (300, 120, 370, 144)
# A spin box's text may run a few pixels past its frame's bottom.
NEAR = 6
PRESSES = [
    ("the toggle button on", (70, 32), TOGGLE, None),
    ("the toggle button off again", (70, 32), TOGGLE, None),
    ("the check box marked", (28, 78), BOX, None),
    ("the spin box up", (30, 126), SPIN, None),
    ("the spin box up again", (30, 126), SPIN, None),
    ("the spin box down", (30, 138), SPIN, None),
    ("the list spin box to its second entry", (170, 126), LIST, None),
    ("the list spin box to its third entry", (170, 126), LIST, None),
    ("the list spin box back to its second entry", (170, 138), LIST, None),
    ("the copied list spin box to its second entry", (170, 176), COPY, None),
    ("the copied list spin box back to its first entry", (170, 188), COPY, None),
    ("the list spin box of its own texts to its second entry", (310, 126), OWN, None),
    ("the check box cleared", (28, 78), BOX, None),
    ("the text field typed in", (200, 32), FIELD, "ab"),
]
EXIT = (410, 208)


def place(designer, widgets):
    """Each widget placed from the palette, its text typed, its list typed in the panel."""
    for w in widgets:
        click(designer, *palette(w.cls))
        click(designer, *on_canvas(*w.corner))
        if w.text is not None:
            designer.xdotool("type", "--delay", "20", w.text)
        designer.key("Return")
        if w.entries is not None:
            click(designer, *panel_row(LIST_ROW))
            designer.xdotool("type", "--delay", "20", w.entries)
            designer.key("Return")


def canvas(designer):
    return designer.screenshot(size=SIZE).crop(CANVAS[0], CANVAS[1], *WINDOW)


def press(program, point, typed, where=(0, 0)):
    """A left click at the point, in the program's window offset by where,
    then the text typed with the pointer left there."""
    click(program, where[0] + point[0], where[1] + point[1])
    if typed:
        program.xdotool("type", "--delay", "20", typed)


def changed_area(before, after):
    """The smallest rectangle holding every pixel that differs: (x1, y1, x2, y2), or None."""
    points = [(x, y) for y in range(before.height) for x in range(before.width)
              if before.pixel(x, y) != after.pixel(x, y)]
    if not points:
        return None
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def test_mode_pictures(designer, presses):
    """F5, each press on the canvas and the canvas once it has changed, only
    round the widget pressed; F5 again."""
    designer.key("F5")
    said(designer, "prueba: la ventana como correrá; F5 vuelve", "F5")
    pictures = [canvas(designer)]
    for what, point, area, typed in presses:
        before = pictures[-1]
        press(designer, point, typed, CANVAS)
        after = wait_until(lambda: (lambda now: now if now.rgb != before.rgb else None)(canvas(designer)), 5,
                           "test mode's canvas after %s" % what)
        x1, y1, x2, y2 = changed_area(before, after)
        check(area[0] - NEAR <= x1 and area[1] - NEAR <= y1 and x2 <= area[2] + NEAR and y2 <= area[3] + NEAR,
              "%s changed the canvas in (%d, %d)-(%d, %d), away from the widget's %s" % (what, x1, y1, x2, y2, area))
        pictures.append(after)
    designer.key("F5")
    said(designer, "edición", "the second F5")
    return pictures


def same_picture(ctx, window, expected, what):
    """Waits for the built window to show the picture test mode showed; the
    two and their difference are written out when it does not."""
    try:
        wait_until(lambda: window.screenshot(size=WINDOW).rgb == expected.rgb, 5,
                   "the built window as test mode showed it %s" % what)
    except Failure:
        got = window.screenshot(size=WINDOW)
        name = "built-" + "-".join(what.split())
        for suffix, image in (("expected", expected), ("actual", got), ("diff", diff_image(expected, got))):
            image.save(os.path.join(ctx.out, "%s-%s.png" % (name, suffix)))
        info("pictures in %s: %s-{expected,actual,diff}.png" % (ctx.out, name))
        raise


@case("a window of one widget of every class and a copy, made from scratch: built, each widget behaves as in F5, "
      "EXIT ends it with 0")
def every_class(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        place(designer, EVERY_CLASS)
        click(designer, *on_canvas(*EVERY_CLASS[5].corner))
        designer.key("ctrl+c")
        designer.key("ctrl+v")
        drag(designer, on_canvas(*COPY_FROM), on_canvas(*COPY_TO))
        save(designer, "nueva.cpp")
        click(designer, 300, 290)  # nothing selected: test mode shows no frame
        pictures = test_mode_pictures(designer, PRESSES)
        designer.key("Escape")
        check(designer.wait_exit() == 0, "Escape after the save")
        source = os.path.join(s.dir, "nueva.cpp")
        check(b"SpinBoxS9 = new SpinBoxS(160,170,70,24);" in read(source), "the copy at (160, 170)")
        window = launch(s, build(source, os.path.join(s.dir, "ventana")))
        window.find_windows()
        same_picture(ctx, window, pictures[0], "at first")
        for (what, point, _, typed), expected in zip(PRESSES, pictures[1:]):
            press(window, point, typed)
            same_picture(ctx, window, expected, "after %s" % what)
        click(window, *EXIT)
        code = window.wait_exit()
        check(code == 0, "EXIT ended the built window with %s; stdout %r" % (code, window.stdout()))


main(__doc__)
