#!/usr/bin/env python3
"""Finds the names that meet only once the sources are joined into one
translation unit (cmake/amalgamate.cmake), where the compiler may not see
them: two files' internal (anonymous-namespace) names that differ in their
parameters become overloads of each other and compile, and a call may then
pick the other file's function. Also a name of ours that testlib.h declares
at namespace scope as well.

Usage: joined_names.py --clang CLANG++ --joined FILE [--testlib testlib.h]

The joined file marks each copied file with a `// ---- PATH ----` line
(`// ---- PATH, continued ----` where it goes on after a header);
clang's AST (JSON) gives each declaration's offset, and so its file.
"""

import argparse
import bisect
import json
import re
import subprocess
import sys


def ast(clang, path):
    run = subprocess.run([clang, "-std=c++17", "-fsyntax-only", "-Xclang", "-ast-dump=json", path],
                         capture_output=True, check=True)
    return json.loads(run.stdout)


def offset_of(node):
    for key in ("loc", "range"):
        where = node.get(key, {})
        where = where.get("begin", where)
        where = where.get("expansionLoc", where)
        if "offset" in where and "includedFrom" not in where:
            return where["offset"]
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clang", required=True)
    parser.add_argument("--joined", required=True)
    parser.add_argument("--testlib")
    options = parser.parse_args()

    with open(options.joined, "rb") as f:
        text = f.read()
    marks = [(m.start(), m.group(1).decode())
             for m in re.finditer(rb"^// ---- (.+?)(?:, continued)? ----$", text, re.M)]
    starts = [at for at, _ in marks]

    def file_at(offset):
        i = bisect.bisect_right(starts, offset) - 1
        return marks[i][1] if i >= 0 else "?"

    internal, ours = {}, set()
    for node in ast(options.clang, options.joined).get("inner", []):
        offset = offset_of(node)
        if offset is None:
            continue  # a system header's
        if node.get("kind") == "NamespaceDecl" and "name" not in node:
            for inner in node.get("inner", []):
                if "name" in inner:
                    internal.setdefault(inner["name"], set()).add(file_at(offset))
                    ours.add(inner["name"])
        elif "name" in node and node.get("kind") != "NamespaceDecl":
            ours.add(node["name"])

    problems = [f"{name}: internal to {', '.join(sorted(files))}"
                for name, files in sorted(internal.items()) if len(files) > 1]
    if options.testlib:
        theirs = {node["name"] for node in ast(options.clang, options.testlib).get("inner", [])
                  if "name" in node and offset_of(node) is not None}
        problems += [f"{name}: declared by testlib.h too" for name in sorted(ours & theirs)]
    for problem in problems:
        print(problem)
    print(f"{len(ours)} names of ours, {len(problems)} meeting")
    return 1 if problems or not ours else 0


if __name__ == "__main__":
    sys.exit(main())
