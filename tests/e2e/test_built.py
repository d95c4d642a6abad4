"""Windows made from scratch in the window designer, clock-disenador, with
real pointer and key input, saved, built as the tree builds its own
programs (built.py) and run: each widget behaves in the built window as it
did in the designer's test mode (F5), pixel for pixel, and the EXIT button
ends it with 0.

The same presses go to test mode's canvas first, then to the built window;
after each the window must show what the canvas showed."""

import os
import re
import sys
import time

from built import build, launch
from cases import case, main
from checks import Failure, check, info, wait_until
from designer import (CANVAS, NO_COMPILER, SIZE, TEST_MODE, click, creation_lines, drag, on_canvas, palette,
                      panel_row, read, said, save, start)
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


def settled(designer):
    """The canvas once two pictures a fifth of a second apart agree: every
    key typed has reached it."""
    def same():
        first = canvas(designer)
        time.sleep(0.2)
        return first if canvas(designer).rgb == first.rgb else None
    return wait_until(same, 5, "test mode's canvas to settle")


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
    said(designer, TEST_MODE, "F5")
    pictures = [canvas(designer)]
    for what, point, area, typed in presses:
        before = pictures[-1]
        press(designer, point, typed, CANVAS)
        wait_until(lambda: canvas(designer).rgb != before.rgb, 5, "test mode's canvas after %s" % what)
        after = settled(designer)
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


STATEMENT = re.compile(r'(\w+) = new (\w+)\((.*)\);$')
ENTRY = re.compile(r'(\w+)->Append\(')


def presses_of(source):
    """The presses that show what each widget of a saved source does, read
    from its creation routine wherever the widgets lie and whatever their
    names: a toggle button flipped, a check box marked, a spin box up twice
    and down once, a list spin box of two entries or more up and down, a
    text field pressed and typed in; and where its EXIT button is pressed."""
    lines = creation_lines(read(source).decode("latin-1"))
    entries = {}
    for line in lines:
        if ENTRY.match(line):
            name = ENTRY.match(line).group(1)
            entries[name] = entries.get(name, 0) + 1
    presses, exit_button = [], None
    for line in lines:
        found = STATEMENT.match(line)
        if not found:
            continue
        name, cls, args = found.groups()
        numbers = [int(a) for a in args.split(",") if re.fullmatch(r"-?\d+", a.strip())]
        x, y = numbers[:2]
        w, h = numbers[2:4] if len(numbers) >= 4 else (16, 16)
        area = (x, y, x + w, y + h)
        up, down = (x + 10, y + h // 4), (x + 10, y + h * 3 // 4)
        if cls == "CBoton":
            presses.append(("%s flipped" % name, (x + w // 2, y + h // 2), area, None))
        elif cls == "Chequeo":
            presses.append(("%s marked" % name, (x + 8, y + 8), area, None))
        elif cls == "SpinBox":
            presses += [("%s up" % name, up, area, None), ("%s up again" % name, up, area, None),
                        ("%s down" % name, down, area, None)]
        elif cls in ("SpinBoxS", "SpinBoxD") and entries.get(name, 0) >= 2:
            presses += [("%s to its second entry" % name, up, area, None),
                        ("%s back to its first" % name, down, area, None)]
        elif cls == "TextoE":
            presses.append(("%s typed in" % name, (x + 50, y + 12), (x, y, x + 100, y + 24), "x"))
        elif cls == "Boton" and '"EXIT"' in args:
            exit_button = (x + w // 2, y + h // 2)
    check(exit_button is not None, "%s has no EXIT button: %r" % (source, lines))
    return presses, exit_button


def behaves_as_in_test_mode(ctx, s, designer, source, presses, exit_button):
    """Test mode's pictures of the presses; the designer left; the source
    built and run, showing at first and after each press what test mode
    showed; EXIT ends it with 0."""
    click(designer, 300, 290)  # nothing selected: test mode shows no frame
    pictures = test_mode_pictures(designer, presses)
    designer.key("Escape")
    check(designer.wait_exit() == 0, "Escape after the save")
    window = launch(s, build(source, os.path.join(s.dir, "ventana")))
    window.find_windows()
    same_picture(ctx, window, pictures[0], "at first")
    for (what, point, _, typed), expected in zip(presses, pictures[1:]):
        press(window, point, typed)
        same_picture(ctx, window, expected, "after %s" % what)
    click(window, *exit_button)
    code = window.wait_exit()
    check(code == 0, "EXIT ended the built window with %s; stdout %r" % (code, window.stdout()))


@case("a window of one widget of every class and a copy, made from scratch: built, each widget behaves as in F5, "
      "EXIT ends it with 0")
def every_class(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp", env=NO_COMPILER)
        place(designer, EVERY_CLASS)
        click(designer, *on_canvas(*EVERY_CLASS[5].corner))
        designer.key("ctrl+c")
        designer.key("ctrl+v")
        drag(designer, on_canvas(*COPY_FROM), on_canvas(*COPY_TO))
        save(designer, "nueva.cpp")
        source = os.path.join(s.dir, "nueva.cpp")
        check(b"SpinBoxS9 = new SpinBoxS(160,170,70,24);" in read(source), "the copy at (160, 170)")
        behaves_as_in_test_mode(ctx, s, designer, source, PRESSES, EXIT)


# A form of 20 widgets. Each is placed 10 pixels right of its corner and
# taken there: most with Shift+Left, those marked by a drag.
FORM = [
    Widget("TextoS", (10, 8), "Formulario"),
    Widget("TextoS", (10, 40), "Nombre"), Widget("TextoE", (100, 40), "Ana"),
    Widget("TextoS", (10, 72), "Edad"), Widget("SpinBox", (100, 72)),
    Widget("TextoS", (10, 104), "Dia"), Widget("SpinBoxS", (100, 104), entries="Lun|Mar|Mie"),
    Widget("TextoS", (10, 136), "Color"), Widget("SpinBoxD", (100, 136), entries="rojo|azul"),
    Widget("TextoS", (10, 168), "Nivel"), Widget("SpinBox", (100, 168)),
    Widget("TextoS", (240, 40), "Notas"), Widget("TextoE", (330, 40), "-"),
    Widget("Chequeo", (240, 76), "Avisos"), Widget("Chequeo", (240, 104), "Correo"),
    Widget("CBoton", (240, 136), "Modo"), Widget("CBoton", (350, 136), "Luz"),
    Widget("TextoS", (240, 172), "Mes"), Widget("SpinBoxS", (330, 168), entries="Ene|Feb"),
    Widget("Boton", (360, 206), "EXIT"),
]
DRAGGED = {0, 12, 19}
# The commands that act on a selection, driven on the form before it is
# saved, each a step of the designer in the order given; each leaves the
# corners where FORM has them, so the drive below checks them whatever the
# steps did in between.
LEFT_LABELS = (on_canvas(2, 34), on_canvas(92, 194))  # a rubber band round the left column's labels


def align_left(designer):
    """Edad's label nudged right 3, then the left labels banded and lined up left (L)."""
    click(designer, *on_canvas(20, 78))
    for _ in range(3):
        designer.key("Right")
    drag(designer, *LEFT_LABELS)
    designer.key("l")


def spread_down(designer):
    """Dia's label nudged down 4, then the left labels banded and spread down (Shift+V)."""
    designer.key("Escape")
    click(designer, *on_canvas(20, 110))
    for _ in range(4):
        designer.key("Down")
    drag(designer, *LEFT_LABELS)
    designer.key("shift+v")


def align_bottom(designer):
    """Luz raised 5, then Modo and Luz (a click and a Shift+click) lined up
    on their bottom edges (B): Luz down to Modo's again."""
    designer.key("Escape")
    click(designer, *on_canvas(380, 142))
    for _ in range(5):
        designer.key("Up")
    click(designer, *on_canvas(270, 148))
    designer.xdotool("keydown", "shift")
    click(designer, *on_canvas(380, 142))
    designer.xdotool("keyup", "shift")
    designer.key("b")


def rename_field(designer):
    """The first text field renamed in the panel (F2): TextoE3 is CampoNombre."""
    designer.key("Escape")
    click(designer, *on_canvas(130, 52))
    designer.key("F2")
    for _ in range(len("TextoE3")):
        designer.key("BackSpace")
    designer.xdotool("type", "--delay", "20", "CampoNombre")
    designer.key("Return")


def lower_exit(designer):
    """The EXIT button lowered once (Page Down): no longer the last widget."""
    designer.key("Escape")
    click(designer, *on_canvas(400, 218))
    designer.key("Next")
    designer.key("Escape")


COMMAND_STEPS = [align_left, spread_down, align_bottom, rename_field, lower_exit]


def make_form(designer):
    """The form's widgets placed, typed and moved to their corners."""
    for i, w in enumerate(FORM):
        x, y = w.corner
        place(designer, [Widget(w.cls, (x + 10, y), w.text, w.entries)])
        if i in DRAGGED:
            # Taken well inside it, away from a push button's resize handles.
            drag(designer, on_canvas(x + 40, y + 8), on_canvas(x + 30, y + 8))
        else:
            designer.key("shift+Left")


@case("a form of 20 widgets made from scratch: placed, typed and moved, saved, built; it behaves as in F5")
def form(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp", env=NO_COMPILER)
        make_form(designer)
        for step in COMMAND_STEPS:
            step(designer)
        designer.key("Escape")
        save(designer, "nueva.cpp")
        source = os.path.join(s.dir, "nueva.cpp")
        corners = [tuple(int(n) for n in STATEMENT.match(line).group(3).split(",")[:2])
                   for line in creation_lines(read(source).decode("latin-1")) if STATEMENT.match(line)]
        # The commands put back what each step moved first.
        check(sorted(corners) == sorted(w.corner for w in FORM), "the form's corners: %r" % corners)
        statements = [STATEMENT.match(line).groups()[:2] for line in creation_lines(read(source).decode("latin-1"))
                      if STATEMENT.match(line)]
        check(("CampoNombre", "TextoE") in statements and not any(n == "TextoE3" for n, _ in statements),
              "the rename: %r" % statements)
        check(statements[-1][1] != "Boton" and statements[-2][1] == "Boton", "EXIT lowered once: %r" % statements)
        presses, exit_button = presses_of(source)
        check(len(presses) >= 15, "the form's presses: %r" % presses)
        behaves_as_in_test_mode(ctx, s, designer, source, presses, exit_button)


if __name__ == "__main__":
    sys.exit(main(__doc__))
