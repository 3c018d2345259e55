#!/usr/bin/env python3
"""Start-up benchmark of the checkers, measured in one run on this machine.

Usage: python3 bench/run.py [--runs ROUNDS] [--keep FOLDER]

Needs CMake, Ninja, Google Benchmark (Debian: libbenchmark-dev) and GNU time
(Debian: time). Builds the bench preset (build/bench): the release checkers,
the floor programs (bench/floor.c, bench/floor.cpp, compiled and linked as
the checkers are), a typical contest checker for comparison
(bench/typical_checker.cpp, iostream and long double, linked dynamically)
and the spawner (bench/spawn.c). Makes the fixtures in a temporary folder
(the 1 GiB files sparse), then times every run against the floor: the
spawner runs the commands in turn, round after round, and gives each one's
median wall time. Peak memory is the maximum resident set of one run, from
GNU time. Prints Markdown tables, then those of the micro-benchmarks: the
orientation test beside the hardware long double (bench/ccw_bench.cpp) and
the number reader beside fast_float and strtod (bench/numread_bench.cpp).
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")


def sh(*cmd, **kw):
    subprocess.run(cmd, check=True, cwd=ROOT, **kw)


def build():
    sh("cmake", "--preset", "bench", stdout=subprocess.DEVNULL)
    sh("cmake", "--build", "--preset", "bench", stdout=subprocess.DEVNULL)
    exe = lambda *p: os.path.join(BUILD, *p)
    return {
        "floor_c": exe("bench", "floor_c"),
        "floor_cpp": exe("bench", "floor_cpp"),
        "typical": exe("bench", "typical_checker"),
        "spawn": exe("bench", "spawn"),
        "ccw_bench": exe("bench", "ccw_bench"),
        "numread_bench": exe("bench", "numread_bench"),
        "rowmatch": exe("rowmatch", "rowmatch"),
        "halfcut": exe("halfcut", "halfcut"),
    }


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
    p = lambda name: os.path.join(d, name)
    f = {}
    f["tiny_ref"] = write(p("tiny_ref"), b"YES 3 7 12\n")
    f["tiny_ans"] = write(p("tiny_ans"), b"YES 3 7 12  \n")
    line = bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz0123456789 ") for _ in range(9998)) + b"z"
    f["long_ref"] = write(p("long_ref"), line + b"\n")
    f["long_ans"] = write(p("long_ans"), line + b"  \n")
    f["big_ref"] = sparse(p("big_ref"), b"YES 3 7 12\n", gib)
    f["big_ans"] = sparse(p("big_ans"), b"YES 3 7 12  \n", gib)
    f["trivial_in"] = write(p("trivial_in"), b"2 0 1 0 -1 2 1 1 1 -1\n")
    f["answer"] = write(p("answer"), b"0 0 1 0\n")
    f["example_in"] = write(p("example_in"), b"2 457.8 -527.8 0 -100 0\n")
    f["example_ans"] = write(p("example_ans"), b"427 -497 -0.7 0.7\n")
    f["p999_in"] = write(p("p999_in"), f"999 {points(999, rng)}\n999 {points(999, rng)}\n".encode())
    f["p1000_in"] = write(p("p1000_in"), f"1000 {points(1000, rng)}\n0\n".encode())
    f["p1m_in"] = write(p("p1m_in"), f"1000000 {points(1000000, rng)}\n0\n".encode())
    # 10^7 points, 1,000 random ones repeated: only the peak memory is taken.
    block = (points(1000, rng) + " ").encode()
    with open(p("p10m_in"), "wb") as out:
        out.write(b"10000000 ")
        for _ in range(10000):
            out.write(block)
        out.write(b"\n0\n")
    f["p10m_in"] = p("p10m_in")
    # One answer token of 100 MB of digits: memory must not follow its length.
    with open(p("token_ans"), "wb") as out:
        out.write(b"0.")
        out.write(b"1234567890" * 10_000_000)
        out.write(b" 0 1 0\n")
    f["token_ans"] = p("token_ans")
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
    parser.add_argument("--runs", type=int, default=3000,
                        help="rounds of the quick runs (the large ones get 1/100 of them)")
    parser.add_argument("--keep", metavar="FOLDER",
                        help="make the fixtures in FOLDER and keep them, to rerun or profile one run")
    options = parser.parse_args()
    if not os.path.exists("/usr/bin/time"):
        sys.exit("GNU time is needed: apt-get install time")
    b = build()
    with tempfile.TemporaryDirectory() as scratch:
        d = scratch
        if options.keep:
            d = options.keep
            os.makedirs(d, exist_ok=True)
        f = fixtures(d)
        rm, hc, tc = b["rowmatch"], b["halfcut"], b["typical"]
        quick = [
            ("floor: static C, returns at once", [b["floor_c"]]),
            ("floor: static C++, the checkers' flags", [b["floor_cpp"]]),
            ("rowmatch, tiny files", [rm, f["tiny_ref"], f["tiny_ans"], "1"]),
            ("rowmatch, first line of 9,999 characters", [rm, f["long_ref"], f["long_ans"], "1"]),
            ("rowmatch, 1 GiB files", [rm, f["big_ref"], f["big_ans"], "1"]),
            ("halfcut, trivial test", [hc, f["trivial_in"], f["answer"]]),
            ("typical checker, trivial test", [tc, f["trivial_in"], f["answer"]]),
            ("halfcut, 457.8 example", [hc, f["example_in"], f["example_ans"]]),
            ("typical checker, 457.8 example", [tc, f["example_in"], f["example_ans"]]),
            ("halfcut, 999 + 999 points", [hc, f["p999_in"], f["answer"]]),
            ("typical checker, 999 + 999 points", [tc, f["p999_in"], f["answer"]]),
        ]
        slow = [
            ("halfcut, 1,000,000 points", [hc, f["p1m_in"], f["answer"]]),
            ("typical checker, 1,000,000 points", [tc, f["p1m_in"], f["answer"]]),
            ("halfcut, one 100 MB answer token", [hc, f["trivial_in"], f["token_ans"]]),
        ]
        times = dict(zip([c[0] for c in quick], timed(b["spawn"], quick, options.runs)))
        times.update(zip([c[0] for c in slow], timed(b["spawn"], slow, max(options.runs // 100, 5))))
        floor = times[quick[0][0]][0]
        print("| run | median ms | quartiles ms | / floor (C) | peak RSS KiB | output |")
        print("|---|---:|---:|---:|---:|---|")
        rss = {}
        for name, cmd in quick + slow:
            median, q1, q3 = times[name]
            rss[name], out = peak_kib(cmd)
            shown = out.decode("latin-1").replace("\n", "\\n")
            print(f"| {name} | {median:.3f} | {q1:.3f} to {q3:.3f} | {median / floor:.2f} "
                  f"| {rss[name]:,} | `{shown}` |")
        print()
        for who in ("halfcut", "typical checker"):
            per = times[f"{who}, 1,000,000 points"][0] - times[f"{who}, trivial test"][0]
            print(f"- {who}, 1,000,000 points: {per * 1e6 / 1_000_000:.0f} ns a point above its trivial run")
        trivial = rss["halfcut, trivial test"]
        for label, key in (("1,000", "p1000_in"), ("10,000,000", "p10m_in")):
            peak, out = peak_kib([hc, f[key], f["answer"]])
            print(f"- halfcut, {label} points: peak {peak:,} KiB, {peak - trivial:+,} KiB against "
                  f"the trivial run ({out.decode().splitlines()[-1]})")
    print()
    micro_tables(b)


def micro(exe):
    """Nanoseconds per call of each benchmark of a Google Benchmark program:
    the median of five repetitions, as a burst of load moves single ones."""
    out = subprocess.run([exe, "--benchmark_min_time=0.1", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    return {r["run_name"]: r["real_time"] for r in json.loads(out)["benchmarks"]
            if r.get("aggregate_name") == "median"}


def micro_tables(b):
    ccw = micro(b["ccw_bench"])
    print("| ccw, ns a call | portable `ccw` | its emulation alone | long double | binary64 "
          "| `ccw` / long double |")
    print("|---|---:|---:|---:|---:|---:|")
    for points in ("uniform", "near_collinear", "collinear"):
        t = {f: ccw.get(f"ccw/{points}/{f}") for f in ("portable", "emulated", "long_double",
                                                        "binary64")}
        shown = [f"{t[f]:.1f}" if t[f] is not None else "-" for f in t]
        ratio = f"{t['portable'] / t['long_double']:.2f}" if t["long_double"] else "-"
        print(f"| {points.replace('_', ' ')} | " + " | ".join(shown) + f" | {ratio} |")
    print()
    numbers = micro(b["numread_bench"])
    print("| numbers, ns a number | halfcut's reader | fast_float | strtod | reader / fast_float |")
    print("|---|---:|---:|---:|---:|")
    for shape in ("contest", "small_integers", "uniform_17g", "random_bits_17g", "exponent_6e"):
        t = [numbers[f"number/{shape}/{r}"] for r in ("halfcut", "fast_float", "strtod")]
        print(f"| {shape} | {t[0]:.1f} | {t[1]:.1f} | {t[2]:.1f} | {t[0] / t[1]:.2f} |")


if __name__ == "__main__":
    main()
