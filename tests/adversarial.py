#!/usr/bin/env python3
"""Adversarial files, end to end: huge, endless-looking or random inputs that
a contestant could hand over. Each run must end with its defined outcome
(checked exactly, or against the set of outcomes for random bytes) and must
not crash. The files are made at run time, sparse where the content allows.
Time and memory of these runs belong to the benchmark, not to this test.

Usage: adversarial.py ROWMATCH HALFCUT
"""

import os
import random
import subprocess
import sys
import tempfile

GIB = 1 << 30

HALFCUT_OUTCOMES = {
    b"0\nCannot open input.\n",
    b"10\nCorrect solution.\n",
    b"0\nIncorrect\n",
    b"0\nLine goes through a point\n",
} | {b"0\nno competitor_%s value\n" % o for o in (b"1st", b"2nd", b"3rd", b"4th")} | {
    b"0\ncompetitor_%s value is not a number\n" % o for o in (b"1st", b"2nd", b"3rd", b"4th")}
ROWMATCH_OUTCOMES = {(b"OK ", 0), (b"WA ", 1), (b"WA ", 2), (b"WA ", 3), (b"MF ", 9)}


def write(path, data, size=None):
    with open(path, "wb") as f:
        f.write(data)
    if size is not None:
        os.truncate(path, size)  # the rest is zero bytes, not stored on disk
    return path


def repeated(path, chunk, size):
    with open(path, "wb") as f:
        for _ in range(size // len(chunk)):
            f.write(chunk)
    return path


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, timeout=300, stdin=subprocess.DEVNULL)
    return r.stdout, r.returncode, r.stderr


def main():
    rowmatch, halfcut = sys.argv[1], sys.argv[2]
    failures = []
    cases = 0

    def expect(name, cmd, out, status=0):
        nonlocal cases
        cases += 1
        got = run(cmd)
        if got != (out, status, b""):
            failures.append(f"{name}: want {(out, status)!r}, got {got!r}")

    def expect_one_of(name, cmd, allowed):
        nonlocal cases
        cases += 1
        got = run(cmd)
        if got[2] or got[0:2] not in allowed:
            failures.append(f"{name}: got {got!r}, not a defined outcome")

    with tempfile.TemporaryDirectory() as d:
        p = lambda name: os.path.join(d, name)
        short = write(p("short"), b"abc\n")

        # rowmatch reads the first line only, however large the file
        write(p("gib_no_line_end"), b"abc", GIB)
        expect("rowmatch 1 GiB answer without line end", [rowmatch, short, p("gib_no_line_end"), "0"],
               b"OK ", 0)
        expect("rowmatch 1 GiB reference without line end",
               [rowmatch, p("gib_no_line_end"), short, "0"], b"MF ", 9)
        write(p("gib_after_line"), b"abc\n", GIB)
        expect("rowmatch 1 GiB after the first line", [rowmatch, p("gib_after_line"),
               p("gib_after_line"), "0"], b"OK ", 0)
        expect("rowmatch /dev/null reference", [rowmatch, os.devnull, short, "0"], b"MF ", 9)
        expect("rowmatch /dev/null answer", [rowmatch, short, os.devnull, "0"], b"WA ", 1)
        expect("rowmatch directory answer", [rowmatch, short, d, "0"], b"MF ", 9)

        # halfcut
        none = write(p("no_points"), b"0 0\n")
        good = write(p("good_answer"), b"0 0 1 0\n")
        correct = b"10\nCorrect solution.\n"
        with open(p("digits"), "wb") as f:  # one number of 100 MB of digits
            f.write(b"0.")
            f.write(b"1234567890" * 10_000_000)
            f.write(b" 0 1 0\n")
        expect("halfcut 100 MB answer token", [halfcut, none, p("digits")], correct)
        with open(p("int_digits"), "wb") as f:  # a 100 MB integer: far out of range
            f.write(b"9" * 100_000_000)
            f.write(b" 0 1 0\n")
        expect("halfcut 100 MB integer answer", [halfcut, none, p("int_digits")], b"0\nIncorrect\n")
        repeated(p("gib_spaces"), b" \t\r\n" * 16384, GIB)
        expect("halfcut 1 GiB of white space as input", [halfcut, p("gib_spaces"), good], correct)
        expect("halfcut 1 GiB of white space as answer", [halfcut, none, p("gib_spaces")],
               b"0\nno competitor_1st value\n")
        write(p("gib_zero_bytes"), b"", GIB)
        expect("halfcut 1 GiB of NUL bytes as answer", [halfcut, none, p("gib_zero_bytes")],
               b"0\ncompetitor_1st value is not a number\n")
        expect("halfcut /dev/null input", [halfcut, os.devnull, good], correct)
        expect("halfcut /dev/null answer", [halfcut, none, os.devnull], b"0\nno competitor_1st value\n")
        expect("halfcut directory input", [halfcut, d, good], b"0\nCannot open input.\n")
        expect("halfcut directory answer", [halfcut, none, d],
               b"0\n" + d.encode() + b"\n no competitor_answer_file\n")
        write(p("million"), b"1000000 " + b"0.5 1 -0.5 -1 " * 500_000 + b"2 3 4 5 -6\n")
        expect("halfcut 1,000,000 + 2 points", [halfcut, p("million"), good], correct)
        write(p("million_odd"), b"1000001 " + b"0.5 1 -0.5 -1 " * 500_000 + b"7 8\n0\n")
        expect("halfcut 1,000,001 points", [halfcut, p("million_odd"), good], b"0\nIncorrect\n")
        write(p("claimed"), b"1000000000000000 0 1 0 -1\n")
        expect("halfcut count 10^15 with two points", [halfcut, p("claimed"),
               write(p("above"), b"0 0.5 1 0\n")], b"0\nIncorrect\n")

        # random bytes, in either file and in both: any defined outcome
        rng = random.Random(20261222)
        for i in range(40):
            a = write(p("rand_a"), rng.randbytes(rng.choice([1, 17, 300, 70000])))
            b = write(p("rand_b"), rng.randbytes(rng.choice([1, 17, 300, 70000])))
            expect_one_of(f"rowmatch random bytes {i}", [rowmatch, a, b, "0"], ROWMATCH_OUTCOMES)
            expect_one_of(f"halfcut random bytes {i}", [halfcut, a, b],
                          {(o, 0) for o in HALFCUT_OUTCOMES})
            expect_one_of(f"halfcut random input {i}", [halfcut, a, good],
                          {(o, 0) for o in HALFCUT_OUTCOMES})

    for failure in failures:
        print("FAIL", failure)
    print(f"adversarial: {cases - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
