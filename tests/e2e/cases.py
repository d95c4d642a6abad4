"""The case runner of the end-to-end scripts: a script lists its cases with
@case and ends with main(), which runs them, each given the run's Context,
and ends the process with their result; a script with a runner of its own
ends through finish(), or skip() when it cannot run here."""

import argparse
import atexit
import os
import shutil
import signal
import sys
import time
import traceback

from checks import Failure
from processes import elf_bits, report_sdl

TOOLS = ("Xvfb", "xdotool")

_CASES = []
_RAN = []


def case(name):
    def register(fn):
        if not _CASES:
            atexit.register(_cases_left)
        _CASES.append((name, fn))
        return fn
    return register


def _cases_left():
    """A script that listed cases and never ran them has passed nothing: it
    ends with 1, not with the 0 of a script that simply stopped."""
    if not _RAN:
        print("%d cases listed and none run: the script does not end with main()" % len(_CASES), flush=True)
        sys.stderr.flush()
        os._exit(1)


def run_case(name, fn, *args):
    """Runs one case and prints its verdict and time: True when it passed. A
    fault of the test or of a tool counts as a failure all the same."""
    t0 = time.monotonic()
    try:
        fn(*args)
    except Failure as e:
        print("FAIL %s (%.1f s): %s" % (name, time.monotonic() - t0, str(e).replace("\n", "\n  ")), flush=True)
        return False
    except Exception:
        print("FAIL %s (%.1f s): error\n%s" % (name, time.monotonic() - t0, traceback.format_exc()), flush=True)
        return False
    print("PASS %s (%.1f s)" % (name, time.monotonic() - t0), flush=True)
    return True


def finish(passed, failed):
    """How every test script ends, whoever ran its cases: the totals, the SDL
    libraries its runs loaded, and the exit status, 0 only when some case ran
    and none failed. It does not return, so no caller can drop the result."""
    _RAN.append(True)
    print("%d passed, %d failed" % (passed, failed), flush=True)
    report_sdl()
    sys.exit(0 if failed == 0 and passed > 0 else 1)


# The exit status of a script that skips: its tests' SKIP_RETURN_CODE.
SKIP = 77


def skip(why):
    """How a script ends that cannot run its cases here (not root, the machine
    not as they need it): the reason, and the status that ctest shows as a
    skip, not as a pass. It does not return."""
    _RAN.append(True)
    print("SKIP: %s" % why, flush=True)
    sys.exit(SKIP)


class Context:
    def __init__(self, args):
        self.clock = os.path.abspath(args.clock)
        self.assets = os.path.abspath(args.assets)
        self.data = os.path.abspath(args.data)
        self.out = os.path.abspath(args.out)
        self.update = args.update
        self.timepin = os.path.abspath(args.timepin) if getattr(args, "timepin", None) else None
        self.bits = elf_bits(self.clock)


def arguments(description=None):
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--clock", required=True, help="the clock program")
    p.add_argument("--assets", required=True, help="the tree's asset folder")
    p.add_argument("--data", required=True, help="the folder of the golden pictures")
    p.add_argument("--out", default=".", help="where to write pictures of failures")
    p.add_argument("--update", action="store_true", help="write the golden pictures anew")
    p.add_argument("--timepin", help="the tree's time-pinning library, for a 32-bit program")
    p.add_argument("-k", dest="only", default="", help="run only the cases whose name holds this")
    return p


def main(description=None):
    """The end of every end-to-end script: runs its cases (those -k picks) and
    ends the process through finish(). It does not return."""
    _RAN.append(True)
    args = arguments(description).parse_args()
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("missing tools: %s (scripts/setup.sh installs them)" % " ".join(missing))
        finish(0, 1)
    ctx = Context(args)
    os.makedirs(ctx.out, exist_ok=True)
    # A SIGTERM still ends through the cleanups; a SIGKILL leaves it to PR_SET_PDEATHSIG.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    results = [run_case(name, fn, ctx) for name, fn in _CASES if args.only in name]
    finish(results.count(True), results.count(False))
