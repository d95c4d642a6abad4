"""The programs' processes: started so that they die with the script, the
ELF class and sanitizer runtime of a program, the files a running process
has mapped, the SDL 1.2 library it loaded (classic SDL, or sdl12-compat,
the SDL 1.2 API over SDL2, which a library path selects), and the library
that pins a program's wall clock."""

import ctypes
import os
import re
import signal
import subprocess

from checks import check, info

# The wall clock of a 64-bit program is pinned by libfaketime. A 32-bit one is
# built with 64-bit time, which Debian's i386 libfaketime does not answer: the
# tree's tools/timepin library (--timepin) pins it, from the same FAKETIME.
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
# sdl12-compat: SDL 1.2 over SDL 2, from Debian's libsdl1.2-compat, beside the classic library.
SDL12_COMPAT = {
    32: "/usr/lib/i386-linux-gnu/sdl12-compat",
    64: "/usr/lib/x86_64-linux-gnu/sdl12-compat",
}
# The SDL 1.2 a run must load: classic SDL, or sdl12-compat (the SDL 1.2 API
# over SDL2), which a library path selects; CLOCK_SDL names it.
SDL_EXPECTED = os.environ.get("CLOCK_SDL", "classic")
# Passed through to the programs, so that a run under sdl12-compat loads it.
PASSED_ENV = ("LD_LIBRARY_PATH",)

_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    """Run in a child before its program starts: the child is killed when
    this script dies, however it dies."""
    _libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def spawn(args, before_exec=None, **kwargs):
    """A child process that is killed when this script dies, however it dies;
    before_exec, when given, runs in the child just before its program starts."""
    def prepare():
        die_with_parent()
        if before_exec:
            before_exec()
    return subprocess.Popen(args, preexec_fn=prepare, **kwargs)


def elf_bits(path):
    with open(path, "rb") as f:
        head = f.read(5)
    check(head[:4] == b"\x7fELF", "%s is not an ELF program" % path)
    return 32 if head[4] == 1 else 64


def time_pin(session):
    """The preload library that pins the wall clock of the session's program."""
    if elf_bits(session.program) == 64:
        return FAKETIME_LIB
    pin = getattr(session.ctx, "timepin", None)
    check(pin is not None and os.path.exists(pin),
          "a 32-bit program's time is pinned by the tree's tools/timepin library: pass it with --timepin"
          " (saw %r)" % pin)
    return pin


def mapped_files(pid):
    """The paths of the files the running process pid has mapped (/proc/PID/maps)."""
    with open("/proc/%d/maps" % pid) as f:
        return {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}


def loaded_sdl(pid):
    """(kind, path) of the SDL 1.2 library that the running process pid has
    mapped: sdl12-compat when SDL2 is mapped beside it, classic otherwise."""
    mapped = mapped_files(pid)
    sdl12 = sorted(p for p in mapped if os.path.basename(p).startswith("libSDL-1.2.so"))
    check(len(sdl12) == 1, "process %d should map one libSDL-1.2, maps %s" % (pid, sdl12 or "none"))
    over_sdl2 = any(os.path.basename(p).startswith("libSDL2-2.0.so") for p in mapped)
    return ("sdl12-compat" if over_sdl2 else "classic"), sdl12[0]


# What the runs of this script loaded: (kind, path, asked for by the case) -> number of runs.
SDL_SEEN = {}


def check_sdl(pid, what, expected=None):
    """The running process pid loaded the SDL 1.2 that this run of the tests
    asks for, or the one that a case asks for by its library path."""
    kind, path = loaded_sdl(pid)
    key = (kind, path, expected is not None)
    SDL_SEEN[key] = SDL_SEEN.get(key, 0) + 1
    expected = expected or SDL_EXPECTED
    check(kind == expected, "%s loaded %s SDL (%s), expected %s" % (what, kind, path, expected))


def report_sdl():
    """One line for each SDL 1.2 library that the runs were seen to load;
    those that a case chose itself apart from those of the run."""
    for (kind, path, chosen), runs in sorted(SDL_SEEN.items()):
        print("libSDL%s: %s SDL %s, in %d runs" % (" chosen by a case" if chosen else "", kind, path, runs))


def passed_env():
    return {k: os.environ[k] for k in PASSED_ENV if k in os.environ}


def sdl_libraries(program):
    """The SDL 1.2 libraries the program can run on here, as (kind, environment):
    classic SDL, and sdl12-compat where it is installed for the program's ELF
    class. Each environment sets the library path whole, so that a run of the
    tests under sdl12-compat still gives classic SDL its turn."""
    compat = SDL12_COMPAT[elf_bits(program)]
    rest = [d for d in os.environ.get("LD_LIBRARY_PATH", "").split(":") if d and d not in SDL12_COMPAT.values()]
    found = [("classic", {"LD_LIBRARY_PATH": ":".join(rest)})]
    if os.path.exists(os.path.join(compat, "libSDL-1.2.so.0")):
        found.append(("sdl12-compat", {"LD_LIBRARY_PATH": ":".join([compat] + rest)}))
    else:
        info("sdl12-compat is not installed for this build (%s): only classic SDL is tried" % compat)
    return found


def on_sdl12_compat(env):
    """Whether a run with this environment loads sdl12-compat: its folder is on the library path."""
    return any(d in SDL12_COMPAT.values() for d in env.get("LD_LIBRARY_PATH", "").split(":"))


def sanitizer_runtime(path):
    """The soname of the ASan runtime that the program links, or None."""
    with open(path, "rb") as f:
        found = re.search(rb"\0(libasan\.so\.\d+)\0", f.read())
    return found.group(1).decode() if found else None
