#!/usr/bin/env python3
"""Property test of `checkers solve halfcut`: for random test inputs of many
kinds, solve must print an answer, and the halfcut executable itself must
judge that answer "Correct solution.". Its exit status is 0, or 4 (malformed)
for the inputs whose reading halfcut stops early, which have an answer too.

Usage: solve_property.py [--seeds N] --halfcut [EMULATOR...] HALFCUT -- [EMULATOR...] CHECKERS

The number of inputs is --seeds, or the environment variable
CHECKERS_SOLVE_SEEDS when set (fewer under an emulator, where every run costs
a process start of its own). Input k is made by random.Random(k), so a failure
names the seed that shows it; the first input of a run has 100,000 + 100,000
points.
"""

import argparse
import math
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402  (its run: the emulator's silent failures to start)


def real(r, lo=-1000.0, hi=1000.0):
    return r.uniform(lo, hi)


def even(r, lo, hi):
    return 2 * r.randint(max(1, lo // 2), max(1, hi // 2))


def size(r):
    roll = r.random()
    if roll < 0.7:
        return even(r, 2, 50)
    if roll < 0.95:
        return even(r, 50, 2000)
    return even(r, 2000, 20000)


def text(sets, counts=None):
    """The input file: each set's count, then its points."""
    out = []
    for j, points in enumerate(sets):
        n = len(points) if counts is None or counts[j] is None else counts[j]
        out.append(str(n))
        out.extend(f"{x!r} {y!r}" for x, y in points)
    return ("\n".join(out) + "\n").encode()


# Each kind makes the bytes of an input that has an answer.


def uniform(r, n, m):
    return text([[(real(r), real(r)) for _ in range(n)], [(real(r), real(r)) for _ in range(m)]])


def small_integers(r, n, m):
    # Distinct points of a grid with many collinear triples; points of the
    # first set come again in the second.
    side = max(3, math.isqrt(2 * max(n, m)) + 1)
    grid = [(float(x), float(y)) for x in range(-side, side + 1) for y in range(-side, side + 1)]
    a = r.sample(grid, n)
    b = r.sample(a, min(len(a), int(0.3 * m)))
    shared = set(b)
    b += r.sample([p for p in grid if p not in shared], m - len(b))
    r.shuffle(b)
    return text([a, b])


def far_clusters(r, n, m):
    # One set around c, the other around -c: the cut passes near the origin.
    # Up to 10^6.5 away: farther, halfcut's own rounding (of x - px to
    # binary64, and of the products to 64 bits) outweighs the distance of a
    # point from a line through the box, and its verdicts stop following the
    # geometry.
    c = (r.choice([1, -1]) * 10 ** r.uniform(3.5, 6.5), r.choice([1, -1]) * 10 ** r.uniform(3.5, 6.5))
    spread = min(1000, r.choice([1.0, 10.0, 100.0]) * max(1, max(n, m) / 100))
    around = lambda cx, cy: (cx + r.uniform(-spread, spread), cy + r.uniform(-spread, spread))
    return text([[around(*c) for _ in range(n)], [around(-c[0], -c[1]) for _ in range(m)]])


def near_collinear(r, n, m):
    # Points on one line through the box, nudged by a few ulps; each set has
    # half its points on either side of the line's point p, so that lines
    # crossing there split both.
    p = (real(r, -500, 500), real(r, -500, 500))
    angle = r.uniform(0, math.pi)
    d = (math.cos(angle), math.sin(angle))

    def nudge(v):
        for _ in range(r.randint(0, 3)):
            v = math.nextafter(v, r.choice([math.inf, -math.inf]))
        return v

    def line_set(k):
        ts = [r.uniform(1e-3, 400) for _ in range(k // 2)] + [-r.uniform(1e-3, 400) for _ in range(k // 2)]
        return [(nudge(p[0] + t * d[0]), nudge(p[1] + t * d[1])) for t in ts]

    return text([line_set(n), line_set(m)])


def duplicate_pairs(r, n, m):
    # Every point twice: a side holds whole pairs, so the sets' sizes are
    # multiples of 4.
    def pairs(k):
        points = [(real(r), real(r)) for _ in range(max(2, k // 4 * 2))]
        points += points
        r.shuffle(points)
        return points

    return text([pairs(n), pairs(m)])


def missing_points(r, n, m):
    # A count above the points present: the rest are points at (0, 0).
    # Reading stops at the end of the file (or at text), so they are missing
    # from the last set read. With the second set read, one is missing (more
    # would need (0, 0) near the edge of that set in the cut's direction);
    # with the second set never read, up to a quarter of the first, whose
    # points present lie in a half-plane with (0, 0) on its edge.
    if r.random() < 0.5:
        lone_x = r.random() < 0.5 # a lone x: that point's y is 0
        present = m - 1 - lone_x
        a = [(real(r), real(r)) for _ in range(n)]
        b = [(real(r), real(r)) for _ in range(present)]
        data = text([a, b], [None, m]).rstrip(b"\n")
        if lone_x:
            data += f" {real(r)!r}".encode()
        return data + (b" x\n" if r.random() < 0.5 else b"\n")
    present = r.randint(3 * n // 4, n)
    angle = r.uniform(0, 2 * math.pi)
    c, s = math.cos(angle), math.sin(angle)

    def point():
        u, v = r.uniform(1, 1000), r.uniform(-1000, 1000)
        return (c * u - s * v, s * u + c * v)

    return text([[point() for _ in range(present)]], [n])


# checkers solve halfcut's status for an input whose reading halfcut stops early.
MALFORMED = 4

KINDS = [uniform, small_integers, far_clusters, near_collinear, duplicate_pairs, missing_points]


def run(folder, command, *args):
    # Relative paths from the folder: an emulated Windows program reads them
    # as they are.
    return e2e.run(command + list(args), cwd=folder, timeout=300)


def main():
    # Parsed by hand: the emulators' own options (qemu's -L) must pass through.
    argv = sys.argv[1:]
    at, split = argv.index("--halfcut"), argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--seeds", type=int, default=200)
    options = parser.parse_args(argv[:at])
    halfcut = argv[at + 1 : split - 1] + [os.path.abspath(argv[split - 1])]
    checkers = argv[split + 1 : -1] + [os.path.abspath(argv[-1])]
    seeds = int(os.environ.get("CHECKERS_SOLVE_SEEDS", options.seeds))

    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for seed in range(seeds):
            r = random.Random(seed)
            kind = KINDS[seed % len(KINDS)] if seed > 0 else uniform
            n, m = (100000, 100000) if seed == 0 else (size(r), size(r))
            path = os.path.join(folder, "input")
            with open(path, "wb") as f:
                f.write(kind(r, n, m))
            solved = run(folder, checkers, "solve", "halfcut", "input")
            problem = None
            want = MALFORMED if kind is missing_points else 0
            if solved.returncode != want:
                problem = (f"solve exit status {solved.returncode}, want {want}: "
                           f"{solved.stderr.decode(errors='replace')}")
            else:
                answer = os.path.join(folder, "answer")
                with open(answer, "wb") as f:
                    f.write(solved.stdout)
                judged = run(folder, halfcut, "input", "answer")
                verdict = judged.stdout.replace(b"\r\n", b"\n")
                if verdict != b"10\nCorrect solution.\n":
                    problem = f"halfcut says {verdict!r} to {solved.stdout!r}"
            if problem:
                failed += 1
                print(f"FAIL seed {seed} ({kind.__name__}, {n} + {m} points): {problem.strip()}")
    print(f"solve property: {seeds - failed} of {seeds} inputs solved and judged correct")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
