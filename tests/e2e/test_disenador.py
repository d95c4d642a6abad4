"""The window designer, clock-disenador FILE, under real pointer and key input:
a source opened and saved again unchanged, hand-edited and CRLF sources
included; a source it cannot read left alone; widgets placed from the
palette, typed into, dragged, resized and deleted; every key of its table,
undo and redo, the property panel, test mode, read-only files, and the ways
out with and without unsaved changes. Its options and its messages about
FILE need no window.

What the designer did is read from the file it writes: its creation routine
holds each widget's statement, which says the class, the corner and the text."""

import os
import shutil
import signal
import subprocess
import sys

from harness import Session, case, check, info, main, sanitizer_runtime, wait_until

SIZE = (760, 300)
DEPTH_LINE = "Profundidad bit=32  byte=4"
# The palette's buttons, one a class, 100 x 24 from (5, 5) down in steps of
# 29; the canvas's corner in the designer's window; the property panel's
# rows, the first the widget's name, then one an argument.
CLASSES = ["Boton", "CBoton", "Chequeo", "TextoE", "TextoS", "SpinBox", "SpinBoxS", "SpinBoxD"]
CANVAS = (115, 5)
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")

# A window written by hand: CRLF line ends, comments, a routine of its own,
# a statement split over two lines with its own bounds, a trailing comment,
# no cast, an escaped text, and no final newline.
HAND = (b"// mine\r\n#include \"bucle.h\"\r\n#include \"objetos.h\"\r\n#include \"xgrafi.h\"\r\n\r\n"
        b"int veces = 0;\r\nBoton *Bboton1 = nullptr;\r\nSpinBox *SpinBox2 = nullptr;\r\n\r\n"
        b"void Contar() { ++veces; }\r\n\r\n"
        b"void Creacion() {\r\n  // first the exit\r\n"
        b"  Bboton1 = new Boton( 360, 196 ,100,24, \"EXIT\" );  // salir\r\n"
        b"  SpinBox2 = new SpinBox(200, 70, 50, 24,\r\n                         0, 10, 1);\r\n}\r\n\r\n"
        b"void FunBoton1() { Contar(); Fquit = 1; }\r\nvoid FunSpinBox2() {}\r\n\r\n"
        b"void Eventos() {\r\n  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();\r\n"
        b"  if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();\r\n}\r\n\r\n"
        b"void Redibujado() {\r\n  Bboton1->Dibujar(false);\r\n  SpinBox2->Dibujar();\r\n}\r\n\r\n"
        b"void Teclado(const SDL_keysym &keysym) {\r\n  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;\r\n"
        b"  if (keysym.sym == SDLK_q) Fquit = 1;\r\n}\r\n\r\n"
        b"void Repaint() {\r\n  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));\r\n"
        b"  Redibujado();\r\n  SDL_Flip(screen);\r\n}\r\n\r\n"
        b"int main() {\r\n  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, \"setam.ttf\")) "
        b"return fallo;\r\n  Creacion();\r\n  Repaint();\r\n"
        b"  Bucle({Repaint, Eventos, nullptr, Teclado, nullptr});\r\n  clean_up();\r\n  return 0;\r\n}")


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


def start(s, *args):
    """The designer on args in the session's folder, once its window shows."""
    designer = s.launch(cwd=s.dir, args=args)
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


def said(designer, line, what):
    wait_until(lambda: designer.check_running(what) or line in designer.stdout().splitlines(), 5,
               "the designer's line %r (%s)" % (line, what))


def save(designer, name):
    """Ctrl+S, then the line that says the file is written."""
    before = designer.stdout().count("%s: guardado" % name)
    designer.key("ctrl+s")
    wait_until(lambda: designer.check_running("it saved")
               or designer.stdout().count("%s: guardado" % name) > before, 5, "%s saved" % name)


def title(s, designer):
    return s.x.property(designer.top, "WM_NAME", "STRING")


def check_ends(designer, code, lines, what):
    got = designer.wait_exit()
    check(got == code, "%s: exit code %d, expected %d; stdout %r" % (what, got, code, designer.stdout()))
    check(designer.stdout().splitlines() == lines,
          "%s: stdout should be the lines %r, was %r" % (what, lines, designer.stdout()))


def saved_lines(s, designer, name="nueva.cpp"):
    """Ctrl+S, and the creation routine of the file written."""
    save(designer, name)
    return creation_lines(read(os.path.join(s.dir, name)).decode("latin-1"))


def compiles(path):
    """Whether the compiler reads the source against the toolkit's headers."""
    flags = subprocess.run(["pkg-config", "--cflags", "sdl", "SDL_ttf"], capture_output=True, text=True)
    got = subprocess.run(["c++", "-std=c++17", "-fsyntax-only", "-I", os.path.join(SOURCE, "objetos"),
                          "-I", os.path.join(SOURCE, "xgrafi"), *flags.stdout.split(), "-x", "c++", path],
                         capture_output=True, text=True)
    return got.returncode == 0, got.stderr


def run(ctx, *args, cwd=None):
    """The designer without a display: exit code, stdout, stderr."""
    got = subprocess.run([ctx.clock, *args], capture_output=True, text=True, cwd=cwd, timeout=30,
                         env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
    return got.returncode, got.stdout, got.stderr


@case("sources opened and saved again keep every byte: its own, and one edited by hand with CRLF")
def round_trip(ctx):
    with Session(ctx) as s:
        own = os.path.join(s.dir, "ventana.cpp")
        shutil.copy(os.path.join(ctx.data, "ventana.cpp"), own)
        write(os.path.join(s.dir, "mano.cpp"), HAND)
        for name in ("ventana.cpp", "mano.cpp"):
            path = os.path.join(s.dir, name)
            before = read(path)
            designer = start(s, name)
            # Over sdl12-compat the title may come a moment after the window.
            wait_until(lambda: title(s, designer) == ("clock-disenador %s" % name).encode(), 5,
                       "the title naming %s, without a *" % name)
            save(designer, name)
            designer.key("Escape")
            check_ends(designer, 0, [DEPTH_LINE, "%s: guardado" % name], "%s: open, save, Escape" % name)
            check(read(path) == before, "saving what was opened changed %s" % name)


@case("a source it cannot read: one line naming the line, exit 2, the file left alone")
def unreadable(ctx):
    with Session(ctx) as s:
        path = os.path.join(s.dir, "mala.cpp")
        bad = HAND.replace(b"  // first the exit", b"  Lista1 = new Lista(0,0,10,10);")
        write(path, bad)
        designer = s.launch(cwd=s.dir, args=["mala.cpp"])
        check_ends(designer, 2, ["mala.cpp:13: clase desconocida: Lista: Lista1 = new Lista(0,0,10,10);"],
                   "an unreadable source")
        check(read(path) == bad, "the unreadable mala.cpp was written over")


@case("options and FILE: --help, --version, --check, usage errors, a folder, a device")
def options(ctx):
    with Session(ctx, xserver=False) as s:
        write(os.path.join(s.dir, "mano.cpp"), HAND)
        write(os.path.join(s.dir, "mala.cpp"), HAND.replace(b"\"EXIT\"", b"\"\xe2\x82\xac\""))
        code, out, err = run(ctx, "--help")
        check(code == 0 and out.startswith("Uso: clock-disenador") and err == "",
              "--help: %d %r %r" % (code, out, err))
        code, out, err = run(ctx, "--version")
        check(code == 0 and out.startswith("clock-disenador ") and err == "", "--version: %d %r" % (code, out))
        for args, expected in ((["--check", "mano.cpp"], (0, "")),
                               (["--check", "mala.cpp"],
                                (2, "mala.cpp:14: texto con un carácter que no tiene Latin-1: Bboton1 = new "
                                    "Boton( 360, 196 ,100,24, \"\u20ac\" );  // salir\n")),
                               (["--check", "."], (2, ".: es una carpeta, no un archivo\n")),
                               (["--check", "/dev/zero"],
                                (2, "/dev/zero: no es un archivo normal (un dispositivo, una tubería...)\n"))):
            code, out, err = run(ctx, *args, cwd=s.dir)
            check((code, out) == expected and err == "", "%s: %d %r %r, expected %r" % (args, code, out, err, expected))
        for args in ([], ["--nada", "a.cpp"], ["a.cpp", "b.cpp"]):
            code, out, err = run(ctx, *args, cwd=s.dir)
            check(code == 2 and out == "" and err.splitlines()[-1].startswith("Uso: clock-disenador"),
                  "%s: %d %r %r" % (args, code, out, err))
        check(sorted(os.listdir(s.dir)) == ["mala.cpp", "mano.cpp"], "no option writes a file")


@case("placing, typing a quote and a backslash, dragging, deleting; Ctrl+S; the file builds and reads back")
def editing(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        # A push button at (100, 100) on the canvas, its label typed on.
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(100, 100))
        designer.xdotool("type", "--delay", "20", 'Ho"l\\a')
        designer.key("Return")
        # A label at (300, 50): its text stops at 19 characters.
        click(designer, *palette("TextoS"))
        click(designer, *on_canvas(300, 50))
        designer.xdotool("type", "--delay", "20", "abcdefghijklmnopqrstu")
        designer.key("Return")
        # A spin box, placed and deleted again.
        click(designer, *palette("SpinBox"))
        click(designer, *on_canvas(20, 180))
        designer.key("Delete")
        # The button dragged by 100 across and 50 down.
        drag(designer, on_canvas(115, 110), on_canvas(215, 160))
        # A press outside the canvas and the palette places nothing.
        click(designer, *palette("CBoton"))
        click(designer, 300, 290)
        click(designer, *palette("CBoton"))
        wait_until(lambda: title(s, designer) == b"clock-disenador nueva.cpp *", 5, "a * in the title")
        save(designer, "nueva.cpp")
        wait_until(lambda: title(s, designer) == b"clock-disenador nueva.cpp", 5, "no * after the save")
        # Saved, one Escape ends it: nothing is said to be unsaved.
        designer.key("Escape")
        check_ends(designer, 0, [DEPTH_LINE, "nueva.cpp: guardado"], "editing, then save and Escape")
        path = os.path.join(s.dir, "nueva.cpp")
        lines = creation_lines(read(path).decode())
        expected = ['Bboton1 = new Boton(200,150,100,24,(char*)"BotonHo\\"l\\\\a");',
                    'TextoS2 = new TextoS(300,50,(char*)"TextoSabcdefghijklm");']
        check(lines == expected, "the creation routine should be %r, was %r" % (expected, lines))
        code, out, _ = run(ctx, "--check", path)
        check(code == 0, "the designer does not read back what it wrote: %r" % out)
        ok, err = compiles(path)
        check(ok, "the compiler does not read what the designer wrote:\n%s" % err)


@case("unsaved changes: Escape and the close box say so and go on; a second one ends with 0, writing nothing")
def unsaved(ctx):
    for how in ("Escape", "close box"):
        with Session(ctx) as s:
            designer = start(s, "nueva.cpp")
            # Escape with a class chosen only lets the class go.
            click(designer, *palette("Chequeo"))
            designer.key("Escape")
            click(designer, *on_canvas(10, 10))
            click(designer, *palette("Chequeo"))
            click(designer, *on_canvas(10, 10))
            # The placed widget is drawn, selected, before the designer is left.
            wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(8, 8)) == (255, 0, 255), 5,
                       "the selection's frame round the new check box")
            designer.key("Return")
            warning = ("nueva.cpp: cambios sin guardar (colocar Chequeo1); Ctrl+S guarda, "
                       "Escape otra vez sale sin guardar")
            (designer.key("Escape") if how == "Escape" else designer.close_box())
            said(designer, warning, how)
            designer.check_alive("the first %s with unsaved changes" % how)
            (designer.key("Escape") if how == "Escape" else designer.close_box())
            check_ends(designer, 0, [DEPTH_LINE, warning], how)
            check(not os.path.exists(os.path.join(s.dir, "nueva.cpp")), "%s: nueva.cpp was written" % how)


@case("SIGTERM, SIGINT, SIGHUP end the designer with 0 at once, unsaved changes or not, writing nothing")
def signals(ctx):
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        with Session(ctx) as s:
            designer = start(s, "nueva.cpp")
            click(designer, *palette("Chequeo"))
            click(designer, *on_canvas(10, 10))
            wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(8, 8)) == (255, 0, 255), 5,
                       "the selection's frame round the new check box")
            designer.proc.send_signal(sig)
            check_ends(designer, 0, [DEPTH_LINE], sig.name)
            check(not os.path.exists(os.path.join(s.dir, "nueva.cpp")), "%s: nueva.cpp was written" % sig.name)


@case("the keys: Tab, arrows, Enter, Delete, Ctrl+D, Ctrl+C/V, G, undo and redo, each seen in the saved file")
def keys(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(10, 10))
        designer.key("Return")
        click(designer, *palette("TextoS"))
        click(designer, *on_canvas(10, 100))
        designer.key("Return")
        click(designer, 300, 290)  # below the canvas: nothing selected, nothing placed
        # Tab from nothing selects the first; Shift+Tab steps back round to the last.
        designer.key("Tab")
        designer.key("Right")
        designer.key("shift+Down")
        designer.key("shift+Tab")
        designer.key("shift+Tab")
        designer.key("Tab")
        designer.key("shift+Right")
        designer.key("Up")
        designer.key("shift+Up")
        designer.key("shift+Left")
        # Enter opens the selected widget's text; typing and Enter apply it.
        designer.key("Return")
        designer.xdotool("type", "--delay", "20", "!")
        designer.key("Return")
        lines = saved_lines(s, designer)
        check(lines == ['Bboton1 = new Boton(11,20,100,24,(char*)"Boton");',
                        'TextoS2 = new TextoS(10,89,(char*)"TextoS!");'],
              "after Tab, the arrows and Enter: %r" % lines)
        # Ctrl+D duplicates the selection, Ctrl+C and Ctrl+V copy it; the names are fresh.
        designer.key("ctrl+d")
        designer.key("Tab")
        designer.key("ctrl+c")
        designer.key("ctrl+v")
        lines = saved_lines(s, designer)
        check(lines[2:] == ['TextoS3 = new TextoS(18,97,(char*)"TextoS!");',
                            'Bboton4 = new Boton(19,28,100,24,(char*)"Boton");'],
              "after Ctrl+D, Tab, Ctrl+C, Ctrl+V: %r" % lines)
        # Delete, then undo it, redo it, and undo again with Ctrl+Y's twin.
        designer.key("Delete")
        designer.key("ctrl+z")
        check(len(saved_lines(s, designer)) == 4, "Ctrl+Z brought the deleted button back")
        designer.key("ctrl+shift+z")
        check(len(saved_lines(s, designer)) == 3, "Ctrl+Shift+Z deleted it again")
        designer.key("ctrl+z")
        designer.key("ctrl+z")
        designer.key("ctrl+y")
        check(len(saved_lines(s, designer)) == 4, "Ctrl+Z twice and Ctrl+Y")
        # G: placing and dragging snap to a grid of 8.
        designer.key("g")
        said(designer, "rejilla de 8", "G")
        click(designer, *palette("CBoton"))
        click(designer, *on_canvas(203, 130))
        designer.key("Return")
        drag(designer, on_canvas(210, 140), on_canvas(230, 141))
        lines = saved_lines(s, designer)
        check(lines[-1] == 'Cboton5 = new CBoton(224,128,100,24,(char*)"CBoton");', "on the grid: %r" % lines)
        designer.key("Escape")
        check_ends(designer, 0, designer.stdout().splitlines(), "the keys")


@case("the property panel: a width typed and applied with Enter, a bad value refused in place; the resize handles")
def panel(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        click(designer, *palette("SpinBox"))
        click(designer, *on_canvas(20, 20))
        # SpinBox(x, y, width, height, min, max, step): the max is argument 5.
        click(designer, *panel_row(5))
        designer.key("BackSpace")
        designer.key("BackSpace")
        designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", "x")
        designer.key("Return")
        said(designer, "no es un número: x", "a bad value")
        designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", "250")
        designer.key("Return")
        # The width: wider than the window is refused.
        click(designer, *panel_row(2))
        designer.key("BackSpace")
        designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", "900")
        designer.key("Return")
        said(designer, "ancho 900: quedaría fuera de la ventana", "a width past the window")
        designer.key("Escape")
        lines = saved_lines(s, designer)
        check(lines == ["SpinBox1 = new SpinBox(20,20,50,24,0,250,1);"], "the max set to 250: %r" % lines)
        # The handle at the bottom right corner: 50 x 24 dragged to 80 x 40.
        drag(designer, on_canvas(68, 43), on_canvas(98, 59))
        lines = saved_lines(s, designer)
        check(lines == ["SpinBox1 = new SpinBox(20,20,80,40,0,250,1);"], "resized: %r" % lines)
        designer.key("ctrl+z")
        check(saved_lines(s, designer) == ["SpinBox1 = new SpinBox(20,20,50,24,0,250,1);"],
              "a resize is one step of undo")
        # The other handles, each from its own side: the top left corner, then
        # the left side's middle dragged past the right side, which stays.
        click(designer, *on_canvas(45, 32))
        drag(designer, on_canvas(20, 20), on_canvas(10, 14))
        check(saved_lines(s, designer) == ["SpinBox1 = new SpinBox(10,14,60,30,0,250,1);"],
              "the top left handle dragged by (-10, -6)")
        drag(designer, on_canvas(10, 29), on_canvas(200, 29))
        check(saved_lines(s, designer) == ["SpinBox1 = new SpinBox(54,14,16,30,0,250,1);"],
              "the left side dragged past the right one: 16 wide, the right side kept")
        # On the grid, the top side's middle snaps to a multiple of 8.
        designer.key("g")
        drag(designer, on_canvas(61, 14), on_canvas(61, 3))
        designer.key("g")
        check(saved_lines(s, designer) == ["SpinBox1 = new SpinBox(54,0,16,44,0,250,1);"],
              "the top side dragged to 3 on the grid")
        for _ in range(3):
            designer.key("ctrl+z")
        # A list spin box's entries, typed with | between them: its Append lines.
        click(designer, *palette("SpinBoxD"))
        click(designer, *on_canvas(200, 100))
        click(designer, *panel_row(4))
        designer.xdotool("type", "--delay", "20", "rojo|verde")
        designer.key("Return")
        lines = saved_lines(s, designer)
        entries = ["SpinBoxD2 = new SpinBoxD(200,100,70,24);", 'SpinBoxD2->Append((char*)"rojo");',
                   'SpinBoxD2->Append((char*)"verde");']
        check(lines[1:] == entries, "the entries: %r" % lines)
        # A duplicate, and a pasted copy of it, have the entries too; undo takes a copy and its entries.
        designer.key("ctrl+d")
        designer.key("ctrl+c")
        designer.key("ctrl+v")
        copies = [line.replace("D2", "D%d" % n).replace("(200,100,", "(%d,%d," % (200 + 8 * k, 100 + 8 * k))
                  for k, n in ((1, 3), (2, 4)) for line in entries]
        lines = saved_lines(s, designer)
        check(lines[1:] == entries + copies, "Ctrl+D and Ctrl+C, Ctrl+V with the entries: %r" % lines)
        designer.key("ctrl+z")
        lines = saved_lines(s, designer)
        check(lines[1:] == entries + copies[:3], "Ctrl+Z after Ctrl+V: %r" % lines)


def window_size(s, designer):
    return s.x.size(designer.drawing_window())


def resized(s, designer, size, what, keys=("Return",)):
    """Waits for the designer's window to take a size, then presses the keys
    that changed it once more, each alone, where they do nothing: classic SDL
    may take them as still held once the window has changed (xdotool presses
    and releases a key within a millisecond), and drop their next press."""
    wait_until(lambda: window_size(s, designer) == size, 5, what)
    for key in keys:
        designer.key(key)


def type_row(designer, row, value, width=480, erase=3):
    """A row of the panel opened, its value erased, value typed and Enter."""
    click(designer, *panel_row(row, width))
    for _ in range(erase):
        designer.key("BackSpace")
    designer.xdotool("type", "--delay", "20", value)
    designer.key("Return")


@case("the window's own size and colour in the panel: the canvas and the designer's window grow and shrink "
      "with it, a widget left outside is selected with Tab")
def window_panel(ctx):
    # A screen the grown window fits in: sdl12-compat opens it at the screen's centre.
    with Session(ctx, screen="1600x1200x24") as s:
        designer = start(s, "nueva.cpp")
        # Nothing selected: the panel's rows are width, height, red, green, blue, title.
        type_row(designer, 0, "320")
        type_row(designer, 4, "200")
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(300, 100)) == (21, 170, 200)
                   and designer.screenshot(size=SIZE).pixel(*on_canvas(400, 100)) == (190, 190, 190), 5,
                   "the canvas 320 wide in the window's new colour, in a room of 480")
        check(window_size(s, designer) == SIZE, "a window smaller than 480 x 240 leaves the designer's size")
        # Larger than the room: the designer's window grows, the panel moves right with the canvas.
        wide = (SIZE[0] + 160, SIZE[1] + 60)
        type_row(designer, 0, "640")
        resized(s, designer, (wide[0], SIZE[1]), "the designer's window 160 wider")
        type_row(designer, 1, "300", width=640)
        resized(s, designer, wide, "the designer's window grown round a canvas of 640 by 300")
        wait_until(lambda: designer.screenshot(size=wide).pixel(*on_canvas(630, 290)) == (21, 170, 200), 5,
                   "the canvas's far corner in the window's colour")
        type_row(designer, 1, "900", width=640)
        said(designer, "alto 900: entre 16 y 800", "a height past the designer's largest")
        designer.key("Escape")
        # A push button near the far corner, left outside once the window is smaller again.
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(520, 270))
        designer.key("Return")
        click(designer, 300, wide[1] - 10)
        type_row(designer, 0, "480", width=640)
        resized(s, designer, (SIZE[0], wide[1]), "the designer's window narrower")
        type_row(designer, 1, "240")
        resized(s, designer, SIZE, "the designer's window as small as at open")
        save(designer, "nueva.cpp")
        source = read(os.path.join(s.dir, "nueva.cpp")).decode()
        check("Abrir(480, 240, {21, 170, 200, 0}, nullptr" in source and
              "SDL_MapRGB(screen->format, 21, 170, 200)" in source and
              creation_lines(source) == ['Bboton1 = new Boton(520,270,100,24,(char*)"Boton");'],
              "the size and colour saved, the button outside kept:\n" + source)
        designer.key("Tab")
        designer.key("Left")
        check(saved_lines(s, designer) == ['Bboton1 = new Boton(380,216,100,24,(char*)"Boton");'],
              "the button outside, selected with Tab and moved by Left, is inside at the far corner")
        # Undone step by step (the move, the height, the width, the button, the
        # height, the width): the designer's room follows the window back.
        for keys, size in ((2, (SIZE[0], wide[1])), (1, wide), (2, (wide[0], SIZE[1])), (1, SIZE)):
            for _ in range(keys):
                designer.key("ctrl+z")
            resized(s, designer, size, "undone, the designer's window %d by %d" % size, ("Control_L", "z"))
        designer.key("ctrl+z")
        designer.key("ctrl+z")
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(400, 100)) == (21, 170, 48), 5,
                   "all undone, the window as it was")
        designer.key("Escape")
        designer.key("Escape")
        designer.wait_exit()
        # A window of 640 by 300 opens on a canvas of its size, the panel right of it.
        write(os.path.join(s.dir, "ancha.cpp"), HAND.replace(b"Abrir(480, 240,", b"Abrir(640, 300,"))
        designer = s.launch(cwd=s.dir, args=["ancha.cpp"])
        designer.find_windows()
        wait_until(lambda: designer.screenshot(size=wide).pixel(*on_canvas(600, 280)) == (21, 170, 48), 5,
                   "the canvas 640 by 300")
        designer.key("Escape")
        designer.wait_exit()
    # On a dense screen the designer's window is enlarged by the layer, and grows enlarged.
    with Session(ctx, screen="2400x1400x24") as s:
        designer = s.launch(cwd=s.dir, args=["nueva.cpp"], env={"OBJETOS_ESCALA": "2"})
        designer.find_windows()
        wait_until(lambda: window_size(s, designer) == (2 * SIZE[0], 2 * SIZE[1]), 5, "the designer at 2x")
        x, y = panel_row(1)
        click(designer, 2 * x, 2 * y)
        for _ in range(3):
            designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", "300")
        designer.key("Return")
        wait_until(lambda: window_size(s, designer) == (2 * SIZE[0], 2 * wide[1])
                   and designer.screenshot(size=(2 * SIZE[0], 2 * wide[1])).pixel(
                       *(2 * c + 1 for c in on_canvas(479, 299))) == (21, 170, 48), 5,
                   "the designer's window grown at 2x, the canvas's last row drawn")
        designer.key("Escape")
        designer.key("Escape")
        designer.wait_exit()


@case("SDL refusing the designer's window a new size: the canvas stays as it was and it says so; "
      "refusing the old size back too: the designer ends with 1")
def refused_size(ctx):
    shim = os.environ.get("CLOCK_E2E_SIN_VENTANA")
    check(shim and os.path.exists(shim), "CLOCK_E2E_SIN_VENTANA names no preload: %r" % shim)
    asan = sanitizer_runtime(ctx.clock)
    reason = "the test refuses every video mode after the first"
    # The preload refuses the one video mode after the first, or all of them.
    for refused in ("1", None):
        with Session(ctx) as s:
            env = {"LD_PRELOAD": " ".join(([asan] if asan else []) + [shim])}
            if refused:
                env["SIN_VENTANA_NEGADAS"] = refused
            designer = s.launch(cwd=s.dir, args=["nueva.cpp"], env=env)
            designer.find_windows()
            designer.screenshot(size=SIZE)
            type_row(designer, 0, "640")
            if refused is None:
                check_ends(designer, 1, [DEPTH_LINE, "Error al restablecer la ventana: " + reason],
                           "no video mode at all")
                continue
            said(designer, "la ventana del diseñador no cambia de tamaño: " + reason, "a refused size")
            check(window_size(s, designer) == SIZE, "the designer's window changed size all the same")
            # The window is 640 wide; the canvas shows its first 480 columns, the panel beside them.
            wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(479, 100)) == (21, 170, 48), 5,
                       "the canvas's last column in the window's colour")
            type_row(designer, 1, "200")
            save(designer, "nueva.cpp")
            check("Abrir(640, 200, {21, 170, 48, 0}, nullptr" in read(os.path.join(s.dir, "nueva.cpp")).decode(),
                  "the window's size saved as typed")
            designer.key("Escape")
            check_ends(designer, 0, [DEPTH_LINE, "la ventana del diseñador no cambia de tamaño: " + reason,
                                     "nueva.cpp: guardado"], "a refused size, then a save")


@case("the window it writes runs by itself: its title, a text field that takes typing, EXIT ends it")
def window_runs(ctx):
    if ctx.bits != 64 or sanitizer_runtime(ctx.clock):
        info("skipped: the window is built here with the 64-bit compiler against the plain tree's library")
        return
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(360, 196))
        for _ in range(5):
            designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", "EXIT")
        designer.key("Return")
        click(designer, *palette("TextoE"))
        click(designer, *on_canvas(20, 20))
        designer.key("Return")
        click(designer, 300, 290)
        click(designer, *panel_row(5))
        for _ in range(7):
            designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", "Prueba")
        designer.key("Return")
        save(designer, "nueva.cpp")
        designer.key("Escape")
        designer.wait_exit()
        lib = os.path.dirname(ctx.clock)
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl", "SDL_image", "SDL_ttf"],
                               capture_output=True, text=True, check=True).stdout.split()
        program = os.path.join(s.dir, "ventana")
        got = subprocess.run(["c++", "-std=c++17", "nueva.cpp", "-o", program, "-I", os.path.join(SOURCE, "objetos"),
                              "-I", os.path.join(SOURCE, "xgrafi"), *flags, "-L", lib, "-Wl,-rpath," + lib,
                              "-lobjetos"], cwd=s.dir, capture_output=True, text=True)
        check(got.returncode == 0, "the window does not build:\n%s" % got.stderr)
        s.program = program
        window = s.launch(cwd=s.dir)
        window.find_windows()
        window.screenshot(size=(480, 240))
        wait_until(lambda: s.x.property(window.top, "WM_NAME", "STRING") == b"Prueba", 5,
                   "the window's title, the one set in the designer")
        field = window.screenshot(size=(480, 240))
        window.point(60, 30)
        window.xdotool("type", "--delay", "20", "hola")
        def typed():
            now = window.screenshot(size=(480, 240))
            return any(now.pixel(x, y) != field.pixel(x, y) for x in range(20, 120) for y in range(20, 44))
        wait_until(typed, 5, "the typed text in the field")
        click(window, 400, 205)
        code = window.wait_exit()
        check(code == 0, "EXIT ended the window with %s" % code)


@case("F5 runs the window: a toggle button toggles, a second F5 edits again with nothing changed")
def test_mode(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        click(designer, *palette("CBoton"))
        click(designer, *on_canvas(40, 40))
        designer.key("Return")
        save(designer, "nueva.cpp")
        before = read(os.path.join(s.dir, "nueva.cpp"))
        click(designer, 300, 290)
        editing_picture = designer.screenshot(size=SIZE)
        designer.key("F5")
        said(designer, "prueba: la ventana como correrá; F5 vuelve", "F5")
        inside = on_canvas(90, 52)
        off = designer.screenshot(size=SIZE).pixel(*on_canvas(42, 42))
        click(designer, *inside)
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(42, 42)) != off, 5,
                   "the toggle button drawn the other way once pressed")
        designer.key("F5")
        said(designer, "edición", "the second F5")
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(42, 42))
                   == editing_picture.pixel(*on_canvas(42, 42)), 5, "the canvas as before F5")
        save(designer, "nueva.cpp")
        check(read(os.path.join(s.dir, "nueva.cpp")) == before, "test mode changed the source")
        designer.key("Escape")
        designer.wait_exit()


@case("a read-only FILE is not replaced, and says so; an empty spin box shows an outline; "
      "widgets outside the window, one as far as an int goes, are selected with Tab and brought in")
def read_only(ctx):
    with Session(ctx) as s:
        path = os.path.join(s.dir, "mano.cpp")
        # The button outside the window, the spin box as far as an int goes.
        outside = HAND.replace(b"( 360, 196 ,", b"( 900, 700 ,").replace(
            b"SpinBox(200, 70,", b"SpinBox(2147483000, 2147483600,")
        write(path, outside)
        os.chmod(path, 0o444)
        designer = start(s, "mano.cpp")
        said(designer, "mano.cpp: solo lectura", "opening a read-only file")
        designer.key("Tab")
        designer.key("Left")
        designer.key("ctrl+s")
        said(designer, "mano.cpp: solo lectura; no se guarda", "Ctrl+S on a read-only file")
        check(read(path) == outside, "the read-only file was written")
        os.chmod(path, 0o644)
        save(designer, "mano.cpp")
        lines = creation_lines(read(path).decode())
        check(lines[1] == 'Bboton1 = new Boton( 380, 216 ,100,24, "EXIT" );  // salir',
              "the button outside, moved by Left, is inside at the far corner: %r" % lines)
        designer.key("Tab")
        designer.key("shift+Right")
        lines = saved_lines(s, designer, "mano.cpp")
        check(lines[2] == "SpinBox2 = new SpinBox(430, 216, 50, 24,",
              "the spin box far out, moved by Shift+Right, is inside at the far corner: %r" % lines)
        click(designer, *palette("SpinBoxS"))
        click(designer, *on_canvas(300, 20))
        click(designer, 300, 290)
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(300, 20)) == (90, 90, 90), 5,
                   "the empty spin box's outline")
        designer.key("Escape")
        designer.key("Escape")
        designer.wait_exit()


# HAND with a push button the designer shows but cannot edit: made under a
# condition of the preprocessor, at (20, 20) on the canvas.
LOCKED = HAND.replace(b"}\r\n\r\nvoid FunBoton1", b"#ifdef GRANDE\r\n  Bboton3 = new Boton(20, 20, 80, 30, "
                      b"\"si\");\r\n#endif\r\n}\r\n\r\nvoid FunBoton1", 1)


@case("a locked statement: --check names it and exits 0; drawn with an orange outline, it says why and stays")
def locked(ctx):
    with Session(ctx) as s:
        path = os.path.join(s.dir, "mano.cpp")
        write(path, LOCKED)
        reason = ("mano.cpp:18: bajo una condición del preprocesador (#if): "
                  "Bboton3 = new Boton(20, 20, 80, 30, \"si\");")
        code, out, err = run(ctx, "--check", "mano.cpp", cwd=s.dir)
        check((code, out, err) == (0, "", reason + "\n"), "--check: %d %r %r" % (code, out, err))
        designer = start(s, "mano.cpp")
        # The outline's dashes start at its top left corner, a pixel outside.
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(19, 19)) == (255, 128, 0), 5,
                   "the locked button's orange outline")
        click(designer, *on_canvas(40, 30))
        said(designer, "bloqueado: " + reason.split(": ", 1)[1], "selecting the locked button")
        drag(designer, on_canvas(40, 30), on_canvas(140, 130))
        designer.key("Delete")
        said(designer, "no se aplica: sentencia bloqueada, " + reason.split(": ", 1)[1], "Delete on it")
        designer.key("ctrl+s")
        said(designer, "mano.cpp: guardado", "Ctrl+S")
        check(read(path) == LOCKED, "the locked statement was written")
        designer.key("Escape")
        designer.wait_exit()


if __name__ == "__main__":
    sys.exit(main(__doc__))
