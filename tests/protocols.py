#!/usr/bin/env python3
"""Runs the protocol executables of one checker (testlib, Kattis, CMS) on the
files of its end-to-end table and checks each protocol's verdict, score and
message.

Usage: protocols.py --checker rowmatch|halfcut --e2e TABLE --table TABLE
                    [--testlib EXE] [--kattis EXE] [--cms EXE]
                    [--testlib-build ours|testlib|ejudge] [--platform posix|windows]
                    [-- EMULATOR ARGS...]

The protocol table names rows of the end-to-end table (their files are
made as tests/e2e.py makes them) and gives, per row:
  verdict   AC, WA, PE (presentation error) or FAIL (jury or checker failure)
  self      rowmatch only: the Kattis status with the jury's answer as the
            contestant's output (42 or 43), or - where the jury's answer
            cannot be used
  message   a text the one-line reason must hold (an e2e.py expression)

Mapped, per protocol: testlib exit 0/1/2/3 with "ok ", "wrong answer ",
"wrong output format ", "FAIL " before the reason on standard error, the
reason alone in REPORT, and the result element with -appes (with newer
testlib's --testset and --group among the arguments); Kattis exit
42/43 (a failure: any other) with the reason in judgemessage.txt (skipped
when the output is not a file, as standard input always is one); CMS score
1.0/0.0 with translate:success/translate:wrong and "ADMIN_MESSAGE: " and the
reason on standard error, and for a failure no score and a non-zero status. The reason is the
same in every protocol: one line of printable ASCII, at most 300 bytes.
halfcut gets no jury's answer it could read: an empty file or none.

--testlib-build testlib (or ejudge) says that the testlib executable is a
checker source built against testlib.h itself (with -DEJUDGE): its verdicts
and messages are the table's, except where testlib decides before the checker
runs (see testlib_first), and the EJUDGE build exits 0, 5, 4, 6 and ignores
REPORT, so the message always goes to standard error. Only the protocols
given are run (a Kattis output-validator source alone, for one); the
reason the first of them gives, every other must give too.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

TESTLIB = {"AC": (0, b"ok ", "accepted"), "WA": (1, b"wrong answer ", "wrong-answer"),
           "PE": (2, b"wrong output format ", "presentation-error"), "FAIL": (3, b"FAIL ", "fail")}
EJUDGE = {"AC": 0, "WA": 5, "PE": 4, "FAIL": 6}
# testlib's limit on a file it opens (InStream::maxFileSize).
TESTLIB_FILE_SIZE = b"File size exceeds 134217728 bytes"
KATTIS = {"AC": 42, "WA": 43, "PE": 43}
CMS = {"AC": (b"1.0\n", b"translate:success\n"), "WA": (b"0.0\n", b"translate:wrong\n"),
       "PE": (b"0.0\n", b"translate:wrong\n")}
FLAGS = ["case_sensitive", "space_change_sensitive", "float_tolerance", "1e-6"]


def lf(data):
    return data.replace(b"\r\n", b"\n")


class Row:
    def __init__(self, name, folder, run):
        self.name, self.folder, self.run, self.errors = name, folder, run, []

    def check(self, ok, what, got):
        if not ok:
            self.errors.append(f"{what}: got {got!r}"[:600])

    def call(self, command, stdin_path=None):
        stdin = open(os.path.join(self.folder, stdin_path), "rb") if stdin_path else subprocess.DEVNULL
        try:
            return e2e.run(self.run + command, stdin=stdin, cwd=self.folder, timeout=60)
        finally:
            if stdin_path:
                stdin.close()

    def read(self, path):
        with open(os.path.join(self.folder, path), "rb") as f:
            return f.read()


def testlib_first(options, folder, test_input, output, jury):
    """What testlib.h decides itself while it registers, before the checker
    reads a byte: it opens the input, the output, then the jury's answer. A
    file it cannot open is "Output file not found" (PE) or "Answer file not
    found" (FAIL), and nothing for the input; a directory opens on POSIX, and
    its size, which testlib takes from a seek, is past testlib's limit (PE for
    the output, FAIL for the others). On Windows
    testlib opens files by their narrow name: a directory does not open, and
    neither does a name outside the ANSI code page (every row's non-ASCII
    name here). Returns (verdict, text the message holds) or None."""
    def state(name):
        path = os.path.join(folder, name)
        if options.platform == "windows" and (not name.isascii() or os.path.isdir(path)):
            return "absent"
        if os.path.isdir(path):
            return "directory"
        return "file" if os.path.exists(path) else "absent"

    for name, verdict, missing in ((test_input, "FAIL", None),
                                   (output, "PE", b"Output file not found: \""),
                                   (jury, "FAIL", b"Answer file not found: \"")):
        found = state(name)
        if found == "absent" and missing:
            return verdict, missing + (name.encode() + b'"' if name.isascii() else b"")
        if found == "directory":
            return verdict, TESTLIB_FILE_SIZE
    return None


def judge_row(row, options, e2e_row, want):
    folder = row.folder
    if options.checker == "rowmatch":
        jury = e2e.make_file(folder, "reference", e2e_row["reference"])
        output = e2e.make_file(folder, "answer", e2e_row["answer"])
        with open(os.path.join(folder, "input"), "wb"):
            pass
        test_input, empty_jury, no_jury = "input", jury, jury
    else:
        jury = None
        test_input = e2e.make_file(folder, "input", e2e_row["input"])
        output = e2e.make_file(folder, "answer", e2e_row["answer"])
        with open(os.path.join(folder, "jury"), "wb"):
            pass
        empty_jury, no_jury = "jury", "no-jury-answer"
    files = (test_input, output, empty_jury, no_jury, jury, isinstance(e2e_row["answer"], bytes))
    os.mkdir(os.path.join(folder, "feedback"))
    # The reason that one protocol gave, which every other must give too.
    reason = None
    if options.testlib:
        reason = judge_testlib(row, options, files, want)
    if options.kattis:
        reason = judge_kattis(row, options, files, want, reason)
    if options.cms:
        judge_cms(row, options, files, want, reason)


def check_reason(row, reason, message, first=None):
    """The reason holds the row's message and is one line of printable ASCII,
    at most 300 bytes (testlib's own messages quote file names as they are)."""
    row.check(message in reason, f"reason (want {message!r})", reason)
    row.check(first or len(reason) <= 300 and all(0x20 <= c < 0x7F for c in reason),
              "reason: printable ASCII, at most 300 bytes", reason)


def judge_testlib(row, options, files, want):
    test_input, output, empty_jury, _, _, _ = files
    folder = row.folder
    verdict, message = want["verdict"], want["message"]
    first = None
    if options.testlib_build != "ours":
        first = testlib_first(options, folder, test_input, output, empty_jury)
        if first:
            verdict, message = first
    status, name, outcome = TESTLIB[verdict]
    if options.testlib_build == "ejudge":
        status = EJUDGE[verdict]
    # testlib, message on standard error
    r = row.call([options.testlib, test_input, output, empty_jury])
    row.check(r.returncode == status, f"testlib status (want {status})", r.returncode)
    err = lf(r.stderr)
    row.check(err.startswith(name) and err.endswith(b"\n") and err.count(b"\n") == 1,
              f"testlib standard error (want {name!r}, one line)", err)
    reason = err[len(name):-1]
    check_reason(row, reason, message, first)

    # testlib, REPORT and REPORT -appes, with newer testlib's --testset and
    # --group; the EJUDGE build takes no REPORT and still writes standard error
    r = row.call([options.testlib, test_input, output, empty_jury, "report.txt"])
    row.check(r.returncode == status, "testlib REPORT status", r.returncode)
    if options.testlib_build == "ejudge":
        row.check(lf(r.stderr) == err, "EJUDGE: REPORT ignored, standard error as without", r.stderr)
        row.check(not os.path.exists(os.path.join(folder, "report.txt")), "EJUDGE: no REPORT written",
                  "report.txt")
    else:
        # testlib.h ends the line it would have written the message on first
        see = b"See file to check exit message\n"
        if options.testlib_build == "testlib":
            see = b"\n" + see
        row.check(lf(r.stderr) == see, "testlib REPORT stderr", r.stderr)
        row.check(row.read("report.txt") == reason, "REPORT content", row.read("report.txt"))
    r = row.call([options.testlib, "--testset", "tests", test_input, output, empty_jury,
                  "report.xml", "-appes", "--group", "g1"])
    row.check(r.returncode == status, "testlib -appes status", r.returncode)
    if options.testlib_build == "ejudge":
        row.check(lf(r.stderr) == err and not os.path.exists(os.path.join(folder, "report.xml")),
                  "EJUDGE: -appes ignored", r.stderr)
    else:
        xml = row.read("report.xml")
        try:
            result = ET.fromstring(xml)
            # the encoding testlib declares (its own messages may hold a file name)
            text = (result.text or "").encode("windows-1251", errors="replace")
            row.check(result.tag == "result" and result.get("outcome") == outcome
                      and (text == reason or first and message in text), "-appes result", xml)
        except ET.ParseError as e:
            row.check(False, f"-appes XML ({e})", xml)
    return None if first else reason


def judge_kattis(row, options, files, want, reason):
    test_input, output, _, no_jury, jury, output_is_file = files
    verdict = want["verdict"]

    # Kattis: the output on standard input, flags ignored
    if output_is_file:
        r = row.call([options.kattis, test_input, no_jury, "feedback/"] + FLAGS, stdin_path=output)
        if verdict == "FAIL":
            row.check(r.returncode not in (0, 42, 43), "Kattis status (want a judge error)", r.returncode)
        else:
            row.check(r.returncode == KATTIS[verdict], f"Kattis status (want {KATTIS[verdict]})", r.returncode)
        message = lf(row.read("feedback/judgemessage.txt"))
        if reason is None:
            row.check(message.endswith(b"\n") and message.count(b"\n") == 1,
                      "judgemessage.txt: one line", message)
            reason = message[:-1]
            check_reason(row, reason, want["message"])
        row.check(message == reason + b"\n", "judgemessage.txt", message)
    if "self" in want and want["self"] != "-":
        # Kattis runs the validator on the jury's answers as output as well.
        r = row.call([options.kattis, test_input, jury, "feedback"], stdin_path=jury)
        row.check(r.returncode == int(want["self"]), f"Kattis on the jury's answer (want {want['self']})",
                  r.returncode)
    return reason


def judge_cms(row, options, files, want, reason):
    test_input, output, _, no_jury, _, _ = files
    verdict = want["verdict"]
    # CMS
    r = row.call([options.cms, test_input, no_jury, output])
    if verdict == "FAIL":
        row.check(r.returncode != 0 and r.stdout == b"", "CMS failure (no score, non-zero status)",
                  (r.returncode, r.stdout))
    else:
        score, first = CMS[verdict]
        row.check(r.returncode == 0 and lf(r.stdout) == score, f"CMS score (want {score!r})",
                  (r.returncode, r.stdout))
        # CMS shows the contestant the first line and the admins a line that
        # begins ADMIN_MESSAGE: (any other line it logs as an unknown command).
        err = lf(r.stderr)
        if reason is None and err.startswith(first + b"ADMIN_MESSAGE: "):
            reason = err[len(first + b"ADMIN_MESSAGE: "):-1]
            check_reason(row, reason, want["message"])
        row.check(err == first + b"ADMIN_MESSAGE: " + (reason or b"") + b"\n", "CMS standard error",
                  r.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", choices=["rowmatch", "halfcut"], required=True)
    parser.add_argument("--e2e", required=True)
    parser.add_argument("--table", required=True)
    for protocol in ("testlib", "kattis", "cms"):
        parser.add_argument("--" + protocol, type=os.path.abspath)
    parser.add_argument("--testlib-build", choices=["ours", "testlib", "ejudge"], default="ours")
    parser.add_argument("--platform", choices=["posix", "windows"], default="posix")
    parser.add_argument("emulator", nargs="*")
    options = parser.parse_args()
    if not (options.testlib or options.kattis or options.cms):
        parser.error("no protocol executable given")

    _, e2e_rows = e2e.read_table(options.e2e)
    by_name = {row["name"]: row for row in e2e_rows}
    _, rows = e2e.read_table(options.table)
    passed = failed = 0
    for want in rows:
        name = want["name"]
        if name not in by_name:
            print(f"FAIL {name}: no such row in {options.e2e}")
            failed += 1
            continue
        with tempfile.TemporaryDirectory() as folder:
            row = Row(name, folder, options.emulator)
            judge_row(row, options, by_name[name], want)
        if row.errors:
            failed += 1
            print(f"FAIL {name}:\n  " + "\n  ".join(row.errors))
        else:
            passed += 1
    print(f"{os.path.basename(options.table)}: {passed} passed, {failed} failed")
    return 1 if failed or not rows else 0


if __name__ == "__main__":
    sys.exit(main())
