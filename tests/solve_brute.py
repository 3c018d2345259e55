#!/usr/bin/env python3
"""`checkers solve halfcut` against a brute force of its own: on small inputs of
the families where solve once gave up, wherever the brute force finds a robust
answer, solve must find one too, and the halfcut executable must judge every
answer solve prints "Correct solution.".

Usage: solve_brute.py [--seeds N] [--size N] --halfcut [EMULATOR...] HALFCUT -- [EMULATOR...] CHECKERS

--seeds inputs a family (or the environment variable CHECKERS_BRUTE_SEEDS),
each set of up to --size points (CHECKERS_BRUTE_SIZE). Input k of a family
is made by random.Random(k), so a failure names the seed that shows it.

The brute force works in exact rational arithmetic. Every float is a dyadic
rational, so the points, scaled by 2^1074, are integers. Between two
directions parallel to a line through two points (or a point and a corner of
the box [-1000, 1000]^2, or an axis) the order of the projections on the
normal is fixed, and with it whether some line of that direction splits both
sets and meets the box: one direction strictly inside each interval (the sum
of its ends' vectors) therefore finds every open set of valid lines. An input
is robustly solvable when, in such a set, a line the brute force writes as
an answer in binary64 is valid in exact arithmetic (through the answer's
point and its point plus direction, no point on it, every set split evenly)
and also in halfcut's arithmetic, and so is each answer one unit in the last
place away in one value: an open set of lines that survives halfcut's
rounding. halfcut's arithmetic is emulated here from halfcut/orient.h: each
difference rounded to a 64-bit significand and then to binary64, each
product and the final difference to 64 bits, and only that to binary64.
"""

import argparse
import functools
import math
import os
import random
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402  (its run: the emulator's silent failures to start)

SHIFT = 1074  # every float times 2^SHIFT is an integer
BOX = 1000


# --- halfcut's arithmetic, emulated exactly ---


def round_bits(q, bits=64):
    """q rounded to a significand of `bits` bits, nearest, ties to even (no
    exponent limit: the x87's range covers every value met here)."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    unit = Fraction(2) ** (e - bits + 1)
    n, rest = divmod(a, unit)
    if rest * 2 > unit or (rest * 2 == unit and n % 2 == 1):
        n += 1
    return sign * n * unit


def to_double(q):
    try:
        return float(q)  # correctly rounded, subnormals included
    except OverflowError:
        return math.inf if q > 0 else -math.inf


def ccw(x0, y0, x1, y1, x2, y2):
    diff = lambda a, b: Fraction(to_double(round_bits(Fraction(a) - Fraction(b))))
    p = round_bits(diff(x1, x0) * diff(y2, y0))
    q = round_bits(diff(y1, y0) * diff(x2, x0))
    r = to_double(round_bits(p - q))
    return (r > 0) - (r < 0)


def extended_sum(a, b):
    return to_double(round_bits(Fraction(a) + Fraction(b)))


def halfcut_accepts(sets, px, py, vx, vy):
    if (vx == 0 and vy == 0) or not (-1 <= vx <= 1 and -1 <= vy <= 1):
        return False
    if not (-BOX <= px <= BOX and -BOX <= py <= BOX):
        return False
    qx, qy = extended_sum(px, vx), extended_sum(py, vy)
    for points in sets:
        side = 0
        for x, y in points:
            s = ccw(x, y, px, py, qx, qy)
            if s == 0:
                return False
            side += s
        if side != 0:
            return False
    return True


def exact_accepts(sets, px, py, vx, vy):
    """The line through (px, py) and (px + vx, py + vy), in exact arithmetic."""
    P = (Fraction(px), Fraction(py))
    for points in sets:
        side = 0
        for x, y in points:
            c = vx * (Fraction(y) - P[1]) - vy * (Fraction(x) - P[0])
            if c == 0:
                return False
            side += 1 if c > 0 else -1
        if side != 0:
            return False
    return True


# --- the brute force ---


def scaled(v):
    return int(Fraction(v) * 2**SHIFT)


def half_turn(d):
    dx, dy = d
    return d if dy > 0 or (dy == 0 and dx > 0) else (-dx, -dy)


def by_angle(a, b):
    c = a[0] * b[1] - a[1] * b[0]
    return -1 if c > 0 else 1 if c < 0 else 0


def robust_answer(sets):
    """A float answer valid in exact and in halfcut's arithmetic, found over
    every combinatorial type of line, or None."""
    nodes = {}
    for j, points in enumerate(sets):
        for x, y in points:
            nodes.setdefault((scaled(x), scaled(y)), [0, 0])[j] += 1
    items = list(nodes.items())
    corners = [(sx * BOX * 2**SHIFT, sy * BOX * 2**SHIFT) for sx in (-1, 1) for sy in (-1, 1)]
    every = [p for p, _ in items] + corners
    dirs = {(1, 0), (0, 1)}
    for a in range(len(items)):  # each pair of points, and each point with each corner
        for b in range(a + 1, len(every)):
            d = (every[b][0] - every[a][0], every[b][1] - every[a][1])
            if d != (0, 0):
                g = math.gcd(*d)
                dirs.add(half_turn((d[0] // g, d[1] // g)))
    dirs = sorted(dirs, key=functools.cmp_to_key(by_angle))
    totals = [len(s) for s in sets]
    for k, a in enumerate(dirs):
        b = dirs[k + 1] if k + 1 < len(dirs) else (-dirs[0][0], -dirs[0][1])
        na, nb = max(abs(a[0]), abs(a[1])), max(abs(b[0]), abs(b[1]))
        d = (a[0] * nb + b[0] * na, a[1] * nb + b[1] * na)  # strictly between a and b
        found = try_direction(sets, items, corners, totals, d)
        if found:
            return found
    return None


def try_direction(sets, items, corners, totals, d):
    proj = lambda p: -d[1] * p[0] + d[0] * p[1]
    order = sorted(items, key=lambda it: proj(it[0]))
    lo, hi = None, None  # (projection, node)
    for j in range(2):
        if totals[j] == 0:
            continue
        below, k = 0, 0
        while below < totals[j] // 2:
            below += order[k][1][j]
            k += 1
        if below != totals[j] // 2:
            return None
        l = order[k - 1][0]
        while order[k][1][j] == 0:
            k += 1
        h = order[k][0]
        if lo is None or proj(l) > lo[0]:
            lo = (proj(l), l)
        if hi is None or proj(h) < hi[0]:
            hi = (proj(h), h)
    cs = sorted(corners, key=proj)
    if lo is None or proj(cs[0]) > lo[0]:
        lo = (proj(cs[0]), cs[0])
    if hi is None or proj(cs[-1]) < hi[0]:
        hi = (proj(cs[-1]), cs[-1])
    if not lo[0] < hi[0]:
        return None
    # The direction as an answer, its larger component 1; points of the line
    # between the bounding nodes, moved along it into the box.
    m = max(abs(d[0]), abs(d[1]))
    vx, vy = to_double(Fraction(d[0], m)), to_double(Fraction(d[1], m))
    unit = Fraction(1, 2**SHIFT)
    for w in (Fraction(1, 2), Fraction(1, 4), Fraction(3, 4)):
        X = (lo[1][0] + (hi[1][0] - lo[1][0]) * w) * unit
        Y = (lo[1][1] + (hi[1][1] - lo[1][1]) * w) * unit
        if abs(X) > BOX or abs(Y) > BOX:
            # mu with X + mu d in the box: the middle of that stretch.
            a, b = -math.inf, math.inf
            for c, dc in ((X, d[0]), (Y, d[1])):
                if dc == 0:
                    a = b = None
                    break
                u, v = (-BOX - c) / dc, (BOX - c) / dc
                a, b = max(a, min(u, v)), min(b, max(u, v))
            if a is None or a > b:
                continue
            mu = (a + b) / 2
            X, Y = X + mu * d[0], Y + mu * d[1]
        px, py = to_double(X), to_double(Y)
        px, py = min(max(px, -BOX), BOX), min(max(py, -BOX), BOX)
        # Robust: the answer and its neighbours (each value a unit in the
        # last place either way) valid in both arithmetics, so that an open
        # set of lines survives halfcut's rounding, not a lucky one.
        answer = (px, py, vx, vy)
        near = [answer]
        for k in range(4):
            if abs(answer[k]) != 1:
                for way in (math.inf, -math.inf):
                    v = list(answer)
                    v[k] = math.nextafter(v[k], way)
                    near.append(tuple(v))
        if all(exact_accepts(sets, *a) and halfcut_accepts(sets, *a) for a in near):
            return answer
    return None


# --- the families ---


def even(r, most):
    return 2 * r.randint(0 if r.random() < 0.05 else 1, most // 2)


def scales(r, most):
    # Points at 1e-300 next to points at 1e15, and at 1.
    point = lambda: tuple(r.choice([1e-300, 1e15, 1.0, 1e-10]) * r.uniform(-1, 1) for _ in range(2))
    return [[point() for _ in range(even(r, most))] for _ in range(2)]


def far(r, most):
    # 1e7 to 1e16 away: mostly points either side of a line from a point of
    # the box towards them, a distance apart of 1 to a tenth of the way out
    # (halfcut's rounding outweighs the closest); else integers around a
    # point, which a line from the box seldom splits.
    far_off = 10 ** r.uniform(7, 16)
    angle = r.uniform(0, 2 * math.pi)
    ux, uy = math.cos(angle), math.sin(angle)
    bx, by = r.uniform(-BOX, BOX), r.uniform(-BOX, BOX)
    spread = far_off * 10 ** r.uniform(math.log10(1 / far_off), -1)
    if r.random() < 0.2:
        cx, cy = round(bx + far_off * ux), round(by + far_off * uy)
        point = lambda: (float(cx + r.randint(-3, 3)), float(cy + r.randint(-3, 3)))
        return [[point() for _ in range(even(r, most))] for _ in range(2)]

    def side(k):
        points = []
        for i in range(k):
            t = far_off + r.uniform(-spread, spread)
            off = (1 if i % 2 else -1) * spread * r.uniform(0.01, 1)
            points.append((bx + t * ux - off * uy, by + t * uy + off * ux))
        return points

    return [side(even(r, most)), side(even(r, most))]


def tiny(r, most):
    # Subnormal multiples of 2^-1074, or tiny normal numbers.
    def point():
        if r.random() < 0.5:
            return tuple(r.randint(-30, 30) * 5e-324 for _ in range(2))
        return tuple(r.choice([1, -1]) * 10 ** r.uniform(-310, -290) for _ in range(2))

    return [[point() for _ in range(even(r, most))] for _ in range(2)]


def collinear(r, most):
    # Integer points on two or three lines.
    lines = []
    for _ in range(r.randint(2, 3)):
        lines.append(((r.randint(-20, 20), r.randint(-20, 20)), (r.randint(-3, 3), r.randint(-3, 3))))

    def point():
        (ox, oy), (dx, dy) = r.choice(lines)
        k = r.randint(-10, 10)
        return (float(ox + k * dx), float(oy + k * dy))

    return [[point() for _ in range(even(r, most))] for _ in range(2)]


def near_line(r, most):
    # Reals on one line, nudged by a few units in the last place.
    p = (r.uniform(-500, 500), r.uniform(-500, 500))
    angle = r.uniform(0, math.pi)

    def nudge(v):
        for _ in range(r.randint(0, 3)):
            v = math.nextafter(v, r.choice([math.inf, -math.inf]))
        return v

    def point():
        t = r.uniform(-400, 400)
        return (nudge(p[0] + t * math.cos(angle)), nudge(p[1] + t * math.sin(angle)))

    return [[point() for _ in range(even(r, most))] for _ in range(2)]


def median_duplicate(r, most):
    # Small integers, one point twice: four points and two, or more.
    def point():
        return (float(r.randint(-25, 25)), float(r.randint(-25, 25)))

    a = [point() for _ in range(3)]
    a.append(r.choice(a))
    b = [point() for _ in range(2)]
    if r.random() < 0.3:
        a += [point() for _ in range(even(r, most - 4) if most > 4 else 0)]
    r.shuffle(a)
    return [a, b]


def ordinary(r, most):
    roll = r.random()
    if roll < 0.25:
        point = lambda: (r.uniform(-1000, 1000), r.uniform(-1000, 1000))
    elif roll < 0.5:
        point = lambda: (float(r.randint(-5, 5)), float(r.randint(-5, 5)))
    elif roll < 0.75:
        c = [(r.uniform(-900, 900), r.uniform(-900, 900)) for _ in range(2)]
        point = lambda: tuple(v + r.uniform(-1, 1) for v in r.choice(c))
    else:
        pool = [(float(r.randint(-8, 8)), float(r.randint(-8, 8))) for _ in range(most)]
        point = lambda: r.choice(pool)
    return [[point() for _ in range(even(r, most))] for _ in range(2)]


FAMILIES = [scales, far, tiny, collinear, near_line, median_duplicate, ordinary]


def text(sets):
    out = []
    for points in sets:
        out.append(str(len(points)))
        out.extend(f"{x!r} {y!r}" for x, y in points)
    return ("\n".join(out) + "\n").encode()


def main():
    argv = sys.argv[1:]
    at, split = argv.index("--halfcut"), argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("--size", type=int, default=12)
    parser.add_argument("--family", action="append", help="only these families")
    options = parser.parse_args(argv[:at])
    halfcut = argv[at + 1 : split - 1] + [os.path.abspath(argv[split - 1])]
    checkers = argv[split + 1 : -1] + [os.path.abspath(argv[-1])]
    seeds = int(os.environ.get("CHECKERS_BRUTE_SEEDS", options.seeds))
    size = int(os.environ.get("CHECKERS_BRUTE_SIZE", options.size))

    def run(folder, command, *args):
        return e2e.run(command + list(args), cwd=folder, timeout=300)

    def judged(folder, answer):
        with open(os.path.join(folder, "answer"), "wb") as f:
            f.write(answer)
        verdict = run(folder, halfcut, "input", "answer").stdout.replace(b"\r\n", b"\n")
        return verdict == b"10\nCorrect solution.\n"

    failed = 0
    print("| family | inputs | robustly solvable | solve answered | solve gave up, robustly solvable | solve gave up, not robustly |")
    print("|---|---:|---:|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as folder:
        for family in FAMILIES:
            if options.family and family.__name__ not in options.family:
                continue
            robust = answered = missed = other = 0
            for seed in range(seeds):
                sets = family(random.Random(seed), size)
                with open(os.path.join(folder, "input"), "wb") as f:
                    f.write(text(sets))
                brute = robust_answer(sets) if all(len(s) % 2 == 0 for s in sets) else None
                robust += brute is not None
                solved = run(folder, checkers, "solve", "halfcut", "input")
                name = f"seed {seed} ({family.__name__}, {len(sets[0])} + {len(sets[1])} points)"
                if solved.returncode == 0:
                    answered += 1
                    if not judged(folder, solved.stdout):
                        failed += 1
                        print(f"FAIL {name}: halfcut rejects solve's answer {solved.stdout!r}")
                    continue
                if brute is None:
                    other += solved.returncode == 3
                    continue
                missed += 1
                answer = " ".join(repr(v) for v in brute).encode() + b"\n"
                confirmed = judged(folder, answer)  # the emulation, checked by halfcut itself
                failed += 1
                print(f"FAIL {name}: solve exit status {solved.returncode}, but {answer!r} "
                      f"({'accepted' if confirmed else 'rejected!'} by halfcut) is an answer: "
                      f"{solved.stderr.decode(errors='replace').strip().replace(chr(10), '; ')}")
            print(f"| {family.__name__} | {seeds} | {robust} | {answered} | {missed} | {other} |")
    print(f"solve brute force: {failed} failures")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
