#!/usr/bin/env python3
# Tries directions around the circle; for each, a line across that
# direction splits a set evenly when its offset lies between the set's two
# middle projections, so both sets are split where those gaps overlap.
import math
import sys

values = sys.stdin.read().split()
sets, at = [], 0
for _ in range(2):
    n = int(values[at])
    sets.append([(float(values[at + 1 + 2 * i]), float(values[at + 2 + 2 * i])) for i in range(n)])
    at += 1 + 2 * n


def side(x, y, px, py, vx, vy):
    return (px - x) * (py + vy - y) - (py - y) * (px + vx - x)


for step in range(36000):
    angle = math.pi * step / 36000
    vx, vy = math.cos(angle), math.sin(angle)
    nx, ny = -vy, vx
    low, high = -math.inf, math.inf
    for points in sets:
        if points:
            p = sorted(x * nx + y * ny for x, y in points)
            k = len(p) // 2
            low, high = max(low, p[k - 1]), min(high, p[k])
    if high - low < 1e-6:
        continue
    c = (low + high) / 2
    px, py = c * nx, c * ny
    if all(side(x, y, px, py, vx, vy) != 0 for points in sets for x, y in points):
        print(f"{px!r} {py!r} {vx!r} {vy!r}")
        break
