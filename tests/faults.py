#!/usr/bin/env python3
"""Runs the table of system faults: each row starts one executable in a
hostile environment (a read error, a closed standard stream, a full disk,
descriptors used up, a report naming an input, a FIFO, ...) and checks that
the failure is reported as a failure, never as a contestant's verdict, and
that no file the run reads is changed.

Usage: faults.py --table FILE [--target native|windows] [--sanitized] --exe NAME=PATH...
                 --no-handles LAUNCHER [--failing-fs] [-- EMULATOR ARGS...]

The rows run as a grader runs a checker: no signal disposition is changed
(Python's own ignoring of SIGPIPE and SIGXFSZ is undone for each row, as
subprocess does by default), and a row that needs one sets it up as a
grader would (ulimit -f, a closed descriptor).

Each row runs in a fresh folder holding these fixtures:
  in      a halfcut input, 2 0 1 0 -1 2 1 1 1 -1 (the x-axis splits both sets)
  ok      a halfcut answer that input accepts, 0 0 1 0
  wrong   a halfcut answer it rejects, 5 0 0 1
  ref     a rowmatch reference, abc
  ans     a rowmatch answer equal to it, abc
  fb/     an empty folder (the Kattis feedback folder)

Table syntax as tests/e2e.py's (quoted strings with C escapes), columns:
  name     the case's name
  on       native (Linux x86-64 only), or all (also the Windows build, under
           wine, where the command makes sense there), or unsanitized
           (native, but not in a build with the address sanitizer, which
           reserves more address space than an address-space limit leaves,
           nor under an emulator, whose own memory the limit bounds too)
  status   the expected exit status
  stdout   the exact standard output (an expression; \\n is the platform's
           line end), sh"..." for output that the row's shell writes (a
           status it echoes, a file it cats), whose line end is \\n
           everywhere, or any
  stderr   a text standard error must hold, empty (nothing at all), or any
  keep     fixtures that must be byte for byte as they were, comma
           separated, or -
  command  the rest of the line: a bash command run in the row's folder.
           Each --exe NAME=PATH is in $NAME (the emulator and the path,
           ready to run: $HALFCUT in ok); $EXE_NAME is the bare path.
           $NO_HANDLES starts the program after it (a bare path) with no
           standard input, output or error: tests/no_handles.sh, or on
           Windows tests/no_handles.c, which starts it with no handles.
           $FAILFS is the folder of a file system that fails on demand
           (tests/failing_fs.py), whose fault folders hold the fixtures.

A row whose command uses $FAILFS runs only with --failing-fs, which mounts
that file system (FUSE) and runs those rows alone; when it cannot be
mounted, the run says why and exits with 77, which CTest shows as skipped,
or fails when CHECKERS_REQUIRE_FAILING_FS is set (as CI sets it).

A row that does not end within 30 seconds fails (a hang is a fault too).
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

FIXTURES = {
    "in": b"2 0 1 0 -1 2 1 1 1 -1\n",
    "ok": b"0 0 1 0\n",
    "wrong": b"5 0 0 1\n",
    "ref": b"abc\n",
    "ans": b"abc\n",
}
COLUMNS = ["name", "on", "status", "stdout", "stderr", "keep"]


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = e2e.split_fields(line)
            if fields[: len(COLUMNS)] == COLUMNS:
                continue
            if len(fields) <= len(COLUMNS):
                raise ValueError(f"{path}:{number}: no command")
            # The command is the rest of the line, as written.
            rest = line.strip()
            for field in fields[: len(COLUMNS)]:
                rest = rest[rest.index(field) + len(field):].lstrip()
            shell = fields[3].startswith('sh"')
            if shell:
                fields[3] = fields[3][2:]
            row = dict(zip(COLUMNS, (e2e.parse_field(x) for x in fields[: len(COLUMNS)])))
            row["shell_stdout"] = shell
            row["command"] = rest
            row["line"] = number
            rows.append(row)
    return rows


def run_row(row, environment, eol):
    errors = []
    with tempfile.TemporaryDirectory() as folder:
        for name, content in FIXTURES.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        os.mkdir(os.path.join(folder, "fb"))
        try:
            done = subprocess.run(["bash", "-c", row["command"]], cwd=folder, env=environment,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            return ["did not end within 30 seconds"]
        if done.returncode != int(row["status"]):
            errors.append(f"status {done.returncode}, want {row['status']}")
        if row["stdout"] != "any":
            want = row["stdout"] if row["shell_stdout"] else row["stdout"].replace(b"\n", eol)
            if done.stdout != want:
                errors.append(f"stdout {done.stdout[:300]!r}, want {want!r}")
        if row["stderr"] == "empty":
            if done.stderr:
                errors.append(f"stderr {done.stderr[:300]!r}, want nothing")
        elif row["stderr"] != "any" and row["stderr"] not in done.stderr:
            errors.append(f"stderr {done.stderr[:300]!r}, want it to hold {row['stderr']!r}")
        if row["keep"] != "-":
            for name in row["keep"].split(","):
                path = os.path.join(folder, name)
                try:
                    with open(path, "rb") as f:
                        content = f.read()
                except OSError as e:
                    errors.append(f"{name}: {e}")
                    continue
                if content != FIXTURES[name]:
                    errors.append(f"{name} changed: {content[:100]!r}")
    return errors


FAILING_FS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "failing_fs.py")
SKIPPED = 77


def mount_failing_fs(folder):
    """Mounts tests/failing_fs.py at folder: its process, or None and why not."""
    # Debian's interpreter, which has the FUSE binding, when there is one.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    fixtures = [f"{name}={content.decode('latin-1').encode('unicode_escape').decode()}"
                for name, content in FIXTURES.items()]
    log = tempfile.TemporaryFile()
    process = subprocess.Popen([python, FAILING_FS, folder] + fixtures,
                               stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    for _ in range(100):
        if os.path.ismount(folder):
            return process, None
        if process.poll() is not None:
            break
        time.sleep(0.05)
    process.kill()
    process.wait()
    log.seek(0)
    return None, log.read().decode(errors="replace").strip() or "it did not mount"


def unmount_failing_fs(folder, process):
    subprocess.run(["umount", folder], check=False)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--target", choices=["native", "windows"], default="native")
    parser.add_argument("--sanitized", action="store_true",
                        help="the executables are built with the address sanitizer")
    parser.add_argument("--exe", action="append", default=[])
    parser.add_argument("--no-handles", required=True,
                        help="the launcher that starts a program with no standard streams")
    parser.add_argument("--failing-fs", action="store_true",
                        help="run the rows on the failing file system, alone")
    parser.add_argument("emulator", nargs="*")
    options = parser.parse_args()
    eol = b"\r\n" if options.target == "windows" else b"\n"

    environment = dict(e2e.ENV)
    for item in options.exe:
        name, path = item.split("=", 1)
        key = name.upper().replace("-", "_")
        path = os.path.abspath(path)
        environment["EXE_" + key] = path
        environment[key] = " ".join(shlex.quote(x) for x in options.emulator + [path])
    # The launcher is itself a program of the target (Windows), or a script
    # that runs the target's program through its emulator.
    launcher = os.path.abspath(options.no_handles)
    if options.target == "windows":
        environment["NO_HANDLES"] = shlex.join(options.emulator + [launcher])
    else:
        environment["NO_HANDLES"] = shlex.join(["sh", launcher] + options.emulator)

    rows = [row for row in read_rows(options.table)
            if ("$FAILFS" in row["command"]) == options.failing_fs]
    mount = None
    if options.failing_fs:
        mount = tempfile.mkdtemp(prefix="failing-fs-")
        process, why = mount_failing_fs(mount)
        if process is None:
            os.rmdir(mount)
            print(f"faults: the failing file system cannot be mounted, so its {len(rows)} rows "
                  f"did not run: {why}")
            print("  (it needs /dev/fuse, root and Debian's python3-fusepy; .ci/run installs it)")
            return 1 if os.environ.get("CHECKERS_REQUIRE_FAILING_FS") else SKIPPED
        environment["FAILFS"] = mount
    try:
        return run_rows(rows, options, environment, eol)
    finally:
        if mount:
            unmount_failing_fs(mount, process)
            os.rmdir(mount)


def run_rows(rows, options, environment, eol):
    passed = failed = skipped = 0
    for row in rows:
        if (options.target != "native" and row["on"] != "all") or (
                (options.sanitized or options.emulator) and row["on"] == "unsanitized"):
            skipped += 1
            continue
        errors = run_row(row, environment, eol)
        if errors:
            failed += 1
            print(f"FAIL {row['name']} (line {row['line']}): {row['command']}")
            for e in errors:
                print("  " + e)
        else:
            passed += 1
    print(f"faults: {passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
