#!/usr/bin/env python3
"""Writes the benchmark scripts: one test.script per workload and size, in its own folder.

Usage: generate.py OUTDIR [--scale K] [--colliding-names TOOL]
(K multiplies the base size N; the runner uses 1 and 10, and 1/20 for its check. TOOL is the
colliding_names binary, which the collisions workload needs.)
"""
import argparse
import fractions
import os
import random
import subprocess

# Lines of each workload at the base size N; the runner also makes 10N.
BASE = {
    "counter": 200_000,
    "many_variables": 165_000,  # 15,000 set lines, then 150,000 add lines
    "strings": 100_000,
    "trace": 150_000,
    "crlf": 150_000,
    "plain_names": 120_000,  # 20,000 set lines, then 100,000 add lines
    "collisions": 120_000,  # the same, with names that crowd into a few slots under the fixed key
}

CHUNKS = ['"chunk of text"', '"more words here"', '" "', '"a, b and c"']


def counter(n, rng, out, names):
    for _ in range(n):
        out.append("add x 1")


def many_variables(n, rng, out, names):
    variables = n // 11
    for k in range(variables):
        out.append(f"set v{k} = {k}")
    for _ in range(n - variables):
        out.append(f"add v{rng.randrange(variables)} v{rng.randrange(variables)}")
    out.append("dump")


def strings(n, rng, out, names):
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


def trace(n, rng, out, names):
    out.append("debug on")
    define(1000, out)
    for _ in range(n - 2003):
        out.append(mixed_line(rng, 1000))
    out.append("debug off")
    out.append("dump")


def crlf(n, rng, out, names):
    define(1000, out)
    for _ in range(n - 2001):
        out.append(mixed_line(rng, 1000))
    out.append("dump")


def named_variables(n, rng, out, names):
    """One variable for each name, then adds between names picked at random, then dump."""
    for k, name in enumerate(names):
        out.append(f"set {name} = {k}")
    for _ in range(n - len(names)):
        out.append(f"add {rng.choice(names)} {rng.choice(names)}")
    out.append("dump")


def plain_name_list(count):
    # As long as the colliding names, which the tool takes from v0, v1, ... one in 256 or so.
    return [f"v{k * 257}" for k in range(count)]


def colliding_name_list(count, tool):
    if not tool:
        raise SystemExit("the collisions workload needs --colliding-names TOOL")
    found = subprocess.run([tool, str(count)], check=True, capture_output=True, text=True)
    return found.stdout.split()


WORKLOADS = {
    "counter": counter,
    "many_variables": many_variables,
    "strings": strings,
    "trace": trace,
    "crlf": crlf,
    "plain_names": named_variables,
    "collisions": named_variables,
}


def scale_name(scale):
    """The size in folder names and the table: 10N for 10, 0.05N for 1/20."""
    return f"{float(scale):g}N"


def write(outdir, workload, scale, colliding_names_tool=None):
    rng = random.Random(12345)
    lines = []
    n = int(BASE[workload] * scale)
    names = None
    if workload == "plain_names":
        names = plain_name_list(n // 6)
    elif workload == "collisions":
        names = colliding_name_list(n // 6, colliding_names_tool)
    WORKLOADS[workload](n, rng, lines, names)
    end = "\r\n" if workload == "crlf" else "\n"
    folder = os.path.join(outdir, f"{workload}-{scale_name(scale)}")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "test.script"), "w", newline="") as script:
        script.write(end.join(lines) + end)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--scale", type=fractions.Fraction, default=1)
    parser.add_argument("--workload", choices=sorted(WORKLOADS), action="append")
    parser.add_argument("--colliding-names")
    args = parser.parse_args()
    for workload in args.workload or WORKLOADS:
        print(write(args.outdir, workload, args.scale, args.colliding_names))


if __name__ == "__main__":
    main()
