#!/usr/bin/env python3
"""package.icon: draws the icon again and compares it with the committed one.
"""

import os
import sys

# The end-to-end tests' modules: the checks, the processes, the case runner.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import check, check_equal  # noqa: E402
from packages import main, run_ok, same_bytes  # noqa: E402


def icon_cases(ctx):
    a = ctx.args

    def same_as_committed():
        out = os.path.join(ctx.folder, "icons")
        run_ok([sys.executable, os.path.join(a.source, "tools/draw/draw_icon.py"), "--out", out], "draw_icon.py")
        committed = os.path.join(a.source, "assets/icons")
        names = sorted(os.listdir(out))
        # The build's sizes: the ones the clock carries and the install puts in the theme.
        check_equal(names, sorted(["clock.svg"] + ["clock-%d.png" % s for s in a.icon_sizes]), "files drawn")
        check_equal(sorted(os.listdir(committed)), names, "files committed in assets/icons")
        stale = [n for n in names if not os.path.exists(os.path.join(committed, n))
                 or not same_bytes(os.path.join(out, n), os.path.join(committed, n))]
        check(not stale, "assets/icons differs from what tools/draw/draw_icon.py draws: %s "
              "(run the script and commit its output)" % stale)

    return [("the committed icon is what tools/draw/draw_icon.py draws", same_as_committed)]


# The tools the cases run.
NEEDS = ()

if __name__ == "__main__":
    sys.exit(main(__doc__, icon_cases, NEEDS))
