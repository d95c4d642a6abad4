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
import resource
import shutil
import signal
import subprocess
import sys
import time

from built import build, launch
from cases import case, main
from checks import check, info, wait_until
from processes import sanitizer_runtime, sdl_libraries
from designer import (CANVAS, CLASSES, NO_COMPILER, SIZE, TEST_MODE, click, creation_lines, drag, on_canvas,
                      palette, panel_row, read, said, save, start, title, write)
from session import Session

DEPTH_LINE = "Profundidad bit=32  byte=4"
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


def check_ends(designer, code, lines, what):
    got = designer.wait_exit()
    check(got == code, "%s: exit code %d, expected %d; stdout %r" % (what, got, code, designer.stdout()))
    check(designer.stdout().splitlines() == lines,
          "%s: stdout should be the lines %r, was %r" % (what, lines, designer.stdout()))


def saved_lines(s, designer, name="nueva.cpp"):
    """Ctrl+S, and the creation routine of the file written."""
    save(designer, name)
    return creation_lines(read(os.path.join(s.dir, name)).decode("latin-1"))


def readme_keys():
    """The rows of the README's key table of the designer: (keys, what they do)."""
    with open(os.path.join(SOURCE, "..", "README.md"), encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("| Key | What it does |"):].split("\n\n")[0].split("\n")[2:]
    return [tuple(cell.strip() for cell in row.strip("|").split(" | ")) for row in table]


def compiles(path):
    """Whether the compiler reads the source against the toolkit's headers."""
    flags = subprocess.run(["pkg-config", "--cflags", "sdl", "SDL_ttf"], capture_output=True, text=True)
    got = subprocess.run(["c++", "-std=c++17", "-fsyntax-only", "-I", os.path.join(SOURCE, "objetos", "include"),
                          "-I", os.path.join(SOURCE, "xgrafi", "include"), *flags.stdout.split(), "-x", "c++", path],
                         capture_output=True, text=True)
    return got.returncode == 0, got.stderr


def errors_to(path):
    """A launch's before_exec that puts the program's standard error in path."""
    def redirect():
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.dup2(fd, 2)
        os.close(fd)
    return redirect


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


@case("a source it cannot read: one line on standard error naming the line, exit 2, the file left alone")
def unreadable(ctx):
    with Session(ctx, xserver=False) as s:
        path = os.path.join(s.dir, "mala.cpp")
        bad = HAND.replace(b"  // first the exit", b"  Lista1 = new Lista(0,0,10,10);")
        write(path, bad)
        code, out, err = run(ctx, "mala.cpp", cwd=s.dir)
        check((code, out, err) == (2, "", "mala.cpp:13: clase desconocida: Lista: Lista1 = new Lista(0,0,10,10);\n"),
              "an unreadable source: %d %r %r" % (code, out, err))
        check(read(path) == bad, "the unreadable mala.cpp was written over")


@case("options and FILE: --help, --version, --check, usage errors, a folder, a device")
def options(ctx):
    with Session(ctx, xserver=False) as s:
        write(os.path.join(s.dir, "mano.cpp"), HAND)
        write(os.path.join(s.dir, "mala.cpp"), HAND.replace(b"\"EXIT\"", b"\"\xe2\x82\xac\""))
        # A gigabyte and a half that takes no room on the disk.
        with open(os.path.join(s.dir, "grande.cpp"), "wb") as f:
            f.truncate(1536 << 20)
        code, out, err = run(ctx, "--help")
        check(code == 0 and out.startswith("Uso: clock-disenador") and err == "",
              "--help: %d %r %r" % (code, out, err))
        # It lists the keys the README's table lists, each with its phrase.
        help_words = " ".join(out.split())
        for keys, what in readme_keys():
            check(" ".join(("%s %s" % (keys, what)).split()) in help_words, "--help lacks %r: %r" % (keys, out))
        code, out, err = run(ctx, "--version")
        check(code == 0 and out.startswith("clock-disenador ") and err == "", "--version: %d %r" % (code, out))
        # What cannot be written is said on standard error, with exit code 1.
        for option in ("--help", "--version"):
            with open("/dev/full", "w") as full:
                got = subprocess.run([ctx.clock, option], stdout=full, stderr=subprocess.PIPE, text=True,
                                     timeout=30)
            check(got.returncode == 1 and got.stderr == "clock-disenador: no se pudo escribir en la salida: "
                  "No space left on device\n", "%s >/dev/full: %d %r" % (option, got.returncode, got.stderr))
        shutil.copy(os.path.join(s.dir, "mano.cpp"), os.path.join(s.dir, "-x.cpp"))
        # The designer's own errors go to standard error, nothing to standard output.
        for args, expected in ((["--check", "mano.cpp"], (0, "")),
                               (["--check", "--", "-x.cpp"], (0, "")),
                               (["--check", "--", "--check"], (2, "--check: no existe\n")),
                               # A text Latin-1 lacks builds, drawn garbled: it opens as it will show.
                               (["--check", "mala.cpp"], (0, "")),
                               (["--check", "nada.cpp"], (2, "nada.cpp: no existe\n")),
                               (["--check", "."], (2, ".: es una carpeta, no un archivo\n")),
                               (["--check", "grande.cpp"],
                                (2, "grande.cpp: demasiado grande para editarlo (más de 64 MiB)\n")),
                               (["--check", "/dev/zero"],
                                (2, "/dev/zero: no es un archivo normal (un dispositivo, una tubería...)\n"))):
            code, out, err = run(ctx, *args, cwd=s.dir)
            check((code, err) == expected and out == "", "%s: %d %r %r, expected %r" % (args, code, out, err, expected))
        # Under the size limit but not within a memory limit: refused, never an abort.
        if sanitizer_runtime(ctx.clock):
            info("skipped the memory limit: a sanitizer's shadow memory does not fit in one")
        else:
            with open(os.path.join(ctx.data, "ventana.cpp"), "rb") as f:
                write(os.path.join(s.dir, "larga.cpp"), f.read() + b"// " + b"x" * (60 << 20) + b"\n")
            got = subprocess.run([ctx.clock, "--check", "larga.cpp"], capture_output=True, text=True, cwd=s.dir,
                                 timeout=30, env=dict(os.environ, SDL_VIDEODRIVER="dummy"),
                                 preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (200 << 20, 200 << 20)))
            check((got.returncode, got.stdout, got.stderr) == (2, "", "larga.cpp: no cabe en la memoria para editarlo\n"),
                  "a file that does not fit in the memory: %d %r %r" % (got.returncode, got.stdout, got.stderr))
            os.remove(os.path.join(s.dir, "larga.cpp"))
        for args in ([], ["--nada", "a.cpp"], ["a.cpp", "b.cpp"], ["-x.cpp"], ["--", "a.cpp", "b.cpp"]):
            code, out, err = run(ctx, *args, cwd=s.dir)
            check(code == 2 and out == "" and err.splitlines()[-1].startswith("Uso: clock-disenador"),
                  "%s: %d %r %r" % (args, code, out, err))
        check(sorted(os.listdir(s.dir)) == ["-x.cpp", "grande.cpp", "mala.cpp", "mano.cpp"], "no option writes a file")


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
        # A push button typed EXIT over its default text: it ends the window.
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(360, 196))
        designer.xdotool("type", "--delay", "20", "EXIT")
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
        # Typing into a new widget replaces its class's name.
        expected = ['Bboton1 = new Boton(200,150,100,24,(char*)"Ho\\"l\\\\a");',
                    'TextoS2 = new TextoS(300,50,(char*)"abcdefghijklmnopqrs");',
                    'Bboton3 = new Boton(360,196,100,24,(char*)"EXIT");']
        check(lines == expected, "the creation routine should be %r, was %r" % (expected, lines))
        check("void FunBoton3() { Fquit = 1; }" in read(path).decode(), "the EXIT button ends the window")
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
            # Escape lets the selection go first, silently; the close box never does.
            if how == "Escape":
                designer.key("Escape")
                time.sleep(0.3)
                check("cambios sin guardar" not in designer.stdout(),
                      "the Escape that lets the selection go warned: %r" % designer.stdout())
            (designer.key("Escape") if how == "Escape" else designer.close_box())
            said(designer, warning, how)
            designer.check_alive("the first %s with unsaved changes" % how)
            (designer.key("Escape") if how == "Escape" else designer.close_box())
            check_ends(designer, 0, [DEPTH_LINE, warning], how)
            check(not os.path.exists(os.path.join(s.dir, "nueva.cpp")), "%s: nueva.cpp was written" % how)


RECOVERY = ".nueva.cpp.recupera"
SAVED_LINE = "nueva.cpp: cambios sin guardar en " + RECOVERY
CHECK_BOX = 'Chequeo1 = new Chequeo(10,10,(char*)"Chequeo");'


def place_check_box(designer):
    """A check box placed at (10, 10) on the canvas, drawn selected."""
    click(designer, *palette("Chequeo"))
    click(designer, *on_canvas(10, 10))
    wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(8, 8)) == (255, 0, 255), 5,
               "the selection's frame round the new check box")


@case("unsaved changes: after the warning any other key, here an edit, makes the next Escape warn again;"
      " the warning names the latest three changes")
def unsaved_again(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        # Escape with the palette's first class chosen only lets it go.
        click(designer, *palette("Boton"))
        designer.key("Escape")
        click(designer, *on_canvas(200, 100))
        click(designer, *palette("Chequeo"))
        click(designer, *on_canvas(10, 10))
        designer.key("Return")
        warnings = []

        def warned(changes, what):
            warnings.append("nueva.cpp: cambios sin guardar (%s); Ctrl+S guarda, Escape otra vez sale sin guardar"
                            % changes)
            # The first Escape lets the check box's selection go, the second warns.
            designer.key("Escape")
            designer.key("Escape")
            said(designer, warnings[-1], what)
            designer.check_alive(what)
        warned("colocar Chequeo1", "the first Escape")
        # Tab takes the check box again and each arrow moves it: a change the warning before did not name.
        moved = "mover Chequeo1"
        designer.key("Tab")
        designer.key("Right")
        warned("colocar Chequeo1, " + moved, "Escape after Right")
        designer.key("Tab")
        designer.key("Down")
        warned("colocar Chequeo1, %s, %s" % (moved, moved), "Escape after Down")
        designer.key("Tab")
        designer.key("Left")
        warned("..., %s, %s, %s" % (moved, moved, moved), "Escape after Left")
        designer.key("Escape")
        check_ends(designer, 0, [DEPTH_LINE] + warnings, "the warnings, then Escape")
        check(not os.path.exists(os.path.join(s.dir, "nueva.cpp")), "nueva.cpp was written")


@case("unsaved changes after a save: the warning names only the changes made since the save")
def unsaved_after_save(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        place_check_box(designer)
        designer.key("Return")
        save(designer, "nueva.cpp")
        designer.key("Right")
        warning = ("nueva.cpp: cambios sin guardar (mover Chequeo1); Ctrl+S guarda, "
                   "Escape otra vez sale sin guardar")
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        said(designer, warning, "Escape after the save and a move")
        designer.key("Escape")
        check(designer.wait_exit() == 0, "the second Escape")


@case("a signal with unsaved changes puts them in the recovery file at once and names it: SIGTERM, SIGINT, "
      "SIGHUP end with 0, SIGQUIT, SIGUSR1, SIGUSR2 as themselves; one that came ignored stays ignored; "
      "without changes nothing is written")
def signals(ctx):
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2):
        with Session(ctx) as s:
            # SIGQUIT's default action would leave a core file.
            designer = start(s, "nueva.cpp", before_exec=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
            place_check_box(designer)
            designer.proc.send_signal(sig)
            expected = 0 if sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP) else -sig
            check_ends(designer, expected, [DEPTH_LINE, SAVED_LINE], sig.name)
            check(not os.path.exists(os.path.join(s.dir, "nueva.cpp")), "%s: nueva.cpp was written" % sig.name)
            recovery = os.path.join(s.dir, RECOVERY)
            check(os.path.exists(recovery) and creation_lines(read(recovery).decode()) == [CHECK_BOX],
                  "%s: the recovery file should hold the check box" % sig.name)
    with Session(ctx) as s:
        # One that came ignored stays ignored, as nohup wants.
        designer = start(s, "nueva.cpp", before_exec=lambda: signal.signal(signal.SIGUSR1, signal.SIG_IGN))
        designer.proc.send_signal(signal.SIGUSR1)
        designer.key("g")
        said(designer, "rejilla de 8", "G after an ignored SIGUSR1")
        designer.proc.send_signal(signal.SIGTERM)
        check_ends(designer, 0, [DEPTH_LINE, "rejilla de 8"], "SIGTERM without changes")
        check(not any(os.path.exists(os.path.join(s.dir, n)) for n in ("nueva.cpp", RECOVERY)),
              "SIGTERM without changes wrote %r" % os.listdir(s.dir))


def offered(name=RECOVERY, older=False):
    return "nueva.cpp: hay cambios sin guardar en %s%s; Ctrl+R los toma" % (
        name, ", más viejos que el archivo" if older else "")


@case("edits without a pause still reach the recovery file within 2 s of the first: moving a widget every "
      "tenth of a second does not put the recovery off")
def recovery_while_editing(ctx):
    with Session(ctx) as s:
        recovery = os.path.join(s.dir, RECOVERY)
        designer = start(s, "nueva.cpp")
        place_check_box(designer)
        first = time.monotonic()
        while not os.path.exists(recovery) and time.monotonic() - first < 4:
            designer.key("Right")
            time.sleep(0.1)
        waited = time.monotonic() - first
        check(os.path.exists(recovery) and waited < 2.5,
              "the recovery file %.1f s after the first edit, with an edit every 0.1 s" % waited)
        designer.kill()


@case("kill -9 loses at most 2 s: the recovery file follows the edits, the next open offers it, Ctrl+R takes "
      "it as one step, a save removes it; a clean quit removes it too")
def recovery(ctx):
    with Session(ctx) as s:
        recovery = os.path.join(s.dir, RECOVERY)
        designer = start(s, "nueva.cpp")
        place_check_box(designer)
        wait_until(lambda: os.path.exists(recovery), 2.5, "the recovery file within 2 s of the edit")
        check(creation_lines(read(recovery).decode()) == [CHECK_BOX], "the recovery file holds the check box")
        designer.kill()
        designer = start(s, "nueva.cpp")
        said(designer, offered(), "opening with a recovery file beside")
        designer.key("ctrl+r")
        said(designer, "nueva.cpp: tomados los cambios de %s; Ctrl+Z vuelve a lo de antes" % RECOVERY, "Ctrl+R")
        wait_until(lambda: title(s, designer) == b"clock-disenador nueva.cpp *", 5, "a * once it is taken")
        # Undone, the source is the empty one it opened on; redone, the check box again.
        designer.key("ctrl+z")
        wait_until(lambda: title(s, designer) == b"clock-disenador nueva.cpp", 5, "no * once undone")
        designer.key("ctrl+y")
        check(saved_lines(s, designer) == [CHECK_BOX], "the recovered check box saved")
        check(not os.path.exists(recovery), "the recovery file stays after a save")
        # Unsaved changes in the recovery file, then Escape twice: the user left them.
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(100, 100))
        designer.key("Return")
        wait_until(lambda: os.path.exists(recovery), 2.5, "the recovery file again")
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        designer.key("Escape")
        check(designer.wait_exit() == 0, "a clean quit ends with 0")
        check(not os.path.exists(recovery), "a clean quit leaves the recovery file")
        # A recovery file older than FILE is offered too, and says so.
        write(recovery, read(os.path.join(s.dir, "nueva.cpp")).replace(b"Chequeo1 = new Chequeo(10,10,",
                                                                       b"Chequeo1 = new Chequeo(20,30,"))
        os.utime(recovery, (1, 1))
        designer = start(s, "nueva.cpp")
        said(designer, offered(older=True), "an older recovery file")
        designer.key("Escape")
        check(designer.wait_exit() == 0, "Escape without changes")
        check(os.path.exists(recovery), "a recovery file not taken nor replaced is left for the next open")


@case("the X server going away with unsaved changes: the recovery file is written and named")
def x_gone(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        place_check_box(designer)
        s.x.close()
        s.x = designer.x = None
        s.server.proc.kill()
        s.server.proc.wait(5)
        code = designer.wait_exit()
        check(code == 1, "the designer should end with Xlib's 1, ended with %s" % code)
        check(designer.stdout().splitlines() == [DEPTH_LINE, SAVED_LINE],
              "the line naming the recovery file: %r" % designer.stdout())
        recovery = os.path.join(s.dir, RECOVERY)
        check(os.path.exists(recovery) and creation_lines(read(recovery).decode()) == [CHECK_BOX],
              "the recovery file should hold the check box")


CHANGED = "mano.cpp: cambió en el disco; Ctrl+L lo lee otra vez"
REFUSED = ("mano.cpp: cambió en el disco desde que se leyó; no se guarda (Ctrl+S otra vez lo sobrescribe, "
           "Ctrl+L lo lee otra vez)")


def hand_with_a_button(s):
    """mano.cpp written and opened, a push button placed at (20, 20) with its text: its path and the
    designer."""
    path = os.path.join(s.dir, "mano.cpp")
    write(path, HAND)
    designer = start(s, "mano.cpp")
    click(designer, *palette("Boton"))
    click(designer, *on_canvas(20, 20))
    designer.key("Return")
    return path, designer


@case("FILE changed by another program while open: said within a second, Ctrl+S refused, a second Ctrl+S writes "
      "over it; Ctrl+L reads it again as one step that Ctrl+Z undoes")
def changed_on_disk(ctx):
    with Session(ctx) as s:
        path, designer = hand_with_a_button(s)
        # The user's text editor writes the handler, and the file keeps its size.
        edited = HAND.replace(b"void FunSpinBox2() {}", b"void FunSpinBox2() {;}").replace(b"// mine", b"//mine")
        write(path, edited)
        said(designer, CHANGED, "a change on the disk")
        designer.key("ctrl+s")
        said(designer, REFUSED, "Ctrl+S after the change")
        check(read(path) == edited, "the refused save wrote the file")
        # Read again: the edited handler and no button; Ctrl+Z has the button back.
        designer.key("ctrl+l")
        said(designer, "mano.cpp: leído otra vez; Ctrl+Z vuelve a lo de antes", "Ctrl+L")
        click(designer, *palette("TextoS"))
        click(designer, *on_canvas(20, 100))
        designer.key("Return")
        save(designer, "mano.cpp")
        text = read(path)
        check(b"void FunSpinBox2() {;}" in text and b"TextoS" in text and b"new Boton(20," not in text,
              "after Ctrl+L the save keeps the other program's edit: %r" % creation_lines(text.decode()))
        designer.key("ctrl+z")
        designer.key("ctrl+z")
        # Back to the source before Ctrl+L: the button, the old handler; the disk is as the last save.
        write(path, HAND)
        said(designer, CHANGED, "a second change on the disk", times=2)
        designer.key("ctrl+s")
        said(designer, REFUSED, "Ctrl+S after the second change", times=2)
        before = designer.stdout().count("mano.cpp: guardado")
        designer.key("ctrl+s")
        wait_until(lambda: designer.stdout().count("mano.cpp: guardado") > before, 5, "the second Ctrl+S writes")
        lines = creation_lines(read(path).decode())
        check(lines[-1] == 'Bboton3 = new Boton(20,20,100,24,(char*)"Boton");' and b"{;}" not in read(path),
              "Ctrl+Z past Ctrl+L gives back the button: %r" % lines)
        designer.key("Escape")
        check(designer.wait_exit() == 0, "Escape after the save")


@case("two designers on one file: the second save does not remove the first one's widget")
def two_designers(ctx):
    with Session(ctx) as s, Session(ctx) as t:
        write(os.path.join(s.dir, "mano.cpp"), HAND)
        first = start(s, "mano.cpp")
        second = t.launch(cwd=s.dir, args=["mano.cpp"])
        second.find_windows()
        second.screenshot(size=SIZE)
        for designer, cls, y in ((first, "TextoS", 20), (second, "Chequeo", 120)):
            click(designer, *palette(cls))
            click(designer, *on_canvas(20, y))
            designer.key("Return")
        save(first, "mano.cpp")
        second.key("ctrl+s")
        said(second, REFUSED, "the second designer's Ctrl+S")
        second.key("ctrl+l")
        said(second, "mano.cpp: leído otra vez; Ctrl+Z vuelve a lo de antes", "Ctrl+L")
        click(second, *palette("Chequeo"))
        click(second, *on_canvas(20, 120))
        second.key("Return")
        lines = saved_lines(s, second, "mano.cpp")
        check(any(l.startswith("TextoS") for l in lines) and any(l.startswith("Chequeo") for l in lines),
              "both designers' widgets: %r" % lines)
        for designer in (first, second):
            designer.key("Escape")
            designer.key("Escape")
            designer.wait_exit()


@case("two designers on one file keep apart recovery files: the second says the first has it open and where its "
      "own edits go; the first killed with SIGKILL, the second's save and quit leave the first's recovery file, "
      "which the next open offers with the first's edits")
def two_designers_recovery(ctx):
    with Session(ctx) as s, Session(ctx) as t:
        path = os.path.join(s.dir, "mano.cpp")
        write(path, HAND)
        first = start(s, "mano.cpp")
        second = t.launch(cwd=s.dir, args=["mano.cpp"])
        second.find_windows()
        second.screenshot(size=SIZE)
        own = ".mano.cpp.recupera.2"
        said(second, "mano.cpp: otro diseñador lo tiene abierto (pid %d); los cambios sin guardar de este van a %s"
             % (first.proc.pid, own), "the second designer's open")
        recoveries = {first: os.path.join(s.dir, ".mano.cpp.recupera"), second: os.path.join(s.dir, own)}
        for designer, cls, y in ((first, "TextoS", 20), (second, "Chequeo", 120)):
            click(designer, *palette(cls))
            click(designer, *on_canvas(20, y))
            designer.key("Return")
        for designer, cls in ((first, "TextoS"), (second, "Chequeo")):
            recovery = recoveries[designer]
            wait_until(lambda: os.path.exists(recovery) and cls + "3 = new" in read(recovery).decode(), 2.5,
                       "%s in %s within 2 s of the edit" % (cls, recovery))
        first.kill()
        lines = saved_lines(s, second, "mano.cpp")
        check(any(l.startswith("Chequeo3") for l in lines), "the second designer's save: %r" % lines)
        check(not os.path.exists(recoveries[second]), "the second designer's save leaves its recovery file")
        click(second, *palette("Boton"))
        click(second, *on_canvas(200, 120))
        second.key("Return")
        wait_until(lambda: os.path.exists(recoveries[second]), 2.5, "the second designer's recovery file again")
        # The selection let go, the unsaved changes said, then the end.
        second.key("Escape")
        second.key("Escape")
        second.key("Escape")
        check(second.wait_exit() == 0, "the second designer's clean quit")
        check(not os.path.exists(recoveries[second]), "a clean quit leaves the second designer's recovery file")
        kept = recoveries[first]
        check(os.path.exists(kept) and any(l.startswith("TextoS3 = new") for l in creation_lines(read(kept).decode())),
              "the killed designer's recovery file with its text after the other's save and quit")
        check(sorted(n for n in os.listdir(s.dir) if n.startswith(".")) == [".mano.cpp.recupera"],
              "beside FILE once no designer runs: %r" % os.listdir(s.dir))
        designer = start(s, "mano.cpp")
        said(designer, "mano.cpp: hay cambios sin guardar en .mano.cpp.recupera, más viejos que el archivo; "
             "Ctrl+R los toma", "the next open")
        designer.key("ctrl+r")
        said(designer, "mano.cpp: tomados los cambios de .mano.cpp.recupera; Ctrl+Z vuelve a lo de antes", "Ctrl+R")
        lines = saved_lines(s, designer, "mano.cpp")
        check(any(l.startswith("TextoS3") for l in lines), "the killed designer's text taken and saved: %r" % lines)
        designer.key("Escape")
        check(designer.wait_exit() == 0, "Escape after the save")
        check(not any(n.startswith(".") for n in os.listdir(s.dir)), "left beside FILE: %r" % os.listdir(s.dir))


@case("Save As: Ctrl+Shift+S, a name typed in the status line, Enter saves there and it is FILE from then on; "
      "Escape lets it go; an existing name asks for a second Enter")
def save_as(ctx):
    with Session(ctx) as s:
        path = os.path.join(s.dir, "mano.cpp")
        write(path, HAND)
        os.chmod(path, 0o444)
        designer = start(s, "mano.cpp")
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(20, 20))
        designer.key("Return")
        designer.key("ctrl+shift+s")
        said(designer, "guardar como: escriba el nombre, Enter guarda, Escape no", "Ctrl+Shift+S")
        designer.xdotool("type", "--delay", "20", "nada.cpp")
        designer.key("Escape")
        said(designer, "guardar como: no", "Escape")
        designer.key("ctrl+shift+s")
        designer.xdotool("type", "--delay", "20", "copiaa")
        designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", ".cpp")
        designer.key("Return")
        said(designer, "copia.cpp: guardado; ahora es el archivo", "Enter")
        wait_until(lambda: title(s, designer) == b"clock-disenador copia.cpp", 5, "the title naming copia.cpp")
        copy = read(os.path.join(s.dir, "copia.cpp"))
        check(creation_lines(copy.decode())[-1] == 'Bboton3 = new Boton(20,20,100,24,(char*)"Boton");',
              "copia.cpp holds the new button")
        check(read(path) == HAND, "the read-only file was written")
        # From then on Ctrl+S writes copia.cpp; an existing name needs Enter twice.
        designer.key("Right")
        save(designer, "copia.cpp")
        check(b"new Boton(21,20," in read(os.path.join(s.dir, "copia.cpp")), "Ctrl+S wrote copia.cpp")
        write(os.path.join(s.dir, "otra.cpp"), b"vieja")
        designer.key("ctrl+shift+s")
        designer.xdotool("type", "--delay", "20", "otra.cpp")
        designer.key("Return")
        said(designer, "otra.cpp: ya existe; Enter otra vez lo sobrescribe, Escape no", "an existing name")
        check(read(os.path.join(s.dir, "otra.cpp")) == b"vieja", "otra.cpp written at the first Enter")
        designer.key("Return")
        said(designer, "otra.cpp: guardado; ahora es el archivo", "the second Enter")
        check(read(os.path.join(s.dir, "otra.cpp")) == read(os.path.join(s.dir, "copia.cpp")),
              "otra.cpp holds the source")
        written = sorted(n for n in os.listdir(s.dir) if n.endswith((".cpp", ".recupera")))
        check(written == ["copia.cpp", "mano.cpp", "otra.cpp"], "nothing else written: %r" % written)
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        check(designer.wait_exit() == 0, "Escape after the save")


@case("Save As under FILE's own name is Ctrl+S, the on-disk check included")
def save_as_own_name(ctx):
    with Session(ctx) as s:
        path, designer = hand_with_a_button(s)
        edited = HAND.replace(b"// mine", b"//mine")
        write(path, edited)
        said(designer, CHANGED, "a change on the disk")
        # The watcher looks twice a second; the change is said once.
        time.sleep(1.5)
        check(designer.stdout().splitlines().count(CHANGED) == 1, "one change said more than once")
        designer.key("ctrl+shift+s")
        designer.xdotool("type", "--delay", "20", "mano.cpp")
        designer.key("Return")
        said(designer, REFUSED, "Save As under its own name after the change")
        check(read(path) == edited, "Save As under FILE's own name wrote over the other program's change")
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        designer.key("Escape")
        designer.wait_exit()


@case("Save As onto a read-only file refuses and leaves it as it was")
def save_as_read_only(ctx):
    with Session(ctx) as s:
        write(os.path.join(s.dir, "mano.cpp"), HAND)
        other = os.path.join(s.dir, "otra.cpp")
        write(other, b"vieja")
        os.chmod(other, 0o444)
        designer = start(s, "mano.cpp")
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(20, 20))
        designer.key("Return")
        designer.key("ctrl+shift+s")
        designer.xdotool("type", "--delay", "20", "otra.cpp")
        designer.key("Return")
        said(designer, "otra.cpp: solo lectura; no se guarda", "Save As onto a read-only file")
        designer.key("Return")
        said(designer, "otra.cpp: solo lectura; no se guarda", "a second Enter", times=2)
        check(read(other) == b"vieja", "the read-only otra.cpp was written")
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        designer.key("Escape")
        designer.key("Escape")
        designer.wait_exit()


@case("a new widget's text: Backspace before typing clears the default, as typing does")
def new_text_backspace(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(20, 20))
        designer.key("BackSpace")
        designer.xdotool("type", "--delay", "20", "EXIT")
        designer.key("Return")
        lines = saved_lines(s, designer)
        check(any('(char*)"EXIT")' in l for l in lines), "the button's text: %r" % lines)
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        check(designer.wait_exit() == 0, "Escape after the save")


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
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        check_ends(designer, 0, designer.stdout().splitlines(), "the keys")


@case("a press takes the widget drawn on top, and only inside its area; a drag is one step of undo")
def press_and_drag(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        # Two push buttons, 100 x 24: the second, on top, overlaps the first.
        for where in ((10, 10), (60, 20)):
            click(designer, *palette("Boton"))
            click(designer, *on_canvas(*where))
            designer.key("Return")
        click(designer, 300, 290)  # nothing selected
        # Just right of the second button's right edge: the canvas, nothing to delete.
        click(designer, *on_canvas(160, 30))
        designer.key("Delete")
        first, second = ('Bboton1 = new Boton(10,10,100,24,(char*)"Boton");',
                         'Bboton2 = new Boton(60,20,100,24,(char*)"Boton");')
        check(saved_lines(s, designer) == [first, second], "a press beside a widget took it")
        # Dragged from where they overlap: the second moves, and one Ctrl+Z takes the whole drag back.
        drag(designer, on_canvas(80, 25), on_canvas(120, 65))
        check(saved_lines(s, designer) == [first, 'Bboton2 = new Boton(100,60,100,24,(char*)"Boton");'],
              "the drag from the overlap moved the button on top")
        designer.key("ctrl+z")
        check(saved_lines(s, designer) == [first, second], "one Ctrl+Z undoes the whole drag")
        click(designer, *on_canvas(80, 25))
        designer.key("Delete")
        check(saved_lines(s, designer) == [first], "Delete after a press on the overlap deleted the one on top")
        designer.key("Escape")
        check_ends(designer, 0, designer.stdout().splitlines(), "press and drag")


@case("Tab and Shift+Tab round three widgets: Shift+Tab on the first goes to the last, the arrows move the one it selected")
def tab_round(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        for name, where in (("Boton", (10, 10)), ("TextoS", (10, 100)), ("Chequeo", (200, 10))):
            click(designer, *palette(name))
            click(designer, *on_canvas(*where))
            designer.key("Return")
        click(designer, 300, 290)  # below the canvas: nothing selected
        # Tab: the first; Shift+Tab: round to the last, moved right; Shift+Tab
        # again: the second, moved down; Tab twice: round to the first, moved up.
        for key in ("Tab", "shift+Tab", "Right", "shift+Tab", "Down", "Tab", "Tab", "Up"):
            designer.key(key)
        lines = saved_lines(s, designer)
        check(lines == ['Bboton1 = new Boton(10,9,100,24,(char*)"Boton");',
                        'TextoS2 = new TextoS(10,101,(char*)"TextoS");',
                        'Chequeo3 = new Chequeo(201,10,(char*)"Chequeo");'],
              "after Tab, Shift+Tab and the arrows: %r" % lines)
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        check_ends(designer, 0, designer.stdout().splitlines(), "Tab round three widgets")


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


@case("Enter applies the panel's field and closes it, at its bounds: a list's entries, the window's smallest width;"
      " Ctrl+Z closes it too")
def panel_closes(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        click(designer, *palette("SpinBoxS"))
        click(designer, *on_canvas(20, 20))
        # SpinBoxS(x, y, width, height): its list is the fifth row. Empty entries are left out.
        click(designer, *panel_row(4))
        designer.xdotool("type", "--delay", "20", "|a||b|")
        designer.key("Return")
        # Closed, the field no longer takes G: the designer does.
        designer.key("g")
        said(designer, "rejilla de 8", "G after a list applied with Enter")
        click(designer, 300, 290)  # nothing selected: the window's rows
        type_row(designer, 0, "15")
        said(designer, "ancho 15: entre 16 y 1280", "a width below the smallest")
        designer.key("Escape")
        type_row(designer, 0, "16")
        designer.key("g")
        said(designer, "sin rejilla", "G after the smallest width applied with Enter")
        save(designer, "nueva.cpp")
        source = read(os.path.join(s.dir, "nueva.cpp")).decode()
        check("Abrir(16, 240, {21, 170, 48, 0}" in source, "the window 16 wide:\n" + source)
        lines = creation_lines(source)
        check(lines[1:] == ['SpinBoxS1->Append((char*)"a");', 'SpinBoxS1->Append((char*)"b");'],
              "the entries a and b: %r" % lines)
        # Ctrl+Z closes an open field: the Enter after it applies nothing.
        type_row(designer, 0, "320")
        click(designer, *panel_row(0))
        designer.key("ctrl+z")
        designer.key("Return")
        save(designer, "nueva.cpp")
        source = read(os.path.join(s.dir, "nueva.cpp")).decode()
        check("Abrir(16, 240, {21, 170, 48, 0}" in source, "Ctrl+Z with the width's field open:\n" + source)
        designer.key("Escape")
        check_ends(designer, 0, designer.stdout().splitlines(), "the panel's fields")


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
            errors = os.path.join(s.dir, "stderr")
            designer = s.launch(cwd=s.dir, args=["nueva.cpp"], env=env, before_exec=errors_to(errors))
            designer.find_windows()
            designer.screenshot(size=SIZE)
            type_row(designer, 0, "640")
            if refused is None:
                # The width typed is unsaved: it is kept as a signal's edits are.
                check_ends(designer, 1, [DEPTH_LINE, SAVED_LINE], "no video mode at all")
                written = read(errors).decode().splitlines()
                check("Error al restablecer la ventana: " + reason in written,
                      "no video mode at all: the error on standard error, which was %r" % written)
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


@case("no sound card: the designer and the gallery write no ALSA lines, unless SDL_AUDIODRIVER asks for ALSA")
def no_sound(ctx):
    gallery = os.environ.get("CLOCK_E2E_GALERIA")
    check(gallery and os.path.exists(gallery), "CLOCK_E2E_GALERIA names no gallery: %r" % gallery)
    # Classic SDL opens ALSA's device in SDL_Init, before the window shows;
    # SDL2 only loads the library, so over sdl12-compat no run writes them.
    for program in (ctx.clock, gallery):
        for sdl, sdl_env in sdl_libraries(program):
            for driver in (None, "alsa"):
                with Session(ctx) as s:
                    s.program = program
                    errors = os.path.join(s.dir, "stderr")
                    shown = s.launch(cwd=s.dir, args=["nueva.cpp"] if program == ctx.clock else [],
                                     env=dict(sdl_env, SDL_AUDIODRIVER=driver), before_exec=errors_to(errors))
                    shown.find_windows(sdl=sdl)
                    shown.key("Escape")
                    shown.wait_exit()
                    lines = [line for line in read(errors).decode("latin-1").splitlines()
                             if line.startswith("ALSA")]
                    what = "%s on %s SDL, SDL_AUDIODRIVER=%s" % (os.path.basename(program), sdl, driver)
                    check(bool(lines) == (driver == "alsa" and sdl == "classic"),
                          "%s: ALSA's lines on standard error: %r" % (what, lines))


def button_picture(designer):
    """The pixels of HAND's EXIT button on the canvas, once it is drawn: a
    window not painted yet shows one colour there, a button several."""
    corner = on_canvas(360, 196)

    def picture():
        shot = designer.screenshot(size=SIZE)
        pixels = [shot.pixel(corner[0] + x, corner[1] + y) for y in range(24) for x in range(100)]
        return pixels if pixels[0] != (21, 170, 48) and len(set(pixels)) > 1 else None
    return wait_until(picture, 5, "the button drawn")


@case("texts drawn as the built window draws them: UTF-8 bytes garbled as Latin-1, Latin-1 bytes accepted; "
      "Ctrl+E writes a UTF-8 text as Latin-1 escapes, one step of undo")
def texts(ctx):
    with Session(ctx) as s:
        forms = {"utf8.cpp": b"\xc3\xa9\xc3\xb1\xc3\xa9", "escapes.cpp": b"\\303\\251\\303\\261\\303\\251",
                 "latin1.cpp": b"\xe9\xf1\xe9"}
        for name, text in forms.items():
            write(os.path.join(s.dir, name), HAND.replace(b'"EXIT"', b'"' + text + b'"'))
        pictures = {}
        for name in ("escapes.cpp", "latin1.cpp"):
            designer = start(s, name)
            pictures[name] = button_picture(designer)
            designer.key("Escape")
            check_ends(designer, 0, [DEPTH_LINE], "%s opened and left" % name)
        check(pictures["escapes.cpp"] != pictures["latin1.cpp"], "the UTF-8 bytes and the Latin-1 ones drawn alike")
        # The raw UTF-8 text is drawn as its bytes are, as the escapes of the same bytes.
        path = os.path.join(s.dir, "utf8.cpp")
        designer = start(s, "utf8.cpp")
        wait_until(lambda: button_picture(designer) == pictures["escapes.cpp"], 10,
                   "the UTF-8 text drawn as the built window draws it")
        said(designer, "texto en UTF-8, la ventana lo dibujará así (Bboton1); Ctrl+E lo escribe en Latin-1",
             "the UTF-8 text flagged at open")
        designer.key("ctrl+e")
        said(designer, "escrito en Latin-1", "Ctrl+E")
        wait_until(lambda: button_picture(designer) == pictures["latin1.cpp"], 5, "the text drawn as meant")
        save(designer, "utf8.cpp")
        check(read(path) == HAND.replace(b'"EXIT"', b'"\\351\\361\\351"'),
              "Ctrl+E changes only the literal's bytes: %r" % creation_lines(read(path).decode("latin-1")))
        designer.key("ctrl+e")
        said(designer, "nada que pasar a Latin-1: ningún texto en UTF-8", "a second Ctrl+E")
        designer.key("ctrl+z")
        save(designer, "utf8.cpp")
        check(read(path) == HAND.replace(b'"EXIT"', b'"' + forms["utf8.cpp"] + b'"'), "Ctrl+Z gives the bytes back")
        designer.key("Escape")
        designer.wait_exit()


@case("the window it writes runs by itself: its title, a text field that takes typing, EXIT ends it")
def window_runs(ctx):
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
        window = launch(s, build(os.path.join(s.dir, "nueva.cpp"), os.path.join(s.dir, "ventana")))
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


@case("test mode: a toggle button toggles, a second F5 edits again with nothing changed")
def test_mode(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp", env=NO_COMPILER)
        click(designer, *palette("CBoton"))
        click(designer, *on_canvas(40, 40))
        designer.key("Return")
        save(designer, "nueva.cpp")
        before = read(os.path.join(s.dir, "nueva.cpp"))
        click(designer, 300, 290)
        editing_picture = designer.screenshot(size=SIZE)
        designer.key("F5")
        said(designer, TEST_MODE, "F5")
        inside = on_canvas(90, 52)
        off = designer.screenshot(size=SIZE).pixel(*on_canvas(42, 42))
        click(designer, *inside)
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(42, 42)) != off, 5,
                   "the toggle button drawn the other way once pressed")
        click(designer, *inside)
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(42, 42)) == off, 5,
                   "the toggle button drawn as at first once pressed again")
        designer.key("F5")
        said(designer, "edición", "the second F5")
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*on_canvas(42, 42))
                   == editing_picture.pixel(*on_canvas(42, 42)), 5, "the canvas as before F5")
        save(designer, "nueva.cpp")
        check(read(os.path.join(s.dir, "nueva.cpp")) == before, "test mode changed the source")
        designer.key("Escape")
        designer.wait_exit()


@case("F5 with a widget selected shows no frame; a text field typed in one test run is not focused in the next")
def test_mode_again(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp", env=NO_COMPILER)
        # A text field, 100 x 24 at (40, 100), left selected: its frame runs along x = 38.
        click(designer, *palette("TextoE"))
        click(designer, *on_canvas(40, 100))
        designer.key("Return")
        frame = on_canvas(38, 112)
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*frame) == (255, 0, 255), 5, "the selection's frame")
        designer.key("F5")
        said(designer, TEST_MODE, "F5")
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*frame) == (21, 170, 48), 5,
                   "the window's colour where the frame was, in test mode")

        def field():
            img = designer.screenshot(size=SIZE)
            return [img.pixel(*on_canvas(x, y)) for y in range(102, 122, 2) for x in range(42, 138, 2)]
        before = field()
        click(designer, *on_canvas(60, 110))
        designer.key("BackSpace")
        wait_until(lambda: field() != before, 5, "the focused field's text one letter shorter")
        designer.key("F5")
        said(designer, "edición", "the second F5")
        designer.key("F5")
        wait_until(lambda: designer.stdout().count(TEST_MODE) == 2, 5,
                   "the third F5")
        # A new run: the field holds its text again and has no focus until pressed.
        time.sleep(0.3)
        again = field()
        check(again == before, "the second test run does not start from the widgets as they were")
        designer.key("BackSpace")
        time.sleep(0.3)
        check(field() == again, "BackSpace in a new test run reached the field focused in the last one")
        designer.key("F5")
        save(designer, "nueva.cpp")
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        check_ends(designer, 0, designer.stdout().splitlines(), "test mode twice")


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
def shift_click(designer, x, y):
    designer.point(x, y)
    designer.xdotool("keydown", "shift")
    designer.xdotool("click", "1")
    designer.xdotool("keyup", "shift")


@case("a selection of several: Shift+click, the rubber band, Ctrl+A; moved, dragged, deleted, copied and edited in the"
      " panel, each one step of undo; Escape lets it go")
def selection(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        for name, where in (("Boton", (10, 10)), ("Boton", (200, 10)), ("TextoS", (10, 100))):
            click(designer, *palette(name))
            click(designer, *on_canvas(*where))
            designer.key("Return")
        click(designer, 300, 290)  # below the canvas: nothing selected
        first = ['Bboton1 = new Boton(10,10,100,24,(char*)"Boton");',
                 'Bboton2 = new Boton(200,10,100,24,(char*)"Boton");',
                 'TextoS3 = new TextoS(10,100,(char*)"TextoS");']
        check(saved_lines(s, designer) == first, "three widgets placed")

        def undone(what, times=1):
            for _ in range(times):
                designer.key("ctrl+z")
            check(saved_lines(s, designer) == first, "%d Ctrl+Z undo %s" % (times, what))

        def both_buttons():
            click(designer, *on_canvas(50, 20))
            shift_click(designer, *on_canvas(250, 20))

        # Shift+click takes the two buttons; an arrow and Shift+arrow move both.
        both_buttons()
        designer.key("Right")
        designer.key("shift+Down")
        lines = saved_lines(s, designer)
        check(lines == ['Bboton1 = new Boton(11,20,100,24,(char*)"Boton");',
                        'Bboton2 = new Boton(201,20,100,24,(char*)"Boton");', first[2]],
              "the two buttons moved by Right and Shift+Down: %r" % lines)
        undone("the two arrows", 2)
        # Dragged by one of them, both go, as far as the window's edge lets the second.
        both_buttons()
        drag(designer, on_canvas(50, 20), on_canvas(250, 60))
        lines = saved_lines(s, designer)
        check(lines == ['Bboton1 = new Boton(190,50,100,24,(char*)"Boton");',
                        'Bboton2 = new Boton(380,50,100,24,(char*)"Boton");', first[2]],
              "the two buttons dragged together to the right edge: %r" % lines)
        undone("the drag")
        # Shift+click takes one out again: the arrow moves only the other.
        both_buttons()
        shift_click(designer, *on_canvas(50, 20))
        designer.key("Left")
        check(saved_lines(s, designer) == [first[0], 'Bboton2 = new Boton(199,10,100,24,(char*)"Boton");', first[2]],
              "Shift+click took the first button out of the selection")
        undone("the arrow")
        # The rubber band, from the background up to the corner: the first
        # button and the label, not the second button it cuts.
        drag(designer, on_canvas(250, 150), on_canvas(5, 5))
        designer.key("Delete")
        check(saved_lines(s, designer) == [first[1]], "Delete took what the band held")
        undone("the deletion of two")
        # With Shift held, the band adds to the selection: the second button, taken first, goes too.
        click(designer, *on_canvas(250, 20))
        designer.xdotool("keydown", "shift")
        drag(designer, on_canvas(250, 150), on_canvas(5, 5))
        designer.xdotool("keyup", "shift")
        designer.key("Delete")
        check(saved_lines(s, designer) == [], "Delete took the button and what the Shift band held")
        undone("the deletion of three")
        # Ctrl+A, Ctrl+C, Ctrl+V: three copies, fresh names, one step.
        designer.key("ctrl+a")
        designer.key("ctrl+c")
        designer.key("ctrl+v")
        lines = saved_lines(s, designer)
        check(lines == first + ['Bboton4 = new Boton(18,18,100,24,(char*)"Boton");',
                                'Bboton5 = new Boton(208,18,100,24,(char*)"Boton");',
                                'TextoS6 = new TextoS(18,108,(char*)"TextoS");'], "Ctrl+A, Ctrl+C, Ctrl+V: %r" % lines)
        undone("the paste of three")
        # The panel of all three: x, y and text, the rows they all have; a y
        # typed where they differ sets it in each, one step.
        designer.key("ctrl+a")
        click(designer, *panel_row(1))
        designer.xdotool("type", "--delay", "20", "50")
        designer.key("Return")
        lines = saved_lines(s, designer)
        check(lines == ['Bboton1 = new Boton(10,50,100,24,(char*)"Boton");',
                        'Bboton2 = new Boton(200,50,100,24,(char*)"Boton");',
                        'TextoS3 = new TextoS(10,50,(char*)"TextoS");'], "y set to 50 in all three: %r" % lines)
        undone("the panel's edit of three")
        # Ctrl+D duplicates the selection; Escape lets it go, the next one warns, the third leaves.
        designer.key("ctrl+a")
        designer.key("ctrl+d")
        check(len(saved_lines(s, designer)) == 6, "Ctrl+D duplicated the three")
        designer.key("Escape")
        designer.key("Delete")
        check(len(saved_lines(s, designer)) == 6, "Escape let the selection go: Delete took nothing")
        designer.key("Escape")
        designer.wait_exit()


# A window of three widgets of their own sizes, by hand: the button's y and
# the toggle's written in ways a rewrite would change.
THREE = HAND.replace(b"SpinBox *SpinBox2 = nullptr;\r\n", b"SpinBox *SpinBox2 = nullptr;\r\nCBoton *Cboton3 = nullptr;\r\n") \
    .replace(b"0, 10, 1);\r\n}", b"0, 10, 1);\r\n  Cboton3 = new CBoton(40,0150,80,20,\"Tres\");\r\n}") \
    .replace(b"void FunSpinBox2() {}\r\n", b"void FunSpinBox2() {}\r\nvoid FunCBoton3() {}\r\n") \
    .replace(b"FunSpinBox2();\r\n}", b"FunSpinBox2();\r\n  if (Cboton3->get(mouse_x, mouse_y)) FunCBoton3();\r\n}") \
    .replace(b"SpinBox2->Dibujar();\r\n", b"SpinBox2->Dibujar();\r\n  Cboton3->Dibujar();\r\n")
BUTTON = b"Boton( 360, 196 ,100,24,"
SPIN = b"SpinBox(200, 70, 50, 24,"
TOGGLE = b"CBoton(40,0150,80,20,"


@case("align and spread the selection, each key one step of undo that rewrites only the numbers that move;"
      " the arrows on the grid, Ctrl+arrows resize")
def align(ctx):
    with Session(ctx) as s:
        path = os.path.join(s.dir, "tres.cpp")
        write(path, THREE)
        check(run(ctx, "--check", "tres.cpp", cwd=s.dir)[0] == 0, "the three widgets' source does not open")
        designer = start(s, "tres.cpp")
        # Together they take 40..460 across and 70..220 down.
        cases = [("l", {BUTTON: b"Boton( 40, 196 ,100,24,", SPIN: b"SpinBox(40, 70, 50, 24,"}),
                 ("r", {SPIN: b"SpinBox(410, 70, 50, 24,", TOGGLE: b"CBoton(380,0150,80,20,"}),
                 ("t", {BUTTON: b"Boton( 360, 70 ,100,24,", TOGGLE: b"CBoton(40,70,80,20,"}),
                 ("b", {SPIN: b"SpinBox(200, 196, 50, 24,", TOGGLE: b"CBoton(40,200,80,20,"}),
                 ("h", {BUTTON: b"Boton( 200, 196 ,100,24,", SPIN: b"SpinBox(225, 70, 50, 24,",
                        TOGGLE: b"CBoton(210,0150,80,20,"}),
                 ("v", {BUTTON: b"Boton( 360, 133 ,100,24,", SPIN: b"SpinBox(200, 133, 50, 24,",
                        TOGGLE: b"CBoton(40,135,80,20,"}),
                 ("shift+h", {SPIN: b"SpinBox(215, 70, 50, 24,"}),
                 ("shift+v", {TOGGLE: b"CBoton(40,135,80,20,"})]
        for key, changes in cases:
            # Ctrl+Z lets the selection go: Ctrl+A takes all three again.
            designer.key("ctrl+a")
            designer.key(key)
            save(designer, "tres.cpp")
            expected = THREE
            for old, new in changes.items():
                expected = expected.replace(old, new)
            check(read(path) == expected, "%s: the file should change only in %r; creation routine %r"
                  % (key, sorted(changes.values()), creation_lines(read(path).decode("latin-1"))))
            designer.key("ctrl+z")
            save(designer, "tres.cpp")
            check(read(path) == THREE, "%s is one step of undo" % key)
        # Spreading two is nothing to do, and says so.
        click(designer, *on_canvas(400, 205))
        shift_click(designer, *on_canvas(220, 80))
        designer.key("shift+h")
        said(designer, "nada que repartir: hacen falta tres widgets que se muevan", "Shift+H on two")
        # The button alone, on the grid: Right to the next line, Shift+Left ten
        # lines back, Down to the next; Ctrl+Right its right edge to the next
        # line, Ctrl+Shift+Down its bottom edge ten lines on, held at the
        # window's; the grid off, Right a pixel.
        click(designer, *on_canvas(400, 205))
        designer.key("g")
        for key in ("Right", "shift+Left", "Down", "ctrl+Right", "ctrl+shift+Down", "g", "Right"):
            designer.key(key)
        save(designer, "tres.cpp")
        check(read(path) == THREE.replace(BUTTON, b"Boton( 289, 200 ,104,40,"),
              "the arrows on the grid: %r" % creation_lines(read(path).decode("latin-1")))
        designer.key("Escape")
        designer.key("Escape")
        designer.wait_exit()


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
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        designer.wait_exit()


def list_row(row):
    """A row of the panel's widget list (F3), right of a canvas of 480."""
    return 115 + 480 + 10 + 40, 5 + 16 * (row + 1) + 8


def erase_and_type(designer, count, text):
    for _ in range(count):
        designer.key("BackSpace")
    designer.xdotool("type", "--delay", "20", text)
    designer.key("Return")


def routine_lines(source, routine):
    lines = source.split("\n")
    start = lines.index("void %s() {" % routine) + 1
    return [line.strip() for line in lines[start:lines.index("}", start)] if line.strip()]


@case("rename from F2 and the panel's name row, refused names left open; Page Up and Page Down reorder;"
      " F3 lists the widgets, a press on a row selects one; only the names and lines each owns change")
def names_and_order(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp")
        path = os.path.join(s.dir, "nueva.cpp")
        for name, where, text in (("Boton", (10, 10), "Ok"), ("TextoS", (10, 100), "Hola"),
                                  ("CBoton", (200, 10), "Cboton3")):
            click(designer, *palette(name))
            click(designer, *on_canvas(*where))
            designer.xdotool("type", "--delay", "20", text)
            designer.key("Return")
        save(designer, "nueva.cpp")
        placed = read(path).decode()
        # The check button is selected: F2 opens its name, typed on.
        designer.key("F2")
        erase_and_type(designer, 7, "while")
        said(designer, "nombre: while es una palabra reservada de C++", "a keyword")
        erase_and_type(designer, 5, "2x")
        said(designer, "nombre: 2x no es un identificador de C++", "no identifier")
        erase_and_type(designer, 2, "Bboton1")
        said(designer, "nombre: Bboton1 ya se usa en el archivo", "a name in use")
        erase_and_type(designer, 7, "Opcion")
        # The label through its row of the panel: x, y, text, then the name.
        click(designer, *on_canvas(15, 105))
        click(designer, *panel_row(3))
        erase_and_type(designer, 7, "Titulo")
        save(designer, "nueva.cpp")
        renamed = read(path).decode()
        # Every name the compiler reads is renamed, the handlers too; the
        # check button's text, which is its old name, stays.
        expected = placed.replace("Cboton3", "Opcion").replace("TextoS2", "Titulo").replace(
            '(char*)"Opcion"', '(char*)"Cboton3"')
        check(renamed == expected, "renamed: %r" % renamed)
        check("void FunOpcion() {" in renamed and "void FunTitulo() {}" in renamed, "the handlers follow")
        # Ctrl+Z undoes the rename at once, Ctrl+Y does it again.
        designer.key("ctrl+z")
        save(designer, "nueva.cpp")
        check(creation_lines(read(path).decode())[1].startswith("TextoS2 = new"), "Ctrl+Z: %r" % read(path))
        designer.key("ctrl+y")
        save(designer, "nueva.cpp")
        check(read(path).decode() == renamed, "Ctrl+Y gives the rename back")
        # The button raised twice: it is the last, and a third raise says so.
        click(designer, *on_canvas(20, 15))
        designer.key("Prior")
        designer.key("Prior")
        designer.key("Prior")
        said(designer, "Bboton1 ya es el último", "the last raised")
        save(designer, "nueva.cpp")
        raised = read(path).decode()
        order = ["Titulo", "Opcion", "Bboton1"]
        for routine in ("Creacion", "Eventos", "Redibujado"):
            got = [next(n for n in order if n in line) for line in routine_lines(raised, routine)]
            check(got == order, "%s after raising: %r" % (routine, got))
        check(sorted(raised.split("\n")) == sorted(renamed.split("\n")), "raising moves lines, changes none")
        # Lowered twice, still selected after each: the first again.
        designer.key("Next")
        designer.key("Next")
        # F3: the list; a press on its second row selects the label, which the arrow moves.
        designer.key("F3")
        said(designer, "lista de los widgets (F3 vuelve a las propiedades)", "F3")
        click(designer, *list_row(1))
        designer.key("Right")
        # A Shift+press on the third row adds the check button: both rows
        # lit, the first not, and the arrow moves the two.
        designer.xdotool("keydown", "shift")
        click(designer, *list_row(2))
        designer.xdotool("keyup", "shift")
        lit = lambda row: designer.screenshot(size=SIZE).pixel(list_row(row)[0] - 41, list_row(row)[1]) == (255, 255, 255)
        wait_until(lambda: lit(1) and lit(2), 5, "the list's second and third rows lit")
        check(not lit(0), "the list's first row lit, though its widget is not selected")
        designer.key("Down")
        designer.key("F3")
        lines = saved_lines(s, designer)
        check(lines == ['Bboton1 = new Boton(10,10,100,24,(char*)"Ok");',
                        'Titulo = new TextoS(11,101,(char*)"Hola");',
                        'Opcion = new CBoton(200,11,100,24,(char*)"Cboton3");'],
              "after lowering and the list: %r" % lines)
        ok, err = compiles(path)
        check(ok, "the compiler does not read the renamed and reordered window:\n%s" % err)
        code, out, _ = run(ctx, "--check", path)
        check(code == 0, "the designer does not read it back: %r" % out)
        designer.key("Escape")  # the selection goes first
        designer.key("Escape")
        check_ends(designer, 0, designer.stdout().splitlines(), "names and order")


@case("two drags in a row are two steps of Ctrl+Z; a push button held in test mode is drawn raised again once "
      "the mouse button comes up")
def release_ends_the_press(ctx):
    with Session(ctx) as s:
        designer = start(s, "nueva.cpp", env=NO_COMPILER)
        click(designer, *palette("Boton"))
        click(designer, *on_canvas(10, 10))
        designer.key("Return")
        drag(designer, on_canvas(20, 20), on_canvas(60, 60))
        drag(designer, on_canvas(60, 60), on_canvas(100, 100))
        check(saved_lines(s, designer) == ['Bboton1 = new Boton(90,90,100,24,(char*)"Boton");'], "the two drags")
        designer.key("ctrl+z")
        check(saved_lines(s, designer) == ['Bboton1 = new Boton(50,50,100,24,(char*)"Boton");'],
              "one Ctrl+Z undoes the second drag alone")
        designer.key("F5")
        said(designer, TEST_MODE, "F5")
        face = on_canvas(55, 55)  # inside the face, clear of its rings and label
        designer.point(*on_canvas(100, 62))
        designer.xdotool("mousedown", "1")
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*face) == (150, 150, 150), 5,
                   "the push button drawn sunk while held")
        designer.xdotool("mouseup", "1")
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*face) == (230, 230, 230), 5,
                   "the push button drawn raised once released")
        designer.key("F5")
        designer.key("Escape")
        check(designer.wait_exit() == 0, "Escape after the save")


if __name__ == "__main__":
    sys.exit(main(__doc__))
