#!/usr/bin/env python3
"""Makes the packages of a build with CPack, unpacks each (.deb with
dpkg-deb -x, .tar.gz, .zip), checks that it holds every executable, the
README and the licence where they belong, and runs checkers from it.

Usage: package_test.py --cpack CPACK --config CPackConfig.cmake
                       --executables NAME... [--manpages PAGE.1.gz...]
                       [--lintian LINTIAN [--dynamic]] [-- EMULATOR ARGS...]

Linux packages: the executables in bin/, README.md, LICENSE, CHANGELOG.md
(as changelog.gz), Debian's copyright and changelog.Debian.gz in
share/doc/checkers/, the manual pages in share/man/man1/ and the testlib checker sources in
share/checkers/testlib/ (under usr/ in the .deb, under the archive's top
folder in the .tar.gz). The Windows ZIP: everything at its top, the
executables with .exe, the testlib sources in testlib/. Every package's
name carries the version. With --lintian the .deb must draw no error and no
warning from lintian that packaging/debian/lintian-overrides does not
explain. --dynamic says the executables are linked dynamically (as the
sanitizers need): lintian's checks that only static executables pass are
then left out.
"""

import argparse
import glob
import os
import subprocess
import sys
import tarfile
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402  (its run: the emulator's silent failures to start)


def unpack(package, into):
    """Unpacks a package; returns the folder its files are installed under."""
    if package.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", package, into], check=True)
        return os.path.join(into, "usr")
    if package.endswith(".tar.gz"):
        with tarfile.open(package) as archive:
            archive.extractall(into)
        top = os.listdir(into)
        return os.path.join(into, top[0]) if len(top) == 1 else into
    with zipfile.ZipFile(package) as archive:
        archive.extractall(into)
    return into


def check_package(package, options):
    executables, emulator = options.executables, options.emulator
    errors = []
    with tempfile.TemporaryDirectory() as into:
        root = unpack(package, into)
        windows = package.endswith(".zip")
        bindir = root if windows else os.path.join(root, "bin")
        docdir = root if windows else os.path.join(root, "share", "doc", "checkers")
        suffix = ".exe" if windows else ""
        for name in executables:
            path = os.path.join(bindir, name + suffix)
            if not os.path.isfile(path):
                errors.append(f"no {os.path.relpath(path, into)}")
            elif not windows and not os.access(path, os.X_OK):
                errors.append(f"{name} is not executable")
        wanted = [os.path.join(docdir, doc) for doc in ("README.md", "LICENSE")]
        wanted.append(os.path.join(docdir, "CHANGELOG.md" if windows else "changelog.gz"))
        wanted += [os.path.join(root, "testlib" if windows else "share/checkers/testlib", name)
                   for name in ("rowmatch.cpp", "halfcut.cpp")]
        if not windows:
            wanted += [os.path.join(docdir, doc) for doc in ("copyright", "changelog.Debian.gz")]
            wanted += [os.path.join(root, "share", "man", "man1", os.path.basename(page))
                       for page in options.manpages]
        for path in wanted:
            if not os.path.isfile(path):
                errors.append(f"no {os.path.relpath(path, into)}")
        if errors:
            return errors

        # A checker and a protocol executable, run from the package.
        work = os.path.join(into, "work")
        os.mkdir(work)
        for name, content in (("reference", b"abc\n"), ("answer", b"abc  \n")):
            with open(os.path.join(work, name), "wb") as f:
                f.write(content)
        run = e2e.run(emulator + [os.path.join(bindir, "rowmatch" + suffix), "reference", "answer", "0"],
                      cwd=work, timeout=60)
        if (run.returncode, run.stdout) != (0, b"OK "):
            errors.append(f"rowmatch: status {run.returncode}, output {run.stdout!r}")
        with open(os.path.join(work, "answer"), "rb") as answer:
            run = e2e.run(emulator + [os.path.join(bindir, "rowmatch-kattis" + suffix),
                                      "reference", "reference", "."],
                          stdin=answer, cwd=work, timeout=60)
        if run.returncode != 42:
            errors.append(f"rowmatch-kattis: status {run.returncode}, want 42")
    return errors


# The package declares no dependencies, as its executables are static; a
# dynamically linked one needs the libraries it names.
STATIC_ONLY_TAGS = ["undeclared-elf-prerequisites"]


def lintian(command, package, dynamic):
    """lintian's errors and warnings on a .deb; the overrides it installs
    are applied by lintian itself."""
    suppress = ["--suppress-tags", ",".join(STATIC_ONLY_TAGS)] if dynamic else []
    run = subprocess.run([command, "--fail-on", "none"] + suppress + [package],
                         capture_output=True, text=True)
    tags = [line for line in run.stdout.splitlines() if line[:2] in ("E:", "W:")]
    if run.returncode != 0:
        tags.append(f"lintian exit status {run.returncode}: {run.stderr.strip()}")
    return [f"lintian: {tag}" for tag in tags]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--executables", nargs="+", required=True)
    parser.add_argument("--manpages", nargs="*", default=[])
    parser.add_argument("--lintian")
    parser.add_argument("--dynamic", action="store_true")
    parser.add_argument("--version", required=True)
    parser.add_argument("emulator", nargs="*")
    options = parser.parse_args()
    if options.lintian and options.dynamic:
        print(f"lintian: not checked (dynamically linked executables): {', '.join(STATIC_ONLY_TAGS)}")

    with tempfile.TemporaryDirectory() as out:
        subprocess.run([options.cpack, "--config", options.config, "-B", out],
                       check=True, stdout=subprocess.DEVNULL)
        packages = sorted(p for p in glob.glob(os.path.join(out, "*"))
                          if p.endswith((".deb", ".tar.gz", ".zip")))
        kinds = {os.path.splitext(p)[1] for p in packages}
        failed = not packages
        if not packages:
            print("no package made")
        if kinds & {".deb", ".gz"} and kinds != {".deb", ".gz"}:
            print(f"Linux wants a .deb and a .tar.gz; made {sorted(map(os.path.basename, packages))}")
            failed = True
        for package in packages:
            errors = check_package(package, options)
            if options.version not in os.path.basename(package):
                errors.append(f"the name does not carry the version {options.version}")
            if options.lintian and package.endswith(".deb"):
                errors += lintian(options.lintian, package, options.dynamic)
            print(f"{os.path.basename(package)}: {'; '.join(errors) if errors else 'ok'}")
            failed = failed or bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
