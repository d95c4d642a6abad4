"""The 32-bit clock's imports from the C library: built with 64-bit time, it
reads and breaks down the time through the 64-bit calls (__time64,
__localtime64) and through none of the 32-bit ones, which fail from
2038-01-19 03:14:08 UTC on."""

import subprocess
import sys

from cases import case, main
from checks import check

NEEDED = ("__time64", "__localtime64")
# 32-bit time_t calls that have 64-bit ones beside them in the C library.
THIRTY_TWO_BIT = ("time", "localtime", "localtime_r", "gmtime", "gmtime_r", "mktime", "difftime",
                  "ctime", "clock_gettime", "gettimeofday", "stat", "fstat", "lstat")


def imports(program):
    """The undefined dynamic symbols of the program, as {name: version}."""
    run = subprocess.run(["objdump", "-T", program], capture_output=True, text=True, timeout=30)
    check(run.returncode == 0, "objdump -T %s ended with %d: %s" % (program, run.returncode, run.stderr))
    found = {}
    for line in run.stdout.splitlines():
        fields = line.split()
        if "*UND*" in fields:
            version = fields[-2] if len(fields) > fields.index("*UND*") + 2 else ""
            found[fields[-1]] = version.strip("()")
    check(found, "objdump -T %s listed no imports" % program)
    return found


@case("the 32-bit clock imports __time64 and __localtime64, and no 32-bit time call")
def time64_imports(ctx):
    got = imports(ctx.clock)
    seen = ", ".join("%s@%s" % (name, got[name]) for name in NEEDED + THIRTY_TWO_BIT if name in got)
    missing = [name for name in NEEDED if name not in got]
    check(not missing, "%s does not import %s; of the time calls it imports %s"
          % (ctx.clock, ", ".join(missing), seen or "none"))
    old = [name for name in THIRTY_TWO_BIT if name in got]
    check(not old, "%s imports the 32-bit time calls %s (of the time calls: %s)"
          % (ctx.clock, ", ".join(old), seen))


if __name__ == "__main__":
    sys.exit(main(__doc__))
