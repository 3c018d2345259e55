#!/usr/bin/env python3
# Two sets, each an even count of at most 1000 and that many points, every
# coordinate a plain decimal number in [-100, 100], nothing else.
import re
import sys

values = sys.stdin.read().split()
number = re.compile(r"-?[0-9]+(\.[0-9]{1,2})?$")


def valid():
    at = 0
    for _ in range(2):
        if at >= len(values) or not values[at].isdigit():
            return False
        n = int(values[at])
        coordinates = values[at + 1:at + 1 + 2 * n]
        if n % 2 or n > 1000 or len(coordinates) != 2 * n:
            return False
        if not all(number.match(v) and abs(float(v)) <= 100 for v in coordinates):
            return False
        at += 1 + 2 * n
    return at == len(values)


sys.exit(42 if valid() else 43)
