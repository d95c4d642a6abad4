#!/usr/bin/env python3
"""package.install: installs the tree under a temporary prefix (with a space
in it, which the desktop entry must quote) and under DESTDIR with /usr,
checks the layout, the desktop entry, the manual pages (the reference pages
declare every name of the headers) and the icons, and starts the installed
program the ways a user does: from the desktop entry's Path with its Exec,
and through the launcher from unrelated folders, each ended with Escape.
Into a fresh prefix, a window source the designer wrote builds with
pkg-config and with find_package, and runs from / showing what the
installed designer's canvas shows; pkg-config gives no rpath and no '..';
every cpp block of docs/toolkit.md builds; the clock's own sources build on
the installed toolkit alone. Each installed program must run the prefix's
own library (read from /proc/PID/maps), whatever else this machine holds.
"""

import gzip
import os
import re
import shutil
import stat
import subprocess
import sys

# The end-to-end tests' modules: the checks, the processes, the case runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import check, check_equal, wait_until  # noqa: E402
from packages import (CANVAS, HEADERS, MAN3_PAGES, MAN_PAGES, PROGRAMS, check_desktop_entry,  # noqa: E402
                      check_icons, check_man_page, check_man_paths, exec_argv, expect_clean_run,
                      layout, library, main, plain_env, program_env, run, run_ok, same_bytes, shown, walk)
from packages import check_objetos, stop, xdotool  # noqa: E402
from xlib import Display  # noqa: E402
from processes import elf_bits, passed_env, sanitizer_runtime  # noqa: E402


# The designer's window and canvas: the canvas's place in it, and its size,
# which is that of every window the designer writes.
DESIGNER_SIZE = (760, 300)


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
        check_icons(a, os.path.join(prefix, "share/icons/hicolor"), "installed icons")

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
            ("in the fresh prefix, F5 in the designer runs the window built with the prefix's pkg-config "
             "module on the prefix's library; with a pkg-config that fails, test mode and why",
             lambda: designer_runs_the_window(ctx)),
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
    env = plain_env()
    env["PKG_CONFIG_PATH"] = os.path.join(fresh_prefix(ctx), "lib", ctx.args.multiarch, "pkgconfig")
    return env


def fresh_run_env(ctx):
    """The environment a program built against the fresh prefix runs in, as a
    prefix of one's own is used: the prefix's library folder first on
    LD_LIBRARY_PATH, after it any the run was given (sdl12-compat's). A
    sanitizer build's library needs its runtime loaded first."""
    libdir = os.path.join(fresh_prefix(ctx), "lib", ctx.args.multiarch)
    env = {"LD_LIBRARY_PATH": os.pathsep.join([libdir] + [p for p in [passed_env().get("LD_LIBRARY_PATH")] if p])}
    asan = sanitizer_runtime(os.path.join(libdir, library(ctx.args)))
    if asan:
        env["LD_PRELOAD"] = asan
    return env


def find_package_build(ctx, project, cmakelists, what):
    """The project folder, with cmakelists as its CMakeLists.txt, configured
    with find_package(objetos) against the fresh prefix and built: its build
    folder."""
    a = ctx.args
    with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
        f.write(cmakelists)
    built = os.path.join(project, "build")
    # A 32-bit project says so as a toolchain file would: its flags and its library folder.
    bits = [] if a.bits == 64 else ["-DCMAKE_CXX_FLAGS=-m32", "-DCMAKE_LIBRARY_ARCHITECTURE=" + a.multiarch]
    run_ok(["cmake", "-S", project, "-B", built, "-DCMAKE_PREFIX_PATH=" + fresh_prefix(ctx)] + bits,
           "cmake of %s with find_package(objetos)" % what)
    run_ok(["cmake", "--build", built], "building %s with find_package" % what)
    return built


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
    window, _ = shown(xvfb, [program], "/", CANVAS[2:], "the window built with pkg-config, run from /", ctx.folder,
                      env=fresh_run_env(ctx), library=os.path.join(libdir, "libobjetos.so.1"))
    x, y, w, h = CANVAS
    canvas = b"".join(designer.rgb[((y + row) * designer.width + x) * 3:((y + row) * designer.width + x + w) * 3]
                      for row in range(h))
    differ = [(i // 3 % w, i // 3 // w) for i in range(0, len(canvas), 3) if canvas[i:i + 3] != window.rgb[i:i + 3]]
    check(not differ, "the window differs from the designer's canvas in %d pixels, the first at %s"
          % (len(differ), differ[:1]))

    project = os.path.join(ctx.folder, "project")
    os.makedirs(project)
    shutil.copy(source, project)
    built = find_package_build(ctx, project, FIND_PACKAGE_PROJECT, "the project")
    check_equal(elf_bits(os.path.join(built, "ventana")), a.bits, "ELF class of the find_package project's window")


def designer_runs_the_window(ctx):
    """F5 in the installed designer, with the pkg-config of this machine and
    with one that fails. A sanitizer build's library takes no program built
    without the sanitizers, which is what pkg-config's flags build."""
    a = ctx.args
    fresh = fresh_prefix(ctx)
    library_file = os.path.join(fresh, "lib", a.multiarch, "libobjetos.so.1")
    if sanitizer_runtime(library_file):
        print("  (not run: the sanitizers' library)")
        return
    work = os.path.join(ctx.folder, "f5")
    failing = os.path.join(work, "failing")
    os.makedirs(failing)
    shutil.copy(os.path.join(a.source, "tests/data/disenador/ventana.cpp"), work)
    with open(os.path.join(failing, "pkg-config"), "w") as f:
        f.write("#!/bin/sh\nexit 1\n")
    os.chmod(os.path.join(failing, "pkg-config"), 0o755)
    xvfb = ctx.display()
    display = Display(xvfb.name)
    path = os.environ.get("PATH", "/usr/bin:/bin")
    try:
        for search, line in ((path, "ejecutando la ventana; F5 vuelve"),
                             (failing + os.pathsep + path,
                              "prueba (pkg-config no conoce objetos (libobjetos-dev)): la ventana como correrá; "
                              "F5 vuelve")):
            out_path = os.path.join(work, "designer.stdout")
            with open(out_path, "wb") as out:
                proc = subprocess.Popen([os.path.join(fresh, "bin/clock-disenador"), "ventana.cpp"], cwd=work,
                                        env=program_env(xvfb.name, search), stdin=subprocess.DEVNULL, stdout=out,
                                        start_new_session=True)
            try:
                def said(want):
                    check(proc.poll() is None, "the installed designer ended before saying %r" % want)
                    return want in open(out_path, encoding="utf-8").read().splitlines()
                top = wait_until(lambda: next((w for w in display.windows_of(proc.pid) if display.viewable(w)), None),
                                 20, "the installed designer's window")

                def key(name):
                    status, _, err = xdotool(xvfb.name, "mousemove", "--window", str(top), "700", "290",
                                             "windowfocus", str(top), "key", name)
                    check(status == 0, "xdotool could not send %s: %s" % (name, err))
                key("F5")
                wait_until(lambda: said(line), 30, "the installed designer's %r" % line)
                if search == path:
                    window = wait_until(lambda: next((n for n in os.listdir("/proc") if n.isdigit()
                                                      and parent_of(n) == proc.pid and runs_window(n)), None),
                                        5, "the built window's process")
                    check_objetos(int(window), library_file, "the window F5 built")
                key("F5")
                wait_until(lambda: said("edición"), 10, "the second F5")
                key("Escape")
                check_equal(proc.wait(20), 0, "the installed designer's exit status after F5")
            finally:
                stop(proc)
    finally:
        display.close()


def parent_of(pid):
    """The parent of a process, or None once it is gone."""
    try:
        with open("/proc/%s/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except OSError:
        return None


def runs_window(pid):
    """Whether the process has become the window F5 built, past its exec."""
    try:
        return os.path.basename(os.readlink("/proc/%s/exe" % pid)) == "ventana"
    except OSError:
        return False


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
    folder = os.path.join(a.source, "src/main")
    sources = sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".cpp"))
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
        built = find_package_build(ctx, project, EXAMPLE_PROJECT, "the example " + name)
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
    work = os.path.join(ctx.folder, "own")
    os.makedirs(work)
    with open(os.path.join(work, "propias.cpp"), "w") as f:
        f.write(OWN_ROUTINES)
    run_ok(["sh", "-c", "c++ propias.cpp $(pkg-config --cflags --libs objetos) -o propias"],
           "building a program with its own init, line and box", cwd=work, env=fresh_env(ctx))
    env = dict(program_env(ctx.display().name), **fresh_run_env(ctx))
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


# The tools the cases run.
NEEDS = ("cmake", "desktop-file-validate", "man", "lexgrog", "groff", "Xvfb", "xdotool", "xprop",
         "pkg-config", "c++", "cc", "nm", "readelf")

if __name__ == "__main__":
    sys.exit(main(__doc__, install_cases, NEEDS))
