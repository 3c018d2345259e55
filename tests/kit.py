#!/usr/bin/env python3
"""Runs a table of `checkers validate halfcut` and `checkers solve halfcut`
runs: each row gives the input's bytes, the command's words, the exit status
and a text that standard output and standard error together must contain.

Usage: kit.py --table FILE [--any-answer] -- [EMULATOR ARGS...] CHECKERS

With --any-answer, a row that expects one answer line takes any answer line:
on the x87, where the solver's projections are rounded from double-extended
registers, solve may find another answer (the solver has judged it with
halfcut's arithmetic before printing it; solve_property and solve_brute have
the halfcut executable judge them there).

Table syntax as in tests/e2e.py (fields are bare words or quoted strings with
C escapes, repeated with *N and joined with +). Columns:
  name     the case's name, printed on failure
  input    the input's bytes, or the word missing (no such file) or directory
  command  the words after CHECKERS; the word INPUT stands for the input's
           path, and without it the input's bytes come on standard input
  status   the expected exit status
  expect   a text the output must contain (line ends as LF), or the word
           answer: standard output is one line of four numbers
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import read_table, run as run_command  # noqa: E402

ANSWER = re.compile(rb"^(\S+) (\S+) (\S+) (\S+)\n$")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--any-answer", action="store_true")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()
    checkers = options.command[:-1] + [os.path.abspath(options.command[-1])]

    _, rows = read_table(options.table)
    failed = 0
    for row in rows:
        words = row["command"].decode().split()
        with tempfile.TemporaryDirectory() as folder:
            stdin = subprocess.DEVNULL
            if isinstance(row["input"], bytes):
                with open(os.path.join(folder, "input"), "wb") as f:
                    f.write(row["input"])
                if "INPUT" not in words:
                    stdin = open(os.path.join(folder, "input"), "rb")
            elif row["input"] == "directory":
                os.mkdir(os.path.join(folder, "input"))
            words = ["input" if w == "INPUT" else w for w in words]
            try:
                run = run_command(checkers + words, stdin=stdin, cwd=folder, timeout=120)
                status, out, err = run.returncode, run.stdout, run.stderr
            except subprocess.TimeoutExpired:
                status, out, err = None, b"<timeout>", b""
            if stdin is not subprocess.DEVNULL:
                stdin.close()
        out, err = out.replace(b"\r\n", b"\n"), err.replace(b"\r\n", b"\n")
        expect = row["expect"]
        if options.any_answer and isinstance(expect, bytes) and ANSWER.match(expect):
            expect = "answer"
        if expect == "answer":
            seen = ANSWER.match(out) is not None
        else:
            seen = expect in out + err
        if status != int(row["status"]) or not seen:
            failed += 1
            print(f"FAIL {row['name']}: want status {row['status']} and {expect!r}\n"
                  f"  got status {status}\n  stdout {out[:300]!r}\n  stderr {err[:300]!r}")
    print(f"{os.path.basename(options.table)}: {len(rows) - failed} passed, {failed} failed")
    return 1 if failed or not rows else 0


if __name__ == "__main__":
    sys.exit(main())
