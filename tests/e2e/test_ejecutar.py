"""F5 in the window designer, clock-disenador FILE, under real X input: the
source in hand, saved or not, is built in a private folder against the
tree's toolkit and the real window runs beside the designer, in a process
and an X window of its own; its EXIT button or Escape, or F5 in the
designer, comes back to editing with the source and its history as they
were, and the folder gone. A build error says its first line with FILE's
line number and selects the widget it lies in; without a compiler F5 is the
designer's test mode and says why; a designer that ends takes its window
and the folder with it."""

import os
import signal
import stat
import sys
import time

from cases import case, main
from checks import check, wait_until
from designer import CANVAS, SIZE, read, write
from session import Session

WINDOW = (480, 240)
# The sample window's EXIT button, Bboton8, at (360, 196), 100 x 24; its
# handler is the line FunBoton8's and ends the window.
HANDLER = b"void FunBoton8() { Fquit = 1; }"
# Building the window under the sanitizers takes a few seconds.
BUILD_TIMEOUT = 60


def sample(ctx, s, source=None):
    path = os.path.join(s.dir, "ventana.cpp")
    write(path, source if source is not None else read(os.path.join(ctx.data, "ventana.cpp")))
    return path


def start(s, env=None):
    """The designer on ventana.cpp, its temporary folders in the session's tmp/."""
    tmp = os.path.join(s.dir, "tmp")
    os.makedirs(tmp, exist_ok=True)
    designer = s.launch(cwd=s.dir, args=["ventana.cpp"], env=dict({"TMPDIR": tmp}, **(env or {})))
    designer.find_windows()
    designer.screenshot(size=SIZE)
    return designer, tmp


def key(designer, name):
    """A key for the designer, which is given the focus first: over SDL 2 the
    built window takes it when it maps, and leaves none when it goes. The
    pointer is where the built window, which opens at the same corner, does
    not cover the designer, for classic SDL, where focus follows it."""
    designer.point(SIZE[0] - 20, SIZE[1] - 10)
    designer.xdotool("windowfocus", designer.top)
    designer.xdotool("key", name)


def said(designer, line, what, timeout=5, times=1):
    return wait_until(lambda: designer.check_running(what) or designer.stdout().splitlines().count(line) >= times,
                      timeout, "the designer's line %r (%s)" % (line, what))


def children(pid):
    """The processes whose parent is pid."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(name))
    return found


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def run_window(s, designer, tmp, times=1):
    """F5, then the built window's process and its top-level X window: the
    designer's child, a window of its own; the private folder it runs from."""
    key(designer, "F5")
    said(designer, "ejecutando la ventana; F5 vuelve", "F5's build", BUILD_TIMEOUT, times)
    folders = os.listdir(tmp)
    check(len(folders) == 1, "one private folder while the window runs, found %r" % folders)
    folder = os.path.join(tmp, folders[0])
    check(stat.S_IMODE(os.stat(folder).st_mode) == 0o700, "the window's folder is not private")
    pids = wait_until(lambda: children(designer.proc.pid), 5, "the window's process")
    check(len(pids) == 1, "one child of the designer while the window runs, found %r" % pids)
    check(os.readlink("/proc/%d/exe" % pids[0]) == os.path.join(folder, "ventana"),
          "the designer's child is not the window built in its folder")

    def mapped():
        for top in s.x.windows_of(pids[0]):
            if s.x.viewable(top):
                return top
        return None
    top = wait_until(mapped, 10, "the built window mapped")
    check(top != designer.top, "the built window is the designer's")
    check(s.x.size(top) == WINDOW, "the built window is %r, not the source's 480 x 240" % (s.x.size(top),))
    return pids[0], top, folder


def click_window(s, designer, top, x, y):
    origin = s.x.position(top)
    target = (origin[0] + x, origin[1] + y)
    designer.xdotool("mousemove", *target)
    wait_until(lambda: s.x.pointer() == target, 5, "the pointer at (%d, %d) in the window" % (x, y))
    designer.xdotool("click", "1")


def back(designer, tmp, pid, line, what, times=1):
    """The window ended, the designer edits again, the folder is gone."""
    said(designer, line, what, 10, times)
    wait_until(lambda: not alive(pid), 5, "the window's process ended (%s)" % what)
    check(os.listdir(tmp) == [], "the private folder left after %s: %r" % (what, os.listdir(tmp)))
    check(designer.running(), "the designer ended with its window (%s)" % what)


def saved(designer, path):
    before = designer.stdout().count("ventana.cpp: guardado")
    key(designer, "ctrl+s")
    wait_until(lambda: designer.check_running("Ctrl+S")
               or designer.stdout().count("ventana.cpp: guardado") > before, 5, "ventana.cpp saved")
    return read(path)


@case("F5 runs the unsaved source as a window of its own; its EXIT ends it and the source and history stay")
def runs_unsaved(ctx):
    with Session(ctx) as s:
        path = sample(ctx, s)
        original = read(path)
        designer, tmp = start(s)
        # Unsaved: EXIT selected on the canvas, and Shift+Left moves it 10 pixels left.
        designer.point(CANVAS[0] + 400, CANVAS[1] + 208)
        designer.xdotool("click", "1")
        key(designer, "shift+Left")
        wait_until(lambda: s.x.property(designer.top, "WM_NAME", "STRING").endswith(b" *"), 5,
                   "the title's mark of unsaved changes")
        pid, top, _ = run_window(s, designer, tmp)
        # Between the moved button's left edge and the saved one's: only the unsaved source ends here.
        click_window(s, designer, top, 355, 208)
        back(designer, tmp, pid, "la ventana terminó; edición", "the moved EXIT pressed")
        moved = saved(designer, path)
        check(moved == original.replace(b"Boton(360,196,", b"Boton(350,196,"),
              "the source after the run is not the edited one")
        key(designer, "ctrl+z")
        check(saved(designer, path) == original, "Ctrl+Z after the run does not undo the move made before it")
        key(designer, "Escape")
        check(designer.wait_exit() == 0, "the designer did not end on Escape")


@case("Escape in the window, and F5 in the designer, come back to editing; the designer's keys wait meanwhile")
def comes_back(ctx):
    with Session(ctx) as s:
        path = sample(ctx, s)
        original = read(path)
        designer, tmp = start(s)
        pid, top, _ = run_window(s, designer, tmp)
        click_window(s, designer, top, 240, 20)
        designer.xdotool("windowfocus", top)
        designer.xdotool("key", "Escape")
        back(designer, tmp, pid, "la ventana terminó; edición", "Escape in the window")
        pid, top, _ = run_window(s, designer, tmp, times=2)
        # A key of the designer's while the window runs changes nothing.
        key(designer, "Delete")
        key(designer, "F5")
        back(designer, tmp, pid, "edición", "F5 in the designer")
        check(saved(designer, path) == original, "the source changed across the runs")
        key(designer, "Escape")
        check(designer.wait_exit() == 0, "the designer did not end on Escape")


@case("a syntax error in a handler: the status line has its first line with FILE's line, the widget is selected")
def build_error(ctx):
    with Session(ctx) as s:
        good = read(os.path.join(ctx.data, "ventana.cpp"))
        bad = good.replace(HANDLER, b"void FunBoton8() { Fquit = 1 }")
        path = sample(ctx, s, bad)
        line = bad[:bad.index(b"void FunBoton8")].count(b"\n") + 1
        designer, tmp = start(s)
        key(designer, "F5")
        said(designer, "ventana.cpp:%d: error: expected ';' before '}' token" % line, "the build's error",
             BUILD_TIMEOUT)
        check(os.listdir(tmp) == [], "the private folder left after the failed build")
        check(children(designer.proc.pid) == [], "a process of the failed build is left")
        # Selected: the frame around EXIT, 2 pixels outside it, magenta.
        frame = (CANVAS[0] + 358, CANVAS[1] + 208)
        wait_until(lambda: designer.screenshot(size=SIZE).pixel(*frame) == (255, 0, 255), 5,
                   "the erring handler's button selected")
        check(saved(designer, path) == bad, "the failed build changed the source")
        # The first Escape lets the selection go, the second ends the designer.
        key(designer, "Escape")
        key(designer, "Escape")
        check(designer.wait_exit() == 0, "the designer did not end on Escape")


@case("without a compiler in PATH F5 is test mode and says why")
def no_compiler(ctx):
    with Session(ctx) as s:
        sample(ctx, s)
        designer, tmp = start(s, env={"PATH": os.path.join(s.dir, "nada")})
        key(designer, "F5")
        said(designer, "prueba (sin compilador: c++ no está en PATH): la ventana como correrá; F5 vuelve",
             "F5 without a compiler")
        check(os.listdir(tmp) == [] and children(designer.proc.pid) == [], "F5 without a compiler started a build")
        key(designer, "F5")
        said(designer, "edición", "the second F5")
        key(designer, "Escape")
        check(designer.wait_exit() == 0, "the designer did not end on Escape")


@case("a designer that ends, on SIGTERM or on Escape, ends the window it runs and removes its folder")
def designer_ends(ctx):
    for how in ("SIGTERM", "Escape"):
        with Session(ctx) as s:
            sample(ctx, s)
            designer, tmp = start(s)
            pid, _, _ = run_window(s, designer, tmp)
            if how == "SIGTERM":
                designer.wait_catching(signal.SIGTERM)
                designer.proc.send_signal(signal.SIGTERM)
            else:
                key(designer, "Escape")
            designer.wait_exit(10)
            wait_until(lambda: not alive(pid), 5, "the window ended with the designer (%s)" % how)
            check(os.listdir(tmp) == [], "the private folder left after the designer's %s" % how)


if __name__ == "__main__":
    sys.exit(main(__doc__))
