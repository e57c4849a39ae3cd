#!/usr/bin/env python3
"""Times the interpreter on the generated workloads at N and 10N, beside a `wc -l` floor and two
yardsticks, and its start-up beside /bin/true.

Usage: run.py SCRIPTER [--runs 9] [--out bench/out] [--workload NAME ...] [--scales 1,10]
              [--colliding-names TOOL] [--baseline OTHER_SCRIPTER] [--startup-runs 300]
              [--least-work LEAST_WORK] [--mawk-runs 3]
       run.py SCRIPTER --check --least-work LEAST_WORK [--colliding-names TOOL] [--out DIR]

For each workload and size: the median wall time of the runs after one warm-up, ns per line,
the growth from N to 10N, peak RSS (GNU time's maximum resident set size of the interpreter
alone) and its ratio to the file's size, user and sys time, and the ratio to `wc -l` on the same
file. Sizes are in MB of 10^6 bytes, the script's and the RSS alike. Every program runs on the
same files in the same run, taking turns run by run, so that a drift of the machine's speed falls
on all of them alike:
- --baseline: another build of the interpreter; the ratio of the two is reported.
- the yardsticks: LEAST_WORK (bench/least_work.cpp, which does only what each line needs) and
  the language in awk run by /usr/bin/mawk (bench/scripter.awk, what a user would write
  instead); the interpreter's time is reported as a ratio to each. mawk takes seconds where the
  others take a tenth of one, so it is timed --mawk-runs times, in turns spread among the
  others'. Either is skipped, and says so, when missing.
The warm-up run of the interpreter and of each yardstick writes its standard output to a file,
and the run stops when a yardstick's bytes differ from the interpreter's; the baseline's are not
compared, since an older build may write otherwise. The timed runs write to /dev/null. Needs GNU
time (Debian's package `time`); the start-up figure needs perf (Debian's `linux-perf`).

--check times nothing: it runs the interpreter and both yardsticks once on every workload at
N/20 and fails when their standard output differs; with mawk missing it checks the least-work
program alone and exits with status 77, which ctest reports as skipped.
"""
import argparse
import dataclasses
import fractions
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
MAWK = "/usr/bin/mawk"
AWK_SCRIPT = os.path.join(HERE, "scripter.awk")
CHECK_SCALE = fractions.Fraction(1, 20)
CHECK_TIMEOUT = 120  # seconds for one program on one small workload, sanitizers included
SKIPPED = 77  # the status ctest takes for a skipped test
STARTUP_SCRIPT = 'set x = 5\nadd x 3\nset s = "ab"\nadd s "cd"\ndump\n'


@dataclasses.dataclass
class Program:
    name: str  # in messages, and its captured output's file name
    command: list
    runs: int  # timed runs after the warm-up
    compared: bool  # whether its standard output must equal the interpreter's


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
    least_work: Optional[Measurement]
    mawk: Optional[Measurement]
    growth: Optional[float] = None  # the last size over the first, on the last size's row


def timed(command, folder, output=os.devnull):
    """Runs command in folder under GNU time, which reports the peak RSS of the command alone
    (a child forked from this Python process would count the pages it shares with Python);
    its standard output goes to the file `output`."""
    report = os.path.join(folder, "rss")
    wrapped = [GNU_TIME, "-f", "%M %U %S", "-o", report] + command
    with open(output, "wb") as sink:
        start = time.perf_counter()
        status = subprocess.call(wrapped, cwd=folder, stdout=sink, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    with open(report) as f:
        rss, user, system = f.read().split()[-3:]
    return Sample(wall, float(user), float(system), int(rss), status)


def output_file(folder, program):
    return os.path.join(folder, f"{program.name}.out")


def first_difference(path, other):
    """The offset of the first byte at which the two files differ, or None when they are equal."""
    with open(path, "rb") as a, open(other, "rb") as b:
        offset = 0
        while True:
            x, y = a.read(1 << 20), b.read(1 << 20)
            if x != y:
                return offset + next((i for i, (p, q) in enumerate(zip(x, y)) if p != q),
                                     min(len(x), len(y)))
            if not x:
                return None
            offset += len(x)


def line_at(path, offset):
    """The 1-based number and the text of the line that holds byte `offset` of the file."""
    with open(path, "rb") as f:
        text = f.read()
    start = text.rfind(b"\n", 0, offset) + 1
    end = text.find(b"\n", offset)
    return text.count(b"\n", 0, start) + 1, text[start:end if end >= 0 else len(text)]


def check_outputs(programs, folder):
    """Stops the run, loudly, when a compared program's captured standard output differs from
    the first program's (the interpreter's); removes the captures when all agree."""
    reference = output_file(folder, programs[0])
    compared = [p for p in programs[1:] if p.compared]
    for program in compared:
        mine = output_file(folder, program)
        offset = first_difference(reference, mine)
        if offset is not None:
            number, expected = line_at(reference, offset)
            _, written = line_at(mine, offset)
            raise SystemExit(
                f"FAIL: in {folder}, {program.name}'s standard output differs from "
                f"{programs[0].name}'s from byte {offset}, in line {number}: {programs[0].name} "
                f"wrote {expected[:200]!r}, {program.name} {written[:200]!r}. Both are kept: "
                f"{reference} and {mine}")
    for program in [programs[0]] + compared:
        os.remove(output_file(folder, program))


def timed_turns(program, runs):
    """The turns, of 1 to runs, in which a program timed program.runs times takes part, spread
    among them."""
    return {1 + j * runs // program.runs for j in range(program.runs)}


def measure(programs, folder, runs):
    """Times each program after a warm-up, the programs taking turns, so that a drift of the
    machine's speed falls on all of them alike; a Measurement for each program. The warm-up
    writes the outputs that are compared with the first program's."""
    samples = [[] for _ in programs]
    turns = [timed_turns(program, runs) for program in programs]
    for turn in range(runs + 1):  # the first turn warms the page cache
        for program, taken, timed_in in zip(programs, samples, turns):
            if turn > 0 and turn not in timed_in:
                continue
            captured = turn == 0 and (program.compared or program is programs[0])
            sample = timed(program.command, folder,
                           output_file(folder, program) if captured else os.devnull)
            if sample.status != 0:
                raise SystemExit(f"{program.command} exited with status {sample.status} in "
                                 f"{folder}")
            if turn > 0:
                taken.append(sample)
        if turn == 0:
            check_outputs(programs, folder)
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


def print_table(rows, baseline, least_work, mawk):
    print(f"{'workload':16} {'size':>4} {'lines':>9} {'MB':>7} {'median s':>9} {'ns/line':>8} "
          f"{'user s':>7} {'sys s':>6} {'RSS MB':>7} {'RSS/file':>8} {'x wc -l':>8} {'growth':>7}"
          + (f" {'base s':>8} {'x base':>7} {'base RSS':>8}" if baseline else "")
          + (f" {'least s':>8} {'x least':>8}" if least_work else "")
          + (f" {'mawk s':>8} {'x mawk':>7}" if mawk else ""))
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
        if row.least_work:
            line += f" {row.least_work.wall:>8.3f} {run.wall / row.least_work.wall:>8.2f}"
        if row.mawk:
            line += f" {row.mawk.wall:>8.3f} {run.wall / row.mawk.wall:>7.3f}"
        print(line)


def yardsticks(least_work):
    """The yardsticks that can run, as (name, command) pairs, and a note for each one missing."""
    found, notes = [], []
    if least_work:
        found.append(("least_work", [least_work]))
    else:
        notes.append("least-work: skipped, no --least-work given (the build's least_work target)")
    if os.access(MAWK, os.X_OK):
        found.append(("mawk", [MAWK, "-f", AWK_SCRIPT]))
    else:
        notes.append(f"mawk: skipped, {MAWK} is missing (apt-get install mawk)")
    return found, notes


def check(scripter, least_work, out, colliding_names):
    """Runs the interpreter and the yardsticks once on every workload at CHECK_SCALE; the exit
    status: 0 when every output agrees, SKIPPED when mawk is missing but the rest agree."""
    found, notes = yardsticks(least_work)
    programs = [Program("scripter", [scripter], 0, True)] + [
        Program(name, command, 0, True) for name, command in found]
    for workload in generate.WORKLOADS:
        folder = generate.write(out, workload, CHECK_SCALE, colliding_names)
        for program in programs:
            with open(output_file(folder, program), "wb") as sink:
                try:
                    status = subprocess.run(program.command, cwd=folder, stdout=sink,
                                            stderr=subprocess.DEVNULL,
                                            timeout=CHECK_TIMEOUT).returncode
                except subprocess.TimeoutExpired:
                    raise SystemExit(f"FAIL: {program.name} took more than {CHECK_TIMEOUT} s "
                                     f"in {folder}")
            if status != 0:
                raise SystemExit(f"FAIL: {program.name} exited with status {status} in {folder}")
        check_outputs(programs, folder)
        print(f"{os.path.basename(folder)}: " + ", ".join(p.name for p in programs)
              + " wrote the same standard output")
    for note in notes:
        print(note)
    return SKIPPED if notes else 0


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
    parser.add_argument("--least-work", help="the least-work program, a yardstick")
    parser.add_argument("--mawk-runs", type=int, default=3,
                        help="the timed runs of the awk yardstick, which is slow")
    parser.add_argument("--check", action="store_true",
                        help="time nothing: check that the yardsticks' output is the interpreter's")
    args = parser.parse_args()
    scripter = os.path.abspath(args.scripter)
    least_work = os.path.abspath(args.least_work) if args.least_work else None
    if args.check:
        sys.exit(check(scripter, least_work, args.out, args.colliding_names))
    if not os.access(GNU_TIME, os.X_OK):
        raise SystemExit(f"{GNU_TIME} is missing: install GNU time (apt-get install time)")
    baseline = os.path.abspath(args.baseline) if args.baseline else None
    chosen = args.workload or list(generate.WORKLOADS) + ["startup"]
    scales = [int(scale) for scale in args.scales.split(",")]
    found, notes = yardsticks(least_work)
    mawk_runs = max(1, min(args.mawk_runs, args.runs))
    programs = ([Program("scripter", [scripter], args.runs, True),
                 Program("wc", ["wc", "-l", "test.script"], args.runs, False)]
                + ([Program("baseline", [baseline], args.runs, False)] if baseline else [])
                + [Program(name, command, mawk_runs if name == "mawk" else args.runs, True)
                   for name, command in found])

    rows = []
    for workload in (w for w in chosen if w != "startup"):
        for scale in scales:
            folder = generate.write(args.out, workload, scale, args.colliding_names)
            script = os.path.join(folder, "test.script")
            with open(script, "rb") as f:
                lines = f.read().count(b"\n") + 1
            measured = dict(zip((p.name for p in programs), measure(programs, folder, args.runs)))
            rows.append(Row(workload, generate.scale_name(scale), lines, os.path.getsize(script),
                            measured["scripter"], measured["wc"], measured.get("baseline"),
                            measured.get("least_work"), measured.get("mawk")))
        if len(scales) > 1:
            rows[-1].growth = rows[-1].run.wall / rows[-len(scales)].run.wall

    if rows:
        names = [name for name, _ in found]
        print_table(rows, baseline, "least_work" in names, "mawk" in names)
        if found:
            print("standard output: " + ", ".join(["scripter"] + names)
                  + " wrote the same bytes on every workload")
        if "mawk" in names and mawk_runs < args.runs:
            print(f"mawk: the median of {mawk_runs} timed runs, not {args.runs}, since it is slow; "
                  "its runs are spread among the others' turns")
        for note in notes:
            print(note)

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
