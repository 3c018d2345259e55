#!/usr/bin/env python3
"""Benchmark of `checkers solve halfcut` against halfcut judging the same input.

Usage: python3 bench/solve.py [--rounds N]

Builds the release executables in build/bench-solve (plain CMake, no tests),
makes inputs of 500,000 + 500,000 points in a temporary folder, solves each
once for an answer, then times solve and halfcut (judging that answer, so
that it reads and classifies every point) interleaved by bench/spawn.c, round
after round, and prints each one's median wall time and their ratio (the
target: solve within 10 times halfcut, in at most 24 bytes a point present). Peak memory is the maximum resident
set of one run, from GNU time. Prints a Markdown table.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench-solve")
N = 500_000


def sh(*cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def build():
    sh("cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
       "-DCHECKERS_TESTS=OFF", stdout=subprocess.DEVNULL)
    sh("cmake", "--build", BUILD, "--target", "checkers", "halfcut", stdout=subprocess.DEVNULL)
    spawn = os.path.join(BUILD, "spawn")
    sh("cc", "-O2", "-o", spawn, os.path.join(ROOT, "bench", "spawn.c"))
    return os.path.join(BUILD, "checkers", "checkers"), os.path.join(BUILD, "halfcut", "halfcut"), spawn


def uniform(rng):
    return [f"{rng.uniform(-1000, 1000):.6f} {rng.uniform(-1000, 1000):.6f}" for _ in range(N)]


def grid(rng):
    # Distinct integer points of a grid: many collinear, many equal projections.
    side = 1000
    cells = rng.sample(range((2 * side + 1) ** 2), N)
    return [f"{c // (2 * side + 1) - side} {c % (2 * side + 1) - side}" for c in cells]


def peak_kib(cmd):
    r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", "/dev/stderr"] + cmd,
                       capture_output=True, check=False)
    return int(r.stderr.split()[-1])


def timed(spawn, cmds, rounds):
    args = [spawn, str(rounds)]
    for i, cmd in enumerate(cmds):
        args += ([";;"] if i else []) + cmd
    out = sh(*args, capture_output=True, text=True).stdout
    return [tuple(float(x) / 1e3 for x in line.split()) for line in out.splitlines()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=21)
    options = parser.parse_args()
    if not os.path.exists("/usr/bin/time"):
        sys.exit("GNU time is needed: apt-get install time")
    checkers, halfcut, spawn = build()
    rng = random.Random(1)
    with tempfile.TemporaryDirectory() as d:
        rows = []
        for name, kind in [("uniform reals", uniform), ("grid integers", grid)]:
            path = os.path.join(d, name.replace(" ", "_"))
            with open(path, "w") as f:
                f.write(f"{N}\n" + "\n".join(kind(rng)) + f"\n{N}\n" + "\n".join(kind(rng)) + "\n")
            answer = path + ".answer"
            with open(answer, "wb") as f:
                f.write(sh(checkers, "solve", "halfcut", path, capture_output=True).stdout)
            verdict = sh(halfcut, path, answer, capture_output=True).stdout
            assert verdict == b"10\nCorrect solution.\n", verdict
            rows.append((name, [checkers, "solve", "halfcut", path], [halfcut, path, answer]))
        cmds = [c for _, solve, judge in rows for c in (solve, judge)]
        times = timed(spawn, cmds, options.rounds)
        print("| input, 500,000 + 500,000 points | solve median ms | halfcut median ms | solve / halfcut "
              "| solve peak RSS KiB | halfcut peak RSS KiB |")
        print("|---|---:|---:|---:|---:|---:|")
        for i, (name, solve, judge) in enumerate(rows):
            s, h = times[2 * i][0], times[2 * i + 1][0]
            print(f"| {name} | {s:.1f} | {h:.1f} | {s / h:.1f} | {peak_kib(solve)} | {peak_kib(judge)} |")


if __name__ == "__main__":
    main()
