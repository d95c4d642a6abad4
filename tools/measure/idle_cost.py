#!/usr/bin/env python3
"""What the clock costs while it sits idle, beside two references.

For each build and each SDL 1.2 asked for (by default the 64-bit and the
32-bit build, each on classic SDL and on sdl12-compat, the SDL 1.2 API over
SDL2 that a library path selects), one private Xvfb runs three programs side
by side for the same window of time, after a warm-up:

  clock   the clock of the build's tools tree (build/tools, build/tools-i386)
  floor   tools/floor from the same tree: the clock's own start-up and tick
          loop on its 480 x 180 window with nothing drawn, so on the same
          word size and the same SDL as the clock
  xclock  `xclock -update 1`, an X clock that repaints once a second

Which libSDL the clock and the floor mapped is read from /proc/PID/maps and
shown; a run that did not load the SDL it asked for stops with an error.

For each program it prints CPU seconds over the window (utime + stime from
/proc/PID/stat, all threads, in clock ticks), the same from the scheduler's
nanosecond run time (/proc/PID/task/*/schedstat, live threads) since ticks
are coarse for programs this quiet, CPU as % of one core, voluntary and
non-voluntary context switches per second (summed over /proc/PID/task/*),
peak RSS (VmHWM) and thread count; then the clock's ratios to the other two.
At the end, one line a build and SDL: the clock's and the floor's run time
in ms of CPU a second, and each build's sdl12-compat cost over its classic.

With --dpi N the server announces Xft.dpi N (as `xrdb` would), so that the
clock and the floor are shown at N / 96 times their size, and a fourth
program runs beside them: "clock 1x", the same clock kept at 1x with
OBJETOS_ESCALA=1, whose cost the scaled clock's is set against.

Usage: python3 tools/measure/idle_cost.py [--seconds 60] [--warmup 5] [--runs 1]
           [--tree tools] [--tree tools-i386] [--sdl classic] [--sdl sdl12-compat]
           [--dpi 192]

--runs N repeats each measurement with fresh processes and summarises the
clock/floor ratios. SDL's own settings in the environment (SDL_VIDEODRIVER,
SDL_RENDER_DRIVER, ...) reach the clock and the floor alike.

The trees are configured and built (the clock, the floor and the assets)
through CMakePresets.json. Every process started here is ended (SIGTERM,
then SIGKILL) on the way out, Ctrl+C included.
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLK_TCK = os.sysconf("SC_CLK_TCK")
TREES = ("tools", "tools-i386")

# The library path that selects each SDL, and which one a process mapped,
# are the end-to-end harness's.
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from checks import Failure  # noqa: E402
from processes import SDL12_COMPAT, elf_bits, loaded_sdl, sdl_libraries  # noqa: E402
from xlib import Display  # noqa: E402

# The clock needs no sound; the dummy driver keeps SDL from probing for one.
CLOCK_ENV = {"SDL_AUDIODRIVER": "dummy"}


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


def build_tree(tree):
    """Configures and builds the clock, the floor and the assets of a tools
    preset; returns the paths of the clock, its asset folder and the floor."""
    folder = os.path.join(ROOT, "build", tree)
    log_path = folder + ".log"
    os.makedirs(os.path.dirname(log_path), exist_ok=True)
    print(f"building {tree} (log in {os.path.relpath(log_path, ROOT)})", flush=True)
    with open(log_path, "w") as log:
        for cmd in (["cmake", "--preset", tree],
                    ["cmake", "--build", "--preset", tree, "-j", str(len(os.sched_getaffinity(0))),
                     "--target", "clock", "floor", "assets"]):
            if subprocess.run(cmd, cwd=ROOT, stdout=log, stderr=subprocess.STDOUT).returncode != 0:
                raise RuntimeError(f"{' '.join(cmd)} failed: see {log_path}")
    return (os.path.join(folder, "src", "clock"), os.path.join(folder, "assets"),
            os.path.join(folder, "tools", "floor", "floor"))


def sdl_env(sdl, program):
    """The library path that makes the program load the given SDL 1.2: the
    user's own, with sdl12-compat's folder put first or taken out."""
    envs = dict(sdl_libraries(program))
    if sdl not in envs:
        raise RuntimeError(f"sdl12-compat is missing in {SDL12_COMPAT[elf_bits(program)]}: run scripts/setup.sh")
    return envs[sdl]


def start_xvfb(log):
    """Starts Xvfb on a free display it picks itself; returns (process, ':N')."""
    rfd, wfd = os.pipe()
    # -noreset: SDL opens and closes a probe connection before its real one;
    # were that the only client, the server would reset and turn away the
    # programs starting beside it.
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(wfd,), stdout=log, stderr=log, start_new_session=True)
    os.close(wfd)
    number = b""
    deadline = time.monotonic() + 15
    try:
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or proc.poll() is not None:
                raise RuntimeError("Xvfb did not report a display")
            if not select.select([rfd], [], [], 0.2)[0]:
                continue
            chunk = os.read(rfd, 16)
            if not chunk:
                raise RuntimeError("Xvfb closed the display pipe")
            number += chunk
    except BaseException:
        stop(proc, "Xvfb")
        raise
    finally:
        os.close(rfd)
    return proc, ":" + number.decode().strip()


def read(path):
    with open(path) as f:
        return f.read()


def cpu_ticks(pid):
    # comm may hold spaces and parentheses: the fields start after the last ')'.
    fields = read(f"/proc/{pid}/stat").rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


def status_field(text, name):
    for line in text.splitlines():
        if line.startswith(name + ":"):
            return line.split(":", 1)[1].split()[0]
    return None


def sample(pid):
    """One reading of a process; the per-thread sums cover live threads."""
    ticks = cpu_ticks(pid)
    vol = nonvol = run_ns = 0
    tasks = os.listdir(f"/proc/{pid}/task")
    for tid in tasks:
        try:
            st = read(f"/proc/{pid}/task/{tid}/status")
            vol += int(status_field(st, "voluntary_ctxt_switches"))
            nonvol += int(status_field(st, "nonvoluntary_ctxt_switches"))
            run_ns += int(read(f"/proc/{pid}/task/{tid}/schedstat").split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # the thread ended between the listing and the read
    st = read(f"/proc/{pid}/status")
    return {
        "t": time.monotonic(), "ticks": ticks, "vol": vol, "nonvol": nonvol,
        "run_ns": run_ns, "threads": int(status_field(st, "Threads")),
        "hwm_kb": int(status_field(st, "VmHWM") or 0),
    }


def stop(proc, name, grace=3.0):
    if proc is None or proc.poll() is not None:
        return
    try:
        proc.terminate()
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        print(f"{name} ignored SIGTERM for {grace:.0f} s: killing it", file=sys.stderr)
        proc.kill()
        proc.wait()
    except ProcessLookupError:
        pass


def ratio(a, b):
    return a / b if b > 0 else None


def fmt(r):
    return "n/a" if r is None else f"{r:.2f}"


def check_sdl(procs, sdl):
    """The clock and the floor mapped the SDL 1.2 asked for; returns its path."""
    seen = {}
    for name in ("clock", "floor"):
        try:
            seen[name] = loaded_sdl(procs[name].pid)
        except Failure as e:
            raise RuntimeError(f"{name}: {e}") from None
        if seen[name][0] != sdl:
            raise RuntimeError(f"{name} loaded {seen[name][0]} SDL ({seen[name][1]}), not {sdl}")
    return seen["clock"][1]


def measure(args, build, sdl):
    """One set of fresh processes on the given SDL, one window; returns
    (rows, Xvfb CPU s, path of the libSDL the clock and the floor mapped)."""
    clock_bin, assets, floor_bin = build
    sdl_extra = dict(CLOCK_ENV, **sdl_env(sdl, clock_bin))
    logdir = tempfile.mkdtemp(prefix="idle_cost.")
    xvfb = None
    procs = {}  # name -> Popen, in start order
    try:
        with open(os.path.join(logdir, "xvfb.log"), "w") as log:
            xvfb, display = start_xvfb(log)
        base = dict(os.environ, DISPLAY=display)
        base.pop("XAUTHORITY", None)
        runs = [
            ("clock", [clock_bin], assets, sdl_extra),
            ("floor", [floor_bin], logdir, sdl_extra),
            ("xclock", ["xclock", "-update", "1"], logdir, {}),
        ]
        if args.dpi:
            x = Display(display)
            x.set_resources("Xft.dpi:\t%s\n" % args.dpi)
            x.close()
            runs.append(("clock 1x", [clock_bin], assets, dict(sdl_extra, OBJETOS_ESCALA="1")))
        for name, cmd, cwd, extra in runs:
            with open(os.path.join(logdir, name + ".log"), "w") as log:
                procs[name] = subprocess.Popen(cmd, cwd=cwd, env=dict(base, **extra),
                                               stdin=subprocess.DEVNULL, stdout=log,
                                               stderr=subprocess.STDOUT, start_new_session=True)

        def check_alive():
            if xvfb.poll() is not None:
                raise RuntimeError(f"Xvfb exited early with status {xvfb.returncode}")
            for name, p in procs.items():
                if p.poll() is not None:
                    tail = read(os.path.join(logdir, name + ".log"))[-2000:]
                    raise RuntimeError(f"{name} exited early with status {p.returncode}:\n{tail}")

        print(f"Xvfb on {display}; warm-up {args.warmup:g} s, window {args.seconds:g} s", flush=True)
        time.sleep(args.warmup)
        check_alive()
        library = check_sdl(procs, sdl)
        x0 = cpu_ticks(xvfb.pid)
        first = {name: sample(p.pid) for name, p in procs.items()}
        last = dict(first)
        max_threads = {name: s["threads"] for name, s in first.items()}
        end = time.monotonic() + args.seconds
        # Sampling once a second catches a thread that comes and goes within
        # the window; the readings themselves cost the measured programs nothing.
        while True:
            left = end - time.monotonic()
            if left <= 0:
                break
            time.sleep(min(1.0, left))
            check_alive()
            for name, p in procs.items():
                last[name] = sample(p.pid)
                max_threads[name] = max(max_threads[name], last[name]["threads"])
        x1 = cpu_ticks(xvfb.pid)
    finally:
        # A second Ctrl+C must not cut the ending of the children short.
        old_int = signal.signal(signal.SIGINT, signal.SIG_IGN)
        old_term = signal.signal(signal.SIGTERM, signal.SIG_IGN)
        for name, p in reversed(list(procs.items())):
            stop(p, name)
        stop(xvfb, "Xvfb")
        shutil.rmtree(logdir, ignore_errors=True)
        signal.signal(signal.SIGINT, old_int)
        signal.signal(signal.SIGTERM, old_term)

    rows = {}
    for name in procs:
        a, b = first[name], last[name]
        secs = b["t"] - a["t"]
        cpu = (b["ticks"] - a["ticks"]) / CLK_TCK
        run = (b["run_ns"] - a["run_ns"]) / 1e9
        rows[name] = {
            "secs": secs, "cpu": cpu, "run": run, "pct": 100 * cpu / secs,
            "pct_run": 100 * run / secs,
            "vol": (b["vol"] - a["vol"]) / secs, "nonvol": (b["nonvol"] - a["nonvol"]) / secs,
            "hwm": b["hwm_kb"] / 1024, "threads": b["threads"], "max_threads": max_threads[name],
        }
    return rows, (x1 - x0) / CLK_TCK, library


def report(rows, xvfb_cpu, warmup, library):
    window = rows["clock"]["secs"]
    print()
    print(f"Idle cost over {window:.1f} s (after {warmup:g} s warm-up), Xvfb 1024x768x24, "
          f"clock tick {CLK_TCK} Hz")
    print(f"clock and floor loaded {library}")
    print(f"clock env: {' '.join(f'{k}={v}' for k, v in CLOCK_ENV.items())}, the library path "
          f"selecting that SDL (floor the same); xclock: default env")
    head = (f"{'program':<8} {'CPU s':>7} {'CPU %':>7} {'run s':>8} {'run %':>7} "
            f"{'vol/s':>8} {'nonvol/s':>9} {'VmHWM MiB':>10} {'threads':>8}")
    print(head)
    print("-" * len(head))
    for name, r in rows.items():
        threads = str(r["threads"])
        if r["max_threads"] != r["threads"]:
            threads += f"({r['max_threads']})"
        print(f"{name:<8} {r['cpu']:>7.2f} {r['pct']:>6.3f}% {r['run']:>8.3f} {r['pct_run']:>6.3f}% "
              f"{r['vol']:>8.1f} {r['nonvol']:>9.2f} {r['hwm']:>10.1f} {threads:>8}")
    print(f"(Xvfb itself, serving all three: {xvfb_cpu:.2f} CPU s)")
    print(f"CPU s / %: utime+stime, all threads, in ticks of {1 / CLK_TCK:g} s (so +-{2 / CLK_TCK:g} s "
          f"per figure); run s / %: scheduler run time in ns, live threads; vol/s: voluntary "
          f"context switches (wake-ups) per second; threads: at the end (most seen, if more)")
    print()
    c = rows["clock"]
    print(f"{'ratio':<14} {'CPU (ticks)':>11} {'CPU (run)':>10} {'wake-ups':>9} {'extra run ms/s':>15}")
    for other in [name for name in ("floor", "xclock", "clock 1x") if name in rows]:
        o = rows[other]
        extra = 1000 * (c["run"] - o["run"]) / c["secs"]
        print(f"{'clock/' + other:<14} {fmt(ratio(c['cpu'], o['cpu'])):>11} "
              f"{fmt(ratio(c['run'], o['run'])):>10} {fmt(ratio(c['vol'], o['vol'])):>9} {extra:>15.3f}")


def summary(results):
    """The clock/floor ratios of every run, with their median and spread."""
    def line(label, values):
        values = [v for v in values if v is not None]
        if not values:
            return f"{label:<22} n/a"
        listed = " ".join(f"{v:.2f}" for v in values)
        return (f"{label:<22} median {statistics.median(values):.2f}  min {min(values):.2f}  "
                f"max {max(values):.2f}   [{listed}]")
    print()
    print(f"clock/floor over {len(results)} runs")
    print(line("CPU (ticks)", [ratio(r["clock"]["cpu"], r["floor"]["cpu"]) for r in results]))
    print(line("CPU (run)", [ratio(r["clock"]["run"], r["floor"]["run"]) for r in results]))
    print(line("wake-ups", [ratio(r["clock"]["vol"], r["floor"]["vol"]) for r in results]))
    extra = [1000 * (r["clock"]["run"] - r["floor"]["run"]) / r["clock"]["secs"] for r in results]
    print(line("extra run ms/s", extra))
    if all("clock 1x" in r for r in results):
        print(line("clock/clock 1x (run)", [ratio(r["clock"]["run"], r["clock 1x"]["run"]) for r in results]))


def ms_per_s(rows, name):
    return 1000 * rows[name]["run"] / rows[name]["secs"]


def overview(measured):
    """One line a build and SDL (medians over the runs), then each build's
    sdl12-compat cost over its classic one."""
    print()
    print("Idle cost, run time in ms of CPU a second (median over the runs)")
    head = (f"{'tree':<11} {'SDL':<13} {'clock':>7} {'floor':>7} {'clock/floor':>12} "
            f"{'clock threads':>14} {'clock VmHWM MiB':>16}")
    print(head)
    print("-" * len(head))
    clock_cost = {}
    for (tree, sdl), results in measured.items():
        clock = statistics.median(ms_per_s(r, "clock") for r in results)
        floor = statistics.median(ms_per_s(r, "floor") for r in results)
        threads = max(r["clock"]["max_threads"] for r in results)
        hwm = max(r["clock"]["hwm"] for r in results)
        clock_cost[tree, sdl] = clock
        print(f"{tree:<11} {sdl:<13} {clock:>7.2f} {floor:>7.2f} {fmt(ratio(clock, floor)):>12} "
              f"{threads:>14} {hwm:>16.1f}")
        if all("clock 1x" in r for r in results):
            one = statistics.median(ms_per_s(r, "clock 1x") for r in results)
            print(f"{'':<11} {'':<13} the clock kept at 1x beside it: {one:.2f}; scaled / 1x "
                  f"{fmt(ratio(clock, one))}")
    for tree in dict.fromkeys(tree for tree, _ in measured):
        if (tree, "classic") in clock_cost and (tree, "sdl12-compat") in clock_cost:
            print(f"{tree}: the clock on sdl12-compat costs "
                  f"{fmt(ratio(clock_cost[tree, 'sdl12-compat'], clock_cost[tree, 'classic']))} "
                  f"times its cost on classic SDL")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--seconds", type=float, default=60.0, help="measured window (default 60)")
    ap.add_argument("--warmup", type=float, default=5.0, help="seconds before the window (default 5)")
    ap.add_argument("--tree", action="append", choices=TREES,
                    help="tools preset to build and measure, repeatable (default both)")
    ap.add_argument("--sdl", action="append", choices=("classic", "sdl12-compat"),
                    help="SDL 1.2 to run the clock and the floor on, repeatable (default both)")
    ap.add_argument("--dpi", help="the server's Xft.dpi; adds the clock kept at 1x beside the others")
    ap.add_argument("--runs", type=int, default=1,
                    help="fresh sets of processes, one after another, with a summary (default 1)")
    args = ap.parse_args()
    trees = args.tree or list(TREES)
    sdls = args.sdl or ["classic", "sdl12-compat"]

    for tool in ("Xvfb", "xclock", "cmake"):
        if shutil.which(tool) is None:
            hint = " (Debian package x11-apps)" if tool == "xclock" else ""
            sys.exit(f"{tool} not found{hint}")

    signal.signal(signal.SIGINT, on_signal)
    signal.signal(signal.SIGTERM, on_signal)
    measured = {}  # (tree, sdl) -> rows of every run
    try:
        builds = {tree: build_tree(tree) for tree in trees}
        for tree in trees:
            for sdl in sdls:
                results = measured.setdefault((tree, sdl), [])
                for n in range(args.runs):
                    print(f"\n=== {tree} on {sdl}" + (f", run {n + 1} of {args.runs}" if args.runs > 1 else ""))
                    rows, xvfb_cpu, library = measure(args, builds[tree], sdl)
                    report(rows, xvfb_cpu, args.warmup, library)
                    results.append(rows)
                if args.runs > 1:
                    summary(results)
    except Interrupted as e:
        print(f"\ninterrupted by {e}: stopped", file=sys.stderr)
        return 130
    except RuntimeError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    overview(measured)
    return 0


if __name__ == "__main__":
    sys.exit(main())
