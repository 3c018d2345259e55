#!/usr/bin/env python3
"""Start-up benchmark of the checkers, measured in one run on this machine.

Usage: python3 bench/run.py [--runs ROUNDS]

Needs GNU time (Debian: apt-get install time). Builds the release checkers
(build/bench), makes the fixtures in a temporary folder (the 1 GiB files
sparse), and times every run against the floor: a static C program that
returns at once, and an empty static C++ program built with the checkers'
flags. bench/spawn.c runs the commands in turn, round after round, and gives
each one's median wall time. Peak memory is the maximum resident set of one
run, from GNU time. Prints a Markdown table.
Then runs the ccw micro-benchmark when it was built.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")


def sh(*cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


def build():
    sh("cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
       "-DCHECKERS_BENCH=ON", "-DCHECKERS_TESTS=OFF", stdout=subprocess.DEVNULL)
    sh("cmake", "--build", BUILD, stdout=subprocess.DEVNULL)
    floor_c = os.path.join(BUILD, "floor_c")
    floor_cpp = os.path.join(BUILD, "floor_cpp")
    with open(floor_c + ".c", "w") as f:
        f.write("int main(void) { return 0; }\n")
    with open(floor_cpp + ".cpp", "w") as f:
        f.write("#include <cstdio>\nint main() { return 0; }\n")
    sh("cc", "-O3", "-DNDEBUG", "-static", "-o", floor_c, floor_c + ".c")
    spawn = os.path.join(BUILD, "spawn")
    sh("cc", "-O2", "-o", spawn, os.path.join(ROOT, "bench", "spawn.c"))
    sh("c++", "-O3", "-DNDEBUG", "-std=c++17", "-ffp-contract=off", "-static", "-o", floor_cpp,
       floor_cpp + ".cpp")
    return floor_c, floor_cpp, spawn


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def sparse(path, head, size):
    """A file of the given size: head, then zero bytes the file system does not store."""
    write(path, head)
    os.truncate(path, size)
    return path


def points(count, rng):
    return " ".join(f"{rng.uniform(-500, 500):.6f} {rng.uniform(-500, 500):.6f}"
                    for _ in range(count))


def fixtures(d):
    rng = random.Random(1)
    gib = 1 << 30
    f = {}
    f["tiny_ref"] = write(os.path.join(d, "tiny_ref"), b"YES 3 7 12\n")
    f["tiny_ans"] = write(os.path.join(d, "tiny_ans"), b"YES 3 7 12  \n")
    f["big_ref"] = sparse(os.path.join(d, "big_ref"), b"YES 3 7 12\n", gib)
    f["big_ans"] = sparse(os.path.join(d, "big_ans"), b"YES 3 7 12  \n", gib)
    f["trivial_in"] = write(os.path.join(d, "trivial_in"), b"2 0 1 0 -1 2 1 1 1 -1\n")
    f["answer"] = write(os.path.join(d, "answer"), b"0 0 1 0\n")
    f["p999_in"] = write(os.path.join(d, "p999_in"),
                         f"999 {points(999, rng)}\n999 {points(999, rng)}\n".encode())
    f["p1m_in"] = write(os.path.join(d, "p1m_in"),
                        f"1000000 {points(1000000, rng)}\n0\n".encode())
    # One answer token of 100 MB of digits: memory must not follow its length.
    with open(os.path.join(d, "long_ans"), "wb") as out:
        out.write(b"0.")
        out.write(b"1234567890" * 10_000_000)
        out.write(b" 0 1 0\n")
    f["long_ans"] = os.path.join(d, "long_ans")
    return f


def peak_kib(cmd):
    """Maximum resident set of one run, in KiB, and its standard output.

    GNU time forks the run from a small process: a child forked or spawned
    from this interpreter would report the interpreter's own resident set."""
    r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", "/dev/stderr"] + cmd,
                       capture_output=True, check=False)
    return int(r.stderr.split()[-1]), r.stdout


def timed(spawn, cases, rounds):
    """Median and quartiles in ms of each command, interleaved by bench/spawn.c."""
    args = [spawn, str(rounds)]
    for i, (_, cmd) in enumerate(cases):
        args += ([";;"] if i else []) + cmd
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return [tuple(float(x) / 1e3 for x in line.split()) for line in out.splitlines()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=2000,
                        help="rounds of the quick runs (the large ones get 1/100 of them)")
    options = parser.parse_args()
    if not os.path.exists("/usr/bin/time"):
        sys.exit("GNU time is needed: apt-get install time")
    floor_c, floor_cpp, spawn = build()
    rowmatch = os.path.join(BUILD, "rowmatch", "rowmatch")
    halfcut = os.path.join(BUILD, "halfcut", "halfcut")
    with tempfile.TemporaryDirectory() as d:
        f = fixtures(d)
        cases = [
            ("floor: static C, returns at once", [floor_c]),
            ("floor: static C++ with the checkers' flags", [floor_cpp]),
            ("rowmatch, tiny files", [rowmatch, f["tiny_ref"], f["tiny_ans"], "1"]),
            ("rowmatch, 1 GiB files", [rowmatch, f["big_ref"], f["big_ans"], "1"]),
            ("halfcut, trivial test", [halfcut, f["trivial_in"], f["answer"]]),
            ("halfcut, 999 + 999 points", [halfcut, f["p999_in"], f["answer"]]),
            ("halfcut, 1,000,000 points", [halfcut, f["p1m_in"], f["answer"]]),
            ("halfcut, 100 MB answer token", [halfcut, f["trivial_in"], f["long_ans"]]),
        ]
        quick = [c for c in cases if "1,000,000" not in c[0] and "100 MB" not in c[0]]
        slow = [c for c in cases if c not in quick]
        times = dict(zip([c[0] for c in quick], timed(spawn, quick, options.runs)))
        times.update(zip([c[0] for c in slow], timed(spawn, slow, max(options.runs // 100, 5))))
        floor = times[cases[0][0]][0]
        print("| run | median ms | quartiles ms | / floor (C) | peak RSS KiB | output |")
        print("|---|---:|---:|---:|---:|---|")
        for name, cmd in cases:
            median, q1, q3 = times[name]
            rss, out = peak_kib(cmd)
            shown = out.decode("latin-1").replace("\n", "\\n")
            print(f"| {name} | {median:.3f} | {q1:.3f} to {q3:.3f} | {median / floor:.2f} | {rss} | `{shown}` |")
        big = times["halfcut, 1,000,000 points"][0] - times["halfcut, trivial test"][0]
        print(f"\nhalfcut, 1,000,000 points: {big * 1e6 / 1_000_000:.0f} ns per point above the trivial run")
    bench = os.path.join(BUILD, "bench", "ccw_bench")
    if os.path.exists(bench):
        print()
        sh(bench, "--benchmark_min_time=0.2")


if __name__ == "__main__":
    main()
