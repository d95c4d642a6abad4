#!/usr/bin/env python3
"""package.deb_multiarch: (the 32-bit tree) installs its libobjetos1 and
libobjetos-dev beside those of the 64-bit tree (--other-tree) with the
amd64 SDL development packages, builds a 64-bit and a 32-bit window with
the documented commands, runs both on their libraries and removes the
packages. Root, lock and skips as deb-install.
"""

import os
import re
import sys

# The end-to-end tests' modules: the checks, the processes, the case runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import check, check_equal  # noqa: E402
from packages import (APT, APT_ENV, CANVAS, DEV_PACKAGE, LIB_PACKAGE, Skip, build_debs,  # noqa: E402
                      installed_version, main, plain_env, run, run_ok, shown, take_the_machine,
                      window_folder)
from processes import elf_bits  # noqa: E402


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
    take_the_machine(ctx)
    state = {}
    both = [(LIB_PACKAGE, NATIVE["arch"]), (DEV_PACKAGE, NATIVE["arch"]), (LIB_PACKAGE, a.arch),
            (DEV_PACKAGE, a.arch)]

    def side_by_side():
        native = build_debs(ctx, a.other_tree, NATIVE["arch"])
        own = build_debs(ctx)
        debs = [native[LIB_PACKAGE], native[DEV_PACKAGE], own[LIB_PACKAGE], own[DEV_PACKAGE]]
        sdl_before = {name: installed_version_of(name, NATIVE["arch"]) for name in SDL_DEV}
        check(all(sdl_before.values()), "the amd64 SDL development packages should be here: %s" % sdl_before)
        state["tried"] = True
        out, _ = run_ok(APT + ["install", "--no-install-recommends"] + debs,
                        "apt-get install the amd64 and the i386 %s and %s" % (LIB_PACKAGE, DEV_PACKAGE),
                        env=APT_ENV, timeout=400)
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
        work, env = window_folder(ctx, "windows"), plain_env()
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
        run_ok(APT + ["remove"] + installed(), "apt-get remove", env=APT_ENV, timeout=400)
        check_equal(installed(), [], "packages of ours left after apt-get remove")

    def cleanup():
        # Whatever failed above, no package of ours stays on the machine.
        if state.get("tried") and installed():
            run(APT + ["remove"] + installed(), env=APT_ENV, timeout=400)

    ctx.cleanup = cleanup
    return [("the amd64 and the i386 %s and %s install side by side, with the amd64 SDL development packages, "
             "nothing removed" % (LIB_PACKAGE, DEV_PACKAGE), side_by_side),
            ("a 64-bit and a 32-bit window build with the documented commands and run on their libraries",
             windows_run),
            ("apt-get removes the four packages", removes)]


# The tools the cases run.
NEEDS = ("cpack", "dpkg-shlibdeps", "file", "apt-get", "Xvfb", "xdotool", "xprop", "pkg-config", "c++")

if __name__ == "__main__":
    sys.exit(main(__doc__, deb_multiarch_cases, NEEDS))
