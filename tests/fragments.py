#!/usr/bin/env python3
"""Checks one checker's drop-in grader fragments (cmake/grader_fragments.cmake)
against each format's documented rules, and runs them the way each grader
would where its code is at hand here: testlib's for Polygon and DMOJ (the
testlib source built against the real testlib.h), the Kattis output
validator source compiled and run as the package tools run it.

Usage: fragments.py --name NAME --fragments DIR --cms EXE --compiler CXX
                    [--testlib-dir DIR] [-- EMULATOR ARGS...]

The Kattis tools, DOMjudge, DMOJ and CMS themselves are not installed here
(none is a Debian package), so what they would check is checked from their
formats' documentation:
  Kattis, legacy and 2023-07-draft: the names of the package, its files and
    folders; text files UTF-8 without a byte-order mark, LF line ends, a
    final line end; problem.yaml's keys (known, and the required ones:
    validation: custom in legacy, problem_format_version, name and uuid in
    2023-07); a statement, secret test data with an answer for each input,
    an accepted submission and an input validator; the output validator as
    one C++ file, in output_validators/NAME/ and output_validator/. Then, as
    the tools do: the input validator accepts every input (42), the output
    validator accepts every jury answer as output and every accepted
    submission's output (42), and rejects the wrong-answer submission (43).
  DOMjudge: the zip holds the legacy package at its top, and
    domjudge-problem.ini.
  DMOJ: init.yml names a bridged testlib checker whose file is there and
    test cases whose files are there; the checker accepts each answer.
  CMS: task.yaml's keys, input/inputN.txt and output/outputN.txt for each of
    n_input tests, check/checker a link to NAME-cms, which scores every
    answer 1.0.
  Polygon: checker.xml's test count and path patterns name files that are
    there, and the checker gives each checker test its expected verdict.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

try:
    import yaml
except ImportError:
    sys.exit("fragments.py needs PyYAML (Debian: python3-yaml) to read the fragments' YAML")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

FILE_NAME = re.compile(r"^[a-zA-Z0-9][a-zA-Z0-9_.-]{0,253}[a-zA-Z0-9]$")
FOLDER_NAME = re.compile(r"^[a-zA-Z0-9]([a-zA-Z0-9_-]{0,253}[a-zA-Z0-9])?$")
KEYS = {
    "legacy": {"problem_format_version", "type", "name", "uuid", "author", "source", "source_url",
               "license", "rights_owner", "limits", "validation", "validator_flags", "grading",
               "keywords"},
    "2023-07": {"problem_format_version", "type", "name", "uuid", "version", "credits", "source",
                "license", "rights_owner", "embargo_until", "limits", "keywords", "languages",
                "allow_file_writing", "constants"},
}
TESTLIB_VERDICTS = {0: "ok", 1: "wrong-answer", 2: "presentation-error", 3: "fail"}


class Checks:
    def __init__(self):
        self.passed, self.failed = 0, 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {what}")
        return ok


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, names in os.walk(root) for f in names)


def build(compiler, source, folder, extra=()):
    exe = os.path.join(folder, os.path.splitext(os.path.basename(source))[0] + ".exe")
    run = subprocess.run(compiler + list(extra) + [source, "-o", exe], capture_output=True, text=True)
    return exe if run.returncode == 0 else None, run.stderr[-2000:]


def kattis(c, options, fmt, root, work):
    name = options.name
    where = f"kattis-{fmt}"
    c.check(re.match(r"^[a-z0-9]+$", os.path.basename(root)), f"{where}: package name")
    for path in files_under(root):
        parts = path.split(os.sep)
        c.check(FILE_NAME.match(parts[-1]) and all(FOLDER_NAME.match(p) for p in parts[:-1]),
                f"{where}: name {path}")
        with open(os.path.join(root, path), "rb") as f:
            data = f.read()
        try:
            data.decode("utf-8")
            text = True
        except UnicodeDecodeError:
            text = False
        if text:
            c.check(not data.startswith(b"\xef\xbb\xbf") and b"\r" not in data
                    and (not data or data.endswith(b"\n")), f"{where}: {path}: UTF-8, LF, final LF")
    with open(os.path.join(root, "problem.yaml")) as f:
        problem = yaml.safe_load(f)
    c.check(set(problem) <= KEYS[fmt], f"{where}: problem.yaml keys {sorted(problem)}")
    if fmt == "legacy":
        c.check(problem.get("validation") == "custom", f"{where}: validation: custom")
        statement = os.path.join(root, "problem_statement", "problem.en.tex")
        c.check(os.path.isfile(statement) and "\\problemname{" in open(statement).read(),
                f"{where}: problem_statement/problem.en.tex with \\problemname")
        validators = os.path.join(root, "output_validators", name)
    else:
        c.check(problem.get("problem_format_version") == "2023-07-draft" and "name" in problem
                and re.match(r"^[0-9a-f-]{36}$", str(problem.get("uuid", ""))),
                f"{where}: problem_format_version, name, uuid")
        c.check(os.path.isfile(os.path.join(root, "statement", "problem.en.md")),
                f"{where}: statement/problem.en.md")
        validators = os.path.join(root, "output_validator")
    c.check(sorted(os.listdir(validators)) == [name + ".cpp"], f"{where}: one C++ output validator")
    cases = []
    for group in ("sample", "secret"):
        folder = os.path.join(root, "data", group)
        for f in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if f.endswith(".in"):
                answer = os.path.join(folder, f[:-3] + ".ans")
                c.check(os.path.isfile(answer), f"{where}: data/{group}/{f} has its .ans")
                cases.append((os.path.join(folder, f), answer))
    c.check(any("secret" in i for i, _ in cases), f"{where}: secret test data")
    submissions = {kind: sorted(os.listdir(os.path.join(root, "submissions", kind)))
                   for kind in ("accepted", "wrong_answer")}
    c.check(submissions["accepted"], f"{where}: an accepted submission")
    input_validators = sorted(os.listdir(os.path.join(root, "input_validators")))
    c.check(input_validators, f"{where}: an input validator")

    # As the package tools build and run them: a C++ source compiled on its own.
    exe, errors = build(options.compiler, os.path.join(validators, name + ".cpp"), work,
                        ["-std=gnu++17", "-O2"])
    if not c.check(exe, f"{where}: the output validator compiles:\n{errors}"):
        return

    def validate(test_input, answer, output):
        feedback = tempfile.mkdtemp(dir=work)
        with open(output, "rb") as out:
            return e2e.run(options.emulator + [exe, test_input, answer, feedback + "/"],
                           stdin=out, timeout=60).returncode

    for test_input, answer in cases:
        for v in input_validators:
            with open(test_input, "rb") as f:
                r = subprocess.run([sys.executable, os.path.join(root, "input_validators", v)],
                                   stdin=f, capture_output=True)
            c.check(r.returncode == 42, f"{where}: input validator {v} on {test_input}: {r.returncode}")
        c.check(validate(test_input, answer, answer) == 42, f"{where}: the jury answer {answer}")
        for kind, want in (("accepted", 42), ("wrong_answer", 43)):
            for s in submissions[kind]:
                output = os.path.join(work, "output")
                with open(test_input, "rb") as f, open(output, "wb") as out:
                    subprocess.run([sys.executable, os.path.join(root, "submissions", kind, s)],
                                   stdin=f, stdout=out, check=True)
                got = validate(test_input, answer, output)
                c.check(got == want, f"{where}: {kind}/{s} on {test_input}: {got}, want {want}")


def domjudge(c, options, fragments):
    legacy = os.path.join(fragments, "kattis-legacy", options.name)
    with zipfile.ZipFile(os.path.join(fragments, "domjudge", options.name + ".zip")) as z:
        names = sorted(n for n in z.namelist() if not n.endswith("/"))
        want = sorted(files_under(legacy) + ["domjudge-problem.ini"])
        c.check(names == want, f"domjudge: the zip holds the legacy package at its top: {names}")
        c.check(all(z.read(n) == open(os.path.join(legacy, n), "rb").read()
                    for n in names if n in want and n != "domjudge-problem.ini"),
                "domjudge: the zip's files are the legacy package's")
        ini = z.read("domjudge-problem.ini").decode()
        c.check(all(re.match(r"^[a-z_]+ = .+$", line) for line in ini.splitlines()),
                f"domjudge: domjudge-problem.ini is key = value lines: {ini!r}")


def testlib_build(c, options, source, work, where):
    if not options.testlib_dir:
        print(f"{where}: no testlib.h, the checker is not run")
        return None
    exe, errors = build(options.compiler, source, work,
                        ["-std=c++17", "-O2", "-I", options.testlib_dir])
    c.check(exe, f"{where}: the testlib checker compiles:\n{errors}")
    return exe


def dmoj(c, options, fragments, work):
    root = os.path.join(fragments, "dmoj", options.name)
    with open(os.path.join(root, "init.yml")) as f:
        init = yaml.safe_load(f)
    checker = init.get("checker", {})
    args = checker.get("args", {})
    c.check(checker.get("name") == "bridged" and args.get("type") == "testlib"
            and args.get("lang") == "CPP17", f"dmoj: a bridged testlib checker: {checker}")
    source = os.path.join(root, str(args.get("files")))
    c.check(os.path.isfile(source), f"dmoj: the checker's file {args.get('files')}")
    cases = init.get("test_cases", [])
    c.check(cases and all(os.path.isfile(os.path.join(root, t["in"])) and
                          os.path.isfile(os.path.join(root, t["out"])) for t in cases),
            "dmoj: every test case's files")
    exe = testlib_build(c, options, source, work, "dmoj")
    for t in cases if exe else []:
        answer = os.path.join(root, t["out"])
        r = e2e.run(options.emulator + [exe, os.path.join(root, t["in"]), answer, answer], timeout=60)
        c.check(r.returncode == 0, f"dmoj: the checker accepts {t['out']}: {r.returncode} {r.stderr!r}")


def cms(c, options, fragments):
    root = os.path.join(fragments, "cms", options.name)
    with open(os.path.join(root, "task.yaml")) as f:
        task = yaml.safe_load(f)
    c.check({"name", "title", "time_limit", "memory_limit", "n_input"} <= set(task),
            f"cms: task.yaml keys {sorted(task)}")
    link = os.path.join(root, "check", "checker")
    if options.windows:
        c.check(not os.path.lexists(link), "cms: no link in the Windows fragments")
    else:
        c.check(os.path.islink(link) and os.readlink(link) == f"../../../../../../bin/{options.name}-cms",
                "cms: check/checker links to the installed executable")
    for i in range(task.get("n_input", 0)):
        test_input = os.path.join(root, "input", f"input{i}.txt")
        output = os.path.join(root, "output", f"output{i}.txt")
        if not c.check(os.path.isfile(test_input) and os.path.isfile(output), f"cms: test {i}'s files"):
            continue
        r = e2e.run(options.emulator + [options.cms, test_input, output, output], timeout=60)
        c.check(r.returncode == 0 and r.stdout.strip() == b"1.0", f"cms: test {i} scores 1.0: {r.stdout!r}")


def polygon(c, options, fragments, work):
    root = os.path.join(fragments, "polygon", options.name)
    checker = ET.parse(os.path.join(root, "checker.xml")).getroot()
    testset = checker.find("testset")
    count = int(testset.findtext("test-count"))
    verdicts = [t.get("verdict") for t in testset.find("tests")]
    c.check(checker.get("type") == "testlib" and count == len(verdicts) > 0,
            f"polygon: {count} checker tests, {len(verdicts)} verdicts")
    patterns = [testset.findtext(p + "-path-pattern") for p in ("input", "output", "answer")]
    source = os.path.join(root, checker.find("source").get("path"))
    exe = testlib_build(c, options, source, work, "polygon")
    for i, verdict in enumerate(verdicts, 1):
        paths = [os.path.join(root, p % i) for p in patterns]
        if not c.check(all(os.path.isfile(p) for p in paths), f"polygon: test {i}'s files"):
            continue
        if exe:
            r = e2e.run(options.emulator + [exe] + paths, timeout=60)
            got = TESTLIB_VERDICTS.get(r.returncode)
            c.check(got == verdict, f"polygon: test {i}: {got}, want {verdict} ({r.stderr!r})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", required=True)
    parser.add_argument("--fragments", required=True)
    parser.add_argument("--cms", required=True)
    parser.add_argument("--compiler", required=True, type=shlex.split,
                        help="the C++ compiler and its arguments, as one word")
    parser.add_argument("--testlib-dir")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("emulator", nargs="*")
    options = parser.parse_args()
    c = Checks()
    with tempfile.TemporaryDirectory() as work:
        for fmt in ("legacy", "2023-07"):
            kattis(c, options, fmt, os.path.join(options.fragments, f"kattis-{fmt}", options.name), work)
        domjudge(c, options, options.fragments)
        dmoj(c, options, options.fragments, work)
        cms(c, options, options.fragments)
        polygon(c, options, options.fragments, work)
    print(f"{options.name} grader fragments: {c.passed} passed, {c.failed} failed")
    return 1 if c.failed or not c.passed else 0


if __name__ == "__main__":
    sys.exit(main())
