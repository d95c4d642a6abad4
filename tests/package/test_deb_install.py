#!/usr/bin/env python3
"""package.deb_install: installs a stand-in of the 1.0.0 libobjetos-dev on
this machine with apt-get, then upgrades it with apt-get dist-upgrade from
a local archive of the new packages (the designer must stay) and installs
the clock from there, checks where each file went, opens the manual pages,
runs the clock from the installed desktop entry and the gallery, builds a
window with the one pkg-config command and removes the packages again.
Needs root; every tree on the machine takes one lock around it
(/run/lock/clock-deb-install.lock). Skips (77) without root or when a
package of ours is already installed, which it leaves alone.
"""

import os
import shutil
import sys

# The end-to-end tests' modules: the checks, the processes, the case runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import check, check_equal  # noqa: E402
from packages import (APT, APT_ENV, CANVAS, CLOCK_PACKAGE, DESIGNER_PACKAGE, DEV_PACKAGE,  # noqa: E402
                      LIB_PACKAGE, MAN3_PAGES, MAN_PAGES, PACKAGES, Skip, build_debs,
                      check_desktop_entry, dev_layout, disenador_layout, exec_argv,
                      expect_clean_run, installed_version, lib_layout, library, main, plain_env, run,
                      run_ok, shown, take_the_machine, window_folder)


OLD_VERSION = "1.0.0"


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


def local_archive(ctx, debs):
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
    run_ok(APT + options + ["update"], "apt-get update of the local archive", env=APT_ENV, timeout=400)
    return options


def deb_install_cases(ctx):
    a = ctx.args
    if os.geteuid() != 0:
        raise Skip("not root: the package is not installed on this machine")
    take_the_machine(ctx)
    state = {}
    multiarch_lib = "/usr/lib/%s/libobjetos.so.1" % a.multiarch

    def apt_install(debs, what):
        state["tried"] = True
        folder = os.path.dirname(debs[0])
        check(all(os.path.dirname(d) == folder for d in debs), "the packages should share a folder")
        run_ok(APT + ["install", "--no-install-recommends"] + ["./" + os.path.basename(d) for d in debs],
               what, cwd=folder, env=APT_ENV, timeout=400)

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
        archive = local_archive(ctx, list(debs.values()))
        state["tried"] = True
        run_ok(APT + archive + ["dist-upgrade"], "apt-get dist-upgrade from the 1.0.0 %s" % DEV_PACKAGE,
               env=APT_ENV, timeout=400)
        for name in (LIB_PACKAGE, DEV_PACKAGE, DESIGNER_PACKAGE):
            check_equal(installed_version(name), a.version,
                        "the version of %s after apt-get dist-upgrade from the 1.0.0 %s" % (name, DEV_PACKAGE))
        run_ok(APT + archive + ["install", CLOCK_PACKAGE], "apt-get install " + CLOCK_PACKAGE, env=APT_ENV,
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
        work, env = window_folder(ctx, "window"), plain_env()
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
        run_ok(APT + ["remove"] + ours(), "apt-get remove", env=APT_ENV, timeout=400)
        left = [p for p in ("/usr/bin/clock", "/usr/libexec/clock", "/usr/share/clock",
                            "/usr/share/applications/clock.desktop", "/usr/bin/clock-disenador",
                            "/usr/include/objetos", multiarch_lib, "/usr/share/man/man3/Boton.3.gz")
                if os.path.lexists(p)]
        check(not left, "still there after removal: %s" % left)

    def cleanup():
        # Whatever failed above, no package of ours stays on the machine.
        if state.get("tried") and ours():
            run(APT + ["remove"] + ours(), env=APT_ENV, timeout=400)

    ctx.cleanup = cleanup
    return [("apt-get installs the 1.0.0 %s, dist-upgrade from an archive of the new packages keeps the designer: "
             "each file moves to its package, the trigger runs ldconfig" % DEV_PACKAGE, upgrades),
            ("man finds every page, man 3 Boton opens", man_finds),
            ("the installed clock starts from its desktop entry and from /, the gallery on the packaged library",
             runs),
            ("a window the designer wrote builds with the one pkg-config command and runs on the packaged library",
             window_builds),
            ("apt-get removes them and their files", removes)]


# The tools the cases run.
NEEDS = ("cpack", "dpkg-shlibdeps", "dpkg-scanpackages", "file", "apt-get", "desktop-file-validate",
         "man", "Xvfb", "xdotool", "xprop", "pkg-config", "c++")

if __name__ == "__main__":
    sys.exit(main(__doc__, deb_install_cases, NEEDS))
