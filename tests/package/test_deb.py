#!/usr/bin/env python3
"""package.deb: makes the tree's Debian packages with cpack (clock,
libobjetos1, libobjetos-dev, clock-disenador) and inspects them: fields,
dependencies, Breaks/Replaces, shlibs and trigger, contents, checksums,
what dpkg-shlibdeps says a window built against them needs, and lintian
-EIL +pedantic (no tag at all).
"""

import hashlib
import os
import re
import shutil
import stat
import sys

# The end-to-end tests' modules: the checks, the processes, the case runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import check, check_equal  # noqa: E402
from packages import (CLOCK_PACKAGE, DESIGNER_PACKAGE, DEV_PACKAGE, LIB_PACKAGE, MAN3_PAGES,  # noqa: E402
                      MAN_PAGES, PROGRAMS, build_debs, check_desktop_entry, check_icons,
                      check_man_page, check_man_paths, clock_layout, dev_layout, disenador_layout,
                      lib_layout, library, main, plain_env, run, run_ok, take_machine_lock,
                      walk)
from processes import elf_bits, sanitizer_runtime  # noqa: E402


# What dpkg-shlibdeps must find for the programs, besides the font package.
LIBRARY_PACKAGES = ("libc6", "libstdc++6", "libgcc-s1", "libsdl1.2debian", "libsdl-image1.2",
                    "libsdl-ttf2.0-0")
# Debian's package that makes sdl12-compat the system's SDL 1.2, in classic
# SDL's place and under its name. Only read from the archive, never installed
# here: installing it removes classic SDL.
SDL12_COMPAT_SHIM = "libsdl1.2-compat-shim"
# Up to 1.0.0 libobjetos-dev held the library and the designer: the packages
# that hold them now take their files over.
MOVED_FROM = "libobjetos-dev (<< 1.1.0)"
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
    return {CLOCK_PACKAGE: clock_layout(a), LIB_PACKAGE: lib_layout(a), DEV_PACKAGE: dev_layout(a),
            DESIGNER_PACKAGE: disenador_layout()}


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
        check_icons(a, os.path.join(root, "usr/share/icons/hicolor"), "packaged icons")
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
        env = plain_env()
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


# The tools the cases run.
NEEDS = ("cpack", "dpkg-deb", "dpkg-shlibdeps", "dpkg-gensymbols", "file", "readelf", "desktop-file-validate",
         "man", "lexgrog", "lintian", "pkg-config", "c++")

if __name__ == "__main__":
    sys.exit(main(__doc__, deb_cases, NEEDS))
