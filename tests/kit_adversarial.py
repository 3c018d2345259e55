#!/usr/bin/env python3
"""Bad inputs, large ones included, for `checkers validate halfcut` and
`checkers solve halfcut`: each run must end within the time limit, with its
expected status and message, in bounded memory. Where solve prints an answer,
the halfcut executable must judge it "Correct solution.".

Usage: kit_adversarial.py [--sanitized] HALFCUT CHECKERS

--sanitized: the executables are built with the address sanitizer; the
memory bound is not checked.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import threading

LIMIT_S = 120
MEMORY_KIB = 400 * 1024  # resident set of any one run


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("halfcut")
    parser.add_argument("checkers")
    options = parser.parse_args()
    halfcut, checkers = options.halfcut, options.checkers
    if options.sanitized:
        print("kit adversarial: memory bound not checked: the address sanitizer's shadow memory"
              " and quarantine count in the resident set")
    failed = 0
    rng = random.Random(13)
    with tempfile.TemporaryDirectory() as folder:

        def make(name, chunks):
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                for chunk in chunks:
                    f.write(chunk)
            return path

        def run(*args):
            # The peak of this run alone (wait4), not of every run so far.
            with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
                p = subprocess.Popen(list(args), stdin=subprocess.DEVNULL, stdout=out, stderr=err)
                killed = threading.Event()
                timer = threading.Timer(LIMIT_S, lambda: (killed.set(), p.kill()))
                timer.start()
                _, status, usage = os.wait4(p.pid, 0)
                timer.cancel()
                p.returncode = os.waitstatus_to_exitcode(status)
                if killed.is_set():
                    raise subprocess.TimeoutExpired(list(args), LIMIT_S)
                out.seek(0)
                err.seek(0)
                done = subprocess.CompletedProcess(args, p.returncode, out.read(), err.read())
            return done, usage.ru_maxrss

        def check(name, path, words, statuses, text):
            nonlocal failed
            try:
                done, peak = run(checkers, *words, path)
            except subprocess.TimeoutExpired:
                print(f"FAIL {name}: no end within {LIMIT_S} s")
                failed += 1
                return
            problem = None
            said = done.stdout + done.stderr
            if done.returncode not in statuses:
                problem = f"status {done.returncode}, want one of {statuses}"
            elif text.encode() not in said:
                problem = f"no {text!r}"
            elif peak > MEMORY_KIB and not options.sanitized:
                problem = f"peak resident set {peak} KiB"
            elif words[0] == "solve" and done.returncode in (0, 4) and done.stdout:
                answer = make("answer", [done.stdout])
                judged = subprocess.run([halfcut, path, answer], capture_output=True, timeout=LIMIT_S)
                if judged.stdout != b"10\nCorrect solution.\n":
                    problem = f"halfcut says {judged.stdout!r} to {done.stdout!r}"
            if problem:
                failed += 1
                print(f"FAIL {name}: {problem}\n  stdout {done.stdout[:300]!r}\n  stderr {done.stderr[:300]!r}")

        mb = 1 << 20
        junk = make("junk", [bytes(rng.getrandbits(8) for _ in range(mb))])
        check("junk_validate", junk, ["validate", "halfcut"], [1], "invalid: line 1, column 1:")
        check("junk_solve", junk, ["solve", "halfcut"], [4], "malformed: line 1, column 1: ")

        count = make("count", [b"1", b"2" * (100 * mb), b" 1 1\n"])
        check("huge_count_validate", count, ["validate", "halfcut"], [1],
              "the count of the first set is longer than 1000 bytes")
        check("huge_count_solve", count, ["solve", "halfcut"], [4],
              "impossible: the first set has 9223372036854775807 points, an odd number")

        number = make("number", [b"2 ", b"9" * (100 * mb), b" 0 1 1\n0\n"])
        check("huge_number_validate", number, ["validate", "halfcut"], [1],
              "x of point 1 of the first set is longer than 1000 bytes")
        check("huge_number_solve", number, ["solve", "halfcut"], [0, 1, 3], "")

        many = make("many", [b"10000000\n", b"1 2\n3 4\n" * 5000000, b"0\n"])
        check("ten_million_validate", many, ["validate", "halfcut", "--max-points", "1000000"], [1],
              "the count of the first set is over the limit of 1000000 points a set")
        check("ten_million_valid", many, ["validate", "halfcut", "--solvable"], [0],
              "no answer found (not proven impossible): too large: the first set holds 10000000 points, more than the 2000000")
        check("ten_million_solve", many, ["solve", "halfcut"], [5],
              "too large: the first set holds 10000000 points, more than the 2000000 that solve holds")
        odd = make("odd", [b"10000001\n", b"1 2\n3 4\n" * 5000000, b"5 5\n0\n"])
        check("ten_million_odd_solve", odd, ["solve", "halfcut"], [1],
              "impossible: the first set has 10000001 points, an odd number")

        # Duplicates are looked for among all the points: the last point of
        # 1,200,000 repeats the first (once looked for among the first
        # million only).
        late = make("late_repeat", [b"600000\n", b"".join(b"%d 1\n" % k for k in range(600000)),
                                    b"600000\n", b"".join(b"%d 2\n" % k for k in range(1, 600000)),
                                    b"0 1\n"])
        check("repeat_beyond_a_million_validate", late, ["validate", "halfcut"], [0],
              "point 600000 of the second set is point 1 of the first set, at line 2, column 1")

        points = [f"{rng.uniform(-1000, 1000)!r} {rng.uniform(-1000, 1000)!r}" for _ in range(99999)]
        nan = make("nan", [f"100000 {' '.join(points)} nan 1\n0\n".encode()])
        check("nan_point_solve", nan, ["solve", "halfcut"], [1], "impossible: point 100000 of the first set is (nan, 1)")
        check("nan_point_validate", nan, ["validate", "halfcut"], [1], "is not a plain decimal number")
        infinite = make("infinite", [f"100000 {' '.join(points)} 1 -inf\n0\n".encode()])
        check("infinite_point_solve", infinite, ["solve", "halfcut"], [0, 3], "")

        check("missing_file_solve", os.path.join(folder, "none"), ["solve", "halfcut"], [2], "cannot open")
        check("missing_file_validate", os.path.join(folder, "none"), ["validate", "halfcut"], [2], "cannot open")
    print(f"kit adversarial: {'all passed' if not failed else f'{failed} failed'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
