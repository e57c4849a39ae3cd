#!/usr/bin/env python3
"""Times the interpreter on the generated workloads at N and 10N, beside a `wc -l` floor.

Usage: run.py SCRIPTER [--runs 5] [--out bench/out]

For each workload and size: the median wall time of the runs after one warm-up, ns per line,
the growth from N to 10N, peak RSS, user and sys time, and the ratio to `wc -l` on the same file.
Standard output of every run goes to /dev/null. Needs GNU time (Debian's package `time`).
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402


def timed(command, folder):
    """Runs command in folder; returns (wall seconds, user, sys, peak RSS in KiB, status).

    GNU time starts the command and reports its peak RSS: a child forked from this Python
    process would count the pages it shares with Python in its own peak."""
    report = os.path.join(folder, "rss")
    wrapped = ["/usr/bin/time", "-f", "%M %U %S", "-o", report] + command
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        status = subprocess.call(wrapped, cwd=folder, stdout=sink, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    with open(report) as f:
        rss, user, system = f.read().split()[-3:]
    return wall, float(user), float(system), int(rss), status


def measure(command, folder, runs):
    timed(command, folder)  # warm-up: the file is in the page cache afterwards
    samples = [timed(command, folder) for _ in range(runs)]
    if any(sample[4] != 0 for sample in samples):
        raise SystemExit(f"{command} failed in {folder}")
    median = lambda i: statistics.median(sample[i] for sample in samples)  # noqa: E731
    return {"wall": median(0), "user": median(1), "sys": median(2),
            "rss_kib": max(sample[3] for sample in samples)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scripter")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--out", default=os.path.join(HERE, "out"))
    parser.add_argument("--workload", choices=sorted(generate.WORKLOADS), action="append")
    args = parser.parse_args()
    scripter = os.path.abspath(args.scripter)

    rows = []
    for workload in args.workload or generate.WORKLOADS:
        per_line = {}
        for scale in (1, 10):
            folder = generate.write(args.out, workload, scale)
            script = os.path.join(folder, "test.script")
            size = os.path.getsize(script)
            with open(script, "rb") as f:
                lines = f.read().count(b"\n") + 1
            run = measure([scripter], folder, args.runs)
            floor = measure(["wc", "-l", "test.script"], folder, args.runs)
            per_line[scale] = run["wall"]
            rows.append((workload, f"{scale}N", lines, size, run, floor))
        rows[-1] += (per_line[10] / per_line[1],)
        rows[-2] += (None,)

    print(f"{'workload':16} {'size':>4} {'lines':>9} {'MB':>7} {'median s':>9} {'ns/line':>8} "
          f"{'user s':>7} {'sys s':>6} {'RSS MB':>7} {'RSS/file':>8} {'x wc -l':>8} {'growth':>7}")
    for workload, scale, lines, size, run, floor, growth in rows:
        print(f"{workload:16} {scale:>4} {lines:>9} {size / 1e6:>7.1f} {run['wall']:>9.3f} "
              f"{run['wall'] / lines * 1e9:>8.1f} {run['user']:>7.3f} {run['sys']:>6.3f} "
              f"{run['rss_kib'] / 1024:>7.1f} {run['rss_kib'] * 1024 / size:>8.2f} "
              f"{run['wall'] / floor['wall']:>8.1f} "
              f"{'' if growth is None else f'{growth:.1f}x':>7}")


if __name__ == "__main__":
    main()
