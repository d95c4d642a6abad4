#!/usr/bin/env python3
"""What the clock costs while it sits idle, beside two references.

One private Xvfb runs three programs side by side for the same window of
time, after a warm-up:

  clock   the clock, from <build>/src/clock, in <build>/assets
  floor   tools/floor/floor.cpp: the clock's bare tick loop (SDL_Delay(19)
          and SDL_PollEvent on a 480 x 180, 32 bpp window, video only)
  xclock  `xclock -update 1`, an X clock that repaints once a second

For each it prints CPU seconds over the window (utime + stime from
/proc/PID/stat, all threads, in clock ticks), the same from the scheduler's
nanosecond run time (/proc/PID/task/*/schedstat, live threads) since ticks
are coarse for programs this quiet, CPU as % of one core, voluntary and
non-voluntary context switches per second (summed over /proc/PID/task/*),
peak RSS (VmHWM) and thread count; then the clock's ratios to the other two.

Usage: python3 scripts/idle_cost.py [--seconds 60] [--warmup 5] [--build build/x86_64] [--runs 1]

The clock's surplus over the floor is a fraction of a millisecond a second,
about the run-to-run spread of the floor itself; --runs N repeats the whole
measurement with fresh processes and summarises the clock/floor ratios.

The floor is compiled with g++ into build/idle/floor when missing or older
than its source. Every process started here is ended (SIGTERM, then SIGKILL)
on the way out, Ctrl+C included.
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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLOOR_SRC = os.path.join(ROOT, "tools", "floor", "floor.cpp")
FLOOR_BIN = os.path.join(ROOT, "build", "idle", "floor")
CLK_TCK = os.sysconf("SC_CLK_TCK")

# The clock needs no sound; the dummy driver keeps SDL from probing for one.
CLOCK_ENV = {"SDL_AUDIODRIVER": "dummy"}


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


def build_floor():
    if os.path.exists(FLOOR_BIN) and os.path.getmtime(FLOOR_BIN) >= os.path.getmtime(FLOOR_SRC):
        return
    os.makedirs(os.path.dirname(FLOOR_BIN), exist_ok=True)
    sdl = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl"],
                         check=True, capture_output=True, text=True).stdout.split()
    cmd = ["g++", "-std=c++17", "-O2", "-Wall", "-Wextra", FLOOR_SRC, "-o", FLOOR_BIN] + sdl
    print("building floor:", " ".join(cmd))
    subprocess.run(cmd, check=True)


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


def measure(args, clock_bin, assets):
    """One set of fresh processes, one window; returns (rows, Xvfb CPU s)."""
    logdir = tempfile.mkdtemp(prefix="idle_cost.")
    xvfb = None
    procs = {}  # name -> Popen, in start order
    try:
        with open(os.path.join(logdir, "xvfb.log"), "w") as log:
            xvfb, display = start_xvfb(log)
        base = dict(os.environ, DISPLAY=display)
        base.pop("XAUTHORITY", None)
        runs = [
            ("clock", [clock_bin], assets, CLOCK_ENV),
            ("floor", [FLOOR_BIN], logdir, CLOCK_ENV),
            ("xclock", ["xclock", "-update", "1"], logdir, {}),
        ]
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
    return rows, (x1 - x0) / CLK_TCK


def report(rows, xvfb_cpu, warmup):
    window = rows["clock"]["secs"]
    print()
    print(f"Idle cost over {window:.1f} s (after {warmup:g} s warm-up), Xvfb 1024x768x24, "
          f"clock tick {CLK_TCK} Hz")
    print(f"clock env: {' '.join(f'{k}={v}' for k, v in CLOCK_ENV.items())} (floor the same); "
          f"xclock: default env")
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
    for other in ("floor", "xclock"):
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
    print(line("CPU (ticks)", [ratio(r["clock"]["cpu"], r["floor"]["cpu"]) for r, _ in results]))
    print(line("CPU (run)", [ratio(r["clock"]["run"], r["floor"]["run"]) for r, _ in results]))
    print(line("wake-ups", [ratio(r["clock"]["vol"], r["floor"]["vol"]) for r, _ in results]))
    extra = [1000 * (r["clock"]["run"] - r["floor"]["run"]) / r["clock"]["secs"] for r, _ in results]
    print(line("extra run ms/s", extra))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--seconds", type=float, default=60.0, help="measured window (default 60)")
    ap.add_argument("--warmup", type=float, default=5.0, help="seconds before the window (default 5)")
    ap.add_argument("--build", default="build/x86_64", help="clock build tree (default build/x86_64)")
    ap.add_argument("--runs", type=int, default=1,
                    help="fresh sets of processes, one after another, with a summary (default 1)")
    args = ap.parse_args()

    build = os.path.join(ROOT, args.build) if not os.path.isabs(args.build) else args.build
    clock_bin = os.path.join(build, "src", "clock")
    assets = os.path.join(build, "assets")
    for path in (clock_bin, os.path.join(assets, "reloj.jpg"), os.path.join(assets, "setam.ttf")):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build it with scripts/build.sh x86_64")
    for tool in ("Xvfb", "xclock", "g++", "pkg-config"):
        if shutil.which(tool) is None:
            hint = " (Debian package x11-apps)" if tool == "xclock" else ""
            sys.exit(f"{tool} not found{hint}")
    build_floor()

    signal.signal(signal.SIGINT, on_signal)
    signal.signal(signal.SIGTERM, on_signal)
    results = []
    try:
        for n in range(args.runs):
            if args.runs > 1:
                print(f"\n=== run {n + 1} of {args.runs}")
            rows, xvfb_cpu = measure(args, clock_bin, assets)
            report(rows, xvfb_cpu, args.warmup)
            results.append((rows, xvfb_cpu))
    except Interrupted as e:
        print(f"\ninterrupted by {e}: stopped", file=sys.stderr)
        return 130
    except RuntimeError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    if len(results) > 1:
        summary(results)
    return 0


if __name__ == "__main__":
    sys.exit(main())
