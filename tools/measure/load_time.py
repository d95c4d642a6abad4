#!/usr/bin/env python3
"""How long the shared libraries of the clock and of xclock take to load,
before either program runs a line of its own.

For each program (the clock of a build tree, on each SDL 1.2 installed for
it, and xclock) a bare program is built that does nothing but read the
clock in main, linked with exactly the shared libraries the program names
(its DT_NEEDED entries, none dropped), and one linked with SDL2, which
sdl12-compat opens as SDL starts. Each is started in turn, and the
time from just before exec to its main is taken, beside a bare program
linked with nothing but the C library. What a program does after that
(connecting to the X server, opening its window, drawing) is not part of
it: tools/measure/startup_time.py times the whole start.

Prints the median and the least of each, and how many shared objects each
maps.

Usage: python3 tools/measure/load_time.py [--runs 41] [--tree x86_64]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from processes import sdl_libraries  # noqa: E402

BARE = r"""
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
int main(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  printf("%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec - atoll(getenv("LOAD_T0")));
  return 0;
}
"""


def needed(program):
    """The DT_NEEDED entries of an ELF file, in order."""
    out = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]


def bare_program(folder, name, libraries, bits):
    source = os.path.join(folder, "bare.c")
    with open(source, "w") as f:
        f.write(BARE)
    exe = os.path.join(folder, name)
    flags = ["-m32"] if bits == 32 else []
    links = ["-l:" + lib for lib in libraries if not lib.startswith(("libc.so", "ld-linux"))]
    subprocess.run(["gcc", "-O2", *flags, "-o", exe, source, "-Wl,--no-as-needed", *links], check=True)
    return exe


def objects(exe, env):
    out = subprocess.run(["ldd", exe], capture_output=True, text=True, env=env).stdout
    return sum(1 for line in out.splitlines() if "=>" in line or line.strip().startswith("/"))


def one_load(exe, env):
    run_env = dict(env, LOAD_T0=str(time.monotonic_ns()))
    out = subprocess.run([exe], capture_output=True, text=True, env=run_env, check=True).stdout
    return int(out) / 1e6


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runs", type=int, default=41, help="starts of each bare program (default 41)")
    ap.add_argument("--tree", default="x86_64", help="the built tree under build/ (default x86_64)")
    args = ap.parse_args()
    clock = os.path.join(ROOT, "build", args.tree, "src", "clock")
    if not os.path.exists(clock):
        sys.exit("%s is missing: scripts/build.sh %s" % (clock, args.tree))
    xclock = shutil.which("xclock")
    if xclock is None:
        sys.exit("xclock not found (Debian package x11-apps)")
    bits = 32 if open(clock, "rb").read(5)[4] == 1 else 64
    folder = tempfile.mkdtemp(prefix="load_time.")
    try:
        base = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
        programs = [("nothing (libc)", bare_program(folder, "bare_none", [], bits), base)]
        clock_bare = bare_program(folder, "bare_clock", needed(clock), bits)
        for sdl, env in sdl_libraries(clock):
            programs.append(("clock's libraries, " + sdl, clock_bare, dict(base, **env)))
            if sdl == "sdl12-compat":
                # sdl12-compat opens SDL2 only once SDL starts: its share apart.
                sdl2 = bare_program(folder, "bare_sdl2", ["libSDL2-2.0.so.0"], bits)
                programs.append(("SDL2, which sdl12-compat opens", sdl2, base))
        if bits == 64:
            programs.append(("xclock's libraries", bare_program(folder, "bare_xclock", needed(xclock), 64), base))
        times = {name: [] for name, _, _ in programs}
        for _ in range(args.runs):
            for name, exe, env in programs:
                times[name].append(one_load(exe, env))
        print("exec to main of a bare program, ms over %d starts (%s)" % (args.runs, args.tree))
        print("%-34s %8s %8s %8s" % ("linked with", "median", "least", "objects"))
        for name, exe, env in programs:
            values = times[name]
            print("%-34s %8.2f %8.2f %8d" % (name, statistics.median(values), min(values), objects(exe, env)))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
