#!/usr/bin/env python3
"""The pictures of the disputed halfcut cases, held to halfcut's own rules.

Usage: picture.py --checkers EXE -- [EMULATOR...]

Each row of CASES is a test and an answer that an appeal is about, with
what its picture must show. Every picture is parsed as XML and checked as a
judge would read it, against halfcut's arithmetic rebuilt in exact
rationals (tests/exact_oracle.py: each sum rounded to 64 bits, then to a
double), never against the program's own numbers:

  - the plot's scale (its axis labels) and each inset's (its centre and its
    bar) map coordinates to pixels; through them the drawn line passes
    within a pixel of halfcut's line through (px, py) and its rounded second
    point, in the plot and in every inset;
  - the first point on the line lies on the drawn line within a pixel,
    except where halfcut's rounding alone put it there: then the picture
    says so, and an inset at its scale shows it on its exact side at its
    exact distance;
  - every set with points has marks that nothing of the other set covers;
  - no text is cut: none passes the canvas or the square it is clipped to,
    none ends in an ellipsis;
  - each inset draws every point of its window, counted here from the
    input, or says how many of how many it draws;
  - the picture's colours stay apart under simulated deuteranopia,
    protanopia and tritanopia.
"""

import argparse
import itertools
import math
import os
import random
import re
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exact_oracle as oracle  # noqa: E402  (halfcut's arithmetic from its definition)
import explain  # noqa: E402  (the runner and the SVG helpers)

SVG = explain.SVG
ELLIPSIS = "\u2026"


# --- halfcut, from its definition ---

class Points(list):
    """A set as halfcut reads it: the points present, in order, and the
    missing ones at (0, 0) that its count adds after reading stopped."""
    missing = 0


def read_input(data):
    """The two sets as halfcut reads them: a count, then that many x y; at the
    first value that is not a number every later one is 0."""
    values = []
    for t in data.split():
        try:
            values.append(float(t))
        except ValueError:
            break
    at = 0
    sets = []
    for _ in range(2):
        n = int(values[at]) if at < len(values) else 0
        at += 1
        s = Points()
        while len(s) < n and at + 1 < len(values):
            s.append((values[at], values[at + 1]))
            at += 2
        if len(s) < n and at < len(values):  # a lone x: its y reads as 0
            s.append((values[at], 0.0))
            at += 1
        s.missing = max(0, n - len(s))
        sets.append(s)
    return sets


def point_of(s, index):
    """Point index (from 1) of a set, missing ones at (0, 0)."""
    return s[index - 1] if index <= len(s) else (0.0, 0.0)


def line_of(answer):
    px, py, vx, vy = answer
    return (px, py, oracle.extended_sum(px, vx), oracle.extended_sum(py, vy))


def exact_cross(p, line):
    """The exact cross product of point p against the line: positive on its left."""
    px, py, qx, qy = (Fraction(v) for v in line)
    x, y = Fraction(p[0]), Fraction(p[1])
    return (qx - px) * (y - py) - (qy - py) * (x - px)


def exact_distance_squared(p, line):
    px, py, qx, qy = (Fraction(v) for v in line)
    return exact_cross(p, line) ** 2 / ((qx - px) ** 2 + (qy - py) ** 2)


# --- the picture, as a judge reads it ---

class View:
    """A square of the picture and its scale: pixel = centre pixel + (v - c) * scale."""

    def __init__(self, cx, cy, scale, x0, y0, rect):
        self.cx, self.cy, self.scale = Fraction(cx), Fraction(cy), Fraction(scale)
        self.x0, self.y0 = x0, y0  # the pixel of (cx, cy)
        self.rect = rect  # left, top, right, bottom

    def pixel(self, x, y):
        return (self.x0 + fl((Fraction(x) - self.cx) * self.scale),
                self.y0 - fl((Fraction(y) - self.cy) * self.scale))

    def point(self, px, py):
        return (self.cx + (Fraction(px) - Fraction(self.x0)) / self.scale,
                self.cy - (Fraction(py) - Fraction(self.y0)) / self.scale)

    def holds(self, x, y, margin=0.0):
        """Whether (x, y) lies in the square, margin pixels inside it (outside when negative)."""
        a, b = self.pixel(x, y)
        l, t, r, bo = self.rect
        return l + margin <= a <= r - margin and t + margin <= b <= bo - margin


def rect_of(e):
    x, y = float(e.get("x")), float(e.get("y"))
    return (x, y, x + float(e.get("width")), y + float(e.get("height")))


def main_view(root, by_id):
    """The plot's scale, from its axis labels: the two farthest apart on each axis."""
    clip = by_id["plot"][0]
    xs, ys = [], []
    for t in by_id["scale"]:
        value = Fraction(t.text)
        if t.get("text-anchor") == "middle":
            xs.append((value, float(t.get("x"))))
        else:
            ys.append((value, float(t.get("y")) - 4))  # written 4 pixels under its line
    (v0, p0), (v1, p1) = min(xs), max(xs)
    scale = Fraction(p1 - p0) / (v1 - v0)
    (w0, q0), (w1, q1) = min(ys), max(ys)
    # One scale for both axes: the y labels place the centre's y.
    return View(v0, w0, scale, p0, q0, rect_of(clip))


def inset_view(group):
    """An inset's scale, from its square, its bar and its centre: the centre
    maps to the middle of the square."""
    frame = next(e for e in group.iter(SVG + "rect") if e.get("class") == "frame")
    bar = next(e for e in group.iter(SVG + "g") if e.get("class") == "scale-bar")[0]
    value = next(e for e in group.iter(SVG + "text") if e.get("class") == "scale-value")
    centre = " ".join(t.text for t in group.iter(SVG + "text") if t.get("class") == "centre")
    m = re.fullmatch(r"around \((\S+), (\S+)\)", centre)
    assert m, centre
    r = rect_of(frame)
    scale = Fraction(float(bar.get("x2")) - float(bar.get("x1"))) / Fraction(value.text)
    return View(float(m.group(1)), float(m.group(2)), scale, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2, r)


def inset_texts(group, cls):
    return [explain.shown_text(t) for t in group.iter(SVG + "text") if t.get("class") == cls]


def heading_of(group):
    return " ".join(inset_texts(group, "inset-heading"))


def fl(f):
    """A Fraction as a float, infinite past the doubles' range."""
    if abs(f) > 10 ** 300:
        return math.inf if f > 0 else -math.inf
    return float(f)


def root(f):
    """The square root of a Fraction f >= 0 as a float, however large or small
    f is: taken apart by powers of 4."""
    if f == 0:
        return 0.0
    e = (f.numerator.bit_length() - f.denominator.bit_length()) // 2
    return math.ldexp(math.sqrt(float(f / Fraction(4) ** e)), e) if abs(e) < 1100 else \
        (math.inf if e > 0 else 0.0)


def pixel_distance(view, pixel, line):
    """Pixels from a point of the picture to halfcut's line, exactly."""
    p = view.point(*pixel)
    return root(exact_distance_squared(p, line) * view.scale ** 2)


def segment_of(group, name):
    """The drawn line (and nothing else of that name) in a view's group."""
    found = [e for e in group.iter(SVG + "line") if name in (e.get("id"), e.get("class"))]
    return found[0] if found else None


def ends(e):
    return (float(e.get("x1")), float(e.get("y1"))), (float(e.get("x2")), float(e.get("y2")))


def distance_to_segment_line(pixel, seg):
    (x1, y1), (x2, y2) = ends(seg)
    dx, dy = x2 - x1, y2 - y1
    return abs(dx * (pixel[1] - y1) - dy * (pixel[0] - x1)) / math.hypot(dx, dy)


def ring_centre(group, name="on-line"):
    rings = [g for g in group.iter(SVG + "g") if name in (g.get("id"), g.get("class"))]
    if not rings:
        return None
    return explain.centre(rings[0][0])


def set_marks(group, s):
    """Set s's marks of a view, in drawing order, each (centre, radius)."""
    shape = SVG + ("circle" if s == 0 else "rect")
    out = []
    for g in group.iter(SVG + "g"):
        if g.get("class") == f"set{s}":
            for e in g:
                if e.tag == shape:
                    r = float(e.get("r")) if s == 0 else float(e.get("width")) / 2 / 0.8
                    out.append((explain.centre(e), r, e))
    return out


def times_of(group):
    """The numbers of points written beside marks, by set colour: "x10"."""
    labels = []
    for t in group.iter(SVG + "text"):
        if t.get("class") == "times":
            labels.append((t.get("fill"), int(explain.shown_text(t)[1:].replace(",", ""))))
    return labels


# --- checks of every picture ---

def texts_in_their_squares(root):
    """A text within a clipped group lies within the clip's square."""
    clips = {c.get("id"): rect_of(c[0]) for c in root.iter(SVG + "clipPath")}
    parent = {c: e for e in root.iter() for c in e}
    for t in root.iter(SVG + "text"):
        e, clip = t, None
        while e is not None and clip is None:
            value = e.get("clip-path")
            if value:
                clip = clips[value[5:-1]]
            e = parent.get(e)
        if clip is None:
            continue
        font = float(t.get("font-size"))
        em = explain.BOLD_CHAR_EM if t.get("font-weight") == "bold" else explain.CHAR_EM
        w = len(explain.shown_text(t)) * font * em
        x, y = float(t.get("x")), float(t.get("y"))
        x0 = {"start": x, "middle": x - w / 2, "end": x - w}[t.get("text-anchor", "start")]
        if x0 < clip[0] - 0.5 or x0 + w > clip[2] + 0.5 or y - font < clip[1] - 0.5 or y > clip[3] + 0.5:
            return f"text {explain.shown_text(t)!r} passes its square {clip}"
    return None


def nothing_cut(root):
    for t in root.iter(SVG + "text"):
        if ELLIPSIS in explain.shown_text(t) or "..." in explain.shown_text(t).replace('"...', ""):
            return f"cut text {explain.shown_text(t)!r}"
    return None


def outline(centre, r, s, n=16):
    """Points along a mark's outline: a circle's, or a square's (half-side 0.8 r)."""
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n
        if s == 0:
            out.append((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a)))
        else:
            h = 0.8 * r
            m = max(abs(math.cos(a)), abs(math.sin(a)))
            out.append((centre[0] + h * math.cos(a) / m, centre[1] + h * math.sin(a) / m))
    return out


def off_outline(p, centre, r, s):
    """Pixels from p to a mark's outline."""
    dx, dy = p[0] - centre[0], p[1] - centre[1]
    if s == 0:
        return abs(math.hypot(dx, dy) - r)
    h = 0.8 * r
    ax, ay = abs(dx), abs(dy)
    if ax <= h and ay <= h:
        return h - max(ax, ay)
    return math.hypot(max(ax - h, 0), max(ay - h, 0))


def visible_in(group, s):
    """Whether some mark of set s shows a quarter of its outline clear of the
    outlines of the other set's marks drawn after it: hollow marks hide only
    where their strokes cross."""
    order = {id(e): k for k, e in enumerate(group.iter())}
    cells = {}
    for c, r, e in set_marks(group, 1 - s):
        cells.setdefault((int(c[0] // 20), int(c[1] // 20)), []).append((c, r, order[id(e)]))
    for c, r, e in set_marks(group, s):
        k = order[id(e)]
        later = [o for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                 for o in cells.get((int(c[0] // 20) + dx, int(c[1] // 20) + dy), []) if o[2] > k]
        clear = sum(1 for p in outline(c, r, s) if all(off_outline(p, oc, orr, 1 - s) > 1.5 for oc, orr, _ in later))
        if clear >= 4:
            return True
    return False


def visible(groups, sets):
    """Each set with points has a mark in sight in some view: the plot, or an
    inset that magnifies what the plot crushes."""
    for s in sets:
        assert any(visible_in(g, s) for g in groups), f"no mark of set {s} is in sight in any view"


def line_true(view, group, name, line, where):
    seg = segment_of(group, name)
    if seg is None:
        return
    assert (line[0], line[1]) != (line[2], line[3]), f"{where}: a line drawn, halfcut's has no direction"
    for end in ends(seg):
        d = pixel_distance(view, end, line)
        assert d <= 1, f"{where}: the drawn line's end {end} is {d:.2f} pixels from halfcut's line"


def ring_on_line(view, group, name, line, hit, where, rounding_said):
    """The first point on the line lies on the drawn line, or halfcut's rounding
    put it there and the picture shows it at its exact distance."""
    ring = ring_centre(group, "on-line")
    seg = segment_of(group, name)
    if ring is None or seg is None:
        return
    at = view.pixel(*hit)
    assert math.dist(at, ring) <= 1, f"{where}: the ring {ring} is not at the point {at}"
    exact = root(exact_distance_squared(hit, line) * view.scale ** 2)
    drawn = distance_to_segment_line(ring, seg)
    if exact <= 0.5:
        assert drawn <= 1, f"{where}: the point on the line is {drawn:.1f} pixels from the drawn line"
    else:
        assert rounding_said, f"{where}: the point is {exact:.1f} pixels off the line, said nowhere"
        assert abs(drawn - exact) <= 1, f"{where}: drawn {drawn:.1f} pixels off the line, exactly {exact:.1f}"
        # On its exact side: the arrow's end tells the direction.
        (x1, y1), (x2, y2) = ends(seg)
        side = (x2 - x1) * (y1 - ring[1]) - (y2 - y1) * (x1 - ring[0])  # > 0: left, pixels grow down
        want = exact_cross(hit, line)
        assert (side > 0) == (want > 0), f"{where}: the point is drawn on the wrong side"


def inset_counts(view, group, sets):
    """The inset draws every point of its window, or says how many of how many."""
    head = heading_of(group)
    drawn = len(set_marks(group, 0)) + len(set_marks(group, 1))
    drawn += sum(1 for e in group.iter() if e.get("class") in ("missing0", "missing1"))
    drawn += sum(n - 1 for _, n in times_of(group))

    def count(margin):
        return sum(1 for s in sets for p in s if math.isfinite(p[0]) and math.isfinite(p[1]) and
                   view.holds(*p, margin)) + sum(s.missing for s in sets if view.holds(0, 0, margin))

    inside, near = count(1), count(-1)
    m = re.search(r"every point in this window drawn: ([\d,]+)", head)
    if m or "no point of the input in this window" in head:
        n = int(m.group(1).replace(",", "")) if m else 0
        assert drawn == n, f"inset says {n} drawn, draws {drawn}: {head!r}"
        assert inside <= n <= near, f"inset holds {n}, the window {inside} to {near}: {head!r}"
        return
    m = re.search(r"([\d,]+) of ([\d,]+) points in this window drawn", head)
    assert m, f"inset says nothing of its points: {head!r}"
    k, n = (int(g.replace(",", "")) for g in m.groups())
    assert drawn == k and k < n, f"inset draws {drawn}, says {k} of {n}"
    assert inside <= n <= near, f"inset says {n} in its window, there are {inside} to {near}"


# The picture's colours under simulated colour blindness: Machado, Oliveira
# and Fernandes (2009), severity 1, on linear RGB; distances in CIELAB.
CVD = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def lab(colour, matrix):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    rgb = [linear(int(colour[i:i + 2], 16)) for i in (1, 3, 5)]
    r, g, b = (min(1, max(0, sum(m * c for m, c in zip(row, rgb)))) for row in matrix)
    x, y, z = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b, \
        (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def long_hex(c):
    return "#" + "".join(ch * 2 for ch in c[1:]) if len(c) == 4 else c.lower()


def colours_apart(root, by_id):
    """The marks' colours (the sets, the line, the ring) stay 20 apart, and
    from the sides' tints and white; the tints 12 apart and from white."""
    marks = {}
    for g in root.iter(SVG + "g"):
        if g.get("class") in ("set0", "set1"):
            marks[g.get("class")] = long_hex(g.get("stroke"))
    if "line" in by_id:
        marks["line"] = long_hex(by_id["line"].get("stroke"))
    if "on-line" in by_id:
        marks["ring"] = long_hex(by_id["on-line"].get("stroke"))
    grounds = {"white": "#ffffff"}
    for p in root.iter(SVG + "polygon"):
        if p.get("class") in ("left", "right"):
            grounds[p.get("class")] = long_hex(p.get("fill"))
    for name, matrix in CVD.items():
        for (a, ca), (b, cb) in itertools.combinations(list(marks.items()) + list(grounds.items()), 2):
            d = math.dist(lab(ca, matrix), lab(cb, matrix))
            need = 12 if a in grounds and b in grounds else 20
            if a in grounds and b in grounds and "white" in (a, b):
                need = 8
            assert d >= need, f"{name}: {a} {ca} and {b} {cb} only {d:.1f} apart"


# --- the cases ---

def points(ps):
    return " ".join("%r %r" % p for p in ps)


def million_like(n, rng):
    """n points of each set, uniform in [-1000, 1000]^2, the first point on
    the line y = 0.5 x + 0.5, (100, 50.5), exactly, in the middle of the first."""
    first = [(rng.uniform(-1000, 1000), rng.uniform(-1000, 1000)) for _ in range(n)]
    first[n // 2] = (100.0, 50.5)
    second = [(rng.uniform(-1000, 1000), rng.uniform(-1000, 1000)) for _ in range(n)]
    return f"{n} {points(first)} {n} {points(second)}"


def legend(root):
    return " ".join(explain.shown_text(t) for t in root.iter(SVG + "text"))


def said(root, *texts):
    words = re.sub(r"\s+", " ", legend(root))
    for t in texts:
        assert t in words, f"the picture does not say {t!r}: {words[:2000]}"


def insets(by_id):
    return [by_id[k] for k in sorted(by_id) if re.fullmatch(r"inset\d", k or "")]


def slope_two_thirds(pic):
    # halfcut's line through (999.9, 500.1) has slope 2/3: at x = 0 it is at
    # y = -166.5, the answer's (vx, vy) would put it at -199.8, 22 pixels away.
    seg = segment_of(pic.root, "line")
    at = pic.main.pixel(0, -166.5)
    assert distance_to_segment_line(at, seg) <= 1, distance_to_segment_line(at, seg)
    said(pic.root, "qx = 999.900000000001 is not the exact px + vx",
         "not along the answer's (vx, vy) = (1e-12, 7e-13)")


def both_sides(pic):
    # Correct: the circles (0, -180) and (0, 100) on either side of the drawn line.
    seg = segment_of(pic.root, "line")
    (x1, y1), (x2, y2) = ends(seg)
    sides = {(x2 - x1) * (c[1] - y1) - (y2 - y1) * (c[0] - x1) > 0 for c, _, _ in set_marks(pic.by_id["points"], 0)}
    assert sides == {True, False}, sides


def no_direction(pic):
    assert "line" not in pic.by_id, "a line is drawn where halfcut's has no direction"
    said(pic.root, "is (px, py) itself, so its line has no direction: every point is on it")


def rounding_facts(pic):
    """The side and the distance, to three digits, of the first point on the
    line, which halfcut's rounding alone put there: exactly, from the rules."""
    m = re.search(r"why: the line passes through point (\d+) of the (first|second) set", pic.text)
    hit = point_of(pic.sets[0 if m.group(2) == "first" else 1], int(m.group(1)))
    line = line_of(pic.answer)
    assert oracle.halfcut_ccw(*hit, *line) == 0
    cross = exact_cross(hit, line)
    assert cross != 0, "exactly on the line: no rounding decided"
    distance = "%.3g" % root(exact_distance_squared(hit, line))
    return ("left" if cross > 0 else "right"), distance.replace("e+0", "e+").replace("e-0", "e-")


def rounding(pic):
    side, distance = rounding_facts(pic)
    said(pic.root, "on the line only by halfcut's double-extended rounding: exactly "
         f"{side} of it, at {distance}")


def rounding_inset(pic):
    rounding(pic)
    side, distance = rounding_facts(pic)
    head = heading_of(insets(pic.by_id)[0])
    assert f"only by halfcut's double-extended rounding; exactly {side} of it, at {distance}" in head, head


def hit_inset_whole(pic):
    # 200,000 points a set, thinned to 10,000: the inset around the first
    # point on the line draws every point of its window, not the sample's.
    head = heading_of(insets(pic.by_id)[0])
    assert head.startswith("1: the first point on the line, point 100001 of the first set"), head
    m = re.search(r"every point in this window drawn: ([\d,]+)", head)
    assert m and int(m.group(1).replace(",", "")) >= 10, head
    said(pic.root, "first set: 10,000 of 200,000 points")


def decisive_first(pic):
    # The first point on the line gets the first inset, before any crowd.
    head = heading_of(insets(pic.by_id)[0])
    assert head.startswith("1: the first point on the line, point 3 of the first set"), head


def thinned_crowd(pic):
    # 400 points near (5000, 5000), crushed into a pixel: the sample holds
    # some of them, the grid counts them all.
    heads = [heading_of(g) for g in insets(pic.by_id)]
    m = [re.search(r"([\d,]+) of 400 points in this window drawn", h) for h in heads]
    assert any(m), heads
    said(pic.root, "Thinned: a random sample is drawn")


def apart(group, s, least):
    cs = [c for c, _, _ in set_marks(group, s)]
    return len(cs) >= 2 and min(math.dist(a, b) for a, b in itertools.combinations(cs, 2)) >= least


def subnormal_apart(pic):
    # 8 subnormal points, one spot in the plot, stand apart in an inset.
    group = insets(pic.by_id)[0]
    assert len(set_marks(group, 0)) == 8 and apart(group, 0, 10), heading_of(group)
    assert "magnified \u00d7" in heading_of(group), heading_of(group)


def small_apart(pic):
    group = insets(pic.by_id)[0]
    assert len(set_marks(group, 0)) == 4 and apart(group, 0, 20), heading_of(group)


def lone_circle(pic):
    # One circle among 20,000 squares: in sight in the plot itself.
    assert len(set_marks(pic.by_id["points"], 0)) == 1
    assert visible_in(pic.by_id["points"], 0), "the circle is hidden under the squares"


def ten_at_one_place(pic):
    labels = times_of(pic.by_id["points"])
    assert (long_hex("#0072b2"), 10) in [(long_hex(c), n) for c, n in labels], labels


def countable_sides(pic):
    # "left 41, right 9" can be counted on the picture: the marks inside
    # each shaded half-plane are the legend's counts.
    polys = {p.get("class"): [tuple(map(float, q.split(","))) for q in p.get("points").split()]
             for p in pic.by_id["sides"] if p.tag == SVG + "polygon" and p.get("class") in ("left", "right")}

    def inside(poly, c):
        sign = None
        for a, b in zip(poly, poly[1:] + poly[:1]):
            s = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
            if abs(s) < 1e-9:
                continue
            if sign is None:
                sign = s > 0
            elif (s > 0) != sign:
                return False
        return True

    marks = [c for c, _, _ in set_marks(pic.by_id["points"], 0)]
    left = sum(inside(polys["left"], c) for c in marks)
    right = sum(inside(polys["right"], c) for c in marks)
    line = line_of(pic.answer)
    want_left = sum(1 for p in pic.sets[0] if oracle.halfcut_ccw(*p, *line) > 0)
    assert (left, right) == (want_left, len(pic.sets[0]) - want_left), (left, right, want_left)
    said(pic.root, f"left {want_left}, right {len(pic.sets[0]) - want_left}")


def refused(pic):
    assert "line" not in pic.by_id
    said(pic.root, "refused: vx = 1.5 is outside [-1, 1]", "px = 1000.5 is outside [-1000, 1000] as well")
    group = insets(pic.by_id)[0]
    arrow = [e for e in group.iter(SVG + "line") if e.get("class") == "direction"][0]
    box = [e for e in group.iter(SVG + "rect") if e.get("class") == "allowed-direction"][0]
    assert float(arrow.get("x2")) > rect_of(box)[2] + 5, "the direction does not leave its box"


def point_outside(pic):
    said(pic.root, "refused: (px, py) = (1000.5, 0): px = 1000.5 is outside [-1000, 1000]")
    group = [g for g in insets(pic.by_id) if "outside the allowed box" in heading_of(g)][0]
    mark = [e for e in group.iter(SVG + "polygon") if e.get("class") == "point"][0]
    box = [e for e in group.iter(SVG + "rect") if e.get("class") == "allowed"][0]
    x = sum(float(q.split(",")[0]) for q in mark.get("points").split()) / 4
    assert x > rect_of(box)[2] + 5, "(px, py) is not drawn out of its box"


def stopped_at(where, *more):
    def check(pic):
        said(pic.root, f"The input's reading stopped at {where}", *more)
    return check


def not_read(pic):
    said(pic.root, "second set (squares): not read")
    assert "count 0" not in legend(pic.root), legend(pic.root)


def long_names(pic):
    # The heading wraps: the answer's whole name is in the picture.
    said(pic.root, "answer-" + "n" * 150)


CASES = [
    # name, input, answer, status, check
    ("tiny direction: slope 2/3, not 0.7", "2 0 1 0 -1 2 1 1 1 -1", "999.9 500.1 1e-12 7e-13", 1,
     slope_two_thirds),
    ("the point on the line 33 units from the answer's line", "2\n0 -166.49999999999997\n0 100\n2\n0 -300\n0 200\n",
     "999.9 500.1 1e-12 7e-13", 1, rounding_inset),
    ("Correct with the circles on either side", "2\n0 -180\n0 100\n2\n0 -300\n0 200\n",
     "999.9 500.1 1e-12 7e-13", 0, both_sides),
    ("no direction: the second point is (px, py)", "2 0 1 0 -1 2 1 1 1 -1", "1000 0 1e-14 0", 1, no_direction),
    ("rounding: a far point against the x-axis", "2 1e17 1 -5 -5 2 3 3 -3 -3", "0 0 1 0", 1,
     rounding_inset),
    ("rounding: (1e300, 1e300) against the x-axis", "2 1e300 1e300 -5 -5 0", "0 0 1 0", 1, rounding),
    ("rounding: the cross product underflows", "2 0 1e-30 0 -1 0", "0 0 1e-300 0", 1, rounding_inset),
    ("rounding: a decimal just below the line", "2 12.5 3.849999999999998 0 5 0", "0 0.1 1 0.3", 1,
     rounding_inset),
    ("the inset of a thinned input draws every point of its window", lambda rng: million_like(200000, rng),
     "0 0.5 1 0.5", 1, hit_inset_whole),
    ("the decisive point first, not a chance pair",
     "999 " + points([(-92.5, 42.5), (-92.5, 42.51)] + [(1.0, 0.75), (1.01, 0.76)] +
                     [(k % 37 * 5.0 - 90, k // 37 * 5.0 - 90) for k in range(995)]) + " 0",
     "0 0.25 1 0.5", 1, decisive_first),
    ("a crowd of a thinned input, counted whole", lambda rng: "25400 " + points(
        [(rng.uniform(-1000, 1000), rng.uniform(-1000, 1000)) for _ in range(25000)] +
        [(5000 + rng.uniform(-0.5, 0.5), 5000 + rng.uniform(-0.5, 0.5)) for _ in range(400)]) + " 0",
     "0 0 1 0.1", 1, thinned_crowd),
    ("8 subnormal points", "10 " + points([(k * 5e-324, 0.0) for k in range(1, 9)]) + " 1 1 -1 -1 0",
     "0 0.5 1 0", 1, subnormal_apart),
    ("an inset at 5e-291", "4 5e-291 0 1e-290 0 1.5e-290 0 2e-290 0 0", "0 1 1 0", 1, small_apart),
    ("one circle under 20,000 squares", lambda rng: "1 0.1 0.2 20000 " + points(
        [(rng.uniform(-10, 10), rng.uniform(-10, 10)) for _ in range(20000)]), "0 5 1 0.01", 1, lone_circle),
    ("10 points at one place", "12 " + "3 3 " * 10 + "-2 -1 4 -3 2 5 5 -5 -5", "0 0 1 0.1", 1, ten_at_one_place),
    ("left 41, right 9", lambda rng: "50 " + points([(rng.uniform(-10, 10), rng.uniform(-10, 10)) for _ in range(50)])
     + " 0", "0 -4 1 0.1", 1, countable_sides),
    ("a refused direction and point", "2 0 1 0 -1 2 1 1 1 -1", "1000.5 0 1.5 0", 1, refused),
    ("a refused point", "2 0 1 0 -1 2 1 1 1 -1", "1000.5 0 1 0", 1, point_outside),
    ("reading stopped at a word", "3\n1 2\n3 abc\n5 6\n2 1 1 2 2\n", "0 0 1 0", 1,
     stopped_at("line 3, column 3, at the y of point 2 of the first set", 'found there: "abc", not a number')),
    ("a count not met", "5 1 2 3 4 -1 -2", "0 0.5 1 0", 1,
     stopped_at("line 1, column 16", "found there: the end of the file", "the first set's count of 5 is not met")),
    ("values after the second set", "2 0 1 0 -1 2 1 1 1 -1 7 8 9", "0 0.5 1 0", 0,
     lambda pic: said(pic.root, "3 more values follow the second set, which halfcut never reads: a count may be wrong")),
    ("an odd set", "3 0 1 0 -1 5 5 2 1 1 1 -1", "0 0.5 1 0", 1,
     lambda pic: said(pic.root, "no line splits 3 points evenly: this test has no correct answer")),
    ("a set never read", "2 0 1 0 -1 x", "0 0.5 1 0", {0, 1}, not_read),
    ("long centres and counts", "4 1000000400 999999800 1000000400.5 999999800.25 1000000400.25 999999800.5 "
     "-3 -3 1000000000000000000 1 1", "0 0 1 0.2", 1,
     lambda pic: said(pic.root, "around (1000000400.25, 999999800.25)", "count 1,000,000,000,000,000,000")),
    ("point 31,416 of the second set", lambda rng: "0 31416 " + " ".join("%d 1" % k for k in range(31415)) + " 0.5 0",
     "0 0 1 0", 1, lambda pic: said(pic.root, "first point on the line: point 31416 of the second set")),
]


class Picture:
    pass


def run_case(runner, name, input_text, answer, status, check, rng, long_answer=False):
    with tempfile.TemporaryDirectory() as folder:
        data = input_text(rng) if callable(input_text) else input_text
        with open(os.path.join(folder, "input"), "w") as f:
            f.write(data)
        answer_name = "answer-" + "n" * 150 if long_answer else "answer"
        with open(os.path.join(folder, answer_name), "w") as f:
            f.write(answer)
        text, got, err = runner.explain(["halfcut", "input", answer_name, "--svg", "p.svg"], folder)
        if got not in (status if isinstance(status, set) else {status}) or err:
            raise AssertionError(f"status {got}, stderr {err!r}")
        path = os.path.join(folder, "p.svg")
        size = os.path.getsize(path)
        assert size < 3_000_000, f"{size} bytes"
        pic = Picture()
        pic.root, pic.by_id = explain.parse_svg(path)
        pic.text, pic.answer = text, [float(v) for v in answer.split()]
        pic.sets = read_input(data)
    root, by_id = pic.root, pic.by_id
    problem = explain.self_contained(root) or explain.numbers_finite(root) or explain.text_outside(root) or \
        nothing_cut(root) or texts_in_their_squares(root) or explain.one_notation(by_id)
    assert not problem, problem
    pic.main = main_view(root, by_id)
    colours_apart(root, by_id)
    visible([by_id["points"]] + insets(by_id),
            [s for s in (0, 1) if any(math.isfinite(p[0]) and math.isfinite(p[1]) for p in pic.sets[s])])
    line = line_of(pic.answer)
    hit = None
    m = re.search(r"why: the line passes through point (\d+) of the (first|second) set", text)
    if m:
        hit = point_of(pic.sets[0 if m.group(2) == "first" else 1], int(m.group(1)))
    rounding_said = "only by halfcut's double-extended rounding" in legend(root)
    if "line" in by_id:
        line_true(pic.main, root, "line", line, "plot")
        if hit:
            ring_on_line(pic.main, root, "line", line, hit, "plot", rounding_said)
    for k, group in enumerate(insets(by_id), 1):
        head = heading_of(group)
        assert "magnified \u00d7" in head or "direction" in head, head
        if "direction (vx, vy)" in head:
            continue
        v = inset_view(group)
        inset_counts(v, group, pic.sets)
        line_true(v, group, "line", line, f"inset {k}")
        if hit and ring_centre(group) is not None and v.holds(*hit):
            ring_on_line(v, group, "line", line, hit, f"inset {k}", "only by halfcut's" in head)
    check(pic)


def main():
    argv = sys.argv[1:]
    emulator = argv[argv.index("--") + 1:] if "--" in argv else []
    argv = argv[: argv.index("--")] if "--" in argv else argv
    parser = argparse.ArgumentParser()
    parser.add_argument("--checkers", required=True)
    options = parser.parse_args(argv)
    runner = explain.Runner(emulator, options.checkers)
    failures = []
    for name, input_text, answer, status, check in CASES:
        try:
            run_case(runner, name, input_text, answer, status, check, random.Random(name))
        except Exception as e:  # noqa: BLE001 - every fault is this case's failure
            failures.append(f"{name}: {type(e).__name__}: {e}")
    # A long file name: the heading wraps and keeps it whole.
    try:
        run_case(runner, "a long answer name", "2 0 1 0 -1 2 1 1 1 -1", "0 0 1 0", 0, long_names,
                 random.Random(1), long_answer=True)
    except Exception as e:  # noqa: BLE001
        failures.append(f"a long answer name: {type(e).__name__}: {e}")
    for f in failures:
        print("FAIL", f)
    print(f"picture: {len(CASES) + 1 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
