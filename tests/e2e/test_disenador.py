"""The window designer, clock-disenador FILE, under real pointer and key input:
a saved window source opened and saved again unchanged, a source it cannot
read left alone, widgets placed from the palette, typed into, dragged and
deleted, and the ways out with and without unsaved changes.

What the designer did is read from the file it writes: its creation routine
holds each widget's statement, which says the class, the corner and the text."""

import os
import shutil
import sys

from harness import Session, case, check, main, wait_until

SIZE = (600, 300)
DEPTH_LINE = "Profundidad bit=32  byte=4"
# The palette's buttons, one a class, 100 x 24 from (5, 5) down in steps of
# 29; the canvas's corner in the designer's window.
CLASSES = ["Boton", "CBoton", "Chequeo", "TextoE", "TextoS", "SpinBox", "SpinBoxS", "SpinBoxD"]
CANVAS = (115, 5)


def palette(name):
    return 55, 5 + 29 * CLASSES.index(name) + 12


def on_canvas(x, y):
    return CANVAS[0] + x, CANVAS[1] + y


def creation_lines(source):
    lines = source.split("\n")
    start = lines.index("void Creacion() {") + 1
    return [line.strip() for line in lines[start:lines.index("}", start)]]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def start(s, *args):
    """The designer on args in the session's folder, once its window shows."""
    designer = s.launch(cwd=s.dir, args=args)
    designer.find_windows()
    designer.screenshot(size=SIZE)
    return designer


def click(designer, x, y):
    designer.point(x, y)
    designer.xdotool("click", "1")


def save(designer, what):
    """Ctrl+S, then the line that says the file is written."""
    designer.key("ctrl+s")
    wait_until(lambda: designer.check_running("it saved") or "guardado" in designer.stdout(), 5,
               "the designer's line that %s is saved" % what)


def check_ends(designer, code, lines, what):
    got = designer.wait_exit()
    check(got == code, "%s: exit code %d, expected %d; stdout %r" % (what, got, code, designer.stdout()))
    check(designer.stdout().splitlines() == lines,
          "%s: stdout should be the lines %r, was %r" % (what, lines, designer.stdout()))


@case("a saved window source, opened and saved again, keeps every byte; Escape ends with 0")
def round_trip(ctx):
    with Session(ctx) as s:
        path = os.path.join(s.dir, "ventana.cpp")
        shutil.copy(os.path.join(ctx.data, "ventana.cpp"), path)
        before = read(path)
        designer = start(s, "ventana.cpp")
        save(designer, "ventana.cpp")
        designer.key("Escape")
        check_ends(designer, 0, [DEPTH_LINE, "ventana.cpp: guardado"], "open, save, Escape")
        check(read(path) == before, "saving what was opened changed ventana.cpp")


@case("a source it cannot read: one line naming the line, exit 2, the file left alone")
def unreadable(ctx):
    with Session(ctx) as s:
        path = os.path.join(s.dir, "mala.cpp")
        bad = b"void Creacion() {\n  Lista1 = new Lista(0,0,10,10);\n}\n"
        with open(path, "wb") as f:
            f.write(bad)
        designer = s.launch(cwd=s.dir, args=["mala.cpp"])
        check_ends(designer, 2, ["mala.cpp:2: no se entiende la línea: Lista1 = new Lista(0,0,10,10);"],
                   "an unreadable source")
        check(read(path) == bad, "the unreadable mala.cpp was written over")


@case("placing from the palette, typing up to 19 characters, dragging, deleting, then Ctrl+S")
def editing(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        # A push button at (100, 100) on the canvas, its label typed on.
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(100, 100))
        designer.xdotool("type", "--delay", "20", "Hola")
        # A label at (300, 50): its text stops at 19 characters.
        click(designer, *palette("TextoS"))
        click(designer, *on_canvas(300, 50))
        designer.xdotool("type", "--delay", "20", "abcdefghijklmnopqrstu")
        # A spin box, placed and deleted again.
        click(designer, *palette("SpinBox"))
        click(designer, *on_canvas(20, 180))
        designer.key("Delete")
        # The button dragged by 100 across and 50 down.
        designer.point(*on_canvas(115, 110))
        designer.xdotool("mousedown", "1")
        for step in range(1, 11):
            designer.point(*on_canvas(115 + 10 * step, 110 + 5 * step))
        designer.xdotool("mouseup", "1")
        # A press outside the canvas and the palette places nothing.
        click(designer, *palette("CBoton"))
        click(designer, 300, 290)
        click(designer, *palette("CBoton"))
        save(designer, "nueva.cpp")
        designer.key("Escape")
        check_ends(designer, 0, [DEPTH_LINE, "nueva.cpp: guardado"], "editing, then save and Escape")
        lines = creation_lines(read(os.path.join(s.dir, "nueva.cpp")).decode())
        expected = ['Bboton1 = new Boton(200,150,100,24,(char*)"BotonHola");',
                    'TextoS2 = new TextoS(300,50,(char*)"TextoSabcdefghijklm");']
        check(lines == expected, "the creation routine should be %r, was %r" % (expected, lines))


@case("unsaved changes are said on Escape and at the close box, which end with 0 and write nothing")
def unsaved(ctx):
    for how in ("Escape", "close box"):
        with Session(ctx) as s:
            designer = start(s, "nueva.cpp")
            click(designer, *palette("Chequeo"))
            click(designer, *on_canvas(10, 10))
            # The placed widget is drawn, selected, before the designer is left.
            wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(8, 8)) == (255, 0, 255), 5,
                       "the selection's frame round the new check box")
            if how == "Escape":
                designer.key("Escape")
            else:
                designer.close_box()
            check_ends(designer, 0, [DEPTH_LINE, "nueva.cpp: cambios sin guardar"], how)
            check(not os.path.exists(os.path.join(s.dir, "nueva.cpp")), "%s: nueva.cpp was written" % how)


if __name__ == "__main__":
    sys.exit(main(__doc__))
