"""An end-to-end script with one case that fails and one that passes, for
check.py: ctest must report a run of both as failed, and one of the second
alone (-k passes) as passed. With FAILING_NO_ENDING set it lists its cases
and never runs them, as a script that lost its ending would; that too must
be reported as failed."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from cases import case, main  # noqa: E402
from checks import check  # noqa: E402


@case("fails")
def fails(_ctx):
    check(1 + 1 == 3, "this case fails on purpose")


@case("passes")
def passes(_ctx):
    check(1 + 1 == 2, "1 + 1 is 2")


if __name__ == "__main__" and "FAILING_NO_ENDING" not in os.environ:
    sys.exit(main(__doc__))
