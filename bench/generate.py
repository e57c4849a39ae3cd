#!/usr/bin/env python3
"""Writes the benchmark scripts: one test.script per workload and size, in its own folder.

Usage: generate.py OUTDIR [--scale K]   (K multiplies the base size N; the runner uses 1 and 10)
"""
import argparse
import os
import random

# Lines of each workload at the base size N; the runner also makes 10N.
BASE = {
    "counter": 200_000,
    "many_variables": 165_000,  # 15,000 set lines, then 150,000 add lines
    "strings": 100_000,
    "trace": 150_000,
    "crlf": 150_000,
}

CHUNKS = ['"chunk of text"', '"more words here"', '" "', '"a, b and c"']


def counter(n, rng, out):
    for _ in range(n):
        out.append("add x 1")


def many_variables(n, rng, out):
    variables = n // 11
    for k in range(variables):
        out.append(f"set v{k} = {k}")
    for _ in range(n - variables):
        out.append(f"add v{rng.randrange(variables)} v{rng.randrange(variables)}")
    out.append("dump")


def strings(n, rng, out):
    names = [f"s{k}" for k in range(8)]
    for name in names:
        out.append(f'set {name} = ""')
    for _ in range(n - len(names)):
        out.append(f"add {rng.choice(names)} {rng.choice(CHUNKS)}")
    out.append("dump")


def mixed_line(rng, variables):
    kind = rng.randrange(10)
    k = rng.randrange(variables)
    if kind == 0:
        return "# a comment about the next few lines"
    if kind == 1:
        return ""
    if kind == 2:
        return f"set n{k} = {rng.randrange(-1000, 1000)}"
    if kind == 3:
        return f"set t{k} = {rng.choice(CHUNKS)}"
    if kind in (4, 5):
        return f"add n{k} {rng.randrange(1000)}"
    if kind == 6:
        return f"add n{k} n{rng.randrange(variables)}"
    if kind == 7:
        return f"add t{k} {rng.choice(CHUNKS)}"
    if kind == 8:
        return f"   add n{k} 7   "
    return f"add t{k} t{rng.randrange(variables)}" if rng.randrange(50) == 0 else f"add n{k} 1"


def define(variables, out):
    """Every variable that the mixed lines add to or from, so that no line stops the run."""
    for k in range(variables):
        out.append(f"set n{k} = {k}")
        out.append(f'set t{k} = "{k}"')


def trace(n, rng, out):
    out.append("debug on")
    define(1000, out)
    for _ in range(n - 2003):
        out.append(mixed_line(rng, 1000))
    out.append("debug off")
    out.append("dump")


def crlf(n, rng, out):
    define(1000, out)
    for _ in range(n - 2001):
        out.append(mixed_line(rng, 1000))
    out.append("dump")


WORKLOADS = {
    "counter": counter,
    "many_variables": many_variables,
    "strings": strings,
    "trace": trace,
    "crlf": crlf,
}


def write(outdir, workload, scale):
    rng = random.Random(12345)
    lines = []
    WORKLOADS[workload](BASE[workload] * scale, rng, lines)
    end = "\r\n" if workload == "crlf" else "\n"
    folder = os.path.join(outdir, f"{workload}-{scale}N")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "test.script"), "w", newline="") as script:
        script.write(end.join(lines) + end)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--workload", choices=sorted(WORKLOADS), action="append")
    args = parser.parse_args()
    for workload in args.workload or WORKLOADS:
        print(write(args.outdir, workload, args.scale))


if __name__ == "__main__":
    main()
