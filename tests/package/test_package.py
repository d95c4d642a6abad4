#!/usr/bin/env python3
"""Tests of the installed clock and of its Debian package.

  install      installs the tree under a temporary prefix (with a space in it,
               which the desktop entry must quote) and under DESTDIR with /usr,
               checks the layout, the desktop entry, the manual pages (the
               reference pages declare every name of the headers) and the
               icons, and starts the installed program the ways a user does:
               from the desktop entry's Path with its Exec, and through the
               launcher from unrelated folders, each ended with Escape. Into a
               fresh prefix, a window source the designer wrote builds with
               pkg-config and with find_package, and runs from / showing what
               the installed designer's canvas shows; pkg-config gives no
               rpath and no '..'; every cpp block of docs/toolkit.md builds;
               the clock's own sources build on the installed toolkit alone.
               Each installed program must run the prefix's own library
               (read from /proc/PID/maps), whatever else this machine holds.
  icon         draws the icon again and compares it with the committed one.
  uninstall    installs the tree under a temporary prefix, and under DESTDIR,
               among files of other programs, and takes each installation
               away with the tree's uninstall target: none of our files or
               folders is left, every other file is.
  deb          makes the tree's Debian packages with cpack (clock, libobjetos1,
               libobjetos-dev, clock-disenador) and inspects them: fields,
               dependencies, Breaks/Replaces, shlibs and trigger, contents,
               checksums, what dpkg-shlibdeps says a window built against
               them needs, and lintian -EIL +pedantic (no tag at all).
  deb-multiarch  (the 32-bit tree) installs its libobjetos1 and libobjetos-dev
               beside those of the 64-bit tree (--other-tree) with the amd64
               SDL development packages, builds a 64-bit and a 32-bit window
               with the documented commands, runs both on their libraries
               and removes the packages. Root, lock and skips as deb-install.
  deb-install  installs a stand-in of the 1.0.0 libobjetos-dev on this machine
               with apt-get, then upgrades it with apt-get dist-upgrade from a
               local archive of the new packages (the designer must stay) and
               installs the clock from there, checks where each
               file went, opens the manual pages, runs the clock from the
               installed desktop entry and the gallery, builds a window with
               the one pkg-config command and removes the packages again.
               Needs root; every tree on the machine takes one lock around it
               (/run/lock/clock-deb-install.lock). Skips (77) without root or
               when a package of ours is already installed, which it leaves
               alone.

Standard library only, plus the command line tools each check names. Every
process started here dies with the script (PR_SET_PDEATHSIG), and every
temporary folder is removed, however a case ends.
"""

import argparse
import ctypes
import fcntl
import gzip
import hashlib
import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

# The private X server, the checks and the ELF probe are the end-to-end harness's.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import (Display, Failure, Xvfb, check, check_sdl, elf_bits, finish, passed_env,  # noqa: E402
                     run_case, sanitizer_runtime, skip, wait_until)

DEPTH_LINE = "Profundidad bit=32  byte=4"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The installed programs and the manual pages, of both packages.
PROGRAMS = ["libexec/clock/clock", "bin/clock-disenador", "libexec/objetos/galeria"]
MAN_PAGES = ["clock", "clock-disenador"]
# The toolkit's reference, section 3, one page per class, the loop and the
# graphics layer.
MAN3_PAGES = ["Objetos", "Xboton", "Boton", "CBoton", "Chequeo", "TextoE", "TextoS", "SpinBox", "SpinBoxS",
              "SpinBoxD", "Bucle", "xgrafi"]
# The toolkit's installed headers, under include/objetos.
HEADERS = ("xgrafi.h", "objetos.h", "bucle.h")
# The designer's window and canvas: the canvas's place in it, and its size,
# which is that of every window the designer writes.
DESIGNER_SIZE = (760, 300)
CANVAS = (115, 5, 480, 240)
# What dpkg-shlibdeps must find for the programs, besides the font package.
LIBRARY_PACKAGES = ("libc6", "libstdc++6", "libgcc-s1", "libsdl1.2debian", "libsdl-image1.2",
                    "libsdl-ttf2.0-0")
# Debian's package that makes sdl12-compat the system's SDL 1.2, in classic
# SDL's place and under its name. Only read from the archive, never installed
# here: installing it removes classic SDL.
SDL12_COMPAT_SHIM = "libsdl1.2-compat-shim"


class Skip(Exception):
    pass


def check_equal(seen, expected, what):
    check(seen == expected, "%s: expected %r, saw %r" % (what, expected, seen))


# ---------------------------------------------------------------- processes

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    os.setsid()


def run(args, timeout=120, **kwargs):
    """Runs a command to its end; returns (status, stdout, stderr) as text."""
    if "input" not in kwargs:
        kwargs["stdin"] = subprocess.DEVNULL
    proc = subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                          preexec_fn=_die_with_parent, **kwargs)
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
                                stdout=out, stderr=err, preexec_fn=_die_with_parent)
    try:
        window = None
        deadline = time.monotonic() + 20
        while window is None:
            if proc.poll() is not None:
                raise Failure("%s: `%s` in %s ended with %d before its window appeared\nstdout:\n%s\nstderr:\n%s"
                              % (what, " ".join(argv), cwd, proc.returncode, open(out_path).read(),
                                 open(err_path).read()))
            check(time.monotonic() < deadline, "%s: no window of process %d in 20 s" % (what, proc.pid))
            status, found, _ = xdotool(xvfb.name, "search", "--onlyvisible", "--pid", str(proc.pid))
            if status == 0 and found.split():
                window = found.split()[0]
            else:
                time.sleep(0.05)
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
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err, preexec_fn=_die_with_parent)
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


# ---------------------------------------------------------------- files

def clock_layout():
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
    for size in ICON_SIZES:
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
    return dict(clock_layout(), **lib_layout(args), **dev_layout(args), **disenador_layout())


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


def check_layout(root, expected, what):
    files, folders = walk(root)
    missing = sorted(set(expected) - set(files))
    extra = sorted(set(files) - set(expected))
    check(not missing and not extra, "%s: missing %s; unexpected %s" % (what, missing, extra))
    for rel, mode in expected.items():
        info = files[rel]
        if mode is None:
            check(stat.S_ISLNK(info.st_mode), "%s: %s should be a symbolic link" % (what, rel))
        else:
            check(stat.S_ISREG(info.st_mode), "%s: %s should be a plain file" % (what, rel))
            check_equal(oct(stat.S_IMODE(info.st_mode)), oct(mode), "%s: mode of %s" % (what, rel))
    for rel, info in folders.items():
        check_equal(oct(stat.S_IMODE(info.st_mode)), oct(0o755), "%s: mode of folder %s" % (what, rel))


def loaded_objetos(pid):
    """The libobjetos files the running process pid has mapped."""
    with open("/proc/%d/maps" % pid) as f:
        mapped = {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}
    return sorted(p for p in mapped if os.path.basename(p).startswith("libobjetos.so"))


def check_objetos(pid, expected, what):
    """The process runs the library file expected (a path or a link to it),
    and no other libobjetos, whatever else this machine holds."""
    seen = loaded_objetos(pid)
    check_equal(seen, [os.path.realpath(expected)], "%s: the libobjetos it mapped" % what)


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


# ---------------------------------------------------------------- desktop entries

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


# ---------------------------------------------------------------- manual pages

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


def dep5(path):
    """The paragraphs of a machine-readable copyright file, each a dict of its
    fields; a field's continuation lines are kept, their leading blank taken
    off and a line of a lone full stop read as an empty line."""
    paragraphs, fields, name = [], {}, None
    for line in open(path, encoding="utf-8").read().split("\n") + [""]:
        if not line.strip():
            if fields:
                paragraphs.append(fields)
            fields, name = {}, None
        elif line[0] in " \t":
            check(name, "%s: a continuation line before any field: %r" % (path, line))
            fields[name] += "\n" + ("" if line.strip() == "." else line[1:])
        else:
            name, colon, value = line.partition(":")
            check(colon and re.fullmatch(r"[A-Za-z][A-Za-z0-9-]*", name), "%s: not a field: %r" % (path, line))
            check(name not in fields, "%s: field %s twice in a paragraph" % (path, name))
            fields[name] = value.strip()
    return paragraphs


def words(text):
    return text.split()


def check_copyright(path, licence_file):
    """The copyright file in DEP-5 form: every file under the MIT (Expat)
    licence of the Clock developers, with the text of LICENSE."""
    header, *rest = dep5(path)
    check_equal(header.get("Format"), "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
                "Format of %s" % path)
    files = [p for p in rest if "Files" in p]
    check(files and all(p.get("Copyright") and p.get("License") for p in files),
          "%s: each Files paragraph needs Copyright and License: %r" % (path, files))
    check_equal([p["Files"] for p in files], ["*"], "Files paragraphs of %s" % path)
    check_equal(files[0]["Copyright"], "2026 Clock developers", "Copyright of %s" % path)
    check_equal(files[0]["License"], "Expat", "License of %s" % path)
    texts = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p and "License" in p}
    check("Expat" in texts, "%s has no stand-alone Expat licence paragraph" % path)
    licence = open(licence_file, encoding="utf-8").read()
    check("Copyright (c) 2026 Clock developers" in licence, "%s should name the copyright holder" % licence_file)
    permission = licence[licence.index("Permission is hereby granted"):]
    check_equal(words(texts["Expat"].split("\n", 1)[1]), words(permission),
                "the licence text of %s, word for word that of %s" % (path, licence_file))


# ---------------------------------------------------------------- icons

def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def check_icons(icons, what):
    for size in ICON_SIZES:
        path = os.path.join(icons, "%dx%d/apps/clock.png" % (size, size))
        check_equal(png_size(path), (size, size), "%s: pixel size of %s" % (what, path))
    root = ElementTree.parse(os.path.join(icons, "scalable/apps/clock.svg")).getroot()
    check_equal(root.tag, "{http://www.w3.org/2000/svg}svg", "%s: root element of the scalable icon" % what)


# ---------------------------------------------------------------- cases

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


def install_cases(ctx):
    a = ctx.args
    # A space, a dollar sign and a percent sign, which Exec must quote and escape.
    prefix = os.path.join(ctx.folder, "pre fix $HOME 100%")
    state = {}

    def installs():
        run_ok(["cmake", "--install", a.tree, "--prefix", prefix], "cmake --install")
        check_layout(prefix, layout(a), "layout under --prefix")
        manifest = set(open(os.path.join(a.tree, "install_manifest.txt")).read().split("\n")) - {""}
        files, _ = walk(prefix)
        unlisted = sorted(set(os.path.join(prefix, rel) for rel in files) - manifest)
        check(not unlisted, "install_manifest.txt should list every installed file, misses %s" % unlisted)
        state["installed"] = True

    def programs_and_assets():
        check(state.get("installed"), "not installed (see the first case)")
        for real in PROGRAMS + ["lib/%s/%s" % (a.multiarch, library(a))]:
            check_equal(elf_bits(os.path.join(prefix, real)), a.bits, "ELF class of " + real)
        with open(os.path.join(prefix, "bin/clock"), "rb") as f:
            check(f.read(2) == b"#!", "bin/clock should be the launcher script")
        check(same_bytes(os.path.join(prefix, "share/clock/reloj.jpg"), os.path.join(a.source, "assets/reloj.jpg")),
              "share/clock/reloj.jpg should be the committed picture")
        link = os.path.join(prefix, "share/clock/setam.ttf")
        check_equal(os.readlink(link), a.font, "target of share/clock/setam.ttf (outside the prefix: absolute)")
        check(same_bytes(link, a.font), "share/clock/setam.ttf should read as the font")
        check_copyright(os.path.join(prefix, "share/doc/clock/copyright"), os.path.join(a.source, "LICENSE"))

    def exports():
        check(state.get("installed"), "not installed (see the first case)")
        wanted, classes = header_names(os.path.join(prefix, "include/objetos"))
        exported = exported_names(os.path.join(prefix, "lib", a.multiarch, "libobjetos.so.1"))
        check(len(wanted) > 20 and {"Boton", "SpinBoxD"} <= classes,
              "the headers' names were not all read: %s, classes %s" % (sorted(wanted), sorted(classes)))
        missing = sorted((wanted | classes) - exported)
        check(not missing, "the library does not export these names of its headers: %s" % missing)
        leaked = sorted(exported - wanted - classes)
        check(not leaked, "the library exports names its headers do not declare: %s" % leaked)

    def desktop_and_icons():
        check(state.get("installed"), "not installed (see the first case)")
        state["entry"] = check_desktop_entry(os.path.join(prefix, "share/applications/clock.desktop"), prefix,
                                             "installed desktop entry")
        check_icons(os.path.join(prefix, "share/icons/hicolor"), "installed icons")

    def man_pages():
        check(state.get("installed"), "not installed (see the first case)")
        pages = [("man1", page, "EXIT STATUS") for page in MAN_PAGES]
        pages += [("man3", page, "SYNOPSIS") for page in MAN3_PAGES]
        for folder, page, section in pages:
            installed = os.path.join(prefix, "share/man", folder, "%s.%s.gz" % (page, folder[-1]))
            with gzip.open(installed, "rt") as f:
                status, out, err = run(["groff", "-man", "-ww", "-z"], input=f.read())
            check(status == 0 and not (out + err).strip(),
                  "groff -man -ww -z on %s should be quiet, exited %d:\n%s%s" % (installed, status, out, err))
            check_man_page(installed, page, "installed page " + page, section)
        # The designer's page is installed as it is written; the clock's gets
        # the installed paths written in.
        source = os.path.join(a.source, "packaging/clock-disenador.1")
        with gzip.open(os.path.join(prefix, "share/man/man1/clock-disenador.1.gz"), "rt") as f, open(source) as g:
            check(f.read() == g.read(), "clock-disenador.1.gz should be %s compressed" % source)
        check_man_paths(os.path.join(prefix, "share/man/man1/clock.1.gz"), prefix, a.font, "installed clock.1")

    def starts_from_desktop_entry():
        entry = state.get("entry")
        check(entry, "no valid desktop entry (see the case before)")
        expect_clean_run(ctx.display(), exec_argv(entry["Exec"]), entry["Path"], "Exec in Path", ctx.folder)

    def starts_from_any_folder():
        check(state.get("installed"), "not installed (see the first case)")
        xvfb = ctx.display()
        expect_clean_run(xvfb, [os.path.join(prefix, "bin/clock")], "/", "launcher started from /", ctx.folder)
        # By name from PATH, through a link in another folder: the launcher
        # must find the installation from where the link points.
        elsewhere = os.path.join(ctx.folder, "elsewhere")
        os.makedirs(elsewhere, exist_ok=True)
        os.symlink(os.path.join(prefix, "bin/clock"), os.path.join(elsewhere, "clock"))
        expect_clean_run(xvfb, ["clock"], ctx.folder, "launcher linked from another folder, run from PATH",
                         ctx.folder, path=elsewhere + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"))
        # The example needs no asset of its own: the library brings its font.
        expect_clean_run(xvfb, [os.path.join(prefix, "libexec/objetos/galeria")], "/", "the gallery from /",
                         ctx.folder, window_class="galeria",
                         library=os.path.join(prefix, "lib", a.multiarch, "libobjetos.so.1"))

    def destdir_for_usr():
        stage = os.path.join(ctx.folder, "stage")
        run_ok(["cmake", "--install", a.tree, "--prefix", "/usr"], "cmake --install with DESTDIR",
               env=dict(os.environ, DESTDIR=stage))
        check_equal(sorted(os.listdir(stage)), ["usr"], "top folders under DESTDIR")
        check_layout(os.path.join(stage, "usr"), layout(a), "layout under DESTDIR/usr")
        check_desktop_entry(os.path.join(stage, "usr/share/applications/clock.desktop"), "/usr",
                            "desktop entry installed for /usr")
        target = os.readlink(os.path.join(stage, "usr/share/clock/setam.ttf"))
        check(not os.path.isabs(target), "setam.ttf under /usr should link relatively, links to %s" % target)
        check_equal(os.path.normpath(os.path.join("/usr/share/clock", target)), a.font,
                    "the font setam.ttf names, seen from /usr/share/clock")

    return [("installs under a prefix with a space, $ and %, every file in the manifest", installs),
            ("programs of this build, picture, font link, copyright", programs_and_assets),
            ("the library exports its headers' names and no other", exports),
            ("desktop entry valid and naming the installation, icons", desktop_and_icons),
            ("manual pages render without warnings", man_pages),
            ("the reference pages describe every class, function and global of the headers",
             lambda: reference_pages(a, prefix)),
            ("starts from the desktop entry's Path with its Exec, ends with 0 on Escape",
             starts_from_desktop_entry),
            ("starts through the launcher from / and through a link on PATH", starts_from_any_folder),
            ("installs under DESTDIR for /usr with a relative font link", destdir_for_usr),
            ("in a fresh prefix, a window the designer wrote builds with pkg-config and find_package "
             "and runs from / on the prefix's library, as the designer shows it", lambda: window_of_the_designer(ctx)),
            ("in the fresh prefix, pkg-config gives the toolkit's and SDL's flags, no rpath and no '..'",
             lambda: pkg_config_module(ctx)),
            ("in the fresh prefix, every cpp block of docs/toolkit.md builds as written",
             lambda: docs_blocks(ctx)),
            ("in the fresh prefix, the shipped examples build with pkg-config and with find_package, "
             "linking the same libraries", lambda: examples_both_ways(ctx)),
            ("in the fresh prefix, the clock's own sources build on the installed toolkit alone",
             lambda: clock_on_the_installed_toolkit(ctx)),
            ("a program's own init, line, box, bar, plot, putpixel and setcolor never replace the library's",
             lambda: own_routines(ctx)),
            ("xgrafi.h included from C stops at once and says it is C++", lambda: header_from_c(ctx))]


def reference_pages(a, prefix):
    """Each class has its page, beginning with its NAME line, and every name
    a program can use from the headers is declared on one of the pages."""
    wanted, classes = header_names(os.path.join(prefix, "include/objetos"))
    check(not classes - set(MAN3_PAGES), "classes without a page: %s" % sorted(classes - set(MAN3_PAGES)))
    declared = []
    for page in MAN3_PAGES:
        path = os.path.join(prefix, "share/man/man3", page + ".3.gz")
        with gzip.open(path, "rt") as f:
            # A declaration is a line of its own in bold.
            declared += [line for line in f.read().split("\n") if line.startswith("\\fB")]
        _, out, _ = run(["man", "-l", path], env=dict(os.environ, MANWIDTH="250", MANPAGER="cat", PAGER="cat"))
        check(re.search(r"^NAME\n\s+%s\b" % page, out, re.M),
              "the page %s does not begin with its NAME line:\n%s" % (page, out[:300]))
    missing = sorted(n for n in wanted if not any(re.search(r"\b%s\b" % re.escape(n), d) for d in declared))
    check(not missing, "no page declares %s" % missing)


def header_names(include):
    """The names a program can use from the installed headers: the globals
    and functions declared at the top, and the classes that have members."""
    globals_and_functions, classes = set(), set()
    for header in HEADERS:
        with open(os.path.join(include, header)) as f:
            text = f.read()
        for line in text.splitlines():
            declared = re.match(r"extern [^;(]*?(\w+)(\[\d+\])?;", line) or re.match(r"[A-Za-z][\w *&]* \**(\w+)\(.*\);", line)
            if declared:
                globals_and_functions.add(declared.group(1))
        classes.update(re.findall(r"^class (\w+)(?: : public \w+)? \{\n", text, re.M))
    return globals_and_functions, classes


def exported_names(library):
    """The outermost name of each symbol the library defines for others:
    Boton for Boton::Dibujar(bool), init for init(int, int)."""
    out, _ = run_ok(["nm", "-D", "--defined-only", "-C", library], "nm -D")
    names = set()
    for line in out.splitlines():
        symbol = line.split(None, 2)[2]
        names.add(re.split(r"::|\(", symbol.split(" for ")[-1])[0])
    return names


FIND_PACKAGE_PROJECT = """cmake_minimum_required(VERSION 3.16)
project(ventana CXX)
find_package(objetos 1 REQUIRED)
add_executable(ventana ventana.cpp)
target_link_libraries(ventana PRIVATE objetos::objetos)
"""


def fresh_prefix(ctx):
    """The tree installed into a prefix of its own, once: its path."""
    fresh = os.path.join(ctx.folder, "fresh")
    if not os.path.isdir(fresh):
        run_ok(["cmake", "--install", ctx.args.tree, "--prefix", fresh], "cmake --install into a fresh prefix")
    return fresh


def fresh_env(ctx):
    """The environment of a build against the fresh prefix's pkg-config module."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("PKG_CONFIG")}
    env["PKG_CONFIG_PATH"] = os.path.join(fresh_prefix(ctx), "lib", ctx.args.multiarch, "pkgconfig")
    return env


def window_of_the_designer(ctx):
    """The tree installed into a fresh prefix. The designer's saved window
    source, opened and saved by the installed designer, keeps every byte;
    built with the one pkg-config command and run from / with the prefix's
    library folder on LD_LIBRARY_PATH, as a prefix of one's own is used, it
    shows the pixels of the designer's canvas; a find_package project builds
    it too. Each program runs the prefix's library, whatever else is here."""
    a = ctx.args
    fresh = fresh_prefix(ctx)
    libdir = os.path.join(fresh, "lib", a.multiarch)
    work = os.path.join(ctx.folder, "window")
    os.makedirs(work)
    source = os.path.join(work, "ventana.cpp")
    shutil.copy(os.path.join(a.source, "tests/data/disenador/ventana.cpp"), source)
    with open(source, "rb") as f:
        written = f.read()
    xvfb = ctx.display()
    designer, out = shown(xvfb, [os.path.join(fresh, "bin/clock-disenador"), "ventana.cpp"], work, DESIGNER_SIZE,
                          "the installed designer", ctx.folder, keys=["ctrl+s"],
                          library=os.path.join(libdir, "libobjetos.so.1"))
    check("ventana.cpp: guardado" in out.splitlines(), "the designer should say it saved ventana.cpp, said:\n" + out)
    with open(source, "rb") as f:
        check(f.read() == written, "the installed designer changed ventana.cpp when it saved it unchanged")

    run_ok(["sh", "-c", "c++ ventana.cpp $(pkg-config --cflags --libs objetos) -o ventana"],
           "c++ ventana.cpp $(pkg-config --cflags --libs objetos)", cwd=work, env=fresh_env(ctx))
    program = os.path.join(work, "ventana")
    check_equal(elf_bits(program), a.bits, "ELF class of the window built with pkg-config")
    # A sanitizer build's library needs its runtime loaded first.
    asan = sanitizer_runtime(os.path.join(libdir, library(a)))
    # The prefix's folder first; after it any the run was given (sdl12-compat's).
    env = {"LD_LIBRARY_PATH": os.pathsep.join([libdir] + [p for p in [passed_env().get("LD_LIBRARY_PATH")] if p])}
    if asan:
        env["LD_PRELOAD"] = asan
    window, _ = shown(xvfb, [program], "/", CANVAS[2:], "the window built with pkg-config, run from /", ctx.folder,
                      env=env, library=os.path.join(libdir, "libobjetos.so.1"))
    x, y, w, h = CANVAS
    canvas = b"".join(designer.rgb[((y + row) * designer.width + x) * 3:((y + row) * designer.width + x + w) * 3]
                      for row in range(h))
    differ = [(i // 3 % w, i // 3 // w) for i in range(0, len(canvas), 3) if canvas[i:i + 3] != window.rgb[i:i + 3]]
    check(not differ, "the window differs from the designer's canvas in %d pixels, the first at %s"
          % (len(differ), differ[:1]))

    project = os.path.join(ctx.folder, "project")
    os.makedirs(project)
    shutil.copy(source, project)
    with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
        f.write(FIND_PACKAGE_PROJECT)
    built = os.path.join(project, "build")
    # A 32-bit project says so as a toolchain file would: its flags and its library folder.
    bits = [] if a.bits == 64 else ["-DCMAKE_CXX_FLAGS=-m32", "-DCMAKE_LIBRARY_ARCHITECTURE=" + a.multiarch]
    run_ok(["cmake", "-S", project, "-B", built, "-DCMAKE_PREFIX_PATH=" + fresh] + bits,
           "cmake with find_package(objetos)")
    run_ok(["cmake", "--build", built], "building the find_package project")
    check_equal(elf_bits(os.path.join(built, "ventana")), a.bits, "ELF class of the find_package project's window")


def pkg_config_module(ctx):
    """What `pkg-config --cflags --libs objetos` gives a program: the
    toolkit's headers and library, SDL's and SDL_ttf's flags through
    Requires (the 64-bit module) or by path (the 32-bit one), SDL_image's
    headers only, no rpath and no path through '..'."""
    a = ctx.args
    fresh = fresh_prefix(ctx)
    env = fresh_env(ctx)
    out, _ = run_ok(["pkg-config", "--cflags", "--libs", "objetos"], "pkg-config objetos", env=env)
    flags = out.split()
    check(not [f for f in flags if "rpath" in f or ".." in f.split("/")],
          "pkg-config objetos gives an rpath or a path through '..': %s" % out)
    own = ["-I%s/include/objetos" % fresh, "-L%s/lib/%s" % (fresh, a.multiarch), "-lobjetos"]
    check(not [f for f in own if f not in flags], "pkg-config objetos should give %s, gives %s" % (own, out))
    check(not [f for f in flags if re.match(r"-lSDL_image|.*libSDL_image", f)],
          "a program does not call SDL_image, yet pkg-config links it: %s" % out)
    requires, _ = run_ok(["pkg-config", "--print-requires", "objetos"], "pkg-config --print-requires", env=env)
    if a.bits == 64:
        check_equal(sorted(requires.split()), ["SDL_ttf", "sdl"], "the modules objetos Requires")
        sdl, _ = run_ok(["pkg-config", "--cflags", "--libs", "sdl", "SDL_ttf"], "pkg-config sdl SDL_ttf", env=env)
        check_equal(sorted(set(flags)), sorted(set(own + sdl.split())),
                    "pkg-config objetos: its own flags, SDL's and SDL_ttf's")
    else:
        check_equal(requires.split(), [], "the modules the 32-bit objetos Requires")
        wanted = ["-m32", "/usr/lib/i386-linux-gnu/libSDL-1.2.so.0", "/usr/lib/i386-linux-gnu/libSDL_ttf-2.0.so.0"]
        check(not [f for f in wanted if f not in flags],
              "the 32-bit module should give -m32, the i386 SDL and SDL_ttf: %s" % out)


def docs_blocks(ctx):
    """Each ```cpp block of docs/toolkit.md, saved as it stands, builds with
    the one command the document gives, against the fresh prefix."""
    a = ctx.args
    with open(os.path.join(a.source, "docs/toolkit.md"), encoding="utf-8") as f:
        blocks = re.findall(r"^```cpp\n(.*?)^```$", f.read(), re.M | re.S)
    check(blocks, "docs/toolkit.md shows no program in a cpp block")
    work = os.path.join(ctx.folder, "docs")
    os.makedirs(work)
    env = fresh_env(ctx)
    failed = []
    for n, block in enumerate(blocks, 1):
        name = "bloque%d.cpp" % n
        with open(os.path.join(work, name), "w", encoding="utf-8") as f:
            f.write(block)
        status, out, err = run(["sh", "-c", "c++ %s $(pkg-config --cflags --libs objetos) -o %s" % (name, name[:-4])],
                               cwd=work, env=env)
        if status != 0:
            failed.append("block %d (starts %r):\n%s%s" % (n, block.split("\n")[0], out, err))
    check(not failed, "cpp blocks of docs/toolkit.md that do not build:\n" + "\n".join(failed))
    print("%d cpp blocks of docs/toolkit.md built" % len(blocks))


# The shipped examples (folders under the designer's examples) and the
# command the documents give for them, run in a copy of each folder.
EXAMPLES = ("galeria",)
EXAMPLE_COMMAND = "c++ *.cpp $(pkg-config --cflags --libs objetos)"
EXAMPLE_PROJECT = """cmake_minimum_required(VERSION 3.16)
project(ejemplo CXX)
find_package(objetos 1 REQUIRED)
file(GLOB fuentes ${CMAKE_SOURCE_DIR}/*.cpp)
add_executable(ejemplo ${fuentes})
target_link_libraries(ejemplo PRIVATE objetos::objetos)
"""


def clock_on_the_installed_toolkit(ctx):
    """The clock's own sources build with the fresh prefix's pkg-config
    module alone: of the toolkit they see only its installed headers (the
    header-only rules the house shares, src/compartido, and the tree's
    built-in icons besides), and the program links the installed library."""
    a = ctx.args
    main = os.path.join(a.source, "src/main")
    sources = sorted(os.path.join(main, name) for name in os.listdir(main) if name.endswith(".cpp"))
    check(sources, "no sources in src/main")
    program = os.path.join(ctx.folder, "clock-on-the-package")
    command = "c++ %s -I%s -I%s $(pkg-config --cflags --libs objetos) -lm -o %s" % (
        " ".join(sources), os.path.join(a.tree, "src/generado"), os.path.join(a.source, "src/compartido"), program)
    run_ok(["sh", "-c", command], "the clock built against the installed toolkit", env=fresh_env(ctx))
    check_equal(elf_bits(program), a.bits, "ELF class of the clock built against the installed toolkit")
    check("libobjetos.so.1" in needed(program),
          "the clock built with pkg-config should link libobjetos.so.1, links %s" % needed(program))


def needed(program):
    """The sonames the program's dynamic section names, sorted."""
    out, _ = run_ok(["readelf", "-d", "-W", program], "readelf -d " + program)
    return sorted(re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", out))


def examples_both_ways(ctx):
    """Each example the packages ship, copied out of the fresh prefix,
    builds with the documented command and as a find_package project, and
    the two programs link the same libraries: objetos.pc and the CMake
    target agree."""
    a = ctx.args
    fresh = fresh_prefix(ctx)
    examples = os.path.join(fresh, "share/doc/clock-disenador/examples")
    check_equal(sorted(os.listdir(examples)), sorted(EXAMPLES), "the examples installed")
    for name in EXAMPLES:
        work = os.path.join(ctx.folder, "example-" + name)
        shutil.copytree(os.path.join(examples, name), work)
        run_ok(["sh", "-c", EXAMPLE_COMMAND + " -o " + name], "%s in the example %s" % (EXAMPLE_COMMAND, name),
               cwd=work, env=fresh_env(ctx))
        project = os.path.join(ctx.folder, "example-project-" + name)
        shutil.copytree(os.path.join(examples, name), project)
        with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
            f.write(EXAMPLE_PROJECT)
        built = os.path.join(project, "build")
        bits = [] if a.bits == 64 else ["-DCMAKE_CXX_FLAGS=-m32", "-DCMAKE_LIBRARY_ARCHITECTURE=" + a.multiarch]
        run_ok(["cmake", "-S", project, "-B", built, "-DCMAKE_PREFIX_PATH=" + fresh] + bits,
               "cmake of the example %s with find_package(objetos)" % name)
        run_ok(["cmake", "--build", built], "building the example %s with find_package" % name)
        with_pc, with_cmake = needed(os.path.join(work, name)), needed(os.path.join(built, "ejemplo"))
        print("%s links %s" % (name, " ".join(with_pc)))
        check_equal(with_cmake, with_pc, "the libraries of %s built with find_package, against pkg-config" % name)


# A program with its own routines of the library's names, each of which says
# so and ends the program if it is ever called. The library's Abrir and the
# widgets' drawing must call the library's own.
OWN_ROUTINES = r"""#include <cstdio>
#include <cstdlib>

#include "bucle.h"
#include "objetos.h"
#include "xgrafi.h"

static void tomado(const char *nombre) {
  std::printf("the program's own %s was called\n", nombre);
  std::exit(9);
}
int init(int, int) {
  tomado("init(100, 100)");
  return 1;
}
void line(int, int, int, int) { tomado("line"); }
void box(int, int, int, int) { tomado("box"); }
void bar(int, int, int, int) { tomado("bar"); }
void plot(int, int) { tomado("plot"); }
void putpixel(int, int, SDL_Color) { tomado("putpixel"); }
void setcolor(Uint8, Uint8, Uint8) { tomado("setcolor"); }

int main() {
  const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, "setam.ttf");
  std::printf("Abrir returned %d\n", fallo);
  if (fallo) return fallo;
  Boton boton(10, 10, 100, 24, "EXIT");
  SpinBox caja(10, 50, 50, 24, 0, 100, 1);
  TextoE campo(10, 90, "texto");
  Chequeo marca(10, 130, "marca");
  boton.Dibujar(false);
  caja.Dibujar();
  campo.Dibujar();
  marca.Dibujar();
  std::printf("drawn\n");
  clean_up();
  return 0;
}
"""


def own_routines(ctx):
    """A program built against the fresh prefix that defines the library's
    lower-case routines itself opens its window and draws widgets with the
    library's own: none of its routines runs."""
    a = ctx.args
    fresh = fresh_prefix(ctx)
    libdir = os.path.join(fresh, "lib", a.multiarch)
    work = os.path.join(ctx.folder, "own")
    os.makedirs(work)
    with open(os.path.join(work, "propias.cpp"), "w") as f:
        f.write(OWN_ROUTINES)
    run_ok(["sh", "-c", "c++ propias.cpp $(pkg-config --cflags --libs objetos) -o propias"],
           "building a program with its own init, line and box", cwd=work, env=fresh_env(ctx))
    env = dict(program_env(ctx.display().name), LD_LIBRARY_PATH=os.pathsep.join(
        [libdir] + [p for p in [passed_env().get("LD_LIBRARY_PATH")] if p]))
    asan = sanitizer_runtime(os.path.join(libdir, library(a)))
    if asan:
        env["LD_PRELOAD"] = asan
    status, out, err = run([os.path.join(work, "propias")], cwd="/", env=env, timeout=60)
    lines = out.splitlines()
    check(status == 0 and "Abrir returned 0" in lines and "drawn" in lines and "own" not in out,
          "the program with its own routines: exit %d, expected 0 with the library's own routines called;"
          "\nstdout:\n%s\nstderr:\n%s" % (status, out, err))


def header_from_c(ctx):
    """A C file that includes xgrafi.h fails with the header's own error
    first, not with whatever SDL's or the declarations' syntax would give."""
    work = os.path.join(ctx.folder, "c")
    os.makedirs(work)
    with open(os.path.join(work, "prueba.c"), "w") as f:
        f.write('#include "xgrafi.h"\nint main(void) { return 0; }\n')
    status, out, err = run(["sh", "-c", "cc -c prueba.c $(pkg-config --cflags objetos)"], cwd=work,
                           env=fresh_env(ctx))
    errors = [line for line in err.splitlines() if ": error: " in line]
    check(status != 0 and errors and "xgrafi.h is a C++ header" in errors[0] and len(errors) == 1,
          "cc on a C file that includes xgrafi.h should stop with the header's one error, exited %d:\n%s%s"
          % (status, out, err))


def icon_cases(ctx):
    a = ctx.args

    def same_as_committed():
        out = os.path.join(ctx.folder, "icons")
        run_ok([sys.executable, os.path.join(a.source, "tools/draw/draw_icon.py"), "--out", out], "draw_icon.py")
        committed = os.path.join(a.source, "assets/icons")
        names = sorted(os.listdir(out))
        check_equal(names, sorted(["clock.svg"] + ["clock-%d.png" % s for s in ICON_SIZES]), "files drawn")
        stale = [n for n in names if not os.path.exists(os.path.join(committed, n))
                 or not same_bytes(os.path.join(out, n), os.path.join(committed, n))]
        check(not stale, "assets/icons differs from what tools/draw/draw_icon.py draws: %s "
              "(run the script and commit its output)" % stale)

    return [("the committed icon is what tools/draw/draw_icon.py draws", same_as_committed)]


def uninstall_cases(ctx):
    a = ctx.args
    # Files of other programs in the folders we share with them.
    others = ("bin/other", "share/applications/other.desktop", "share/icons/hicolor/48x48/apps/other.png",
              "share/man/man1/other.1.gz", "share/doc/other/copyright", "include/other.h")

    def installed_then_uninstalled(root, install_prefix, env, what):
        """Installs for install_prefix into root (the prefix itself, or the
        prefix under DESTDIR), uninstalls, and checks what is left in root."""
        for rel in others:
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            open(os.path.join(root, rel), "w").close()
        run_ok(["cmake", "--install", a.tree, "--prefix", install_prefix], "cmake --install " + what, env=env)
        missing = sorted(set(layout(a)) - set(walk(root)[0]))
        check(not missing, "%s: the install left out %s" % (what, missing))
        run_ok(["cmake", "--build", a.tree, "--target", "uninstall"], "the uninstall target " + what, env=env)
        files, folders = walk(root)
        check_equal(sorted(files), sorted(others), "%s: files left after uninstall" % what)
        ours = sorted(rel for rel in folders if set(rel.split(os.sep)) & {"clock", "objetos", "libobjetos1", "libobjetos-dev",
                                                                      "clock-disenador"})
        check(not ours, "%s: our folders are left after uninstall: %s" % (what, ours))

    def under_a_prefix():
        prefix = os.path.join(ctx.folder, "pre fix")
        installed_then_uninstalled(prefix, prefix, None, "under --prefix")

    def under_destdir():
        # The manifest lists the paths without DESTDIR, as CMake writes them. The
        # prefix is one that does not exist, so an uninstall that forgot DESTDIR
        # finds nothing to remove, on this machine or in the stage.
        stage = os.path.join(ctx.folder, "stage")
        prefix = os.path.join(ctx.folder, "not here")
        installed_then_uninstalled(stage + prefix, prefix, dict(os.environ, DESTDIR=stage), "under DESTDIR")

    return [("uninstall takes an install under a prefix away, other programs' files stay", under_a_prefix),
            ("uninstall takes an install under DESTDIR away, given the same DESTDIR", under_destdir)]


CLOCK_PACKAGE, LIB_PACKAGE, DEV_PACKAGE, DESIGNER_PACKAGE = "clock", "libobjetos1", "libobjetos-dev", "clock-disenador"
PACKAGES = (CLOCK_PACKAGE, LIB_PACKAGE, DEV_PACKAGE, DESIGNER_PACKAGE)
# Up to 1.0.0 libobjetos-dev held the library and the designer: the packages
# that hold them now take their files over.
MOVED_FROM = "libobjetos-dev (<< 1.1.0)"
OLD_VERSION = "1.0.0"
# The run-time libraries a program built with the toolkit needs: the
# toolkit's, SDL's (it calls SDL itself) and the compiler's and C library's;
# SDL_ttf's only for a program that calls it (dpkg-shlibdeps leaves out a
# library none of whose symbols the program uses).
# The Multi-Arch fields (dpkg-deb says "no" for none): the library and its
# development files of amd64 and i386 install side by side; the designer
# serves either.
MULTI_ARCH = {LIB_PACKAGE: "same", DEV_PACKAGE: "same", DESIGNER_PACKAGE: "foreign"}
# The designer was part of the 1.0.0 libobjetos-dev: an upgrade keeps it.
RECOMMENDS = {DEV_PACKAGE: DESIGNER_PACKAGE}
PROGRAM_NEEDS = ("libc6", "libgcc-s1", "libobjetos1", "libsdl1.2debian", "libstdc++6")


def package_layouts(a):
    return {CLOCK_PACKAGE: clock_layout(), LIB_PACKAGE: lib_layout(a), DEV_PACKAGE: dev_layout(a),
            DESIGNER_PACKAGE: disenador_layout()}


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


def provides(package, arch):
    """{name: version, or None when unversioned} that the archive's candidate
    of the package provides, as apt-cache shows it."""
    out, _ = run_ok(["apt-cache", "show", "--no-all-versions", "%s:%s" % (package, arch)],
                    "apt-cache show %s (an apt-get update may be missing)" % package)
    line = next((entry for entry in out.splitlines() if entry.startswith("Provides:")), "Provides:")
    provided = {}
    for item in line.split(":", 1)[1].split(","):
        match = re.fullmatch(r"\s*([a-z0-9][a-z0-9.+-]+)\s*(?:\(=\s*(\S+)\s*\))?\s*", item)
        if match:
            provided[match.group(1)] = match.group(2)
    return provided


def accepts(relation, version):
    """Whether a Depends relation such as '(>= 1.2.11)', or none, takes a
    package provided at the version (None: provided without a version)."""
    if not relation:
        return True
    op, wanted = re.fullmatch(r"\(\s*(<<|<=|=|>=|>>)\s*(\S+)\s*\)", relation).groups()
    return version is not None and run(["dpkg", "--compare-versions", version, op, wanted])[0] == 0


def deb_cases(ctx):
    a = ctx.args
    state = {}
    layouts = package_layouts(a)
    # CPack's dpkg-shlibdeps asks this machine's dpkg who holds a library: a
    # libobjetos another tree's deb-install has installed meanwhile would
    # answer for the designer's. The machine's package lock keeps them apart.
    ctx.lock = take_machine_lock()

    def debs():
        check(state.get("debs"), "no packages (see the first case)")
        return state["debs"]

    def builds():
        state["debs"] = build_debs(ctx)

    def field_of(deb):
        def field(name):
            out, _ = run_ok(["dpkg-deb", "--field", deb, name], "dpkg-deb --field " + name)
            return out.strip()
        return field

    def parse_depends(name, text):
        depends = {}
        for item in text.split(","):
            match = re.fullmatch(r"\s*([a-z0-9][a-z0-9.+-]+)(?::\w+)?\s*(\(.*\))?\s*", item)
            check(match, "%s: a relation that is no package relation: %r" % (name, item))
            check(match.group(1) not in depends, "%s: names %s twice" % (name, match.group(1)))
            depends[match.group(1)] = match.group(2)
        return depends

    def check_common_fields(name, section):
        """What every package's fields have alike; returns its Depends."""
        deb = debs()[name]
        info, _ = run_ok(["dpkg-deb", "--info", deb], "dpkg-deb --info")
        print(info)
        field = field_of(deb)
        check_equal(field("Package"), name, "Package")
        check_equal(field("Version"), a.version, "Version of " + name)
        check_equal(field("Architecture"), a.arch, "Architecture of " + name)
        check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", field("Maintainer")),
              "Maintainer should be a name and an address, is %r" % field("Maintainer"))
        check_equal(field("Maintainer"), a.maintainer, "Maintainer (CLOCK_DEB_MAINTAINER of the tree)")
        check_equal(field("Section"), section, "Section of " + name)
        check_equal(field("Priority"), "optional", "Priority of " + name)
        check_equal(field("Source"), "clock", "Source of " + name)
        check_equal(field("Multi-Arch"), MULTI_ARCH.get(name, "no"), "Multi-Arch of " + name)
        check_equal(field("Recommends"), RECOMMENDS.get(name, ""), "Recommends of " + name)
        description = field("Description").split("\n")
        check(len(description) > 2 and description[0] and all(line.startswith(" ") for line in description[1:]),
              "Description should be a summary and an indented extended text, is %r" % description)
        check(all(len(line) <= 80 for line in description), "Description has lines over 80 columns")
        depends = parse_depends("Depends of " + name, field("Depends"))
        # A 32-bit program from a multilib compiler must depend on the i386
        # libraries, never on the 64-bit system's lib32 copies.
        foreign = [p for p in depends if p.startswith("lib32") or p.endswith("-i386") or p.startswith("libx32")]
        check(not foreign, "Depends of %s names multilib packages %s" % (name, foreign))
        check(CLOCK_PACKAGE not in depends, "%s should not need the clock" % name)
        moved = name in (LIB_PACKAGE, DESIGNER_PACKAGE)
        for relation in ("Breaks", "Replaces"):
            check_equal(field(relation), MOVED_FROM if moved else "", "%s of %s" % (relation, name))
        # Only the library's package has control files besides control and md5sums.
        control = os.path.join(ctx.folder, "control-fields-" + name)
        run_ok(["dpkg-deb", "-e", deb, control], "dpkg-deb -e")
        extra = sorted(set(os.listdir(control)) - {"control", "md5sums"})
        check_equal(extra, ["shlibs", "symbols", "triggers"] if name == LIB_PACKAGE else [],
                    "control files of %s besides control and md5sums (no maintainer script)" % name)
        return depends, control

    def needs(name, depends, wanted, versioned=()):
        missing = [p for p in wanted if p not in depends]
        check(not missing, "Depends of %s should name %s, is %s" % (name, missing, depends))
        for p in versioned:
            check(depends[p] and depends[p].startswith("(>="),
                  "Depends of %s should give %s a least version, gives %r" % (name, p, depends[p]))

    def fields():
        state["depends"] = {}
        for name, section in ((CLOCK_PACKAGE, "x11"), (LIB_PACKAGE, "libs"), (DEV_PACKAGE, "libdevel"),
                              (DESIGNER_PACKAGE, "devel")):
            state["depends"][name], control = check_common_fields(name, section)
            state.setdefault("control", {})[name] = control
        depends = state["depends"]
        needs(CLOCK_PACKAGE, depends[CLOCK_PACKAGE], LIBRARY_PACKAGES + (a.font_package,),
              ("libc6", "libstdc++6", "libsdl1.2debian"))
        # The library falls back to the font it was built with.
        needs(LIB_PACKAGE, depends[LIB_PACKAGE],
              ("libc6", "libsdl1.2debian", "libsdl-image1.2", "libsdl-ttf2.0-0", a.font_package),
              ("libc6", "libsdl1.2debian"))
        with open(os.path.join(state["control"][LIB_PACKAGE], "shlibs")) as f:
            check_equal(f.read().strip(), "libobjetos 1 %s (>= %s)" % (LIB_PACKAGE, a.version),
                        "shlibs of " + LIB_PACKAGE)
        with open(os.path.join(state["control"][LIB_PACKAGE], "triggers")) as f:
            check_equal(f.read().split(), ["activate-noawait", "ldconfig"], "triggers of " + LIB_PACKAGE)
        # The symbols file names each symbol the packaged library exports and
        # no other (dpkg-gensymbols -c4 fails on any difference).
        symbols = os.path.join(state["control"][LIB_PACKAGE], "symbols")
        with open(symbols) as f:
            check_equal(f.readline().strip(), "libobjetos.so.1 %s #MINVER#" % LIB_PACKAGE,
                        "the first line of the symbols file")
        tree = os.path.join(ctx.folder, "symbols-" + LIB_PACKAGE)
        run_ok(["dpkg-deb", "-x", debs()[LIB_PACKAGE], tree], "dpkg-deb -x")
        run_ok(["dpkg-gensymbols", "-p" + LIB_PACKAGE, "-v" + a.version, "-P" + tree, "-I" + symbols, "-c4",
                "-O" + os.path.join(ctx.folder, "symbols.made")], "dpkg-gensymbols -c4 on the packaged library")
        # The headers include SDL's; the 64-bit module names SDL's own
        # modules, the 32-bit one the i386 libraries by their paths, whose
        # development packages could not go beside the amd64 ones.
        if a.bits == 64:
            dev_needs = {"libsdl1.2-dev": None, "libsdl-image1.2-dev": None, "libsdl-ttf2.0-dev": None,
                         "pkg-config": None}
        else:
            dev_needs = {"libsdl1.2debian": None, "libsdl-ttf2.0-0": None}
        check_equal(sorted(depends[DEV_PACKAGE].items()),
                    sorted(dict(dev_needs, **{LIB_PACKAGE: "(= %s)" % a.version}).items()),
                    "Depends of " + DEV_PACKAGE)
        needs(DESIGNER_PACKAGE, depends[DESIGNER_PACKAGE], ("libc6", "libstdc++6", "libsdl1.2debian"),
              ("libc6", "libstdc++6"))
        check_equal(depends[DESIGNER_PACKAGE].get(LIB_PACKAGE), "(= %s)" % a.version,
                    "the version of %s that %s depends on" % (LIB_PACKAGE, DESIGNER_PACKAGE))
        # Nothing that runs needs a development package.
        for name in (CLOCK_PACKAGE, LIB_PACKAGE, DESIGNER_PACKAGE):
            dev = [p for p in depends[name] if p.endswith("-dev")]
            check(not dev, "%s needs development packages to run: %s" % (name, dev))

    def on_sdl12_compat():
        check(state.get("depends"), "no Depends (see the case before)")
        provided = provides(SDL12_COMPAT_SHIM, a.arch)
        for name, depends in state["depends"].items():
            if name == DEV_PACKAGE:
                continue  # SDL's development packages, which the shim is not
            taken = sorted(p for p in depends if p in provided)
            check(taken, "%s provides %s, none of which the Depends of %s names (%s)"
                  % (SDL12_COMPAT_SHIM, provided, name, depends))
            for p in taken:
                check(accepts(depends[p], provided[p]), "%s: Depends asks %s %s, %s provides it at %s"
                      % (name, p, depends[p], SDL12_COMPAT_SHIM, provided[p]))
                print("%s: Depends %s %s: %s provides %s (= %s)"
                      % (name, p, depends[p], SDL12_COMPAT_SHIM, p, provided[p]))

    def contents():
        for name, deb in debs().items():
            listing, _ = run_ok(["dpkg-deb", "--contents", deb], "dpkg-deb --contents")
            print(listing)
            entries = {}
            for line in listing.splitlines():
                mode, owner, _size, _date, _time, path = line.split(None, 5)
                check_equal(owner, "root/root", "owner of %s" % path)
                target = None
                if " -> " in path:
                    path, target = path.split(" -> ")
                entries[path.rstrip("/")] = (mode, target)
            files = {p: e for p, e in entries.items() if not e[0].startswith("d")}
            expected = {"./usr/" + rel: mode for rel, mode in layouts[name].items()}
            check_equal(sorted(files), sorted(expected), "files in " + name)
            for path, mode in expected.items():
                if mode is None:
                    check(files[path][0].startswith("l"), "%s should be a link" % path)
                else:
                    check_equal(files[path][0], stat.filemode(mode | stat.S_IFREG), "mode of %s" % path)
            for path, (mode, _) in entries.items():
                if mode.startswith("d"):
                    check_equal(mode, "drwxr-xr-x", "mode of folder %s" % path)
            state.setdefault("links", {}).update({p: e[1] for p, e in files.items() if e[1]})
        target = state["links"]["./usr/share/clock/setam.ttf"]
        check(not os.path.isabs(target), "setam.ttf should link relatively, links to %r" % target)
        check_equal(os.path.normpath(os.path.join("/usr/share/clock", target)), a.font,
                    "the font setam.ttf names once installed")

    def unpacked():
        # Every package unpacked into one tree, as they install side by side.
        root = os.path.join(ctx.folder, "unpacked")
        state["root"] = root
        sums = {}
        for name, deb in debs().items():
            control = os.path.join(ctx.folder, "control-" + name)
            run_ok(["dpkg-deb", "-x", deb, root], "dpkg-deb -x")
            run_ok(["dpkg-deb", "-e", deb, control], "dpkg-deb -e")
            for line in open(os.path.join(control, "md5sums")):
                digest, path = line.rstrip("\n").split(None, 1)
                check(path not in sums, "%s is in two packages" % path)
                sums[path] = digest
        check_desktop_entry(os.path.join(root, "usr/share/applications/clock.desktop"), "/usr",
                            "packaged desktop entry")
        check_icons(os.path.join(root, "usr/share/icons/hicolor"), "packaged icons")
        for real in PROGRAMS + ["lib/%s/%s" % (a.multiarch, library(a))]:
            path = os.path.join(root, "usr", real)
            check_equal(elf_bits(path), a.bits, "ELF class of the packaged %s" % real)
            out, _ = run_ok(["readelf", "-S", "-W", path], "readelf")
            check(".symtab" not in out, "the packaged %s should be stripped, has a symbol table" % real)
            # Under /usr the loader finds the library in its own folder.
            out, _ = run_ok(["readelf", "-d", "-W", path], "readelf -d")
            check(not re.search(r"\((RUNPATH|RPATH)\)", out), "the packaged %s carries a search path:\n%s"
                  % (real, "\n".join(l for l in out.splitlines() if "PATH" in l)))
        for page in MAN_PAGES:
            check_man_page(os.path.join(root, "usr/share/man/man1", page + ".1.gz"), page, "packaged " + page)
        for page in MAN3_PAGES:
            check_man_page(os.path.join(root, "usr/share/man/man3", page + ".3.gz"), page, "packaged " + page,
                           "SYNOPSIS")
        check_man_paths(os.path.join(root, "usr/share/man/man1/clock.1.gz"), "/usr", a.font, "packaged clock.1")
        files, _ = walk(root)
        plain = sorted(p for p, info in files.items() if stat.S_ISREG(info.st_mode))
        check_equal(sorted(sums), plain, "files the md5sums list")
        for path in plain:
            with open(os.path.join(root, path), "rb") as f:
                check_equal(hashlib.md5(f.read()).hexdigest(), sums[path], "md5 of %s" % path)

    def lintian():
        # One run over every package, as lintian's start-up is most of its time.
        status, out, err = run(["lintian", "--tag-display-limit", "0", "-E", "-I", "-L", "+pedantic"]
                               + list(debs().values()), timeout=300)
        print("lintian exited %d:\n%s%s" % (status, out, err))
        # Every tag fails, down to the pedantic (P:) and experimental (X:)
        # ones; lintian's own notices (N:) are no tags. A sanitizer build is
        # built without the release's hardening flags (-z now, fortify):
        # lintian's hardening notes are its own.
        sanitized = sanitizer_runtime(os.path.join(state["root"], "usr/lib", a.multiarch, library(a)))
        bad = [line for line in out.splitlines() if re.match(r"[EWIPX]: ", line)
               and not (sanitized and re.match(r"I: \S+ hardening-no-(bindnow|fortify-functions) ", line))]
        check(not bad, "lintian reports tags:\n%s" % "\n".join(bad))
        check(status in (0, 1), "lintian itself failed (%d): %s" % (status, err))

    def program_needs():
        # A window built against the unpacked -dev package, as Debian's own
        # build of a package would be, looked at by dpkg-shlibdeps with the
        # library's package among those "being built".
        root = state.get("root")
        check(root, "not unpacked (see the case before)")
        work = os.path.join(ctx.folder, "shlibdeps")
        os.makedirs(os.path.join(work, "debian"))
        open(os.path.join(work, "debian/control"), "w").close()
        run_ok(["dpkg-deb", "-x", debs()[LIB_PACKAGE], os.path.join(work, "debian", LIB_PACKAGE)], "dpkg-deb -x")
        run_ok(["dpkg-deb", "-e", debs()[LIB_PACKAGE], os.path.join(work, "debian", LIB_PACKAGE, "DEBIAN")],
               "dpkg-deb -e")
        # The module as installed, for the unpacked tree's /usr.
        pc = os.path.join(work, "pc")
        os.makedirs(pc)
        with open(os.path.join(root, "usr/lib", a.multiarch, "pkgconfig/objetos.pc")) as f:
            module = f.read()
        check(module.startswith("prefix=/usr\n"), "objetos.pc should name the prefix /usr: %r" % module[:40])
        with open(os.path.join(pc, "objetos.pc"), "w") as f:
            f.write(module.replace("prefix=/usr\n", "prefix=%s/usr\n" % root, 1))
        bin_dir = os.path.join(work, "debian", "ventana", "usr", "bin")
        os.makedirs(bin_dir)
        shutil.copy(os.path.join(a.source, "tests/data/disenador/ventana.cpp"), work)
        env = {k: v for k, v in os.environ.items() if not k.startswith("PKG_CONFIG")}
        env["PKG_CONFIG_PATH"] = pc
        run_ok(["sh", "-c", "c++ ventana.cpp $(pkg-config --cflags --libs objetos) -o debian/ventana/usr/bin/ventana"],
               "building a window against the unpacked -dev package", cwd=work, env=env)
        os.makedirs(os.path.join(work, "debian", "ventana", "DEBIAN"))
        out, err = run_ok(["dpkg-shlibdeps", "-O", "debian/ventana/usr/bin/ventana"], "dpkg-shlibdeps", cwd=work)
        print(out + err)
        check(out.startswith("shlibs:Depends="), "dpkg-shlibdeps said no Depends: %r" % out)
        depends = parse_depends("what the window needs", out.strip().split("=", 1)[1])
        check_equal(sorted(depends), sorted(PROGRAM_NEEDS), "the packages a window built with the toolkit needs")
        check_equal(depends[LIB_PACKAGE], "(>= %s)" % a.version, "the version of %s it needs" % LIB_PACKAGE)

    return [("cpack makes clock, libobjetos1, libobjetos-dev and clock-disenador _<version>_<arch>.deb", builds),
            ("fields, dependencies, Multi-Arch, Breaks/Replaces, shlibs, symbols and the ldconfig trigger, "
             "no maintainer script",
             fields),
            ("Depends lets the packages that run install where sdl12-compat is the system's SDL 1.2 (%s)"
             % SDL12_COMPAT_SHIM, on_sdl12_compat),
            ("contents, owners, modes and the font link", contents),
            ("unpacked: desktop entry, icons, stripped programs and library, manual pages, md5sums", unpacked),
            ("a window built against libobjetos-dev needs libobjetos1 to run, and no -dev package (dpkg-shlibdeps)",
             program_needs),
            ("lintian -EIL +pedantic reports no tag", lintian)]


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


def installed_version(name):
    """The version of the package installed here, or None."""
    status, out, _ = run(["dpkg-query", "-W", "-f", "${Status}|${Version}", name])
    state, _, version = out.partition("|")
    return version if status == 0 and state.split()[-1:] == ["installed"] else None


def old_dev_package(ctx, debs):
    """A stand-in for the 1.0.0 libobjetos-dev, which held the library, the
    headers, the modules, the designer and the gallery in one package: this
    build's files in that layout, with that version, its shlibs and trigger."""
    a = ctx.args
    tree = os.path.join(ctx.folder, "old-dev")
    for name in (LIB_PACKAGE, DEV_PACKAGE, DESIGNER_PACKAGE):
        run_ok(["dpkg-deb", "-x", debs[name], tree], "dpkg-deb -x")
    lib = os.path.join(tree, "usr/lib", a.multiarch)
    old_library = "libobjetos.so.%s" % OLD_VERSION
    os.rename(os.path.join(lib, library(a)), os.path.join(lib, old_library))
    os.remove(os.path.join(lib, "libobjetos.so.1"))
    os.symlink(old_library, os.path.join(lib, "libobjetos.so.1"))
    # The 1.0.0 package had its section 1 page and no section 3.
    shutil.rmtree(os.path.join(tree, "usr/share/man/man3"))
    doc = os.path.join(tree, "usr/share/doc")
    os.rename(os.path.join(doc, DESIGNER_PACKAGE, "examples"), os.path.join(doc, DEV_PACKAGE, "examples"))
    for name in (LIB_PACKAGE, DESIGNER_PACKAGE):
        shutil.rmtree(os.path.join(doc, name))
    control = os.path.join(tree, "DEBIAN")
    os.makedirs(control)
    with open(os.path.join(control, "control"), "w") as f:
        f.write("Package: %s\nVersion: %s\nArchitecture: %s\nMaintainer: %s\nSection: libdevel\n"
                "Priority: optional\nDepends: %s, libsdl1.2-dev, libsdl-image1.2-dev, libsdl-ttf2.0-dev, "
                "pkg-config, libc6, libsdl1.2debian\nDescription: widget toolkit of the clock (1.0.0)\n"
                " The library, the headers, the designer and the gallery in one package.\n"
                % (DEV_PACKAGE, OLD_VERSION, a.arch, a.maintainer, a.font_package))
    with open(os.path.join(control, "shlibs"), "w") as f:
        f.write("libobjetos 1 %s (= %s)\n" % (DEV_PACKAGE, OLD_VERSION))
    with open(os.path.join(control, "triggers"), "w") as f:
        f.write("activate-noawait ldconfig\n")
    deb = os.path.join(ctx.folder, "%s_%s_%s.deb" % (DEV_PACKAGE, OLD_VERSION, a.arch))
    run_ok(["dpkg-deb", "--root-owner-group", "--build", tree, deb], "dpkg-deb --build (the 1.0.0 stand-in)")
    return deb


def local_archive(ctx, debs, apt, apt_env):
    """apt's options for an archive of the given packages alone: a local
    repository with lists of its own and no package cache, so that this
    machine's lists and cache stay as they are. Updates those lists."""
    repo = os.path.join(ctx.folder, "repo")
    os.makedirs(repo)
    for deb in debs:
        shutil.copy(deb, repo)
    out, _ = run_ok(["dpkg-scanpackages", "--multiversion", "."], "dpkg-scanpackages", cwd=repo)
    with open(os.path.join(repo, "Packages"), "w") as f:
        f.write(out)
    own = os.path.join(ctx.folder, "apt")
    os.makedirs(os.path.join(own, "lists", "partial"))
    os.makedirs(os.path.join(own, "sources.list.d"))
    with open(os.path.join(own, "sources.list"), "w") as f:
        f.write("deb [trusted=yes] file:%s ./\n" % repo)
    options = []
    for setting in ("Dir::Etc::SourceList=" + os.path.join(own, "sources.list"),
                    "Dir::Etc::SourceParts=" + os.path.join(own, "sources.list.d"),
                    "Dir::State::Lists=" + os.path.join(own, "lists"),
                    "Dir::Cache::pkgcache=", "Dir::Cache::srcpkgcache=", "APT::Sandbox::User=root"):
        options += ["-o", setting]
    run_ok(apt + options + ["update"], "apt-get update of the local archive", env=apt_env, timeout=400)
    return options


def deb_install_cases(ctx):
    a = ctx.args
    if os.geteuid() != 0:
        raise Skip("not root: the package is not installed on this machine")
    ctx.lock = take_machine_lock()
    present = {name: installed_version(name) for name in PACKAGES}
    present = {name: version for name, version in present.items() if version}
    if present:
        raise Skip("packages of ours are already installed here (%s); they are left alone"
                   % ", ".join("%s %s" % item for item in sorted(present.items())))
    state = {}
    apt = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=180"]
    apt_env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    multiarch_lib = "/usr/lib/%s/libobjetos.so.1" % a.multiarch

    def apt_install(debs, what):
        state["tried"] = True
        folder = os.path.dirname(debs[0])
        check(all(os.path.dirname(d) == folder for d in debs), "the packages should share a folder")
        run_ok(apt + ["install", "--no-install-recommends"] + ["./" + os.path.basename(d) for d in debs],
               what, cwd=folder, env=apt_env, timeout=400)

    def upgrades():
        debs = build_debs(ctx)
        state["debs"] = debs
        old = old_dev_package(ctx, debs)
        shutil.copy(old, os.path.dirname(debs[CLOCK_PACKAGE]))
        apt_install([os.path.join(os.path.dirname(debs[CLOCK_PACKAGE]), os.path.basename(old))],
                    "apt-get install the 1.0.0 %s" % DEV_PACKAGE)
        check_equal(installed_version(DEV_PACKAGE), OLD_VERSION, "the version of %s installed first" % DEV_PACKAGE)
        # As a user upgrades: the new packages in an archive, and
        # dist-upgrade. The designer, which 1.0.0's package held, stays.
        archive = local_archive(ctx, list(debs.values()), apt, apt_env)
        state["tried"] = True
        run_ok(apt + archive + ["dist-upgrade"], "apt-get dist-upgrade from the 1.0.0 %s" % DEV_PACKAGE,
               env=apt_env, timeout=400)
        for name in (LIB_PACKAGE, DEV_PACKAGE, DESIGNER_PACKAGE):
            check_equal(installed_version(name), a.version,
                        "the version of %s after apt-get dist-upgrade from the 1.0.0 %s" % (name, DEV_PACKAGE))
        run_ok(apt + archive + ["install", CLOCK_PACKAGE], "apt-get install " + CLOCK_PACKAGE, env=apt_env,
               timeout=400)
        for name in PACKAGES:
            out, _ = run_ok(["dpkg-query", "-W", "-f", "${Status} ${Architecture} ${Version}", name], "dpkg-query")
            check_equal(out, "install ok installed %s %s" % (a.arch, a.version), "the state of " + name)
        # Each moved file belongs to its new package, and the old library is gone.
        for name, files in ((LIB_PACKAGE, lib_layout(a)), (DESIGNER_PACKAGE, disenador_layout()),
                            (DEV_PACKAGE, dev_layout(a))):
            for rel in files:
                out, _ = run_ok(["dpkg-query", "-S", "/usr/" + rel], "dpkg-query -S /usr/" + rel)
                check_equal(out.split(":")[0], name, "the package that holds /usr/" + rel)
        old_library = "/usr/lib/%s/libobjetos.so.%s" % (a.multiarch, OLD_VERSION)
        check(not os.path.lexists(old_library), "the 1.0.0 library is left: %s" % old_library)
        # The trigger ran ldconfig: its cache names the new library.
        out, _ = run_ok(["ldconfig", "-p"], "ldconfig -p")
        cached = [line.split(" => ")[-1] for line in out.splitlines() if line.strip().startswith("libobjetos.so.1 ")]
        # /lib may be /usr/lib: the cache names the file by either path.
        check(any(os.path.realpath(p) == os.path.realpath(multiarch_lib) for p in cached),
              "ldconfig's cache should name %s, names %s" % (multiarch_lib, cached))
        check_equal(os.path.realpath(multiarch_lib), "/usr/lib/%s/%s" % (a.multiarch, library(a)),
                    "the library libobjetos.so.1 names")

    def man_finds():
        check(state.get("tried"), "not installed (see the first case)")
        for section, page in [("1", p) for p in MAN_PAGES] + [("3", p) for p in MAN3_PAGES]:
            out, _ = run_ok(["man", "-w", section, page], "man -w %s %s" % (section, page))
            check_equal(out.strip(), "/usr/share/man/man%s/%s.%s.gz" % (section, page, section),
                        "the page man finds for %s(%s)" % (page, section))
        out, _ = run_ok(["man", "3", "Boton"], "man 3 Boton", env=dict(os.environ, MANPAGER="cat", PAGER="cat"))
        check("Dibujar" in out and "Xboton" in out, "man 3 Boton should describe Dibujar and name Xboton:\n" + out)

    def runs():
        check(state.get("tried"), "not installed (see the first case)")
        entry = check_desktop_entry("/usr/share/applications/clock.desktop", "/usr", "installed desktop entry")
        xvfb = ctx.display()
        expect_clean_run(xvfb, exec_argv(entry["Exec"]), entry["Path"], "installed Exec in Path", ctx.folder)
        expect_clean_run(xvfb, ["clock"], "/", "installed clock from PATH in /", ctx.folder,
                         path="/usr/local/bin:/usr/bin:/bin")
        expect_clean_run(xvfb, ["/usr/libexec/objetos/galeria"], "/", "the installed gallery", ctx.folder,
                         window_class="galeria", library=multiarch_lib)

    def window_builds():
        check(state.get("tried"), "not installed (see the first case)")
        work = os.path.join(ctx.folder, "window")
        os.makedirs(work)
        shutil.copy(os.path.join(a.source, "tests/data/disenador/ventana.cpp"), work)
        env = {k: v for k, v in os.environ.items() if not k.startswith("PKG_CONFIG")}
        run_ok(["sh", "-c", "c++ ventana.cpp $(pkg-config --cflags --libs objetos)"],
               "c++ ventana.cpp $(pkg-config --cflags --libs objetos)", cwd=work, env=env)
        shown(ctx.display(), [os.path.join(work, "a.out")], "/", CANVAS[2:], "the window built on this machine",
              ctx.folder, library=multiarch_lib)

    def ours():
        # apt knows a package that came from the local archive, and never
        # got installed, by no name: only those installed are named.
        return [name for name in PACKAGES if installed_version(name)]

    def removes():
        check(state.get("tried"), "not installed (see the first case)")
        run_ok(apt + ["remove"] + ours(), "apt-get remove", env=apt_env, timeout=400)
        left = [p for p in ("/usr/bin/clock", "/usr/libexec/clock", "/usr/share/clock",
                            "/usr/share/applications/clock.desktop", "/usr/bin/clock-disenador",
                            "/usr/include/objetos", multiarch_lib, "/usr/share/man/man3/Boton.3.gz")
                if os.path.lexists(p)]
        check(not left, "still there after removal: %s" % left)

    def cleanup():
        # Whatever failed above, no package of ours stays on the machine.
        if state.get("tried") and ours():
            run(apt + ["remove"] + ours(), env=apt_env, timeout=400)

    ctx.cleanup = cleanup
    return [("apt-get installs the 1.0.0 %s, dist-upgrade from an archive of the new packages keeps the designer: "
             "each file moves to its package, the trigger runs ldconfig" % DEV_PACKAGE, upgrades),
            ("man finds every page, man 3 Boton opens", man_finds),
            ("the installed clock starts from its desktop entry and from /, the gallery on the packaged library",
             runs),
            ("a window the designer wrote builds with the one pkg-config command and runs on the packaged library",
             window_builds),
            ("apt-get removes them and their files", removes)]


# The other build's tree and architecture, for the 32-bit tree's packages
# installed beside the 64-bit ones.
NATIVE = {"arch": "amd64", "multiarch": "x86_64-linux-gnu"}
# The documented commands that build a 64-bit and a 32-bit window against
# the installed packages.
BUILD_64 = "c++ ventana.cpp $(pkg-config --cflags --libs objetos) -o ventana64"
BUILD_32 = ("c++ ventana.cpp $(PKG_CONFIG_LIBDIR=/usr/lib/i386-linux-gnu/pkgconfig pkg-config --cflags --libs objetos)"
            " -o ventana32")
# SDL's development packages, which the amd64 libobjetos-dev brings and the
# i386 one must leave alone.
SDL_DEV = ("libsdl1.2-dev", "libsdl-image1.2-dev", "libsdl-ttf2.0-dev")


def installed_version_of(name, arch):
    return installed_version("%s:%s" % (name, arch))


def deb_multiarch_cases(ctx):
    """The 32-bit tree's libobjetos1 and libobjetos-dev installed beside the
    64-bit tree's (--other-tree) with the amd64 SDL development packages;
    a 64-bit and a 32-bit window built with the documented commands and run."""
    a = ctx.args
    if os.geteuid() != 0:
        raise Skip("not root: the packages are not installed on this machine")
    if not a.other_tree or not os.path.exists(os.path.join(a.other_tree, "CPackConfig.cmake")):
        raise Skip("no 64-bit tree built at %s (the test command builds it first)" % a.other_tree)
    ctx.lock = take_machine_lock()
    present = {name: installed_version(name) for name in PACKAGES}
    present = {name: version for name, version in present.items() if version}
    if present:
        raise Skip("packages of ours are already installed here (%s); they are left alone"
                   % ", ".join("%s %s" % item for item in sorted(present.items())))
    state = {}
    apt = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=180"]
    apt_env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    both = [(LIB_PACKAGE, NATIVE["arch"]), (DEV_PACKAGE, NATIVE["arch"]), (LIB_PACKAGE, a.arch),
            (DEV_PACKAGE, a.arch)]

    def side_by_side():
        native = build_debs(ctx, a.other_tree, NATIVE["arch"])
        own = build_debs(ctx)
        debs = [native[LIB_PACKAGE], native[DEV_PACKAGE], own[LIB_PACKAGE], own[DEV_PACKAGE]]
        sdl_before = {name: installed_version_of(name, NATIVE["arch"]) for name in SDL_DEV}
        check(all(sdl_before.values()), "the amd64 SDL development packages should be here: %s" % sdl_before)
        state["tried"] = True
        out, _ = run_ok(apt + ["install", "--no-install-recommends"] + debs,
                        "apt-get install the amd64 and the i386 %s and %s" % (LIB_PACKAGE, DEV_PACKAGE),
                        env=apt_env, timeout=400)
        print(out)
        check(re.search(r"\b0 to remove\b", out), "apt-get removed packages to install them side by side:\n" + out)
        for name, arch in both:
            check_equal(installed_version_of(name, arch), a.version, "the version of %s:%s installed" % (name, arch))
        check_equal({name: installed_version_of(name, NATIVE["arch"]) for name in SDL_DEV}, sdl_before,
                    "the amd64 SDL development packages after the install")
        added = [name for name in SDL_DEV if installed_version_of(name, a.arch)]
        check(not added, "the i386 %s brought SDL's i386 development packages %s" % (DEV_PACKAGE, added))

    def windows_run():
        check(state.get("tried"), "not installed (see the first case)")
        work = os.path.join(ctx.folder, "windows")
        os.makedirs(work)
        shutil.copy(os.path.join(a.source, "tests/data/disenador/ventana.cpp"), work)
        env = {k: v for k, v in os.environ.items() if not k.startswith("PKG_CONFIG")}
        for command, program, bits, multiarch in ((BUILD_64, "ventana64", 64, NATIVE["multiarch"]),
                                                  (BUILD_32, "ventana32", 32, a.multiarch)):
            run_ok(["sh", "-c", command], command, cwd=work, env=env)
            check_equal(elf_bits(os.path.join(work, program)), bits, "ELF class of " + program)
            shown(ctx.display(), [os.path.join(work, program)], "/", CANVAS[2:], "the %d-bit window" % bits,
                  ctx.folder, library="/usr/lib/%s/libobjetos.so.1" % multiarch)

    def installed():
        return ["%s:%s" % pair for pair in both if installed_version_of(*pair)]

    def removes():
        check(state.get("tried"), "not installed (see the first case)")
        run_ok(apt + ["remove"] + installed(), "apt-get remove", env=apt_env, timeout=400)
        check_equal(installed(), [], "packages of ours left after apt-get remove")

    def cleanup():
        # Whatever failed above, no package of ours stays on the machine.
        if state.get("tried") and installed():
            run(apt + ["remove"] + installed(), env=apt_env, timeout=400)

    ctx.cleanup = cleanup
    return [("the amd64 and the i386 %s and %s install side by side, with the amd64 SDL development packages, "
             "nothing removed" % (LIB_PACKAGE, DEV_PACKAGE), side_by_side),
            ("a 64-bit and a 32-bit window build with the documented commands and run on their libraries",
             windows_run),
            ("apt-get removes the four packages", removes)]


COMMANDS = {"install": install_cases, "icon": icon_cases, "uninstall": uninstall_cases, "deb": deb_cases,
            "deb-install": deb_install_cases, "deb-multiarch": deb_multiarch_cases}

# The tools each command runs, with the Debian package of each. `file` is
# CPack's: without it CPack skips dpkg-shlibdeps, and Depends lacks the libraries.
TOOLS = {"cmake": "cmake", "desktop-file-validate": "desktop-file-utils", "man": "man-db",
         "lexgrog": "man-db", "groff": "groff-base", "Xvfb": "xvfb", "xdotool": "xdotool",
         "xprop": "x11-utils", "cpack": "cmake", "dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev",
         "dpkg-gensymbols": "dpkg-dev", "dpkg-scanpackages": "dpkg-dev", "file": "file", "readelf": "binutils",
         "cc": "gcc", "apt-get": "apt", "pkg-config": "pkg-config", "c++": "g++", "nm": "binutils",
         "lintian": "lintian"}
NEEDS = {
    "install": ("cmake", "desktop-file-validate", "man", "lexgrog", "groff", "Xvfb", "xdotool", "xprop",
                "pkg-config", "c++", "cc", "nm", "readelf"),
    "icon": (),
    "uninstall": ("cmake",),
    "deb": ("cpack", "dpkg-deb", "dpkg-shlibdeps", "dpkg-gensymbols", "file", "readelf", "desktop-file-validate",
            "man", "lexgrog", "lintian", "pkg-config", "c++"),
    "deb-multiarch": ("cpack", "dpkg-shlibdeps", "file", "apt-get", "Xvfb", "xdotool", "xprop", "pkg-config", "c++"),
    "deb-install": ("cpack", "dpkg-shlibdeps", "dpkg-scanpackages", "file", "apt-get", "desktop-file-validate",
                    "man", "Xvfb", "xdotool", "xprop", "pkg-config", "c++"),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=sorted(COMMANDS))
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
    args = parser.parse_args()

    results = []
    with tempfile.TemporaryDirectory(prefix="clock-package-") as folder:
        ctx = Context(args, folder)
        try:
            try:
                cases = COMMANDS[args.command](ctx)
            except Skip as why:
                skip(why)
            missing = [tool for tool in NEEDS[args.command] if shutil.which(tool) is None]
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


if __name__ == "__main__":
    sys.exit(main())
