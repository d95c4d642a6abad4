"""What the package scripts share (each script, test_<command>.py, is one
ctest entry, package.<command>): commands run to their end, the installed
programs run on a private X server until Escape or their first frame, the
file layouts of an installation and of each package, desktop entries,
manual pages and icons read back, the packages cpack makes, the machine's
package lock, and the runner: main() parses the tree's arguments, checks
the tools a command needs, runs its cases and ends the process with their
result, or skips (77) when they cannot run here.

Standard library only, plus the command line tools each check names. Every
process started here dies with the script (PR_SET_PDEATHSIG), and every
temporary folder is removed, however a case ends. The X server, the checks,
the ELF probe and the case runner are the end-to-end tests' modules: a
script puts tests/e2e on its path before it imports this one.
"""

import argparse
import fcntl
import gzip
import os
import re
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from cases import finish, run_case, skip
from checks import Failure, check, check_equal, wait_until
from images import png_size
from processes import check_sdl, die_with_parent, mapped_files, passed_env
from session import Xvfb
from xlib import Display

DEPTH_LINE = "Profundidad bit=32  byte=4"
# The installed programs and the manual pages, of both packages.
PROGRAMS = ["libexec/clock/clock", "bin/clock-disenador", "libexec/objetos/galeria"]
MAN_PAGES = ["clock", "clock-disenador"]
# The toolkit's reference, section 3, one page per class, the loop and the
# graphics layer.
MAN3_PAGES = ["Objetos", "Xboton", "Boton", "CBoton", "Chequeo", "TextoE", "TextoS", "SpinBox", "SpinBoxS",
              "SpinBoxD", "Bucle", "xgrafi"]
# The toolkit's installed headers, under include/objetos.
HEADERS = ("xgrafi.h", "objetos.h", "bucle.h")
# The designer's canvas in its window, and its size, which is that of every
# window the designer writes.
CANVAS = (115, 5, 480, 240)


class Skip(Exception):
    pass


def _in_own_group():
    """Run in a child before its program starts: it dies with this script,
    and leads a process group of its own, which stop() ends whole."""
    die_with_parent()
    os.setsid()


def run(args, timeout=120, **kwargs):
    """Runs a command to its end; returns (status, stdout, stderr) as text."""
    if "input" not in kwargs:
        kwargs["stdin"] = subprocess.DEVNULL
    proc = subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                          preexec_fn=_in_own_group, **kwargs)
    return proc.returncode, proc.stdout, proc.stderr


def run_ok(args, what, **kwargs):
    status, out, err = run(args, **kwargs)
    check(status == 0, "%s: `%s` exited with %d, expected 0\nstdout:\n%s\nstderr:\n%s"
          % (what, " ".join(args), status, out, err))
    return out, err


def stop(proc):
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def program_env(display, path=None):
    env = {"PATH": path or os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
           "SDL_AUDIODRIVER": "dummy", "HOME": os.environ.get("HOME", "/")}
    # Sanitizer builds: the suppressions of the libraries' own leaks.
    env.update((k, v) for k, v in os.environ.items() if k.endswith("SAN_OPTIONS"))
    env.update(passed_env())
    return env


def xdotool(display, *args):
    return run(["xdotool", *args], timeout=20, env={"DISPLAY": display, "PATH": os.environ["PATH"]})


def escape(xvfb, proc, window, what, keys=()):
    """Presses keys and then Escape in the window with the pointer over it;
    returns the exit status of the process, which must end within 20 s."""
    for key in list(keys) + ["Escape"]:
        status, _, err = xdotool(xvfb.name, "mousemove", "--window", str(window), "10", "10", "key", key)
        check(status == 0, "%s: xdotool could not send %s: %s" % (what, key, err))
    try:
        return proc.wait(20)
    except subprocess.TimeoutExpired:
        raise Failure("%s: still running 20 s after Escape" % what)


def run_until_escape(xvfb, argv, cwd, what, folder, path=None, library=None):
    """Starts argv in cwd on xvfb, waits for its window, sends Escape to it and
    returns (exit status, standard output, window class). The process must
    keep the id it was started with: the launcher replaces itself with the
    program, and the window is found by that id. With library, the process
    must run that libobjetos file."""
    out_path = os.path.join(folder, "run.stdout")
    err_path = os.path.join(folder, "run.stderr")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        proc = subprocess.Popen(argv, cwd=cwd, env=program_env(xvfb.name, path), stdin=subprocess.DEVNULL,
                                stdout=out, stderr=err, preexec_fn=_in_own_group)
    try:
        def shown_window():
            if proc.poll() is not None:
                raise Failure("%s: `%s` in %s ended with %d before its window appeared\nstdout:\n%s\nstderr:\n%s"
                              % (what, " ".join(argv), cwd, proc.returncode, open(out_path).read(),
                                 open(err_path).read()))
            status, found, _ = xdotool(xvfb.name, "search", "--onlyvisible", "--pid", str(proc.pid))
            return found.split()[0] if status == 0 and found.split() else None
        window = wait_until(shown_window, 20, "%s: a window of process %d" % (what, proc.pid), interval=0.05)
        check_sdl(proc.pid, what)
        if library:
            check_objetos(proc.pid, library, what)
        _, wm_class, _ = run(["xprop", "-id", window, "WM_CLASS"], timeout=20, env={"DISPLAY": xvfb.name})
        return escape(xvfb, proc, window, what), open(out_path).read(), wm_class.strip()
    finally:
        stop(proc)


def expect_clean_run(xvfb, argv, cwd, what, folder, path=None, window_class="clock", library=None):
    """The program ran, showed its window and ended with 0 on Escape."""
    status, out, wm_class = run_until_escape(xvfb, argv, cwd, what, folder, path, library)
    check(status == 0, "%s: exit status %d after Escape, expected 0; stdout:\n%s" % (what, status, out))
    check(DEPTH_LINE in out.splitlines(),
          "%s: expected the line %r on standard output, saw:\n%s" % (what, DEPTH_LINE, out))
    check('"%s"' % window_class in wm_class,
          "%s: expected the window class %r (the program's name), xprop said: %s" % (what, window_class, wm_class))


def shown(xvfb, argv, cwd, size, what, folder, keys=(), env=None, library=None):
    """Runs argv in cwd on xvfb until its first whole frame, presses keys and
    then Escape; the program must end with 0. Returns (the frame, stdout).
    With library, the process must run that libobjetos file."""
    out_path, err_path = os.path.join(folder, "shown.stdout"), os.path.join(folder, "shown.stderr")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        proc = subprocess.Popen(argv, cwd=cwd, env=dict(program_env(xvfb.name), **(env or {})),
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err, preexec_fn=_in_own_group)
    display = Display(xvfb.name)

    def said():
        return "stdout:\n%s\nstderr:\n%s" % (open(out_path).read(), open(err_path).read())

    try:
        def frame():
            check(proc.poll() is None, "%s ended with %s before its first frame; %s" % (what, proc.returncode, said()))
            # SDL's drawing window: classic SDL's child, or the top-level window itself.
            for top in display.windows_of(proc.pid):
                for kid in display.children(top) + [top]:
                    img = display.grab(kid, *size)
                    # The start colour alone is the window before its first frame.
                    if img is not None and not img.uniform(img.pixel(0, 0)):
                        return kid, img
            return None
        window, img = wait_until(frame, 20, "the first frame of " + what)
        check_sdl(proc.pid, what)
        if library:
            check_objetos(proc.pid, library, what)
        time.sleep(0.3)
        again = display.grab(window, *size)
        check(again is not None and again.rgb == img.rgb, "the picture of %s changed after its first frame" % what)
        escape(xvfb, proc, window, what, keys)
        check(proc.returncode == 0, "%s: exit status %d after Escape, expected 0; %s" % (what, proc.returncode, said()))
        return img, open(out_path).read()
    finally:
        stop(proc)
        display.close()


def clock_layout(args):
    """The clock package's files under the prefix, each with its mode (None: a link)."""
    files = {
        "bin/clock": 0o755,
        "libexec/clock/clock": 0o755,
        "share/clock/reloj.jpg": 0o644,
        "share/clock/setam.ttf": None,
        "share/applications/clock.desktop": 0o644,
        "share/icons/hicolor/scalable/apps/clock.svg": 0o644,
        "share/man/man1/clock.1.gz": 0o644,
        "share/doc/clock/copyright": 0o644,
        "share/doc/clock/changelog.gz": 0o644,
    }
    for size in args.icon_sizes:
        files["share/icons/hicolor/%dx%d/apps/clock.png" % (size, size)] = 0o644
    return files


def library(args):
    """The library's real file name: libobjetos.so.<version>."""
    return "libobjetos.so." + args.version


def lib_layout(args):
    """libobjetos1: the library and its soname link in the multiarch folder."""
    lib = "lib/" + args.multiarch
    return {lib + "/" + library(args): 0o644, lib + "/libobjetos.so.1": None,
            "share/doc/libobjetos1/copyright": 0o644, "share/doc/libobjetos1/changelog.gz": 0o644}


def dev_layout(args):
    """libobjetos-dev: the .so link, headers, pkg-config module, CMake
    package and the reference pages."""
    lib = "lib/" + args.multiarch
    files = {
        lib + "/libobjetos.so": None,
        lib + "/pkgconfig/objetos.pc": 0o644,
        "share/doc/libobjetos-dev/copyright": 0o644,
        "share/doc/libobjetos-dev/changelog.gz": 0o644,
    }
    for header in HEADERS:
        files["include/objetos/" + header] = 0o644
    for name in ("objetosConfig", "objetosConfigVersion", "objetosTargets",
                 "objetosTargets-" + args.build_type.lower()):
        files["%s/cmake/objetos/%s.cmake" % (lib, name)] = 0o644
    for page in MAN3_PAGES:
        files["share/man/man3/%s.3.gz" % page] = 0o644
    return files


def disenador_layout():
    """clock-disenador: the designer, its page, the gallery and its sources."""
    files = {
        "bin/clock-disenador": 0o755,
        "libexec/objetos/galeria": 0o755,
        "share/man/man1/clock-disenador.1.gz": 0o644,
        "share/doc/clock-disenador/copyright": 0o644,
        "share/doc/clock-disenador/changelog.gz": 0o644,
    }
    for name in ("galeria.cpp", "galeria.h", "ventana.cpp"):
        files["share/doc/clock-disenador/examples/galeria/" + name] = 0o644
    return files


def layout(args):
    """Every file an installation of the tree makes."""
    return dict(clock_layout(args), **lib_layout(args), **dev_layout(args), **disenador_layout())


def walk(root):
    """Every file and link under root (relative path -> lstat), and every folder."""
    files, folders = {}, {}
    for top, dirs, names in os.walk(root):
        for name in dirs + names:
            full = os.path.join(top, name)
            info = os.lstat(full)
            rel = os.path.relpath(full, root)
            (folders if stat.S_ISDIR(info.st_mode) else files)[rel] = info
    return files, folders


def loaded_objetos(pid):
    """The libobjetos files the running process pid has mapped."""
    return sorted(p for p in mapped_files(pid) if os.path.basename(p).startswith("libobjetos.so"))


def check_objetos(pid, expected, what):
    """The process runs the library file expected (a path or a link to it),
    and no other libobjetos, whatever else this machine holds."""
    seen = loaded_objetos(pid)
    check_equal(seen, [os.path.realpath(expected)], "%s: the libobjetos it mapped" % what)


def plain_env():
    """The environment without the user's pkg-config settings: a build finds the module it is given."""
    return {k: v for k, v in os.environ.items() if not k.startswith("PKG_CONFIG")}


def window_folder(ctx, name):
    """A new folder `name` of the case's holding a copy of the window the designer wrote, ventana.cpp."""
    work = os.path.join(ctx.folder, name)
    os.makedirs(work)
    shutil.copy(os.path.join(ctx.args.source, "tests/data/disenador/ventana.cpp"), work)
    return work


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def desktop_entry(path):
    """The [Desktop Entry] group's keys, with the string escapes undone."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]":
                key, _, value = line.partition("=")
                keys[key.strip()] = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}
                                           .get(m.group(1), m.group(1)), value.strip())
    return keys


def exec_argv(value):
    """An Exec value (string escapes already undone) as the argument list a
    launcher runs. As launchers do, the field codes go first, over the whole
    value (%% is a percent sign; this entry has no other code), then the
    words split at spaces, with double-quoted words that escape ", `, $ and \\
    with a backslash."""
    codes = re.findall(r"%(.?)", value)
    check(all(code == "%" for code in codes), "Exec should have no field code but %%%%: %r" % value)
    value = value.replace("%%", "%")
    argv, word, quoted, started, i = [], "", False, False, 0
    while i < len(value):
        c = value[i]
        if quoted:
            if c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
                word += value[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                word += c
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started:
                argv.append(word)
            word, started = "", False
        else:
            word, started = word + c, True
        i += 1
    check(not quoted, "Exec has an unterminated quote: %r" % value)
    if started:
        argv.append(word)
    return argv


def check_desktop_entry(path, prefix, what):
    """Validates the entry and checks that it names this installation."""
    status, out, err = run(["desktop-file-validate", path])
    check(status == 0 and not out.strip() and not err.strip(),
          "%s: desktop-file-validate should pass quietly, exited %d:\n%s%s" % (what, status, out, err))
    entry = desktop_entry(path)
    launcher = os.path.join(prefix, "bin/clock")
    check_equal(entry.get("Type"), "Application", "%s: Type" % what)
    check_equal(entry.get("Path"), os.path.join(prefix, "share/clock"), "%s: Path (the asset folder)" % what)
    check_equal(exec_argv(entry.get("Exec", "")), [launcher], "%s: Exec as a launcher splits it" % what)
    check_equal(entry.get("TryExec"), launcher, "%s: TryExec" % what)
    check_equal(entry.get("Icon"), "clock", "%s: Icon (the name of the installed icons)" % what)
    check_equal(entry.get("StartupWMClass"), "clock", "%s: StartupWMClass (the program's window class)" % what)
    check_equal(entry.get("Terminal"), "false", "%s: Terminal" % what)
    return entry


def check_man_page(path, name, what, section="EXIT STATUS"):
    """The page renders with no warning at two widths, has the section, and
    its NAME line is one that whatis and apropos can read."""
    for width in ("80", "60"):
        status, out, err = run(["man", "-l", "--warnings", path], env=dict(os.environ, MANWIDTH=width,
                                                                            MANPAGER="cat", PAGER="cat"))
        check(status == 0 and not err.strip(),
              "%s: `man -l --warnings %s` at %s columns should be quiet, exited %d:\n%s"
              % (what, path, width, status, err))
        check(section in out, "%s: the rendered page has no %s section:\n%s" % (what, section, out[:400]))
    status, out, err = run(["lexgrog", path])
    check(status == 0 and re.search(r'"%s - \S' % re.escape(name), out),
          "%s: lexgrog should read a NAME line for %s, said (%d): %s%s" % (what, name, status, out, err))


def check_man_paths(path, prefix, font, what):
    """The rendered page names the installed files, and no template name is left."""
    with gzip.open(path, "rt") as f:
        check("@" not in f.read(), "%s: a template name is left in the page" % what)
    status, out, err = run(["man", "-l", path], env=dict(os.environ, MANWIDTH="250", MANPAGER="cat", PAGER="cat"))
    check(status == 0, "%s: man -l exited %d: %s" % (what, status, err))
    for name in ("bin/clock", "libexec/clock/clock", "share/clock", "share/applications/clock.desktop"):
        check(os.path.join(prefix, name) in out, "%s should name %s; rendered:\n%s"
              % (what, os.path.join(prefix, name), out))
    check(font in out, "%s should name the font %s" % (what, font))


def check_icons(args, icons, what):
    for size in args.icon_sizes:
        path = os.path.join(icons, "%dx%d/apps/clock.png" % (size, size))
        check_equal(png_size(path), (size, size), "%s: pixel size of %s" % (what, path))
    root = ElementTree.parse(os.path.join(icons, "scalable/apps/clock.svg")).getroot()
    check_equal(root.tag, "{http://www.w3.org/2000/svg}svg", "%s: root element of the scalable icon" % what)


class Context:
    def __init__(self, args, folder):
        self.args, self.folder = args, folder
        self.xvfb = None
        self.cleanup = None  # run however the cases end
        self.lock = None  # the machine's package lock, once taken

    def display(self):
        if self.xvfb is None:
            self.xvfb = Xvfb(self.folder)
        return self.xvfb

    def close(self):
        if self.xvfb is not None:
            self.xvfb.stop()
        if self.lock is not None:
            self.lock.close()


CLOCK_PACKAGE, LIB_PACKAGE, DEV_PACKAGE, DESIGNER_PACKAGE = "clock", "libobjetos1", "libobjetos-dev", "clock-disenador"
PACKAGES = (CLOCK_PACKAGE, LIB_PACKAGE, DEV_PACKAGE, DESIGNER_PACKAGE)


def build_debs(ctx, tree=None, arch=None):
    """The packages of the tree (the one tested by default) for its
    Debian architecture, made by cpack: package name -> .deb path."""
    a = ctx.args
    tree, arch = tree or a.tree, arch or a.arch
    out = os.path.join(ctx.folder, "deb-" + arch)
    run_ok(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(tree, "CPackConfig.cmake")], "cpack",
           timeout=240)
    debs = sorted(n for n in os.listdir(out) if n.endswith(".deb"))
    names = PACKAGES
    check_equal(debs, sorted("%s_%s_%s.deb" % (name, a.version, arch) for name in names), "packages cpack made")
    return {name: os.path.join(out, "%s_%s_%s.deb" % (name, a.version, arch)) for name in names}


# One machine-wide lock for the cases that install packages: every tree on
# this machine (other checkouts' too) takes it, so one tree's install never
# meets another's removal.
MACHINE_LOCK = "/run/lock/clock-deb-install.lock"


def take_machine_lock(timeout=300):
    """Waits for the machine's package lock; returns its open file, which
    holds the lock until it is closed (or the process ends)."""
    lock = open(MACHINE_LOCK, "a")
    deadline = time.monotonic() + timeout
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return lock
        except BlockingIOError:
            if time.monotonic() > deadline:
                lock.close()
                raise Failure("another tree held %s for %d s" % (MACHINE_LOCK, timeout))
            time.sleep(1)


def take_the_machine(ctx):
    """For the cases that install packages here: the machine's package lock,
    and a skip when a package of ours is already installed, which they leave
    alone."""
    ctx.lock = take_machine_lock()
    present = {name: installed_version(name) for name in PACKAGES}
    present = {name: version for name, version in present.items() if version}
    if present:
        raise Skip("packages of ours are already installed here (%s); they are left alone"
                   % ", ".join("%s %s" % item for item in sorted(present.items())))


# apt-get as the cases that install packages run it, and its environment.
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=180"]
APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def installed_version(name):
    """The version of the package installed here, or None."""
    status, out, _ = run(["dpkg-query", "-W", "-f", "${Status}|${Version}", name])
    state, _, version = out.partition("|")
    return version if status == 0 and state.split()[-1:] == ["installed"] else None


# The tools each command runs, with the Debian package of each. `file` is
# CPack's: without it CPack skips dpkg-shlibdeps, and Depends lacks the libraries.
TOOLS = {"cmake": "cmake", "desktop-file-validate": "desktop-file-utils", "man": "man-db",
         "lexgrog": "man-db", "groff": "groff-base", "Xvfb": "xvfb", "xdotool": "xdotool",
         "xprop": "x11-utils", "cpack": "cmake", "dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev",
         "dpkg-gensymbols": "dpkg-dev", "dpkg-scanpackages": "dpkg-dev", "file": "file", "readelf": "binutils",
         "cc": "gcc", "apt-get": "apt", "pkg-config": "pkg-config", "c++": "g++", "nm": "binutils",
         "lintian": "lintian"}


def main(description, cases_of, needs):
    """The end of every package script: the command's cases, which
    cases_of(ctx) lists (or skips, raising Skip), run once the tools in
    needs are found; the process ends through finish(). It does not return."""
    parser = argparse.ArgumentParser(description=description.splitlines()[0])
    parser.add_argument("--tree", help="the build tree")
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--font", help="the font setam.ttf must name")
    parser.add_argument("--font-package", default="fonts-liberation2")
    parser.add_argument("--bits", type=int, choices=(32, 64), help="the ELF class of this build")
    parser.add_argument("--arch", help="the package's Debian architecture")
    parser.add_argument("--maintainer", help="the package's Maintainer field")
    parser.add_argument("--version", help="the package's version")
    parser.add_argument("--multiarch", help="the library folder's multiarch name")
    parser.add_argument("--build-type", help="the tree's CMAKE_BUILD_TYPE")
    parser.add_argument("--other-tree", help="deb-multiarch: the 64-bit build tree")
    parser.add_argument("--icon-sizes", type=lambda sizes: [int(size) for size in sizes.split(",")],
                        help="the icon's PNG sizes, CLOCK_ICON_SIZES, comma-separated")
    args = parser.parse_args()

    results = []
    with tempfile.TemporaryDirectory(prefix="clock-package-") as folder:
        ctx = Context(args, folder)
        try:
            try:
                cases = cases_of(ctx)
            except Skip as why:
                skip(why)
            missing = [tool for tool in needs if shutil.which(tool) is None]
            if missing:
                print("FAIL: these tools are missing: %s (Debian packages: %s)"
                      % (" ".join(missing), " ".join(sorted(set(TOOLS[t] for t in missing)))))
                finish(0, 1)
            results = [run_case(name, case) for name, case in cases]
        finally:
            if ctx.cleanup:
                ctx.cleanup()
            ctx.close()
    finish(results.count(True), results.count(False))
