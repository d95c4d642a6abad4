"""The window designer as the end-to-end scripts drive it: where its palette,
canvas and panel lie, its start on a session's display, the pointer's
presses and drags on it, the lines it prints and the file it saves."""

from checks import wait_until

# The designer's window at 1x; the palette's buttons, one a class, 100 x 24
# from (5, 5) down in steps of 29; the canvas's corner in the designer's
# window; the property panel's rows, the first the widget's name, then one
# an argument.
SIZE = (760, 300)
CLASSES = ["Boton", "CBoton", "Chequeo", "TextoE", "TextoS", "SpinBox", "SpinBoxS", "SpinBoxD"]
CANVAS = (115, 5)
# Test mode is F5 where the designer finds no compiler to build the window
# with (e2e.ejecutar runs the built window): a PATH without one.
NO_COMPILER = {"PATH": "/nonexistent"}
TEST_MODE = "prueba (sin compilador: c++ no está en PATH): la ventana como correrá; F5 vuelve"


def palette(name):
    return 55, 5 + 29 * CLASSES.index(name) + 12


def on_canvas(x, y):
    return CANVAS[0] + x, CANVAS[1] + y


def panel_row(arg, width=480):
    """A row of the panel, right of a canvas of the window's width."""
    return 115 + max(width, 480) + 10 + 55, 5 + 22 * (arg + 1) + 8


def creation_lines(source):
    lines = source.replace("\r\n", "\n").split("\n")
    start = lines.index("void Creacion() {") + 1
    return [line.strip() for line in lines[start:lines.index("}", start)] if line.strip()]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def start(s, *args, before_exec=None, env=None):
    """The designer on args in the session's folder, once its window shows."""
    designer = s.launch(cwd=s.dir, args=args, before_exec=before_exec, env=env)
    designer.find_windows()
    designer.screenshot(size=SIZE)
    return designer


def click(designer, x, y):
    designer.point(x, y)
    designer.xdotool("click", "1")


def drag(designer, start, end, steps=10):
    designer.point(*start)
    designer.xdotool("mousedown", "1")
    for step in range(1, steps + 1):
        designer.point(start[0] + (end[0] - start[0]) * step // steps,
                       start[1] + (end[1] - start[1]) * step // steps)
    designer.xdotool("mouseup", "1")


def said(designer, line, what, times=1):
    """Waits for the designer to print the line, the given number of times in all."""
    wait_until(lambda: designer.check_running(what) or designer.stdout().splitlines().count(line) >= times, 5,
               "the designer's line %r (%s)" % (line, what))


def save(designer, name):
    """Ctrl+S, then the line that says the file is written."""
    before = designer.stdout().count("%s: guardado" % name)
    designer.key("ctrl+s")
    wait_until(lambda: designer.check_running("it saved")
               or designer.stdout().count("%s: guardado" % name) > before, 5, "%s saved" % name)


def title(s, designer):
    return s.x.property(designer.top, "WM_NAME", "STRING")
