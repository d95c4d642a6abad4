"""What every case says of what it sees: a check that fails ends the case
with its message, a wait that runs out fails the same way, and a note is
printed under the case without ending it."""

import time


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(seen, expected, what):
    check(seen == expected, "%s: expected %r, saw %r" % (what, expected, seen))


def wait_until(predicate, timeout, what, interval=0.01):
    """Polls predicate until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def info(text):
    print("    info: " + text, flush=True)

