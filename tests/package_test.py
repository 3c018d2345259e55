#!/usr/bin/env python3
"""Makes the packages of a build with CPack, unpacks each (.deb with
dpkg-deb -x, .tar.gz, .zip), checks that it holds every executable, the
README and the licence where they belong, and runs checkers from it: a
verdict, and --version of every protocol executable.

Usage: package_test.py --cpack CPACK --config CPackConfig.cmake
                       --executables NAME... [--manpages PAGE.1.gz...]
                       [--lintian LINTIAN [--dynamic]] [-- EMULATOR ARGS...]

Linux packages: the executables in bin/, README.md and LICENSE in
share/doc/checkers/, the manual pages in share/man/man1/, the testlib
checker sources in share/checkers/testlib/ and the Kattis output-validator
sources in share/checkers/kattis/ (under usr/ in the .deb, under the
archive's one top folder in the .tar.gz). The .deb alone has Debian's files:
CHANGELOG.md as changelog.gz, changelog.Debian.gz, copyright and the
lintian overrides, which name only files it holds; the .tar.gz has
CHANGELOG.md and none of Debian's files. The Windows ZIP: one top folder,
everything at its top, the executables with .exe, the sources in testlib/
and kattis/. Every package's name carries the version, and SHA256SUMS
beside them holds each one's checksum. With --lintian the .deb must draw no
error and no warning from lintian that packaging/debian/lintian-overrides
does not explain. --dynamic says the executables are linked dynamically (as the
sanitizers need): lintian's checks that only static executables pass are
then left out.
"""

import argparse
import fnmatch
import glob
import hashlib
import os
import subprocess
import sys
import tarfile
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402  (its run: the emulator's silent failures to start)


# What only Debian wants, relative to share/doc/checkers/ or the root.
DEBIAN_ONLY = ["share/doc/checkers/changelog.Debian.gz", "share/doc/checkers/changelog.gz",
               "share/doc/checkers/copyright", "share/lintian"]


def unpack(package, into, errors):
    """Unpacks a package; returns the folder its files are installed under.
    An archive must have one top folder, named as the package is."""
    if package.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", package, into], check=True)
        return os.path.join(into, "usr")
    if package.endswith(".tar.gz"):
        with tarfile.open(package) as archive:
            archive.extractall(into)
        stem = os.path.basename(package)[:-len(".tar.gz")]
    else:
        with zipfile.ZipFile(package) as archive:
            archive.extractall(into)
        stem = os.path.basename(package)[:-len(".zip")]
    top = os.listdir(into)
    if top != [stem]:
        errors.append(f"the archive's top holds {sorted(top)}, not one folder {stem}/")
        return into
    return os.path.join(into, stem)


def overridden_paths(overrides):
    """The file patterns that lintian overrides name: TAG [PATTERN]."""
    patterns = []
    with open(overrides) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if "[" in line:
                pattern = line[line.index("[") + 1:line.rindex("]")]
                patterns.append(pattern.split(":", 1)[0].strip())
    return patterns


def check_package(package, options):
    executables, emulator = options.executables, options.emulator
    errors = []
    with tempfile.TemporaryDirectory() as into:
        root = unpack(package, into, errors)
        windows = package.endswith(".zip")
        deb = package.endswith(".deb")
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
        wanted.append(os.path.join(docdir, "changelog.gz" if deb else "CHANGELOG.md"))
        for kind in ("testlib", "kattis"):
            wanted += [os.path.join(root, kind if windows else "share/checkers/" + kind, name)
                       for name in ("rowmatch.cpp", "halfcut.cpp")]
        if not windows:
            wanted += [os.path.join(root, "share", "man", "man1", os.path.basename(page))
                       for page in options.manpages]
        if deb:
            wanted += [os.path.join(root, path) for path in DEBIAN_ONLY if "." in path]
            wanted.append(os.path.join(root, "share/lintian/overrides/checkers"))
        for path in wanted:
            if not os.path.isfile(path):
                errors.append(f"no {os.path.relpath(path, into)}")
        # The grader fragments; CMS's checker is a link to the installed executable.
        graders = os.path.join(root, "graders" if windows else "share/checkers/graders")
        for name in ("rowmatch", "halfcut"):
            for fragment in (f"kattis-legacy/{name}/problem.yaml", f"kattis-2023-07/{name}/problem.yaml",
                             f"domjudge/{name}.zip", f"dmoj/{name}/init.yml",
                             f"cms/{name}/task.yaml", f"polygon/{name}/checker.xml"):
                if not os.path.isfile(os.path.join(graders, fragment)):
                    errors.append(f"no {os.path.relpath(os.path.join(graders, fragment), into)}")
            link = os.path.join(graders, "cms", name, "check", "checker")
            if not windows and os.path.realpath(link) != os.path.realpath(os.path.join(bindir, name + "-cms")):
                errors.append(f"cms/{name}/check/checker does not lead to bin/{name}-cms")
        if not deb:
            errors += [f"{path}: Debian's alone, not for this package" for path in DEBIAN_ONLY
                       if os.path.exists(os.path.join(root, path))]
        if errors:
            return errors
        if deb:
            # Every file an override names is one the package ships.
            shipped = [os.path.relpath(os.path.join(d, f), into)
                       for d, _, files in os.walk(into) for f in files]
            for pattern in overridden_paths(os.path.join(root, "share/lintian/overrides/checkers")):
                if not fnmatch.filter(shipped, pattern):
                    errors.append(f"lintian override names {pattern}, which the package does not ship")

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
        # A deployed protocol executable tells its build; rowmatch and
        # halfcut keep their fixed output for any argument count.
        for name in executables:
            if "-" not in name:
                continue
            run = e2e.run(emulator + [os.path.join(bindir, name + suffix), "--version"],
                          cwd=work, timeout=60)
            want = f"{name} (checkers) {options.version}\n".encode()
            if (run.returncode, run.stdout.replace(b"\r\n", b"\n")) != (0, want):
                errors.append(f"{name} --version: status {run.returncode}, {run.stdout!r}")
    return errors


def check_sums(folder, packages):
    """SHA256SUMS beside the packages lists each with its checksum."""
    path = os.path.join(folder, "SHA256SUMS")
    if not os.path.isfile(path):
        return ["no SHA256SUMS beside the packages"]
    with open(path) as f:
        listed = dict(reversed(line.rstrip("\n").split("  ", 1)) for line in f)
    errors = []
    for package in packages:
        with open(package, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        name = os.path.basename(package)
        if listed.get(name) != digest:
            errors.append(f"SHA256SUMS: {name} listed as {listed.get(name)}, is {digest}")
    if set(listed) != {os.path.basename(p) for p in packages}:
        errors.append(f"SHA256SUMS lists {sorted(listed)}")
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
        sums = check_sums(out, packages)
        print(f"SHA256SUMS: {'; '.join(sums) if sums else 'ok'}")
        failed = failed or bool(sums)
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
