"""A window source built as the tree builds its own programs, and run on a
session's display: the tree's compiler and flags (-m32 on the 32-bit tree,
the sanitizers on the sanitized one), the toolkit's headers and SDL's, and
the tree's own libobjetos, found at run time from the program's rpath.
ctest gives the command in two halves: CLOCK_E2E_COMPILAR, the compiler
and what comes before the source, and CLOCK_E2E_ENLAZAR, what the program
links, after it."""

import os
import shlex
import subprocess

from checks import check

COMPILE = "CLOCK_E2E_COMPILAR"
LINK = "CLOCK_E2E_ENLAZAR"


def commands():
    """The two halves of the build command, as ctest gives them."""
    compile_, link = os.environ.get(COMPILE), os.environ.get(LINK)
    check(compile_ and link, "%s and %s give the tree's build of a window (ctest gives them)" % (COMPILE, LINK))
    return shlex.split(compile_), shlex.split(link)


def build(source, program):
    """Builds the window source into program; a failure names the compiler's
    first lines."""
    compile_, link = commands()
    got = subprocess.run([*compile_, "-x", "c++", source, "-x", "none", "-o", program, *link],
                         capture_output=True, text=True, timeout=120)
    check(got.returncode == 0, "%s does not build:\n%s" % (source, "\n".join(got.stderr.splitlines()[:20])))
    return program


def launch(s, program, cwd=None, **kwargs):
    """The built window on the session's display, as Session.launch runs
    the session's own program; the session keeps its program for later runs."""
    own = s.program
    s.program = program
    try:
        return s.launch(cwd=cwd or s.dir, **kwargs)
    finally:
        s.program = own
