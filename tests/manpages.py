#!/usr/bin/env python3
"""Renders each manual page as man shows it and runs the commands of its
EXAMPLE section, which must print what the page shows.

Usage: manpages.py --groff GROFF --path DIR... --page PAGE.1.gz...

In the rendered EXAMPLE section a line that begins "$ " is a command; the
lines up to the next command are what it prints (standard output and error,
as a terminal shows them). The commands of a page run one after another in
bash, in one empty folder, with the executables' folders (--path) first on
PATH. A page whose rendering shows something other than what its source
meant (a backslash the formatter took for an escape) then fails, as a
reader typing the example would.
"""

import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile


def render(groff, page):
    with gzip.open(page) as f:
        source = f.read()
    run = subprocess.run([groff, "-man", "-Tutf8", "-P", "-cbou", "-rLL=200n"], input=source,
                         capture_output=True, check=True)
    return run.stdout.decode()


def example(text):
    """The EXAMPLE section's lines, without their indentation."""
    lines, inside = [], False
    for line in text.splitlines():
        if re.match(r"^\S", line):
            inside = line.strip() == "EXAMPLE"
        elif inside:
            lines.append(line.rstrip())
    while lines and not lines[-1]:
        lines.pop()
    while lines and not lines[0]:
        lines.pop(0)
    indent = min((len(l) - len(l.lstrip()) for l in lines if l), default=0)
    return [l[indent:] for l in lines]


def commands(lines):
    """(command, expected output lines) in order."""
    runs = []
    for line in lines:
        if line.startswith("$ "):
            runs.append((line[2:], []))
        elif runs:
            runs[-1][1].append(line)
        else:
            raise ValueError(f"output before any command: {line!r}")
    return runs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--groff", required=True)
    parser.add_argument("--path", nargs="+", required=True, type=os.path.abspath)
    parser.add_argument("--page", nargs="+", required=True)
    options = parser.parse_args()
    env = dict(os.environ, PATH=os.pathsep.join(options.path + [os.environ.get("PATH", "")]))
    passed = failed = 0
    for page in options.page:
        name = os.path.basename(page)
        lines = example(render(options.groff, page))
        if not lines:
            continue
        errors = []
        with tempfile.TemporaryDirectory() as folder:
            for command, want in commands(lines):
                run = subprocess.run(["bash", "-c", command], cwd=folder, env=env, timeout=60,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                got = run.stdout.decode(errors="replace").rstrip("\n").split("\n")
                if got == [""]:
                    got = []
                if got != want:
                    errors.append(f"$ {command}\n    shows {want!r}\n    prints {got!r}")
        if errors:
            failed += 1
            print(f"FAIL {name}:\n  " + "\n  ".join(errors))
        else:
            passed += 1
            print(f"ok {name}")
    print(f"manual page examples: {passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
