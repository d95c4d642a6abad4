#!/usr/bin/env python3
"""package.uninstall: installs the tree under a temporary prefix, and under
DESTDIR, among files of other programs, and takes each installation away
with the tree's uninstall target: none of our files or folders is left,
every other file is.
"""

import os
import sys

# The end-to-end tests' modules: the checks, the processes, the case runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import check, check_equal  # noqa: E402
from packages import layout, main, run_ok, walk  # noqa: E402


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


# The tools the cases run.
NEEDS = ("cmake",)

if __name__ == "__main__":
    sys.exit(main(__doc__, uninstall_cases, NEEDS))
