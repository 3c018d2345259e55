#!/usr/bin/env python3
"""Benchmark of `checkers solve halfcut` against halfcut judging the same
input, and of the memory of solve and of `checkers validate halfcut`.

Usage: python3 bench/solve.py [--rounds N] [--quick]

Builds the release executables in build/bench-solve (plain CMake, no tests)
and makes the inputs in a temporary folder. Prints Markdown tables:

1. Time: six kinds of input of 500,000 + 500,000 points (uniform reals, a
   grid of +-300 with many repeated points, every point five times, one set
   on a line but for one point, clustered points, integers up to 10^9 in
   symmetric pairs), each solved once for its answer, then solve and halfcut
   judging that answer (so that it reads and classifies every point) timed
   interleaved by bench/spawn.c, round after round: medians of wall time and
   their ratio. Target: solve within 10 times halfcut, whichever search
   answers.
2. Memory: the peak resident set (GNU time) of solve on every kind, and on
   uniform inputs of 10^4 to 4 * 10^6 points, less that of an empty input,
   per point present. Target: at most 24 bytes a point. The same for
   validate on 10^7 points (5,000,000 + 5,000,000, many of them repeated),
   whose duplicates it looks for among all of them.
3. The longest runs: every kind at 2,000,000 + 2,000,000 points, and inputs
   of that size with no answer (both sets on one line with their middles
   apart, a cut that misses the box, points so far out that halfcut's
   rounding outweighs their distance from any line, a point beyond 2^63 on
   every line): wall time of one run. Target: nothing over 10 s; where the
   search stops at its bound, it says so.

Exits 1 when a target is missed. --quick makes 2 rounds and skips the 2e6 +
2e6 inputs of the third table but the slowest.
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


# --- the kinds: each gives the lines of one set of n points ---


def uniform(rng, n, j):
    return [f"{rng.uniform(-1000, 1000):.6f} {rng.uniform(-1000, 1000):.6f}" for _ in range(n)]


def grid(rng, n, j):
    # Integers of [-300, 300]^2: 361,201 places for each set's points.
    return [f"{rng.randint(-300, 300)} {rng.randint(-300, 300)}" for _ in range(n)]


def duplicates(rng, n, j):
    points = [f"{rng.uniform(-1000, 1000):.6f} {rng.uniform(-1000, 1000):.6f}" for _ in range(n // 5)] * 5
    rng.shuffle(points)
    return points


def collinear_but_one(rng, n, j):
    # The first set on the line y = x / 3 + 1 but for one point; the second
    # uniform.
    if j == 1:
        return uniform(rng, n, j)
    points = []
    for _ in range(n - 1):
        x = rng.uniform(-1000, 1000)
        points.append(f"{x!r} {x / 3 + 1!r}")
    return points + ["5 -700"]


def clustered(rng, n, j):
    # Twenty clusters of radius about 0.5, the same for both sets.
    centres = random.Random(7)
    centres = [(centres.uniform(-900, 900), centres.uniform(-900, 900)) for _ in range(20)]
    out = []
    for _ in range(n):
        cx, cy = rng.choice(centres)
        out.append(f"{cx + rng.gauss(0, 0.5):.9f} {cy + rng.gauss(0, 0.5):.9f}")
    return out


def huge(rng, n, j):
    # Integers up to 10^9, each with its mirror image through (0, 0).
    out = []
    for _ in range(n // 2):
        x, y = rng.randint(-10**9, 10**9), rng.randint(-10**9, 10**9)
        out += [f"{x} {y}", f"{-x} {-y}"]
    return out


KINDS = [("uniform reals", uniform), ("grid of +-300, repeated points", grid),
         ("every point five times", duplicates), ("a set on a line but one point", collinear_but_one),
         ("clustered", clustered), ("integers up to 10^9, symmetric", huge)]


# --- inputs with no answer, each set of n points ---


def middles_apart(rng, n, j):
    # Both sets on the x-axis, the first left of -21, the second right of 21.
    return [f"{(-1 if j == 0 else 1) * (21 + 0.5 * k)} 0" for k in range(n)]


def middles_apart_sloped(rng, n, j):
    # The same on the line y = x / 3 + 1, whose direction no double holds.
    out = []
    for k in range(n):
        x = (-1 if j == 0 else 1) * (21 + 0.5 * k)
        out.append(f"{x!r} {x / 3 + 1!r}")
    return out


def cut_misses_box(rng, n, j):
    # Two clusters far up and right: every line that splits both misses the box.
    y = 0 if j == 0 else 1000000
    return [f"{rng.uniform(4999, 5001):.6f} {y + rng.uniform(-1, 1):.6f}" for _ in range(n)]


def far_out(rng, n, j):
    # Points 1e12 away, a few units apart: halfcut's rounding there is larger
    # than their distance from any line through the box.
    return [f"{1e12 + rng.randint(0, 10**6)} {(-1e12 if j else 1e12) + rng.randint(0, 10**6)}" for _ in range(n)]


def on_every_line(rng, n, j):
    # Uniform, and the last point of the second set beyond 2^63 in both.
    points = uniform(rng, n, j)
    if j == 1:
        points[-1] = "10000000000000000000 -10000000000000000000"
    return points


NO_ANSWER = [("both sets on a line, middles apart", middles_apart),
             ("the same on a line of slope 1/3", middles_apart_sloped),
             ("every cut misses the box", cut_misses_box), ("points 10^12 away", far_out),
             ("a point beyond 2^63", on_every_line)]


def write_input(path, kind, n, seed):
    rng = random.Random(seed)
    with open(path, "w") as f:
        for j in range(2):
            f.write(f"{n}\n")
            f.write("\n".join(kind(rng, n, j)))
            f.write("\n")


def peak_kib(cmd):
    r = subprocess.run(["/usr/bin/time", "-f", "%M %e", "-o", "/dev/stderr"] + cmd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    words = r.stderr.split()
    return int(words[-2]), float(words[-1]), r.returncode, r.stderr.decode(errors="replace")


def timed(spawn, cmds, rounds):
    args = [spawn, str(rounds)]
    for i, cmd in enumerate(cmds):
        args += ([";;"] if i else []) + cmd
    out = sh(*args, capture_output=True, text=True).stdout
    return [tuple(float(x) / 1e3 for x in line.split()) for line in out.splitlines()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--quick", action="store_true")
    options = parser.parse_args()
    rounds = 2 if options.quick else options.rounds
    if not os.path.exists("/usr/bin/time"):
        sys.exit("GNU time is needed: apt-get install time")
    checkers, halfcut, spawn = build()
    missed = []
    with tempfile.TemporaryDirectory() as d:
        empty = os.path.join(d, "empty")
        with open(empty, "w") as f:
            f.write("0\n0\n")
        base_solve = peak_kib([checkers, "solve", "halfcut", empty])[0]
        base_validate = peak_kib([checkers, "validate", "halfcut", empty])[0]

        # 1. Time against halfcut, and memory, at 500,000 + 500,000.
        rows = []
        for seed, (name, kind) in enumerate(KINDS):
            path = os.path.join(d, f"kind{seed}")
            write_input(path, kind, N, seed)
            answer = path + ".answer"
            with open(answer, "wb") as f:
                f.write(sh(checkers, "solve", "halfcut", path, capture_output=True).stdout)
            verdict = sh(halfcut, path, answer, capture_output=True).stdout
            assert verdict == b"10\nCorrect solution.\n", (name, verdict)
            rows.append((name, [checkers, "solve", "halfcut", path], [halfcut, path, answer]))
        cmds = [c for _, solve, judge in rows for c in (solve, judge)]
        times = timed(spawn, cmds, rounds)
        print(f"| input, {N:,} + {N:,} points | solve median ms | halfcut median ms | solve / halfcut "
              "| solve peak RSS KiB | bytes a point |")
        print("|---|---:|---:|---:|---:|---:|")
        for i, (name, solve, judge) in enumerate(rows):
            s, h = times[2 * i][0], times[2 * i + 1][0]
            peak = peak_kib(solve)[0]
            per_point = (peak - base_solve) * 1024 / (2 * N)
            print(f"| {name} | {s:.1f} | {h:.1f} | {s / h:.1f} | {peak} | {per_point:.1f} |")
            if s / h > 10:
                missed.append(f"{name}: solve takes {s / h:.1f} times halfcut")
            if per_point > 24:
                missed.append(f"{name}: {per_point:.1f} bytes a point")
        print()

        # 2. Memory by size, solve and validate.
        print("| command | points | peak RSS KiB | less an empty input's, bytes a point |")
        print("|---|---:|---:|---:|")
        sizes = [10**4, 10**5, 10**6, 4 * 10**6]
        for total in sizes:
            path = os.path.join(d, f"uniform{total}")
            write_input(path, uniform, total // 2, 100)
            peak = peak_kib([checkers, "solve", "halfcut", path])[0]
            per_point = (peak - base_solve) * 1024 / total
            print(f"| solve | {total:,} | {peak} | {per_point:.1f} |")
            if total >= 10**5 and per_point > 24:
                missed.append(f"solve, {total} points: {per_point:.1f} bytes a point")
        path = os.path.join(d, "validate")
        write_input(path, grid, 5 * 10**6, 101)
        peak, seconds, status, err = peak_kib([checkers, "validate", "halfcut", path])
        per_point = (peak - base_validate) * 1024 / 10**7
        print(f"| validate (repeated points looked for among all) | 10,000,000 | {peak} | {per_point:.1f} |")
        if status != 0 or per_point > 24:
            missed.append(f"validate, 10^7 points: status {status}, {per_point:.1f} bytes a point")
        os.remove(path)
        print()

        # 3. The longest runs, at 2,000,000 + 2,000,000.
        print("| input, 2,000,000 + 2,000,000 points | solve status | wall s | what it says |")
        print("|---|---:|---:|---|")
        big = KINDS + NO_ANSWER
        if options.quick:
            big = [("both sets on a line, middles apart", middles_apart),
                   ("the same on a line of slope 1/3", middles_apart_sloped)]
        for seed, (name, kind) in enumerate(big):
            path = os.path.join(d, "big")
            write_input(path, kind, 2 * 10**6, 200 + seed)
            _, seconds, status, err = peak_kib([checkers, "solve", "halfcut", path])
            said = "an answer" if status == 0 else next(
                (line for line in err.splitlines() if "exact search" in line or "impossible" in line),
                err.splitlines()[0] if err else "")
            said = said.replace("|", "/")
            print(f"| {name} | {status} | {seconds:.2f} | {said[:150]} |")
            if seconds > 10:
                missed.append(f"{name}, 2e6 + 2e6: {seconds:.1f} s")
            os.remove(path)
    print()
    print("targets met" if not missed else "targets missed:\n  " + "\n  ".join(missed))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
