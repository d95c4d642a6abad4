"""A script in the package tests' form, running its own cases, with
one case that fails and one that passes, for check.py: ctest must report a
run of both (arguments "passes fails") as failed, not passed and not skipped.
With the argument "skips" it skips, as a package script does that cannot run
here (not root, a package of ours already installed): ctest must report a
skip, not a pass."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from cases import finish, run_case, skip  # noqa: E402
from checks import check  # noqa: E402


def fails():
    check(1 + 1 == 3, "this case fails on purpose")


def passes():
    check(1 + 1 == 2, "1 + 1 is 2")


def main():
    if "skips" in sys.argv[1:]:
        skip("this run skips on purpose")
    results = [run_case(name, run) for name, run in (("fails", fails), ("passes", passes))
               if name in sys.argv[1:]]
    finish(results.count(True), results.count(False))


if __name__ == "__main__":
    sys.exit(main())
