#!/usr/bin/env python3
"""The exact room (checkers/exact/) against exact rationals.

Usage: exact_oracle.py [--cases N] [--seed S] -- [EMULATOR...] PROBE

PROBE is tests/exact_probe.cpp built for the target. Every request is
answered by the probe and checked here with Python's fractions over the
doubles' exact values: the exact orientation and cross product of six
doubles, the distance of a point to a line, the facts of halfcut's second
point and of a point against halfcut's line, and the decimal text of numbers
beyond binary64's range. halfcut's own arithmetic (each difference and sum
rounded to 64 bits and then to a double, products and their difference to
64 bits) is rebuilt here from its definition, so that the disputed cases
are checked against the rules, not against the program.

The cases: the disputed ones by name, then random doubles of every exponent
(subnormals and the largest included), and adversarial near-collinear
points at every scale. N random and N adversarial cases of each kind
(default 4000); CHECKERS_EXACT_CASES overrides it.
"""

import argparse
import math
import os
import random
import struct
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402  (runs a target executable, under its emulator)

INF = float("inf")


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def double(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def hexbits(x):
    return "%x" % bits(x)


def exponent2(a):
    """floor(log2(a)) of a Fraction a > 0."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if e >= 0:
        if a.numerator < a.denominator << e:
            e -= 1
    elif a.numerator << -e < a.denominator:
        e -= 1
    return e


def round_bits(v, p, least=None):
    """v rounded to p significant bits, nearest, ties to even; no place below
    2^least when given (a format with subnormals). No exponent limit above."""
    if v == 0:
        return Fraction(0)
    a = abs(v)
    place = exponent2(a) - (p - 1)
    if least is not None and place < least:
        place = least
    scaled = a / Fraction(2) ** place
    q, r = divmod(scaled.numerator, scaled.denominator)
    if 2 * r > scaled.denominator or (2 * r == scaled.denominator and q % 2 == 1):
        q += 1
    out = q * Fraction(2) ** place
    return out if v > 0 else -out


def to_double(v):
    """A Fraction rounded to binary64 as IEEE does: infinity past the largest."""
    r = round_bits(v, 53, -1074)
    if abs(r) >= 2 ** 1024:
        return INF if r > 0 else -INF
    return float(r) if r != 0 else (0.0 if v >= 0 else -0.0)


def ext_then_double(v):
    """halfcut's rounding of an exact value: to 64 bits, then to binary64."""
    return to_double(round_bits(v, 64))


def extended_sum(a, b):
    if not (math.isfinite(a) and math.isfinite(b)):
        return a + b
    return ext_then_double(Fraction(a) + Fraction(b))


def halfcut_ccw(x0, y0, x1, y1, x2, y2):
    """halfcut's orientation from its definition, for finite values: each
    difference rounded to 64 bits then to binary64, products and their
    difference to 64 bits, only the last to binary64; IEEE rules where a
    difference overflows."""
    d = [extended_sum(x1, -x0), extended_sum(y1, -y0), extended_sum(x2, -x0), extended_sum(y2, -y0)]

    def product(a, b):
        if math.isfinite(a) and math.isfinite(b):
            return round_bits(Fraction(a) * Fraction(b), 64)
        return a * b

    p1, p2 = product(d[0], d[3]), product(d[1], d[2])
    if isinstance(p1, Fraction) and isinstance(p2, Fraction):
        v = to_double(round_bits(p1 - p2, 64))
    elif isinstance(p1, Fraction):
        v = -p2
    elif isinstance(p2, Fraction):
        v = p1
    else:
        v = p1 - p2
    return 1 if v > 0 else -1 if v < 0 else 0


def exact_cross(x0, y0, x1, y1, x2, y2):
    F = Fraction
    return (F(x1) - F(x0)) * (F(y2) - F(y0)) - (F(y1) - F(y0)) * (F(x2) - F(x0))


def sign(v):
    return (v > 0) - (v < 0)


def wide(m_bits, e):
    """The value of a wide number m * 2^e, m given by its bits."""
    return Fraction(double(int(m_bits, 16))) * Fraction(2) ** int(e)


def wide_ok(m_bits):
    m = abs(double(int(m_bits, 16)))
    return m == 0 or 0.5 <= m < 1


def distance_ok(got, cross, ends):
    """got within a relative 2^-52 of |cross| / |ends|: compared squared."""
    (x1, y1), (x2, y2) = ends
    length2 = (Fraction(x2) - Fraction(x1)) ** 2 + (Fraction(y2) - Fraction(y1)) ** 2
    if cross == 0 or length2 == 0:
        return got == 0
    want2 = cross * cross / length2
    lo, hi = (1 - Fraction(1, 2 ** 52)) ** 2, (1 + Fraction(1, 2 ** 52)) ** 2
    return lo * want2 <= got * got <= hi * want2


def g_text(v, digits):
    """printf's %.<digits>g of the exact value v, for any exponent."""
    if v == 0:
        return "0"
    a = abs(v)
    x = len(str(a.numerator)) - len(str(a.denominator))  # floor(log10 a) or one more
    while Fraction(10) ** x > a:
        x -= 1
    while Fraction(10) ** (x + 1) <= a:
        x += 1
    scaled = a / Fraction(10) ** (x - digits + 1)
    n, r = divmod(scaled.numerator, scaled.denominator)
    if 2 * r > scaled.denominator or (2 * r == scaled.denominator and n % 2 == 1):
        n += 1
    if n == 10 ** digits:
        n //= 10
        x += 1
    d = str(n)
    if -4 <= x < digits:
        if x >= 0:
            whole, frac = d[: x + 1], d[x + 1:]
        else:
            whole, frac = "0", "0" * (-x - 1) + d
        frac = frac.rstrip("0")
        text = whole + ("." + frac if frac else "")
    else:
        frac = d[1:].rstrip("0")
        text = d[0] + ("." + frac if frac else "") + "e%s%02d" % ("-" if x < 0 else "+", abs(x))
    return ("-" if v < 0 else "") + text


# --- the cases ---

def random_double(rng, finite_only=True):
    """A double of any exponent, subnormals, zeros and the ends included."""
    pick = rng.random()
    if pick < 0.03:
        return rng.choice([0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                           -1.7976931348623157e308])
    if pick < 0.08:
        return rng.choice([1.0, -1.0, 0.5, 2.0, 1000.0, -1000.0, 0.1, 3.0])
    if pick < 0.12:
        return double(rng.getrandbits(52) | rng.getrandbits(1) << 63)  # subnormal
    while True:
        x = double(rng.getrandbits(64))
        if math.isfinite(x) or not finite_only:
            return x


def scaled_double(rng, lo, hi):
    """A double with a random exponent in [lo, hi] and a random significand."""
    return rng.choice([1, -1]) * math.ldexp(1 + rng.random(), rng.randint(lo, hi))


def ulps(x, rng, most=3):
    for _ in range(rng.randint(0, most)):
        x = math.nextafter(x, rng.choice([INF, -INF]))
    return x


def near_collinear(rng, scale=None):
    """Three points nearly on one line, at a scale and spread of exponents
    drawn at random: the third from the first two by a rounded step, then
    moved by a few units in the last place."""
    if scale is None:
        scale = rng.randint(-1074, 1000)
    spread = rng.choice([0, 0, 4, 60, 600])
    lo, hi = max(-1074, scale - spread), min(1020, scale + spread)
    x1, y1 = scaled_double(rng, lo, hi), scaled_double(rng, lo, hi)
    if rng.random() < 0.3:  # a short segment far out
        dx, dy = scaled_double(rng, lo - 60, hi - 30), scaled_double(rng, lo - 60, hi - 30)
    else:
        dx, dy = scaled_double(rng, lo, hi), scaled_double(rng, lo, hi)
    x2, y2 = x1 + dx, y1 + dy
    t = rng.choice([rng.uniform(-3, 4), float(rng.randint(-4, 4)), 0.5])
    x0, y0 = x1 + t * dx, y1 + t * dy
    x0, y0 = ulps(x0, rng), ulps(y0, rng)
    pts = [(x0, y0), (x1, y1), (x2, y2)]
    if not all(math.isfinite(c) for p in pts for c in p):
        return None
    rng.shuffle(pts)
    return [c for p in pts for c in p]


def subnormal_products(rng):
    """Near-collinear points of mixed signs about 2^-515, so that their
    differences round and their products fall among the subnormals: where a
    filter that trusted binary64 would take a rounding for the sign."""
    e = rng.randint(-520, -510)
    x1, y1 = (rng.choice([1, -1]) * math.ldexp(1 + rng.random(), e + rng.randint(-3, 3)) for _ in range(2))
    t, u = rng.uniform(-3, 3), rng.uniform(-3, 3)
    return [ulps(u * x1, rng, 1), ulps(u * y1, rng, 1), x1, y1, ulps(t * x1, rng, 1), t * y1]


def exactly_collinear(rng):
    e = rng.randint(-1074, 900)
    a, b = math.ldexp(rng.randint(1, 2 ** 20), e), math.ldexp(rng.randint(1, 2 ** 20), e)
    ks = [rng.randint(-2 ** 20, 2 ** 20) for _ in range(3)]
    pts = [(k * a, k * b) for k in ks]
    if not all(math.isfinite(c) for p in pts for c in p):
        return None
    return [c for p in pts for c in p]


def random_answer(rng):
    """An answer of halfcut's ranges, the direction often tiny."""
    px = rng.choice([rng.uniform(-1000, 1000), float(rng.randint(-1000, 1000)), 0.0, 1000.0, -1000.0,
                     scaled_double(rng, -1074, 9)])
    py = rng.choice([rng.uniform(-1000, 1000), float(rng.randint(-1000, 1000)), 0.0,
                     scaled_double(rng, -1074, 9)])
    px, py = max(-1000.0, min(1000.0, px)), max(-1000.0, min(1000.0, py))
    vx = rng.choice([rng.uniform(-1, 1), scaled_double(rng, -1074, -1), 0.0, 1.0, -1.0])
    vy = rng.choice([rng.uniform(-1, 1), scaled_double(rng, -1074, -1), 0.0, 1.0])
    if vx == 0 and vy == 0:
        vx = 1.0
    return [px, py, vx, vy]


def point_near(rng, answer):
    """A point near halfcut's line of the answer, at any distance along it."""
    px, py = answer[0], answer[1]
    qx, qy = extended_sum(px, answer[2]), extended_sum(py, answer[3])
    t = rng.choice([rng.uniform(-1e6, 1e6), rng.uniform(-2, 3), scaled_double(rng, -40, 300)])
    x, y = px + t * (qx - px), py + t * (qy - py)
    if not (math.isfinite(x) and math.isfinite(y)):
        return None
    return [ulps(x, rng, 2), ulps(y, rng, 2)]


# The cases of the dispute, each with the facts derived by hand: halfcut
# finds the point on the line (its orientation 0), the exact orientation is
# +1 (left) or -1 (right), and the exact distance. Answers are px py vx vy.
NAMED_POINTS = [
    # name, answer, point, halfcut, exact, distance (None: not checked here)
    ("far point against the x-axis", [0.0, 0.0, 1.0, 0.0], [1e17, 1.0], 0, 1, Fraction(1)),
    ("1e300 against the x-axis", [0.0, 0.0, 1.0, 0.0], [1e300, 1e300], 0, 1, Fraction(1e300)),
    ("cross product underflows", [0.0, 0.0, 1e-300, 0.0], [0.0, 1e-30], 0, 1, Fraction(1e-30)),
    ("a decimal just below the line", [0.0, 0.1, 1.0, 0.3], [12.5, 3.849999999999998], 0, -1, None),
    # halfcut's line runs along (qx - px, qy - py), of slope 2/3, not 0.7
    ("on the line of a tiny direction", [999.9, 500.1, 1e-12, 7e-13], [0.0, -166.49999999999997], 0, -1,
     None),
    ("below the line of a tiny direction", [999.9, 500.1, 1e-12, 7e-13], [0.0, -180.0], -1, -1, None),
    ("the line's own point", [999.9, 500.1, 1e-12, 7e-13], [999.9, 500.1], 0, 0, Fraction(0)),
    ("no direction", [1000.0, 0.0, 1e-14, 0.0], [3.0, 4.0], 0, 0, Fraction(0)),
    ("x87 example", [427.0, -497.0, -0.7, 0.7], [457.8, -527.8], -1, -1, None),
]

NAMED_ORIENT = [
    # six doubles, the exact sign
    ([0.0, 0.0, 1.0, 0.0, 1.0, 1.0], 1),
    ([2.0, 0.0, 1.0, 0.0, 1.0, 1.0], -1),
    ([2.0, 2.0, 0.0, 0.0, 1.0, 1.0], 0),
    ([457.8, -527.8, 427.0, -497.0, 426.3, -496.3], -1),
    ([5e-324, 5e-324, 0.0, 0.0, 1e-323, 1e-323], 0),
    ([5e-324, 0.0, 0.0, 0.0, 1e-323, 1e-323], -1),
    ([1.7976931348623157e308, 1.7976931348623157e308, -1.7976931348623157e308, -1.7976931348623157e308,
      1.7976931348623157e308, -1.7976931348623157e308], 1),
    ([1e308, 1e-308, 1e-308, 1e308, -1e308, -1e308], 1),
    # Products of the differences among the subnormals: binary64 gives the
    # other sign, by more than its relative bound allows for.
    ([4.9804447767932095e-155, -4.913284482794545e-156, -1.808690390839756e-155, 1.784300565463644e-156,
      -5.320313260388121e-155, 5.248569908389202e-156], -1),
    ([1.6978546345688076e-155, 3.099335540399371e-155, 9.020076609271251e-156, 1.6465628707571479e-155,
      2.9739319395938526e-156, 5.428740934263136e-156], 1),
]

NOT_FINITE = [
    [INF, 0.0, 0.0, 0.0, 1.0, 0.0],
    [float("nan"), 1.0, 0.0, 0.0, 1.0, 0.0],
    [0.0, 1.0, 0.0, 0.0, -INF, 0.0],
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cases", type=int, default=4000)
    parser.add_argument("--seed", type=int, default=24)
    parser.add_argument("probe", nargs="+", help="-- [EMULATOR...] PROBE")
    options = parser.parse_args()
    options.cases = int(os.environ.get("CHECKERS_EXACT_CASES", options.cases))
    rng = random.Random(options.seed)

    requests = []  # (line, check(answer words) -> problem or None, label)

    def orient(v, label, want_sign=None):
        def check(w):
            finite, s = int(w[0]), int(w[1])
            if not all(math.isfinite(c) for c in v):
                return None if (finite, s, wide(w[2], w[3]), wide(w[4], w[5])) == (0, 0, 0, 0) else \
                    "not finite: want finite 0, sign 0, zero cross and distance"
            cross = exact_cross(*v)
            if finite != 1 or s != sign(cross):
                return f"sign {s}, exact {sign(cross)} (finite {finite})"
            if want_sign is not None and s != want_sign:
                return f"sign {s}, the case says {want_sign}"
            if not wide_ok(w[2]) or wide(w[2], w[3]) != round_bits(cross, 53):
                return f"cross {w[2]} {w[3]}: want {float(round_bits(cross, 53)) if abs(cross) < 2 ** 1000 else cross}"
            if not wide_ok(w[4]) or not distance_ok(wide(w[4], w[5]), cross, [(v[2], v[3]), (v[4], v[5])]):
                return f"distance {w[4]} {w[5]}"
            return None
        requests.append(("orient " + " ".join(hexbits(c) for c in v), check, label))

    def second(a, label):
        px, py, vx, vy = a

        def check(w):
            qx, qy = double(int(w[0], 16)), double(int(w[1], 16))
            if qx != extended_sum(px, vx) or qy != extended_sum(py, vy):
                return f"second point ({qx!r}, {qy!r}), halfcut's rule gives ({extended_sum(px, vx)!r}, " \
                       f"{extended_sum(py, vy)!r})"
            if int(w[2]) != 1 or int(w[3]) != (qx == px and qy == py):
                return f"finite {w[2]}, no_direction {w[3]}"
            for k, (p, v, q) in enumerate([(px, vx, qx), (py, vy, qy)]):
                rounded, em, ee, nearest, direction = w[4 + 5 * k: 9 + 5 * k]
                exact = Fraction(p) + Fraction(v)
                if int(rounded) != (Fraction(q) != exact):
                    return f"coordinate {k}: rounded {rounded}"
                if not wide_ok(em) or wide(em, ee) != round_bits(Fraction(q) - exact, 53):
                    return f"coordinate {k}: error {em} {ee}"
                if double(int(nearest, 16)) != to_double(exact):
                    return f"coordinate {k}: nearest {double(int(nearest, 16))!r}, want {to_double(exact)!r}"
                if double(int(direction, 16)) != to_double(Fraction(q) - Fraction(p)):
                    return f"coordinate {k}: direction {double(int(direction, 16))!r}"
            return None
        requests.append(("second " + " ".join(hexbits(c) for c in a), check, label))

    def point(a, p, label, want=None):
        px, py, vx, vy = a
        qx, qy = extended_sum(px, vx), extended_sum(py, vy)

        def check(w):
            finite, h, e, decides = (int(x) for x in w[:4])
            v = [p[0], p[1], px, py, qx, qy]
            if h != halfcut_ccw(*v):
                return f"halfcut {h}, its rule gives {halfcut_ccw(*v)}"
            if not all(math.isfinite(c) for c in v):
                return None if (finite, decides) == (0, 0) else "not finite: want finite 0, decides 0"
            cross = exact_cross(*v)
            if (finite, e, decides) != (1, sign(cross), int(h != sign(cross))):
                return f"finite {finite}, exact {e} (want {sign(cross)}), rounding_decides {decides}"
            if not wide_ok(w[4]) or not distance_ok(wide(w[4], w[5]), cross, [(px, py), (qx, qy)]):
                return f"distance {w[4]} {w[5]}"
            if want:
                want_h, want_e, want_d = want
                if want_h is not None and h != want_h:
                    return f"halfcut {h}, the case says {want_h}"
                if want_e is not None and e != want_e:
                    return f"exact {e}, the case says {want_e}"
                if want_d is not None and not distance_ok(wide(w[4], w[5]), want_d, [(0, 0), (1, 0)]):
                    return f"distance {float(wide(w[4], w[5]))!r}, the case says {float(want_d)!r}"
            return None
        requests.append(("point " + " ".join(hexbits(c) for c in a + p), check, label))

    def sum_text(p, v, q, label):
        def check(w):
            exact = Fraction(p) + Fraction(v)
            want = next((g_text(exact, d) for d in range(17, 41) if g_text(exact, d) != g_text(Fraction(q), d)),
                        "-")
            return None if " ".join(w) == want else f"{' '.join(w)!r}, want {want!r}"
        requests.append((f"sumtext {hexbits(p)} {hexbits(v)} {hexbits(q)}", check, label))

    def decimal(m, e, digits, label):
        def check(w):
            want = g_text(Fraction(m) * Fraction(2) ** e, digits)
            got = " ".join(w)
            if got != want:
                return f"{got!r}, want {want!r}"
            v = Fraction(m) * Fraction(2) ** e
            if 2 ** -1022 <= abs(v) < 2 ** 1024 and got != "%.*g" % (digits, float(v)):
                return f"{got!r}, printf gives {'%.*g' % (digits, float(v))!r}"
            return None
        requests.append((f"decimal {hexbits(m)} {e} {digits}", check, label))

    def to_double_request(m, e, label):
        def check(w):
            want = to_double(Fraction(m) * Fraction(2) ** e)
            got = double(int(w[0], 16))
            return None if bits(got) == bits(want) or (got == want == 0) else f"{got!r}, want {want!r}"
        requests.append((f"double {hexbits(m)} {e}", check, label))

    for name, a, p, h, e, d in NAMED_POINTS:
        point(a, p, name, (h, e, d))
        second(a, name)
        sum_text(a[0], a[2], extended_sum(a[0], a[2]), name)
        sum_text(a[1], a[3], extended_sum(a[1], a[3]), name)
    sum_text(1000.0, 1e-300, 1000.0, "past 40 digits")
    for v, s in NAMED_ORIENT:
        orient(v, "named orientation", s)
    for v in NOT_FINITE:
        orient(v, "not finite")
        point([0.0, 0.0, 1.0, 0.0], v[:2], "not finite point")

    for i in range(options.cases):
        orient([random_double(rng) for _ in range(6)], f"random {i}")
        v = near_collinear(rng)
        if v:
            orient(v, f"near-collinear {i}")
        orient(subnormal_products(rng), f"near-collinear, products subnormal {i}")
        v = exactly_collinear(rng)
        if v:
            orient(v, f"collinear {i}")
        a = random_answer(rng)
        second(a, f"answer {i}")
        sum_text(a[0], a[2], extended_sum(a[0], a[2]), f"sum text {i}")
        sum_text(random_double(rng), random_double(rng), random_double(rng), f"sum text of any doubles {i}")
        p = point_near(rng, a)
        if p:
            point(a, p, f"point near the line {i}")
        point(a, [random_double(rng), random_double(rng)], f"random point {i}")
        digits = rng.choice([1, 2, 3, 6, 17, 40, rng.randint(1, 40)])
        m = rng.choice([1, -1]) * (rng.getrandbits(52) | 1 << 52) / 2 ** 53
        decimal(m, rng.randint(-3300, 3300), digits, f"decimal {i}")
        decimal(m, rng.randint(-1100, 1100), digits, f"decimal in range {i}")
        to_double_request(m, rng.randint(-1200, 1100), f"to double {i}")
    # Ties of the decimal rounding, and the carry past the leading digit.
    for m, e, digits in [(0.625, 1, 2), (0.625, -2, 2), (0.75, 2, 1), (0.875, 3, 1), (0.5, 4, 1),
                         (0.9999999999999999, 10, 3), (0.5, -1074, 3), (0.5, -3300, 5), (0.5, 1024, 17)]:
        decimal(m, e, digits, f"decimal tie or carry {m} {e}")

    # Past the range the digits are sized for, the power of two below.
    requests.append(("decimal 3fe8000000000000 5000 3", lambda w: None if w == ["2^4999"] else f"{w}",
                     "decimal out of range"))
    requests.append(("decimal bfe8000000000000 -5000 3", lambda w: None if w == ["-2^-5001"] else f"{w}",
                     "decimal out of range"))
    # The largest and least values the room makes: a cross product of the
    # largest doubles, a distance below the least subnormal.
    for m, e in [(0.75, 2049), (0.75, -3300), (0.5, 4000), (0.5, -4000)]:
        decimal(m, e, 6, "decimal at the ends")

    with tempfile.TemporaryFile() as f:
        f.write("".join(line + "\n" for line, _, _ in requests).encode())
        result = e2e.run(options.probe, stdin=f, timeout=3600)
    answers = result.stdout.decode().splitlines()
    failures = []
    if result.returncode != 0 or len(answers) != len(requests):
        failures.append(f"probe: status {result.returncode}, {len(answers)} answers to {len(requests)} "
                        f"requests, stderr {result.stderr[:300]!r}")
    for (line, check, label), got in zip(requests, answers):
        try:
            problem = check(got.split())
        except (ValueError, IndexError) as e:
            problem = f"unreadable answer {got!r} ({e})"
        if problem:
            failures.append(f"{label}: {line}\n    -> {got}\n    {problem}")
    for f in failures[:30]:
        print("FAIL", f)
    print(f"exact oracle: {len(requests)} requests, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
