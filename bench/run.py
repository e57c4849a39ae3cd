#!/usr/bin/env python3
"""Times the interpreter on the generated workloads at N and 10N, beside a `wc -l` floor, and
its start-up beside /bin/true.

Usage: run.py SCRIPTER [--runs 9] [--out bench/out] [--workload NAME ...] [--scales 1,10]
              [--colliding-names TOOL] [--baseline OTHER_SCRIPTER] [--startup-runs 300]

For each workload and size: the median wall time of the runs after one warm-up, ns per line,
the growth from N to 10N, peak RSS (GNU time's maximum resident set size of the interpreter
alone) and its ratio to the file's size, user and sys time, and the ratio to `wc -l` on the same
file. Sizes are in MB of 10^6 bytes, the script's and the RSS alike. With --baseline, another
build of the program runs on the same files in the same run, and the ratio of the two is
reported; the builds and `wc -l` take turns run by run. Standard output of every run goes to
/dev/null. Needs GNU time (Debian's package `time`); the start-up figure needs perf (Debian's
`linux-perf`).
"""
import argparse
import dataclasses
import os
import shutil
import statistics
import subprocess
import sys
import time
from typing import Optional

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402

GNU_TIME = "/usr/bin/time"
STARTUP_SCRIPT = 'set x = 5\nadd x 3\nset s = "ab"\nadd s "cd"\ndump\n'


@dataclasses.dataclass
class Sample:
    wall: float  # seconds
    user: float
    sys: float
    rss_kib: int
    status: int


@dataclasses.dataclass
class Measurement:
    wall: float  # the median of the runs
    user: float
    sys: float
    rss_kib: int  # the largest of the runs


@dataclasses.dataclass
class Row:
    workload: str
    scale: str
    lines: int
    size: int
    run: Measurement
    floor: Measurement
    baseline: Optional[Measurement]
    growth: Optional[float] = None  # the last size over the first, on the last size's row


def timed(command, folder):
    """Runs command in folder under GNU time, which reports the peak RSS of the command alone
    (a child forked from this Python process would count the pages it shares with Python)."""
    report = os.path.join(folder, "rss")
    wrapped = [GNU_TIME, "-f", "%M %U %S", "-o", report] + command
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        status = subprocess.call(wrapped, cwd=folder, stdout=sink, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    with open(report) as f:
        rss, user, system = f.read().split()[-3:]
    return Sample(wall, float(user), float(system), int(rss), status)


def measure(commands, folder, runs):
    """Times each command `runs` times after a warm-up, the commands taking turns, so that a
    drift of the machine's speed falls on all of them alike; a Measurement for each command."""
    samples = [[] for _ in commands]
    for turn in range(runs + 1):  # the first turn warms the page cache
        for command, taken in zip(commands, samples):
            sample = timed(command, folder)
            if sample.status != 0:
                raise SystemExit(f"{command} exited with status {sample.status} in {folder}")
            if turn > 0:
                taken.append(sample)
    return [Measurement(
        wall=statistics.median(s.wall for s in taken),
        user=statistics.median(s.user for s in taken),
        sys=statistics.median(s.sys for s in taken),
        rss_kib=max(s.rss_kib for s in taken)) for taken in samples]


def task_clock_ms(command, folder, runs):
    """The mean CPU time of one run of command, in milliseconds, as perf counts it."""
    result = subprocess.run(
        ["perf", "stat", "-x,", "-e", "task-clock", "-r", str(runs), "--"] + command,
        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    for line in result.stderr.splitlines():
        fields = line.split(",")
        if len(fields) > 2 and fields[2].startswith("task-clock"):
            return float(fields[0])
    raise SystemExit(f"perf stat printed no task-clock for {command}: {result.stderr}")


def startup(scripters, out, runs):
    """CPU time of a five-line script beside /bin/true, in rounds that take turns, so that both
    see the same machine; the medians of the rounds."""
    folder = os.path.join(out, "startup")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "test.script"), "w") as script:
        script.write(STARTUP_SCRIPT)
    commands = [["/bin/true"]] + [[s] for s in scripters]
    rounds = {i: [] for i in range(len(commands))}
    for _ in range(5):
        for i, command in enumerate(commands):
            rounds[i].append(task_clock_ms(command, folder, runs // 5))
    return [statistics.median(rounds[i]) for i in range(len(commands))]


def print_table(rows, baseline):
    print(f"{'workload':16} {'size':>4} {'lines':>9} {'MB':>7} {'median s':>9} {'ns/line':>8} "
          f"{'user s':>7} {'sys s':>6} {'RSS MB':>7} {'RSS/file':>8} {'x wc -l':>8} {'growth':>7}"
          + (f" {'base s':>8} {'x base':>7} {'base RSS':>8}" if baseline else ""))
    for row in rows:
        run = row.run
        line = (f"{row.workload:16} {row.scale:>4} {row.lines:>9} {row.size / 1e6:>7.1f} "
                f"{run.wall:>9.3f} {run.wall / row.lines * 1e9:>8.1f} {run.user:>7.3f} "
                f"{run.sys:>6.3f} {run.rss_kib * 1024 / 1e6:>7.1f} {run.rss_kib * 1024 / row.size:>8.2f} "
                f"{run.wall / row.floor.wall:>8.1f} "
                f"{'' if row.growth is None else f'{row.growth:.1f}x':>7}")
        if row.baseline:
            line += (f" {row.baseline.wall:>8.3f} {run.wall / row.baseline.wall:>7.2f} "
                     f"{row.baseline.rss_kib * 1024 / 1e6:>8.1f}")
        print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scripter")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--out", default=os.path.join(HERE, "out"))
    parser.add_argument("--workload", choices=sorted(generate.WORKLOADS) + ["startup"],
                        action="append")
    parser.add_argument("--colliding-names")
    parser.add_argument("--baseline", help="another build to time on the same files")
    parser.add_argument("--startup-runs", type=int, default=300)
    parser.add_argument("--scales", default="1,10",
                        help="the sizes to run, as multiples of N (the growth is last over first)")
    args = parser.parse_args()
    if not os.access(GNU_TIME, os.X_OK):
        raise SystemExit(f"{GNU_TIME} is missing: install GNU time (apt-get install time)")
    scripter = os.path.abspath(args.scripter)
    baseline = os.path.abspath(args.baseline) if args.baseline else None
    chosen = args.workload or list(generate.WORKLOADS) + ["startup"]
    scales = [int(scale) for scale in args.scales.split(",")]

    rows = []
    for workload in (w for w in chosen if w != "startup"):
        for scale in scales:
            folder = generate.write(args.out, workload, scale, args.colliding_names)
            script = os.path.join(folder, "test.script")
            with open(script, "rb") as f:
                lines = f.read().count(b"\n") + 1
            commands = [[scripter], ["wc", "-l", "test.script"]] + ([[baseline]] if baseline else [])
            run, floor, *other = measure(commands, folder, args.runs)
            rows.append(Row(workload, f"{scale}N", lines, os.path.getsize(script), run, floor,
                            other[0] if other else None))
        if len(scales) > 1:
            rows[-1].growth = rows[-1].run.wall / rows[-len(scales)].run.wall

    if rows:
        print_table(rows, baseline)

    if "startup" in chosen:
        if shutil.which("perf") is None:
            print("startup: skipped, perf is missing (apt-get install linux-perf)")
            return
        scripters = [scripter] + ([baseline] if baseline else [])
        true_ms, *scripter_ms = startup(scripters, args.out, args.startup_runs)
        print(f"startup: a five-line script costs {scripter_ms[0]:.3f} ms of CPU, /bin/true "
              f"{true_ms:.3f} ms: {scripter_ms[0] / true_ms:.2f}x"
              + (f"; the baseline {scripter_ms[1]:.3f} ms: {scripter_ms[1] / true_ms:.2f}x"
                 if baseline else ""))


if __name__ == "__main__":
    main()
