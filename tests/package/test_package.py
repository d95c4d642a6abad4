#!/usr/bin/env python3
"""Tests of the installed clock and of its Debian package.

  install      installs the tree under a temporary prefix (with a space in it,
               which the desktop entry must quote) and under DESTDIR with /usr,
               checks the layout, the desktop entry, the manual pages and the
               icons, and starts the installed program the ways a user does:
               from the desktop entry's Path with its Exec, and through the
               launcher from unrelated folders, each ended with Escape. Into a
               fresh prefix, a window source the designer wrote builds with
               pkg-config and with find_package, and runs from / showing what
               the installed designer's canvas shows.
  icon         draws the icon again and compares it with the committed one.
  uninstall    installs the tree under a temporary prefix, and under DESTDIR,
               among files of other programs, and takes each installation
               away with the tree's uninstall target: none of our files or
               folders is left, every other file is.
  deb          makes the tree's Debian packages, clock and libobjetos-dev, with
               cpack and inspects them: fields, dependencies, contents,
               checksums, lintian.
  deb-install  installs both packages on this machine with apt-get, runs the
               clock from the installed desktop entry, builds a window with
               the one pkg-config command and removes the packages again. Needs root; skips (77) without it or when a clock package
               is already installed, which it leaves alone.

Standard library only, plus the command line tools each check names. Every
process started here dies with the script (PR_SET_PDEATHSIG), and every
temporary folder is removed, however a case ends.
"""

import argparse
import ctypes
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
import traceback
import xml.etree.ElementTree as ElementTree

# The private X server, the checks and the ELF probe are the end-to-end harness's.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import (Display, Failure, Xvfb, check, check_sdl, elf_bits, passed_env, report_sdl,  # noqa: E402
                     sanitizer_runtime, wait_until)

SKIP = 77
DEPTH_LINE = "Profundidad bit=32  byte=4"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The installed programs and the manual pages, of both packages.
PROGRAMS = ["libexec/clock/clock", "bin/clock-disenador", "libexec/objetos/galeria"]
MAN_PAGES = ["clock", "clock-disenador"]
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


def run_until_escape(xvfb, argv, cwd, what, folder, path=None):
    """Starts argv in cwd on xvfb, waits for its window, sends Escape to it and
    returns (exit status, standard output, window class). The process must
    keep the id it was started with: the launcher replaces itself with the
    program, and the window is found by that id."""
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
        _, wm_class, _ = run(["xprop", "-id", window, "WM_CLASS"], timeout=20, env={"DISPLAY": xvfb.name})
        return escape(xvfb, proc, window, what), open(out_path).read(), wm_class.strip()
    finally:
        stop(proc)


def expect_clean_run(xvfb, argv, cwd, what, folder, path=None, window_class="clock"):
    """The program ran, showed its window and ended with 0 on Escape."""
    status, out, wm_class = run_until_escape(xvfb, argv, cwd, what, folder, path)
    check(status == 0, "%s: exit status %d after Escape, expected 0; stdout:\n%s" % (what, status, out))
    check(DEPTH_LINE in out.splitlines(),
          "%s: expected the line %r on standard output, saw:\n%s" % (what, DEPTH_LINE, out))
    check('"%s"' % window_class in wm_class,
          "%s: expected the window class %r (the program's name), xprop said: %s" % (what, window_class, wm_class))


def shown(xvfb, argv, cwd, size, what, folder, keys=(), env=None):
    """Runs argv in cwd on xvfb until its first whole frame, presses keys and
    then Escape; the program must end with 0. Returns (the frame, stdout)."""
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


def dev_layout(args):
    """The toolkit's files under the prefix: the library in the multiarch
    folder, headers, pkg-config module, CMake package, designer, gallery."""
    lib = "lib/" + args.multiarch
    files = {
        lib + "/libobjetos.so.1.0.0": 0o644,
        lib + "/libobjetos.so.1": None,
        lib + "/libobjetos.so": None,
        lib + "/pkgconfig/objetos.pc": 0o644,
        "bin/clock-disenador": 0o755,
        "libexec/objetos/galeria": 0o755,
        "share/man/man1/clock-disenador.1.gz": 0o644,
        "share/doc/libobjetos-dev/copyright": 0o644,
        "share/doc/libobjetos-dev/changelog.gz": 0o644,
    }
    for header in HEADERS:
        files["include/objetos/" + header] = 0o644
    for name in ("objetosConfig", "objetosConfigVersion", "objetosTargets",
                 "objetosTargets-" + args.build_type.lower()):
        files["%s/cmake/objetos/%s.cmake" % (lib, name)] = 0o644
    for name in ("galeria.cpp", "galeria.h", "ventana.cpp"):
        files["share/doc/libobjetos-dev/examples/galeria/" + name] = 0o644
    return files


def layout(args):
    """Every file an installation of the tree makes."""
    return dict(clock_layout(), **dev_layout(args))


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

def check_man_page(path, name, what):
    """The page renders with no warning at two widths, and its NAME line is one
    that whatis and apropos can read."""
    for width in ("80", "60"):
        status, out, err = run(["man", "-l", "--warnings", path], env=dict(os.environ, MANWIDTH=width,
                                                                            MANPAGER="cat", PAGER="cat"))
        check(status == 0 and not err.strip(),
              "%s: `man -l --warnings %s` at %s columns should be quiet, exited %d:\n%s"
              % (what, path, width, status, err))
        check("EXIT STATUS" in out, "%s: the rendered page has no EXIT STATUS section:\n%s" % (what, out[:400]))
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

    def display(self):
        if self.xvfb is None:
            self.xvfb = Xvfb(self.folder)
        return self.xvfb

    def close(self):
        if self.xvfb is not None:
            self.xvfb.stop()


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
        for real in PROGRAMS + ["lib/%s/libobjetos.so.1.0.0" % a.multiarch]:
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
        for page in MAN_PAGES:
            installed = os.path.join(prefix, "share/man/man1", page + ".1.gz")
            with gzip.open(installed, "rt") as f:
                status, out, err = run(["groff", "-man", "-ww", "-z"], input=f.read())
            check(status == 0 and not (out + err).strip(),
                  "groff -man -ww -z on %s should be quiet, exited %d:\n%s%s" % (installed, status, out, err))
            check_man_page(installed, page, "installed page " + page)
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
                         ctx.folder, window_class="galeria")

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
            ("starts from the desktop entry's Path with its Exec, ends with 0 on Escape",
             starts_from_desktop_entry),
            ("starts through the launcher from / and through a link on PATH", starts_from_any_folder),
            ("installs under DESTDIR for /usr with a relative font link", destdir_for_usr),
            ("in a fresh prefix, a window the designer wrote builds with pkg-config and find_package "
             "and runs from /, as the designer shows it", lambda: window_of_the_designer(ctx))]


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


def window_of_the_designer(ctx):
    """The tree installed into a fresh prefix. The designer's saved window
    source, opened and saved by the installed designer, keeps every byte;
    built with the one pkg-config command and run from /, it shows the
    pixels of the designer's canvas; a find_package project builds it too."""
    a = ctx.args
    fresh = os.path.join(ctx.folder, "fresh")
    run_ok(["cmake", "--install", a.tree, "--prefix", fresh], "cmake --install into a fresh prefix")
    work = os.path.join(ctx.folder, "window")
    os.makedirs(work)
    source = os.path.join(work, "ventana.cpp")
    shutil.copy(os.path.join(a.source, "tests/data/disenador/ventana.cpp"), source)
    with open(source, "rb") as f:
        written = f.read()
    xvfb = ctx.display()
    designer, out = shown(xvfb, [os.path.join(fresh, "bin/clock-disenador"), "ventana.cpp"], work, DESIGNER_SIZE,
                          "the installed designer", ctx.folder, keys=["ctrl+s"])
    check("ventana.cpp: guardado" in out.splitlines(), "the designer should say it saved ventana.cpp, said:\n" + out)
    with open(source, "rb") as f:
        check(f.read() == written, "the installed designer changed ventana.cpp when it saved it unchanged")

    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(fresh, "lib", a.multiarch, "pkgconfig"))
    run_ok(["sh", "-c", "c++ ventana.cpp $(pkg-config --cflags --libs objetos) -o ventana"],
           "c++ ventana.cpp $(pkg-config --cflags --libs objetos)", cwd=work, env=env)
    program = os.path.join(work, "ventana")
    check_equal(elf_bits(program), a.bits, "ELF class of the window built with pkg-config")
    # A sanitizer build's library needs its runtime loaded first.
    asan = sanitizer_runtime(os.path.join(fresh, "lib", a.multiarch, "libobjetos.so.1.0.0"))
    window, _ = shown(xvfb, [program], "/", CANVAS[2:], "the window built with pkg-config, run from /", ctx.folder,
                      env={"LD_PRELOAD": asan} if asan else None)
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


def icon_cases(ctx):
    a = ctx.args

    def same_as_committed():
        out = os.path.join(ctx.folder, "icons")
        run_ok([sys.executable, os.path.join(a.source, "scripts/draw_icon.py"), "--out", out], "draw_icon.py")
        committed = os.path.join(a.source, "assets/icons")
        names = sorted(os.listdir(out))
        check_equal(names, sorted(["clock.svg"] + ["clock-%d.png" % s for s in ICON_SIZES]), "files drawn")
        stale = [n for n in names if not os.path.exists(os.path.join(committed, n))
                 or not same_bytes(os.path.join(out, n), os.path.join(committed, n))]
        check(not stale, "assets/icons differs from what scripts/draw_icon.py draws: %s "
              "(run the script and commit its output)" % stale)

    return [("the committed icon is what scripts/draw_icon.py draws", same_as_committed)]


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
        ours = sorted(rel for rel in folders if set(rel.split(os.sep)) & {"clock", "objetos", "libobjetos-dev"})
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


CLOCK_PACKAGE, DEV_PACKAGE = "clock", "libobjetos-dev"


def build_debs(ctx):
    """The tree's two packages, made by cpack: package name -> .deb path."""
    a = ctx.args
    out = os.path.join(ctx.folder, "deb")
    run_ok(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(a.tree, "CPackConfig.cmake")], "cpack",
           timeout=240)
    debs = sorted(n for n in os.listdir(out) if n.endswith(".deb"))
    names = (CLOCK_PACKAGE, DEV_PACKAGE)
    check_equal(debs, sorted("%s_%s_%s.deb" % (name, a.version, a.arch) for name in names), "packages cpack made")
    return {name: os.path.join(out, "%s_%s_%s.deb" % (name, a.version, a.arch)) for name in names}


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
    layouts = {CLOCK_PACKAGE: clock_layout(), DEV_PACKAGE: dev_layout(a)}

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

    def check_common_fields(name, section):
        """What both packages' fields have alike; returns their Depends."""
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
        description = field("Description").split("\n")
        check(len(description) > 2 and description[0] and all(line.startswith(" ") for line in description[1:]),
              "Description should be a summary and an indented extended text, is %r" % description)
        check(all(len(line) <= 80 for line in description), "Description has lines over 80 columns")
        depends = {}
        for item in field("Depends").split(","):
            match = re.fullmatch(r"\s*([a-z0-9][a-z0-9.+-]+)(?::\w+)?\s*(\(.*\))?\s*", item)
            check(match, "Depends has an item that is no package relation: %r" % item)
            check(match.group(1) not in depends, "Depends names %s twice" % match.group(1))
            depends[match.group(1)] = match.group(2)
        missing = [p for p in LIBRARY_PACKAGES + (a.font_package,) if p not in depends]
        check(not missing, "Depends of %s should name %s, is %r" % (name, missing, field("Depends")))
        # A 32-bit program from a multilib compiler must depend on the i386
        # libraries, never on the 64-bit system's lib32 copies.
        foreign = [p for p in depends if p.startswith("lib32") or p.endswith("-i386") or p.startswith("libx32")]
        check(not foreign, "Depends names multilib packages %s" % foreign)
        for p in ("libc6", "libstdc++6", "libsdl1.2debian"):
            check(depends[p] and depends[p].startswith("(>="),
                  "Depends should give %s a least version, gives %r" % (p, depends[p]))
        return depends

    def fields():
        state["depends"] = {CLOCK_PACKAGE: check_common_fields(CLOCK_PACKAGE, "x11"),
                            DEV_PACKAGE: check_common_fields(DEV_PACKAGE, "libdevel")}
        depends = state["depends"][DEV_PACKAGE]
        # The 64-bit module names SDL's own pkg-config modules, which their
        # development packages bring; the library is in the package itself.
        wanted = ("pkg-config", "libsdl1.2-dev", "libsdl-image1.2-dev", "libsdl-ttf2.0-dev") if a.bits == 64 else ()
        missing = [p for p in wanted if p not in depends]
        check(not missing, "Depends of %s should name %s" % (DEV_PACKAGE, missing))
        check(CLOCK_PACKAGE not in depends, "%s should not need the clock" % DEV_PACKAGE)

    def on_sdl12_compat():
        check(state.get("depends"), "no Depends (see the case before)")
        provided = provides(SDL12_COMPAT_SHIM, a.arch)
        for name, depends in state["depends"].items():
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
        # Both packages unpacked into one tree, as they install side by side.
        root = os.path.join(ctx.folder, "unpacked")
        sums = {}
        for name, deb in debs().items():
            control = os.path.join(ctx.folder, "control-" + name)
            run_ok(["dpkg-deb", "-x", deb, root], "dpkg-deb -x")
            run_ok(["dpkg-deb", "-e", deb, control], "dpkg-deb -e")
            for line in open(os.path.join(control, "md5sums")):
                digest, path = line.rstrip("\n").split(None, 1)
                check(path not in sums, "%s is in both packages" % path)
                sums[path] = digest
        check_desktop_entry(os.path.join(root, "usr/share/applications/clock.desktop"), "/usr",
                            "packaged desktop entry")
        check_icons(os.path.join(root, "usr/share/icons/hicolor"), "packaged icons")
        for real in PROGRAMS + ["lib/%s/libobjetos.so.1.0.0" % a.multiarch]:
            path = os.path.join(root, "usr", real)
            check_equal(elf_bits(path), a.bits, "ELF class of the packaged %s" % real)
            out, _ = run_ok(["readelf", "-S", "-W", path], "readelf")
            check(".symtab" not in out, "the packaged %s should be stripped, has a symbol table" % real)
        for page in MAN_PAGES:
            check_man_page(os.path.join(root, "usr/share/man/man1", page + ".1.gz"), page, "packaged " + page)
        check_man_paths(os.path.join(root, "usr/share/man/man1/clock.1.gz"), "/usr", a.font, "packaged clock.1")
        files, _ = walk(root)
        plain = sorted(p for p, info in files.items() if stat.S_ISREG(info.st_mode))
        check_equal(sorted(sums), plain, "files the md5sums list")
        for path in plain:
            with open(os.path.join(root, path), "rb") as f:
                check_equal(hashlib.md5(f.read()).hexdigest(), sums[path], "md5 of %s" % path)

    def lintian():
        if shutil.which("lintian") is None:
            print("lintian is not installed here: not run")
            return
        for deb in debs().values():
            status, out, err = run(["lintian", "--tag-display-limit", "0", "-I", "-E", deb], timeout=240)
            print("lintian %s exited %d:\n%s%s" % (os.path.basename(deb), status, out, err))
            # Errors fail; warnings and notes are printed for a person to weigh.
            errors = [line for line in out.splitlines() if line.startswith("E:")]
            check(not errors, "lintian reports errors:\n%s" % "\n".join(errors))
            check(status in (0, 1), "lintian itself failed (%d): %s" % (status, err))

    return [("cpack makes clock_ and libobjetos-dev_<version>_<arch>.deb", builds),
            ("fields and dependencies of both", fields),
            ("Depends lets both packages install where sdl12-compat is the system's SDL 1.2 (%s)"
             % SDL12_COMPAT_SHIM, on_sdl12_compat),
            ("contents, owners, modes and the font link", contents),
            ("unpacked: desktop entry, icons, stripped programs and library, manual pages, md5sums", unpacked),
            ("lintian reports no error", lintian)]


def deb_install_cases(ctx):
    a = ctx.args
    if os.geteuid() != 0:
        raise Skip("not root: the package is not installed on this machine")
    status, out, _ = run(["dpkg-query", "-W", "-f", "${Status}", "clock"])
    if status == 0 and "installed" in out.split():
        raise Skip("a clock package is already installed here (%s); it is left alone" % out)
    state = {}
    apt = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=180"]
    apt_env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")

    packages = [CLOCK_PACKAGE, DEV_PACKAGE]

    def installs():
        debs = build_debs(ctx)
        state["tried"] = True
        run_ok(apt + ["install", "--no-install-recommends"] + ["./" + os.path.basename(d) for d in debs.values()],
               "apt-get install", cwd=os.path.dirname(debs[CLOCK_PACKAGE]), env=apt_env, timeout=400)
        for name in packages:
            out, _ = run_ok(["dpkg-query", "-W", "-f", "${Status} ${Architecture} ${Version}", name], "dpkg-query")
            check_equal(out, "install ok installed %s %s" % (a.arch, a.version), "the state of " + name)
        for page in MAN_PAGES:
            out, _ = run_ok(["man", "-w", page], "man -w " + page)
            check_equal(out.strip(), "/usr/share/man/man1/%s.1.gz" % page, "the page man finds for " + page)

    def runs():
        check(state.get("tried"), "not installed (see the case before)")
        entry = check_desktop_entry("/usr/share/applications/clock.desktop", "/usr", "installed desktop entry")
        xvfb = ctx.display()
        expect_clean_run(xvfb, exec_argv(entry["Exec"]), entry["Path"], "installed Exec in Path", ctx.folder)
        expect_clean_run(xvfb, ["clock"], "/", "installed clock from PATH in /", ctx.folder,
                         path="/usr/local/bin:/usr/bin:/bin")

    def window_builds():
        check(state.get("tried"), "not installed (see the case before)")
        work = os.path.join(ctx.folder, "window")
        os.makedirs(work)
        shutil.copy(os.path.join(a.source, "tests/data/disenador/ventana.cpp"), work)
        env = {k: v for k, v in os.environ.items() if not k.startswith("PKG_CONFIG")}
        run_ok(["sh", "-c", "c++ ventana.cpp $(pkg-config --cflags --libs objetos)"],
               "c++ ventana.cpp $(pkg-config --cflags --libs objetos)", cwd=work, env=env)
        shown(ctx.display(), [os.path.join(work, "a.out")], "/", CANVAS[2:], "the window built on this machine",
              ctx.folder)

    def removes():
        check(state.get("tried"), "not installed (see the first case)")
        state["removed"] = True
        run_ok(apt + ["remove"] + packages, "apt-get remove", env=apt_env, timeout=400)
        left = [p for p in ("/usr/bin/clock", "/usr/libexec/clock", "/usr/share/clock",
                            "/usr/share/applications/clock.desktop", "/usr/bin/clock-disenador",
                            "/usr/include/objetos", "/usr/lib/%s/libobjetos.so.1" % a.multiarch)
                if os.path.lexists(p)]
        check(not left, "still there after removal: %s" % left)

    def cleanup():
        # Whatever failed above, the package does not stay on the machine.
        if state.get("tried") and not state.get("removed"):
            run(apt + ["remove"] + packages, env=apt_env, timeout=400)

    ctx.cleanup = cleanup
    return [("apt-get installs both packages, man finds their pages", installs),
            ("the installed clock starts from its desktop entry and from /, ends with 0", runs),
            ("a window the designer wrote builds with the one pkg-config command and runs", window_builds),
            ("apt-get removes them and their files", removes)]


COMMANDS = {"install": install_cases, "icon": icon_cases, "uninstall": uninstall_cases, "deb": deb_cases,
            "deb-install": deb_install_cases}

# The tools each command runs, with the Debian package of each. `file` is
# CPack's: without it CPack skips dpkg-shlibdeps, and Depends lacks the libraries.
TOOLS = {"cmake": "cmake", "desktop-file-validate": "desktop-file-utils", "man": "man-db",
         "lexgrog": "man-db", "groff": "groff-base", "Xvfb": "xvfb", "xdotool": "xdotool",
         "xprop": "x11-utils", "cpack": "cmake", "dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev",
         "file": "file", "readelf": "binutils", "apt-get": "apt", "pkg-config": "pkg-config", "c++": "g++",
         "nm": "binutils"}
NEEDS = {
    "install": ("cmake", "desktop-file-validate", "man", "lexgrog", "groff", "Xvfb", "xdotool", "xprop",
                "pkg-config", "c++", "nm"),
    "icon": (),
    "uninstall": ("cmake",),
    "deb": ("cpack", "dpkg-deb", "dpkg-shlibdeps", "file", "readelf", "desktop-file-validate", "man",
            "lexgrog"),
    "deb-install": ("cpack", "dpkg-shlibdeps", "file", "apt-get", "desktop-file-validate", "man", "Xvfb",
                    "xdotool", "xprop", "pkg-config", "c++"),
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
    args = parser.parse_args()

    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="clock-package-") as folder:
        ctx = Context(args, folder)
        try:
            try:
                cases = COMMANDS[args.command](ctx)
            except Skip as why:
                print("SKIP: %s" % why)
                return SKIP
            missing = [tool for tool in NEEDS[args.command] if shutil.which(tool) is None]
            if missing:
                print("FAIL: these tools are missing: %s (Debian packages: %s)"
                      % (" ".join(missing), " ".join(sorted(set(TOOLS[t] for t in missing)))))
                print("0 passed, 1 failed")
                return 1
            for name, case in cases:
                try:
                    case()
                    passed += 1
                    print("PASS: %s" % name)
                except Failure as failure:
                    failed += 1
                    print("FAIL: %s\n  %s" % (name, str(failure).replace("\n", "\n  ")))
                except Exception:  # a fault of the test or a tool: reported as a failure all the same
                    failed += 1
                    print("FAIL: %s\n%s" % (name, traceback.format_exc()))
                sys.stdout.flush()
        finally:
            if ctx.cleanup:
                ctx.cleanup()
            ctx.close()
    print("%d passed, %d failed" % (passed, failed))
    report_sdl()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
