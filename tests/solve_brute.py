#!/usr/bin/env python3
"""`checkers solve halfcut` against a brute force of its own: on small inputs of
the families where solve once gave up, wherever the brute force finds a robust
answer, solve must find one too, and the halfcut executable must judge every
answer solve prints "Correct solution.". On large inputs, 1,000 to 100,000
points, that hold a planted answer (a narrow set of valid lines, or a line
through a grid of repeated points), solve must answer wherever the planted
answer is robust, and halfcut must accept what it prints.

Usage: solve_brute.py [--seeds N] [--size N] [--planted N] [--family NAME]...
                      --halfcut [EMULATOR...] HALFCUT -- [EMULATOR...] CHECKERS

--seeds inputs a small family (or the environment variable
CHECKERS_BRUTE_SEEDS), each set of up to --size points (CHECKERS_BRUTE_SIZE);
--planted inputs of 1,000 points a planted family, half as many of 10,000
and a quarter of 100,000, at least one of each (CHECKERS_BRUTE_PLANTED). Input
k of a family is made by random.Random(k), so a failure names the seed that
shows it.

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

A planted answer is robust when it and each answer one unit in the last place
away in one value are valid in exact arithmetic (in integers: every value is a
multiple of a power of two) and judged "Correct solution." by the halfcut
executable itself.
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


def splits_both(sets, cross):
    """Whether cross(x, y), a point's side, is never 0 and each set has as
    many points on either side."""
    for points in sets:
        side = 0
        for x, y in points:
            c = cross(x, y)
            if c == 0:
                return False
            side += 1 if c > 0 else -1
        if side != 0:
            return False
    return True


def exact_accepts(sets, px, py, vx, vy):
    """The line through (px, py) and (px + vx, py + vy), in exact arithmetic."""
    P = (Fraction(px), Fraction(py))
    return splits_both(sets, lambda x, y: vx * (Fraction(y) - P[1]) - vy * (Fraction(x) - P[0]))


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
        # set of lines survives halfcut's rounding, not a lucky one. Also the
        # answer moved to a grid of 2^-43 (2^-40), where halfcut's second point
        # px + vx is exact for every point of the box: the line judged is then
        # the line meant, however narrow the set.
        for answer in [(px, py, vx, vy)] + [snapped(px, py, vx, vy, g) for g in (43, 40)]:
            if answer is not None and all(
                    exact_accepts(sets, *a) and halfcut_accepts(sets, *a) for a in neighbours(answer)):
                return answer
    return None


def snapped(px, py, vx, vy, bits):
    """The answer with each value rounded to a multiple of 2^-bits, or None
    when that changes the direction's larger component."""
    grid = lambda v: round(v * 2**bits) / 2**bits
    answer = (grid(px), grid(py), grid(vx), grid(vy))
    return answer if max(abs(answer[2]), abs(answer[3])) == 1 else None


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


def exponent_spans(r, most):
    # Coordinates from subnormal to 1e300 in one input, binary exponents more
    # than 2,000 apart (never both of a point beyond 2^63, which halfcut finds
    # on every line): a set of huge points beside a set of tiny ones, sets
    # symmetric about (0, 0), or points of every scale.
    scales = [5e-324, 1e-310, 1e-300, 1e-150, 1e-10, 1.0, 1e10, 1e150, 1e300]

    def coordinate(low=0, high=len(scales) - 1):
        scale = scales[r.randint(low, high)]
        size = r.randint(1, 40) if scale == 5e-324 else r.uniform(0.5, 2)
        return r.choice([1, -1]) * scale * size

    def point(low=0, high=len(scales) - 1):
        x, y = coordinate(low, high), coordinate(low, high)
        while abs(x) > 2**63 and abs(y) > 2**63:
            y = coordinate(low, high)
        return (x, y)

    roll = r.random()
    if roll < 0.1:  # once given up on: 0 0 1 0.5 splits both
        return [[(1e300, 0.0), (-1e300, 0.0)], [(0.0, 1e-300), (0.0, -1e-300)]]
    if roll < 0.4:  # one set huge, the other tiny, each about (0, 0)
        def set_of(low, high):
            half = [point(low, high) for _ in range(even(r, most) // 2)]
            return half + [(-x, -y) for x, y in half] if r.random() < 0.7 else half * 2
        return [set_of(6, 8), set_of(0, 3)] if r.random() < 0.5 else [set_of(0, 3), set_of(6, 8)]
    if roll < 0.7:  # symmetric about (0, 0): every line through it splits both
        def symmetric():
            half = [point() for _ in range(even(r, most) // 2)]
            return half + [(-x, -y) for x, y in half]
        return [symmetric(), symmetric()]
    return [[point() for _ in range(even(r, most))] for _ in range(2)]


def rounding(r, most):
    # A set of valid lines about 1e-13 to 1e-12 radians wide, whose part in
    # the box lies near a corner, every point of it 900 or more from 0 in both
    # coordinates: halfcut's second point px + vx rounds to the unit in the
    # last place of px, 1.1e-13 there, and turns a line printed with its
    # direction at full precision by up to half that, out of the narrowest.
    cx, cy = r.choice([1, -1]) * r.uniform(930, 970), r.choice([1, -1]) * r.uniform(930, 970)
    angle = math.atan2(-cx, cy) + r.uniform(-0.35, 0.35)  # across the corner
    dx, dy = math.cos(angle), math.sin(angle)
    width = 10 ** r.uniform(-13.3, -12.5)

    # The first set ahead of the corner's point along the line, the second
    # behind it: a line across splits them at different places, so only
    # lines along it split both.
    def side(k, sign, ahead):
        points = []
        for _ in range(k):
            t = ahead * r.uniform(5, 40)
            e = sign * width * abs(t) * r.uniform(1, 3)
            points.append((cx + t * dx - e * dy, cy + t * dy + e * dx))
        return points

    def set_of(n, ahead):
        points = side(n // 2, 1, ahead) + side(n // 2, -1, ahead)
        r.shuffle(points)
        return points

    return [set_of(even(r, most), 1), set_of(even(r, most), -1)]


FAMILIES = [scales, far, tiny, collinear, near_line, median_duplicate, ordinary, exponent_spans,
            rounding]


# --- the planted families: large inputs with a robust answer by construction ---

GRID = 30  # planted points are multiples of 2^-GRID
ONE = 2**GRID


def on_grid(v):
    return round(v * ONE) / ONE


def planted_line(r):
    """A line through the box: (px, py), direction (1, m) or (m, 1), every
    value a multiple of 2^-GRID, so that halfcut's second point is exact."""
    px, py = on_grid(r.uniform(-500, 500)), on_grid(r.uniform(-500, 500))
    m = (2 * r.randint(-ONE // 2, ONE // 2 - 1) + 1) / ONE  # odd: no lattice direction
    return (px, py, 1.0, m) if r.random() < 0.5 else (px, py, m, 1.0)


def narrow_window(r, n):
    # Points within 1e-7 to 1e-3 of a line, half of each set on either side,
    # up to 1,000 along it, the closest at the far ends, some twice: the valid
    # lines lie within about 1e-10 to 1e-6 radians of it.
    px, py, vx, vy = planted_line(r)
    eps = 10 ** r.uniform(-7, -3)
    norm = math.hypot(vx, vy)

    def one_set():
        points = []
        for sign in (1, -1):
            for _ in range(n // 4):
                t = r.uniform(-1000, 1000) / norm
                e = sign * eps * (1 + 9 * (1 - abs(t) * norm / 1000)) / norm
                p = (on_grid(px + t * vx - e * vy), on_grid(py + t * vy + e * vx))
                points += [p, p] if r.random() < 0.3 else [p, (on_grid(p[0] + vx * 1e-3), on_grid(p[1] + vy * 1e-3))]
        r.shuffle(points)
        return points

    return [one_set(), one_set()], (px, py, vx, vy)


def planted_grid(r, n):
    # Integer points of a small square, many of them repeated, half of each
    # set on either side of a line that passes at least 1e-6 from every one.
    px, py, vx, vy = planted_line(r)
    side_length = r.choice([30, 100, 300])
    px, py = px * side_length / 1000, py * side_length / 1000
    px, py = on_grid(px), on_grid(py)

    def side(x, y):
        c = vx * (y - py) - vy * (x - px)
        return 0 if abs(c) < 1e-6 else 1 if c > 0 else -1

    def one_set():
        kept = {1: [], -1: []}
        while min(len(kept[1]), len(kept[-1])) < n // 2:
            x, y = float(r.randint(-side_length, side_length)), float(r.randint(-side_length, side_length))
            k = side(x, y)
            if k and len(kept[k]) < n // 2:
                kept[k].append((x, y))
        points = kept[1] + kept[-1]
        r.shuffle(points)
        return points

    return [one_set(), one_set()], (px, py, vx, vy)


def beside_root(r, n):
    # Each set holds one point twice, and its other points in pairs
    # symmetric about it, but one pair turned by 3e-11 to 1e-5 radians: in
    # every direction but those between that pair's two, the point's copies
    # stand at the set's two middle ranks, and no line splits the set. Both
    # sets' windows of directions hold the planted line, which passes just
    # above both points; the bisection's root, the line through the two
    # points, lies outside them.
    px, py, vx, vy = planted_line(r)
    norm = math.hypot(vx, vy)
    ux, uy = vx / norm, vy / norm  # along the line, and (-uy, ux) across it
    theta = math.atan2(uy, ux)
    window = 10 ** r.uniform(-10.5, -5)
    # The turned pair this far out: its points lie reach * window / 4 or so
    # from the line, well beyond halfcut's rounding there.
    reach = 1e6 if window > 1e-7 else 1e5 if window > 1e-9 else 1e4

    def one_set(j):
        # The middle point: on the line's box part, a little below it.
        while True:
            t = r.uniform(-1000, 1000)
            if abs(px + t * ux) < 990 and abs(py + t * uy) < 990:
                break
        h = reach * window / 8 * r.uniform(0.5, 1) * (1 + 0.7 * j)
        mx, my = on_grid(px + t * ux + h * uy), on_grid(py + t * uy - h * ux)
        early, late = theta - window * r.uniform(0.2, 0.8), theta + window * r.uniform(0.2, 0.8)
        p = (on_grid(mx + reach * math.cos(late)), on_grid(my + reach * math.sin(late)))
        q = (on_grid(mx - reach * math.cos(early)), on_grid(my - reach * math.sin(early)))
        points = [(mx, my), (mx, my), p, q]
        while len(points) < n:
            rho, phi = r.uniform(1e4, 1e5), r.uniform(0, 2 * math.pi)
            if abs(math.sin(phi - theta)) < 1e-2:
                continue
            x, y = on_grid(mx + rho * math.cos(phi)), on_grid(my + rho * math.sin(phi))
            points += [(x, y), (2 * mx - x, 2 * my - y)]
        r.shuffle(points)
        return points

    return [one_set(0), one_set(1)], (px, py, vx, vy)


PLANTED = [narrow_window, planted_grid, beside_root]


def exact_accepts_scaled(sets, answer):
    """exact_accepts in integers: every value times 2^120 is one (the points
    are multiples of 2^-GRID, the answers' values and their neighbours of
    2^-120)."""
    scale = 2**120

    def as_int(v):
        q = Fraction(v) * scale
        assert q.denominator == 1, v
        return q.numerator

    px, py, vx, vy = (as_int(v) for v in answer)
    if (vx == 0 and vy == 0) or max(abs(vx), abs(vy)) > scale:
        return False
    if max(abs(px), abs(py)) > BOX * scale:
        return False
    return splits_both(sets, lambda x, y: vx * (as_int(y) - py) - vy * (as_int(x) - px))


def neighbours(answer):
    near = [tuple(answer)]
    for k in range(4):
        if abs(answer[k]) != 1:
            for way in (math.inf, -math.inf):
                v = list(answer)
                v[k] = math.nextafter(v[k], way)
                near.append(tuple(v))
    return near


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
    parser.add_argument("--planted", type=int, default=4)
    parser.add_argument("--family", action="append", help="only these families")
    options = parser.parse_args(argv[:at])
    halfcut = argv[at + 1 : split - 1] + [os.path.abspath(argv[split - 1])]
    checkers = argv[split + 1 : -1] + [os.path.abspath(argv[-1])]
    seeds = int(os.environ.get("CHECKERS_BRUTE_SEEDS", options.seeds))
    size = int(os.environ.get("CHECKERS_BRUTE_SIZE", options.size))
    planted = int(os.environ.get("CHECKERS_BRUTE_PLANTED", options.planted))

    def run(folder, command, *args):
        return e2e.run(command + list(args), cwd=folder, timeout=300)

    def judged(folder, answer):
        with open(os.path.join(folder, "answer"), "wb") as f:
            f.write(answer)
        verdict = run(folder, halfcut, "input", "answer").stdout.replace(b"\r\n", b"\n")
        return verdict == b"10\nCorrect solution.\n"

    def answer_text(answer):
        return " ".join(repr(v) for v in answer).encode() + b"\n"

    failed = 0

    def check(folder, name, sets, robust):
        """Runs solve on the input; returns whether it answered. A wrong
        answer, or none where robust holds one, is a failure."""
        nonlocal failed
        solved = run(folder, checkers, "solve", "halfcut", "input")
        if solved.returncode == 0:
            if not judged(folder, solved.stdout):
                failed += 1
                print(f"FAIL {name}: halfcut rejects solve's answer {solved.stdout!r}")
            return True
        if robust is not None:
            answer = answer_text(robust)
            confirmed = judged(folder, answer)  # the emulation, checked by halfcut itself
            failed += 1
            print(f"FAIL {name}: solve exit status {solved.returncode}, but {answer!r} "
                  f"({'accepted' if confirmed else 'rejected!'} by halfcut) is an answer: "
                  f"{solved.stderr.decode(errors='replace').strip().replace(chr(10), '; ')}")
        return False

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
                name = f"seed {seed} ({family.__name__}, {len(sets[0])} + {len(sets[1])} points)"
                before = failed
                if check(folder, name, sets, brute):
                    answered += 1
                elif brute is None:
                    other += 1
                missed += failed > before and brute is not None
            print(f"| {family.__name__} | {seeds} | {robust} | {answered} | {missed} | {other} |")
        for family in PLANTED:
            if options.family and family.__name__ not in options.family:
                continue
            for n, count in ((1000, planted), (10000, max(1, planted // 2)), (100000, max(1, planted // 4))):
                robust = answered = missed = other = 0
                for seed in range(count):
                    sets, answer = family(random.Random(seed), n)
                    with open(os.path.join(folder, "input"), "wb") as f:
                        f.write(text(sets))
                    is_robust = all(exact_accepts_scaled(sets, a) for a in neighbours(answer)) and all(
                        judged(folder, answer_text(a)) for a in neighbours(answer))
                    robust += is_robust
                    name = f"seed {seed} ({family.__name__}, {n} + {n} points)"
                    before = failed
                    if check(folder, name, sets, answer if is_robust else None):
                        answered += 1
                    elif not is_robust:
                        other += 1
                    missed += failed > before and is_robust
                print(f"| {family.__name__}, {n} + {n} | {count} | {robust} | {answered} | {missed} | {other} |")
    print(f"solve brute force: {failed} failures")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
