#!/usr/bin/env python3
"""Tests of `checkers explain`, end to end, over the built executables.

Usage:
  explain.py agree   --table FILE --checker rowmatch|halfcut --program EXE --checkers EXE -- [EMULATOR...]
  explain.py cases   --table FILE --checker rowmatch|halfcut --checkers EXE -- [EMULATOR...]
  explain.py unicode --checkers EXE -- [EMULATOR...]
  explain.py svg     --checkers EXE -- [EMULATOR...]
  explain.py bad     --checkers EXE [--huge] -- [EMULATOR...]

agree: for every row of an end-to-end table (tests/rowmatch.table,
  tests/halfcut.table) whose argument count is the checker's own, runs the
  checker and `checkers explain` on the same files (and rowmatch's label);
  the explanation's first line must state the checker's verdict (rowmatch:
  word and exit status; halfcut: score and comment) and its exit status must
  be 0 exactly when the checker accepts; for rowmatch it must also quote
  rowmatch's whole output, the label's prefix included.
cases: a table of explanation cases in the end-to-end syntax (tests/e2e.py)
  with the columns name, the checker's file columns, status (of checkers
  explain) and lines: the lines, separated by \\n, that must each appear as a
  whole line of the explanation; a line "not: TEXT" says instead that TEXT
  must appear nowhere in it. An optional column label is passed after the
  files, unless it is the bare word none.
unicode: what explain rowmatch says of the characters where two lines part,
  against Python's own Unicode database: every name it gives is Unicode's;
  each Latin-1 letter, and the Cyrillic ones it knows, is the same letter as
  its canonical decomposition exactly when Unicode says so; the look-alike
  letters of Cyrillic and Greek are told apart from the Latin ones they are
  drawn like, and letters that are not look-alikes are not called ones.
svg: pictures made for small inputs, parsed as XML and checked for their
  elements, the thinning of a large input and the size.
bad: inputs a contestant or a careless setter could hand over; each must give
  an explanation or a clear error, with the documented status, never a
  crash. --huge adds the 1 GiB, 100 MB and 10^7-point files and checks the
  peak memory (native only).
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402  (the end-to-end tables' reader)

NOT_FILES = e2e.SPECIAL | {"lines"}
SVG = "{http://www.w3.org/2000/svg}"
ACCEPT, REJECT, USAGE = 0, 1, 2
VERDICT = {ACCEPT, REJECT}


def escape(data):
    """Bytes as the explanation shows them (platform/escape.h)."""
    named = {9: "\\t", 10: "\\n", 11: "\\v", 12: "\\f", 13: "\\r", 92: "\\\\", 34: '\\"'}
    return "".join(named.get(b) or (chr(b) if 0x20 <= b < 0x7F else "\\x%02x" % b) for b in data)


class Runner:
    def __init__(self, emulator, checkers, program=None):
        self.emulator = emulator
        self.checkers = os.path.abspath(checkers)
        self.program = os.path.abspath(program) if program else None

    def run(self, exe, args, cwd, timeout=300):
        try:
            r = e2e.run(self.emulator + [exe] + args, cwd=cwd, timeout=timeout)
        except subprocess.TimeoutExpired:
            return b"<timeout>", None, b""
        # Standard output is text: CR LF under Windows.
        return r.stdout.replace(b"\r\n", b"\n"), r.returncode, r.stderr.replace(b"\r\n", b"\n")

    def explain(self, args, cwd, timeout=300):
        out, status, err = self.run(self.checkers, ["explain"] + args, cwd, timeout)
        return out.decode("ascii", "replace"), status, err.decode("ascii", "replace")


def file_columns(columns):
    return [c for c in columns if c not in NOT_FILES]


def agree(options, runner):
    columns, rows = e2e.read_table(options.table)
    files = file_columns(columns)
    failures, checked = [], 0
    for row in rows:
        if int(row["args"]) != len(files) + (1 if "label" in columns else 0):
            continue  # a wrong argument count is the checker's usage, not a verdict
        with tempfile.TemporaryDirectory() as folder:
            paths = [e2e.make_file(folder, c, row[c]) for c in files]
            output = None
            if options.checker == "rowmatch":
                label = row["label"]
                out, status, _ = runner.run(runner.program, paths + [os.fsdecode(label)], folder)
                # rowmatch's rule: a line feed, the label and " : " unless
                # the label begins with the digit 0, then the word.
                prefix = b"" if label.startswith(b"0") else b"\n" + label + b" : "
                word = out[len(prefix):] if out.startswith(prefix) else b"<no prefix>"
                want = f'rowmatch: "{word.decode("latin-1")}", exit status {status}'
                output = f'rowmatch writes "{escape(out)}"'
                accepted = status == 0
                paths.append(os.fsdecode(label))
            else:
                out, _, _ = runner.run(runner.program, paths, folder)
                score, _, comment = out.partition(b"\n")
                comment = comment[:-1] if comment.endswith(b"\n") else comment
                want = f'halfcut: score {score.decode("latin-1")}, comment "{escape(comment)}"'
                accepted = score == b"10"
            text, status, err = runner.explain([options.checker] + paths, folder)
        checked += 1
        first = text.split("\n", 1)[0]
        if first != want or status != (ACCEPT if accepted else REJECT) or err or \
                (output and output not in text):
            failures.append(f"{row['name']}: checker says {want!r} (accepted: {accepted}), "
                            f"writes {output!r}; explain says {first!r}, status {status}, "
                            f"stderr {err[:200]!r}\n  " + text.replace("\n", "\n  "))
    return report(f"agree {os.path.basename(options.table)}", checked, failures)


def cases(options, runner):
    columns, rows = e2e.read_table(options.table)
    files = file_columns(columns)
    failures = []
    for row in rows:
        with tempfile.TemporaryDirectory() as folder:
            paths = [e2e.make_file(folder, c, row[c]) for c in files]
            if "label" in columns and row["label"] != "none":
                paths.append(os.fsdecode(row["label"]))
            text, status, err = runner.explain([options.checker] + paths, folder)
        got = text.split("\n")
        wanted = row["lines"].decode("utf-8").split("\n")
        missing = [line for line in wanted if not line.startswith("not: ") and line not in got]
        present = [line[5:] for line in wanted if line.startswith("not: ") and line[5:] in text]
        if missing or present or status != int(row["status"]) or err:
            failures.append(f"{row['name']}: status {status} (want {row['status']}), stderr {err!r}"
                            f"\n  lines missing: {missing!r}\n  texts present: {present!r}"
                            "\n  explanation:\n    " + "\n    ".join(got))
    return report(f"cases {os.path.basename(options.table)}", len(rows), failures)


# --- characters, against unicodedata ---

def unicode_names(options, runner):
    import unicodedata

    failures, checked = [], 0

    def utf8_escaped(text):
        return escape(text.encode("utf-8"))

    def told(c, named=True):
        """A character as explain names it: code point, Unicode's name, bytes."""
        name = f" {unicodedata.name(c)}" if named else ""
        return f'U+{ord(c):04X}{name} ("{utf8_escaped(c)}")'

    def explained(reference, answer):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in (("ref", reference), ("ans", answer)):
                with open(os.path.join(folder, name), "wb") as f:
                    f.write((text if isinstance(text, bytes) else text.encode("utf-8")) + b"\n")
            text, status, err = runner.explain(["rowmatch", "ref", "ans"], folder)
        return text.split("\n"), status, err

    def expect(name, reference, answer, *wanted, absent=None):
        """Each wanted line (or one of a tuple of them) is a line of the explanation."""
        nonlocal checked
        checked += 1
        lines, status, err = explained(reference, answer)
        problems = []
        if status != REJECT or err:
            problems.append(f"status {status}, stderr {err!r}")
        for line in wanted:
            either = line if isinstance(line, tuple) else (line,)
            if not any(w in lines for w in either):
                problems.append(f"no line {' or '.join(map(repr, either))}")
        if absent is not None and any(absent in l for l in lines):
            problems.append(f"says {absent!r}")
        if problems:
            failures.append(f"{name}: " + "; ".join(problems) + "\n    " + "\n    ".join(lines))

    same_letter = ": the same letter, written as one character and as a letter and a combining mark"
    # Latin-1's letters and the Cyrillic letters of Russian with a mark.
    for c in [chr(k) for k in range(0xC0, 0x100)] + ["\u0401", "\u0419", "\u0439", "\u0451"]:
        parts = unicodedata.decomposition(c).split()
        if len(parts) == 2 and not parts[0].startswith("<"):
            letter, mark = (chr(int(p, 16)) for p in parts)
            expect(f"{c!a} against its decomposition", c, letter + mark,
                   f"  the reference has {told(c)} and the answer {told(letter)} "
                   f"followed by {told(mark)}{same_letter}")
        else:
            # No decomposition: never told as a letter and a mark; named, if
            # at all, by Unicode's name.
            expect(f"{c!a} has no decomposition", c, "x",
                   tuple(f"  the reference has {told(c, named)} there and the answer {told('x')}"
                         for named in (True, False)), absent=same_letter)
    # The look-alikes of Latin letters, each in both directions.
    alike = {"а": "a", "е": "e", "о": "o", "р": "p", "с": "c", "х": "x", "у": "y",
             "А": "A", "В": "B", "Е": "E", "К": "K", "М": "M", "Н": "H", "О": "O", "Р": "P",
             "С": "C", "Т": "T", "Х": "X",
             "Α": "A", "Β": "B", "Ε": "E", "Η": "H", "Ι": "I", "Κ": "K", "Μ": "M", "Ν": "N",
             "Ο": "O", "Ρ": "P", "Τ": "T", "Χ": "X", "ο": "o"}
    looks = ": they look alike, but are different characters"
    for other, latin in alike.items():
        expect(f"{other!a} for {latin}", latin + "1", other + "1",
               f"  the reference has {told(latin)} and the answer {told(other)}{looks}")
        expect(f"{latin} for {other!a}", other + "1", latin + "1",
               f"  the reference has {told(other)} and the answer {told(latin)}{looks}")
    expect("Cyrillic and Greek O", "\u041e", "\u039f",
           f"  the reference has {told(chr(0x41E))} and the answer {told(chr(0x39F))}{looks}")
    # Letters drawn otherwise are not look-alikes.
    for other, latin in {"д": "d", "и": "u", "л": "n", "β": "b", "Л": "J"}.items():
        expect(f"{other!a} is no look-alike of {latin}", latin, other, absent="look alike")
    # Characters drawn as a space or as nothing, by Unicode's names.
    for code in (0xA0, 0x2007, 0x2009, 0x202F, 0x3000):
        c = chr(code)
        expect(f"U+{code:04X}", "a b", f"a{c}b",
               f"  the answer has {told(c)} where the reference has a space, 0x20: "
               "they look alike, but are different bytes")
    for code in (0xAD, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x2060):
        c = chr(code)
        expect(f"U+{code:04X}", "ab", f"a{c}b", f"  the answer has {told(c)} there, which shows as nothing")
    # A line in a one-byte encoding against the same text in UTF-8: every
    # character of Latin-1 and every letter of Windows-1251, as Python's
    # codecs have them.
    for encoding, name, characters in (
            ("latin-1", "Latin-1", [chr(k) for k in range(0xA0, 0x100)]),
            ("cp1251", "Windows-1251", [chr(k) for k in range(0x410, 0x450)] + ["\u0401", "\u0451"])):
        for c in characters:
            byte = c.encode(encoding)
            expect(f"{c!a} in {name}", c + "x", byte + b"x",
                   tuple(f'  the answer\'s byte "{escape(byte)}" there is not UTF-8; read as '
                         f"{name} it is U+{ord(c):04X}{n}, which the reference holds in UTF-8 "
                         f'as "{utf8_escaped(c)}"' for n in (f" {unicodedata.name(c, '?')}", "")),
                   f"  read as {name}, the answer's line is the reference's text: the same "
                   f"text, in {name} instead of UTF-8")
    return report("unicode", checked, failures)


# --- pictures ---

def parse_svg(path):
    root = ET.parse(path).getroot()  # raises on XML that is not well formed
    assert root.tag == SVG + "svg", root.tag
    by_id = {e.get("id"): e for e in root.iter() if e.get("id")}
    return root, by_id


def children(group, tag):
    return [e for e in group if e.tag == SVG + tag]


def self_contained(root):
    """No script and no reference outside the document."""
    for e in root.iter():
        if e.tag == SVG + "script" or e.tag == SVG + "foreignObject":
            return f"element {e.tag}"
        for name, value in e.attrib.items():
            if name.endswith("href") or (value.startswith("url(") and not value.startswith("url(#")):
                return f"{name}={value}"
            if name.startswith("on"):
                return f"handler {name}"
    return None


def numbers_finite(root):
    for e in root.iter():
        for name in ("x", "y", "cx", "cy", "r", "x1", "y1", "x2", "y2", "width", "height"):
            if name in e.attrib and not math.isfinite(float(e.attrib[name])):
                return f"{e.tag} {name}={e.attrib[name]}"
    return None


def centre(e):
    if e.tag == SVG + "circle":
        return float(e.get("cx")), float(e.get("cy"))
    return float(e.get("x")) + float(e.get("width")) / 2, float(e.get("y")) + float(e.get("height")) / 2


def marks(group, s):
    """The marks of set s's points in a view (the plot's group "points", or an
    inset): the shapes of its runs, which take turns with the other set's."""
    shape = SVG + ("circle" if s == 0 else "rect")
    return [e for g in group.iter(SVG + "g") if g.get("class") == f"set{s}" for e in g if e.tag == shape]


def inside_plot(root, by_id, group):
    """Every point of the group lies within the plot's frame (the clip path's square)."""
    clip = by_id["plot"][0]
    x0, y0 = float(clip.get("x")), float(clip.get("y"))
    x1, y1 = x0 + float(clip.get("width")), y0 + float(clip.get("height"))
    return all(x0 <= x <= x1 and y0 <= y <= y1 for x, y in (centre(e) for e in group))


# Text widths, estimated as the drawing does: no font is known, so a
# character is taken as 0.65 em wide (0.72 em bold), more than digits and
# most letters of common sans-serif faces.
CHAR_EM, BOLD_CHAR_EM = 0.65, 0.72


def shown_text(t):
    """What a text element shows: its text without its <title>."""
    return (t.text or "") + "".join((c.tail or "") for c in t)


def text_outside(root):
    """The first text element whose estimated box passes the canvas's edge."""
    width, height = float(root.get("width")), float(root.get("height"))
    assert root.get("viewBox") == f"0 0 {root.get('width')} {root.get('height')}"
    parent = {c: e for e in root.iter() for c in e}

    def inherited(e, name):
        while e is not None and e.get(name) is None:
            e = parent.get(e)
        return None if e is None else e.get(name)

    for t in root.iter(SVG + "text"):
        font = float(inherited(t, "font-size"))
        em = BOLD_CHAR_EM if inherited(t, "font-weight") == "bold" else CHAR_EM
        w = len(shown_text(t)) * font * em
        x, y = float(t.get("x")), float(t.get("y"))
        x0 = {"start": x, "middle": x - w / 2, "end": x - w}[t.get("text-anchor", "start")]
        if x0 < 0 or x0 + w > width or y - font < 0 or y + font / 3 > height:
            return f"text {shown_text(t)!r} at x {x0:.0f}..{x0 + w:.0f}, y {y} in {width}x{height}"
    return None


def cut_texts_whole(root):
    """A text cut to fit ends in an ellipsis and keeps its whole text in its <title>."""
    for t in root.iter(SVG + "text"):
        titles = [c for c in t if c.tag == SVG + "title"]
        shown = shown_text(t)
        if titles and not (shown.endswith("\u2026") and titles[0].text.startswith(shown[:-1])):
            return f"cut text {shown!r}, title {titles[0].text!r}"
        if not titles and "\u2026" in shown:
            return f"cut text {shown!r} without its title"
    return None


def all_text(root):
    """Every text of the picture, shown or in a title."""
    return " ".join("".join(t.itertext()) for t in root.iter(SVG + "text"))


def one_notation(by_id):
    """The scale's labels of each axis are all in scientific or all in fixed
    notation, fixed ones with the same count of decimals."""
    labels = {"middle": [], "end": []}  # x along the bottom, y along the left
    for t in by_id["scale"]:
        labels[t.get("text-anchor")].append(t.text)
    for axis, texts in labels.items():
        forms = {("e" in v, len(v.partition("e")[0].partition(".")[2])) for v in texts}
        if len(forms) > 1:
            return f"axis labels {texts}"
        if len(texts) < 2:
            return f"axis labels {texts}: fewer than two"
    return None


def svg(options, runner):
    failures = []
    checked = 0

    def picture(name, input_bytes, answer, want_status, check):
        nonlocal checked
        checked += 1
        with tempfile.TemporaryDirectory() as folder:
            if input_bytes is not None:  # else an input file that does not exist
                with open(os.path.join(folder, "input"), "wb") as f:
                    f.write(input_bytes)
            if answer is None:  # an answer file that cannot be opened
                os.mkdir(os.path.join(folder, "answer"))
            else:
                with open(os.path.join(folder, "answer"), "wb") as f:
                    f.write(answer)
            text, status, err = runner.explain(["halfcut", "input", "answer", "--svg", "p.svg"], folder)
            path = os.path.join(folder, "p.svg")
            try:
                if status not in (want_status if isinstance(want_status, set) else {want_status}) or err:
                    raise AssertionError(f"status {status}, stderr {err!r}")
                size = os.path.getsize(path)
                if size > 3_000_000:
                    raise AssertionError(f"{size} bytes")
                root, by_id = parse_svg(path)
                problem = self_contained(root) or numbers_finite(root) or text_outside(root) or \
                    cut_texts_whole(root) or one_notation(by_id)
                if problem:
                    raise AssertionError(problem)
                check(root, by_id, text)
            except Exception as e:  # noqa: BLE001 - every fault is this case's failure
                failures.append(f"{name}: {type(e).__name__}: {e}")

    def line_apart(by_id):
        """The line has a colour and a width of its own: not an axis's, not a grid line's."""
        line = by_id["line"]
        for group in ("axes", "grid"):
            g = by_id[group]
            assert line.get("stroke") != g.get("stroke"), (group, line.get("stroke"))
            assert float(line.get("stroke-width")) >= 2 * float(g.get("stroke-width", "1")), group
        assert by_id["arrow"].get("fill") == line.get("stroke")

    def answer_marks_under(root, by_id):
        """(px, py) and the second point are outlines, drawn before the points."""
        order = list(root.iter())
        first_point = order.index(by_id["points"])
        for name in ("point", "second"):
            mark = by_id[name]
            assert mark.get("fill") == "none" and order.index(mark) < first_point, name

    def correct(root, by_id, text):
        assert len(marks(by_id["points"], 0)) == 2
        assert len(marks(by_id["points"], 1)) == 2
        assert by_id["line"].tag == SVG + "line" and "arrow" in by_id
        assert "point" in by_id and "second" in by_id and "allowed" in by_id
        assert "on-line" not in by_id and "thinning" not in by_id and "inset1" not in by_id
        assert inside_plot(root, by_id, marks(by_id["points"], 0) + marks(by_id["points"], 1))
        assert "picture: 4 of 4 points drawn" in text.split("\n"), text
        said = legend(root)
        assert "first set (circles): count 2" in said and "second set (squares): count 2" in said, said
        line_apart(by_id)
        answer_marks_under(root, by_id)
        # Hollow marks: a point under another stays in sight.
        for g in by_id["points"]:
            if g.get("class", "").startswith("set"):
                assert g.get("fill") == "none" and g.get("stroke"), g.attrib

    def horizontal(root, by_id, text):
        # A line along y = 0 lies on the x-axis: it must still stand apart.
        line = by_id["line"]
        assert line.get("y1") == line.get("y2") == by_id["axes"][0].get("y1"), line.attrib
        line_apart(by_id)

    def one_point(root, by_id, text):
        assert len(marks(by_id["points"], 0)) == 1
        lines = text.split("\n")
        assert "picture: 1 of 1 point drawn" in lines, text
        assert "first set: count 1, 1 point in the file; 1 left of the line, 0 right" in lines, text
        assert "1 point in the file" in legend(root), legend(root)

    def through(root, by_id, text):
        ring = by_id["on-line"]
        points = {centre(e) for e in marks(by_id["points"], 0)}
        # The ring stands on the first point on the line, (0, 1) of set 0:
        # the upper of set 0's two points.
        top = min(points, key=lambda p: p[1])
        assert centre(children(ring, "circle")[0]) == top, (centre(children(ring, "circle")[0]), top)
        assert "line" in by_id and "inset1" not in by_id  # nothing crowds the point
        assert "first point on the line: point 1 of the first set" in " ".join(legend(root)), legend(root)

    def thinned(root, by_id, text):
        # 30,003 points: the small set keeps its 3, the large one the rest
        # of the 20,000. Its 30,000 points lie at 1,000 places, each drawn
        # once.
        drawn = marks(by_id["points"], 0)
        assert len(drawn) == 1000, len(drawn)
        assert len(marks(by_id["points"], 1)) == 3
        note = " ".join("".join(t.itertext()) for t in by_id["thinning"])
        assert "first set: 19,997 of 30,000 points" in note, note
        assert inside_plot(root, by_id, drawn)
        # Regression, stride aliasing: keeping every 2^k-th point of this
        # input, whose points alternate above and below the x-axis, drew
        # only those above. A sample keeps both rows, about evenly.
        axis = float(by_id["line"].get("y1"))
        above = sum(1 for e in drawn if centre(e)[1] < axis)
        assert 400 < above < 600, above
        assert "picture: 20,000 of 30,003 points drawn (a random sample: every point is counted)" in \
            text.split("\n"), text

    def both_large(root, by_id, text):
        # Two sets of 15,000 at the same 1,000 places: each keeps 10,000,
        # which hold every place, drawn in turns: neither set's marks all
        # come after the other's.
        groups = [g.get("class") for g in by_id["points"] if g.get("class", "").startswith("set")]
        assert len(marks(by_id["points"], 0)) == 1000
        assert len(marks(by_id["points"], 1)) == 1000
        assert "thinning" in by_id
        half = len(groups) // 2
        assert {"set0", "set1"} <= set(groups[:half]) and {"set0", "set1"} <= set(groups[half:]), groups

    def not_thinned(root, by_id, text):
        # 15,003 points are within the picture's 20,000: all are drawn, the
        # first set's 15,000 at 1,000 places, each marked with its 15.
        assert len(marks(by_id["points"], 0)) == 1000
        assert len(marks(by_id["points"], 1)) == 3
        times = [t.text for t in by_id["points"].iter(SVG + "text") if t.get("class") == "times"]
        assert times == ["\u00d715"] * 1000, times[:5]
        assert "thinning" not in by_id

    def not_finite(root, by_id, text):
        assert len(marks(by_id["points"], 0)) == 2
        note = " ".join("".join(t.itertext()) for t in by_id["not-finite"])
        assert "point 1 of the first set: (nan, 1)" in note, note
        assert "point 2 of the first set: (inf, -1)" in note, note
        assert "point 1 of the second set: (-inf, 2)" in note, note

    def missing(root, by_id, text):
        # (5, 5) and the mark of the missing points at (0, 0)
        shown = [e for e in by_id["points"].iter() if e.get("class") == "missing0"]
        assert len(shown) == 1 and len(marks(by_id["points"], 0)) == 1

    def extreme(root, by_id, text):
        assert len(marks(by_id["points"], 0)) == 3
        assert inside_plot(root, by_id, marks(by_id["points"], 0))
        assert "allowed" in by_id  # [-1000, 1000]^2 is within a view of +-1.7e308, a dot

    def legend(root):
        return ["".join(t.itertext()) for t in root.iter(SVG + "text")]

    def no_line(root, by_id, text):
        assert "line" not in by_id and len(marks(by_id["points"], 0)) == 2
        assert "no line: the answer's 2nd value is not a number" in legend(root), legend(root)
        read_for_picture(text, 2)

    def no_answer_file(root, by_id, text):
        # No value was read, so none is named as the one that ended the run.
        assert "line" not in by_id
        said = [t for t in legend(root) if t.startswith("no line")]
        assert not said, said
        read_for_picture(text, 2)

    def read_for_picture(text, points):
        # The picture read the input the verdict did not need: the words say
        # so, and none says it was not read.
        lines = text.split("\n")
        assert "input: not judged, read only for the picture: the answer alone decides the verdict" \
            in lines, text
        assert "input: not read" not in text, text
        assert f"picture: {points} of {points} point{'s' if points != 1 else ''} drawn" in lines, text

    def no_input_file(root, by_id, text):
        # Nothing of the input is known: no count of points is claimed.
        assert "picture: no points drawn: the input file cannot be opened" in text.split("\n"), text
        assert " of 0 points" not in text, text
        assert "the input file cannot be opened or read: no points" in " ".join(legend(root)), legend(root)
        assert not marks(by_id["points"], 0) and not marks(by_id["points"], 1)

    def trailing_when_answer_decides(root, by_id, text):
        read_for_picture(text, 1)
        assert "input: 1 more value follows the second set: a count may be wrong" in text.split("\n"), text

    def trailing_past_point_on_line(root, by_id, text):
        # The judging stops at the point on the line; the picture reads on to
        # the end of the second set, and then counts what follows it.
        lines = text.split("\n")
        assert "second set: not reached: the run stopped at the point on the line" in lines, text
        assert "input: 2 more values follow the second set: a count may be wrong" in lines, text
        assert "picture: 1 of 1 point drawn" in lines, text

    def spread(elements):
        """The widest extent, in pixels, of the marks' centres."""
        xs, ys = zip(*(centre(e) for e in elements))
        return max(max(xs) - min(xs), max(ys) - min(ys))

    def mixed(root, by_id, text):
        # Half of each set near (1e6, 1e6), half within a unit of (0, 0):
        # the plot crushes each half into a pixel, and hides set 0 under
        # set 1 there. Each crowd gets an inset where both sets spread out:
        # the one the line crosses for its point nearest the line, the other
        # as a crowd.
        plot = by_id["points"]
        assert len(marks(plot, 0)) == 10 and len(marks(plot, 1)) == 10
        assert spread(marks(plot, 0)) > 500  # the two crowds, far apart
        for k in (1, 2):
            inset = by_id[f"inset{k}"]
            for s in (0, 1):
                shown = marks(inset, s)
                assert len(shown) == 5, (k, s, len(shown))
                assert spread(shown) > 40, (k, s, spread(shown))  # within a pixel in the plot
            caption = " ".join("".join(t.itertext()) for t in inset.iter(SVG + "text")
                               if t.get("class") == "inset-heading")
            assert caption.startswith(f"{k}: nearest the line" if k == 1 else
                                      f"{k}: points that the plot crushes into a pixel"), caption
            assert caption.endswith("every point in this window drawn: 10"), caption
        places = [e for e in root.iter(SVG + "g") if e.get("class") == "inset-place"]
        assert len(places) == 2
        # The answer's long values: each whole in the file, shown or in a title.
        for value in ("-0.20595301323282414", "0.8951234567891234", "-0.10595301323282413",
                      "1.0951234567891235"):
            assert value in all_text(root), value

    def lost(root, by_id, text):
        # The first point on the line lies among 300 others that the plot
        # draws within a few pixels: an inset around it shows it apart.
        inset = by_id["inset1"]
        caption = " ".join("".join(t.itertext()) for t in inset.iter(SVG + "text")
                           if t.get("class") == "inset-heading")
        assert caption.startswith("1: the first point on the line, point 1 of the first set"), caption
        ring = [g for g in inset.iter(SVG + "g") if g.get("class") == "on-line"]
        assert len(ring) == 1
        assert "inset2" in by_id  # the crowd itself
        near = [e for s in (0, 1) for e in marks(inset, s)]
        assert len(near) >= 3, len(near)

    def long_values(root, by_id, text):
        # Values of 20 characters and more: no text passes the canvas's
        # edge (checked for every picture), and each value is in the file.
        px, py = -0.12345678901234568, 0.9876543210987654
        for value in (px, py, px + px, py + py):  # (px, py), (vx, vy) and their sum
            assert repr(value) in all_text(root), value

    picture("correct answer", b"2 0 1 0 -1 2 1 1 1 -1", b"0 0 1 0", ACCEPT, correct)
    picture("one point", b"1 0 1 0", b"0 0 1 0", REJECT, one_point)
    picture("line along the x-axis", b"2 0 1 0 -1 2 1 1 1 -1", b"-0.5 0 1 0", ACCEPT, horizontal)
    picture("line through a point", b"2 0 1 0 -1 2 1 1 1 -1", b"0 0 0 1", REJECT, through)
    big = b"30000 " + b" ".join(b"%d %d" % (i % 1000, 2 * (i % 2) - 1) for i in range(30000)) + \
        b" 3 1 1 2 2 3 3"
    picture("30,000 points thinned", big, b"0 0 1 0", REJECT, thinned)
    half = b"15000 " + b" ".join(b"%d %d" % (i % 1000, 2 * (i % 2) - 1) for i in range(15000))
    picture("15,000 points drawn whole", half + b" 3 1 1 2 2 3 3", b"0 0 1 0", REJECT, not_thinned)
    picture("two sets of 15,000 thinned evenly", half + b" " + half, b"0 0 1 0", ACCEPT, both_large)
    picture("points not finite listed", b"4 nan 1 inf -1 0 1 0 -1 1 -inf 2", b"0 0 1 0", REJECT, not_finite)
    picture("missing points marked", b"2 5 5", b"0 1 1 0", ACCEPT, missing)
    picture("extreme coordinates", b"3 1.7e308 -1.7e308 -1.7e308 1.7e308 5e-324 0 0",
            b"0 0.5 1 0", REJECT, extreme)
    picture("answer not a number", b"2 0 1 0 -1 0", b"0 x 1 0", REJECT, no_line)
    picture("answer file a directory", b"2 0 1 0 -1 0", None, REJECT, no_answer_file)
    picture("input file missing", None, b"0 0 1 0", REJECT, no_input_file)
    picture("values after the input, answer decides", b"1 0 1 0 7", b"0 0 0 0", REJECT,
            trailing_when_answer_decides)
    picture("values after the input, point on the line", b"1 0 0 0 5 5", b"0 0 1 0", REJECT,
            trailing_past_point_on_line)
    rng = random.Random(20261225)

    def crowd(cx, cy, n):
        return [b"%r %r" % (cx + rng.uniform(-1, 1), cy + rng.uniform(-1, 1)) for _ in range(n)]

    mixed_input = b"10 " + b" ".join(crowd(1e6, 1e6, 5) + crowd(0, 0, 5)) + \
        b" 10 " + b" ".join(crowd(1e6, 1e6, 5) + crowd(0, 0, 5))
    picture("mixed scales", mixed_input, b"0.1 0.2 -0.20595301323282414 0.8951234567891234", REJECT, mixed)

    def crowds_capped(root, by_id, text):
        # Two crowds of 6,000 points each, which the line crosses: the
        # points nearest it take two insets, the last a crowd, which draws
        # a sample of 2,000 of its points, of both sets, and says so.
        inset = by_id["inset3"]
        caption = " ".join("".join(t.itertext()) for t in inset.iter(SVG + "text")
                           if t.get("class") == "inset-heading")
        assert caption.endswith("2,000 of 6,000 points in this window drawn"), caption
        counts = [len(marks(inset, s)) for s in (0, 1)]
        assert sum(counts) == 2000 and min(counts) > 800, counts

    crowds = b" ".join(crowd(1e6, 1e6, 3000) + crowd(0, 0, 3000))
    picture("crowds larger than an inset", b"6000 " + crowds + b" 6000 " + crowds, b"0.5 0.5 1 1",
            VERDICT, crowds_capped)
    lost_input = b"152 0.25 0.5 " + b" ".join(crowd(0, 0, 150)) + b" 5000 5000 151 " + \
        b" ".join(crowd(0, 0, 150)) + b" -5000 3000"
    picture("first point on the line in a crowd", lost_input, b"0 0 0.5 1", REJECT, lost)
    picture("long values", b"2 -2.2250738585072014e-308 -0.12345678901234568 0 1 1 0 1 -1",
            b"-0.12345678901234568 0.9876543210987654 -0.12345678901234568 0.9876543210987654",
            REJECT, long_values)

    # A file name longer than the canvas is wide: the heading wraps, the
    # whole name in sight.
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        name = "answer-" + "n" * 190
        for path, data in (("input", b"2 0 1 0 -1 2 1 1 1 -1"), (name, b"0 0 1 0")):
            with open(os.path.join(folder, path), "wb") as f:
                f.write(data)
        _, status, err = runner.explain(["halfcut", "input", name, "--svg", "p.svg"], folder)
        try:
            assert status == ACCEPT and not err, (status, err)
            root, _ = parse_svg(os.path.join(folder, "p.svg"))
            problem = text_outside(root) or cut_texts_whole(root)
            assert not problem, problem
            # Its lines, spaces aside: a name wider than the canvas breaks within.
            heading = "".join(t.text for t in root.iter(SVG + "text") if t.get("class") == "names")
            assert heading.replace(" ", "") == f"inputinput,answer{name}", heading
        except AssertionError as e:
            failures.append(f"long file name: {e}")

    # A picture that cannot be written is an error of its own, status 2.
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        for name, data in (("input", b"0 0"), ("answer", b"0 0 1 0")):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        _, status, err = runner.explain(["halfcut", "input", "answer", "--svg", "no/such/p.svg"], folder)
        if status != USAGE or "cannot write the picture" not in err:
            failures.append(f"picture not writable: status {status}, stderr {err!r}")
        _, status, err = runner.explain(["halfcut", "input", "answer", "--svg", "input"], folder)
        with open(os.path.join(folder, "input"), "rb") as f:
            kept = f.read() == b"0 0"
        if status != USAGE or not kept:
            failures.append(f"picture over the input: status {status}, input kept: {kept}")
    return report("svg", checked, failures)


# --- bad input ---

def peak_run(runner, args, cwd):
    """Runs checkers explain ARGS; returns (stdout, status, stderr, peak RSS in KiB)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        p = subprocess.Popen(runner.emulator + [runner.checkers, "explain"] + args, cwd=cwd,
                             stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return out.read().decode("ascii", "replace"), p.returncode, err.read().decode("ascii", "replace"), \
            usage.ru_maxrss


def bad(options, runner):
    failures = []
    checked = 0
    with tempfile.TemporaryDirectory() as d:
        def write(name, data, size=None):
            path = os.path.join(d, name)
            with open(path, "wb") as f:
                f.write(data)
            if size is not None:
                os.truncate(path, size)  # sparse: zero bytes, not stored
            return name

        def write_chunks(name, head, chunk, count, tail):
            with open(os.path.join(d, name), "wb") as f:
                f.write(head)
                for _ in range(count):
                    f.write(chunk)
                f.write(tail)
            return name

        def expect(name, args, status, first=None, first_err=None, memory_kib=None):
            nonlocal checked
            checked += 1
            if memory_kib:
                text, got, err, peak = peak_run(runner, args, d)
            else:
                (text, got, err), peak = runner.explain(args, d), 0
            line = text.split("\n", 1)[0]
            problems = []
            if got not in (status if isinstance(status, set) else {status}):
                problems.append(f"status {got}, want {status}")
            if first is not None and not line.startswith(first):
                problems.append(f"first line {line!r}, want it to start {first!r}")
            if first_err is not None and not err.startswith(first_err):
                problems.append(f"stderr {err[:200]!r}, want it to start {first_err!r}")
            if first_err is None and err:
                problems.append(f"stderr {err[:200]!r}")
            if memory_kib and peak > memory_kib:
                problems.append(f"peak memory {peak} KiB, more than {memory_kib}")
            if problems:
                failures.append(f"{name}: " + "; ".join(problems))

        ref, good, none = write("ref", b"abc\n"), write("good", b"0 0 1 0\n"), write("none", b"0 0\n")
        rng = random.Random(20261222)
        for i in range(12):
            a = write("junk_a", rng.randbytes(rng.choice([1, 40, 5000, 70000])))
            b = write("junk_b", rng.randbytes(rng.choice([1, 40, 5000, 70000])))
            expect(f"rowmatch junk {i}", ["rowmatch", a, b], VERDICT, "rowmatch: ")
            expect(f"halfcut junk {i}", ["halfcut", a, b, "--svg", "junk.svg"], VERDICT, "halfcut: score ")
            expect(f"halfcut junk input {i}", ["halfcut", a, good, "--svg", "junk.svg"], VERDICT,
                   "halfcut: score ")
        # Lines of UTF-8, look-alikes and bytes that are not UTF-8, parting
        # anywhere: inside a character, at a mark, at a cut sequence.
        pieces = [b"a", b" ", b"\xc2\xa0", b"\xcc\x81", b"\xd0\xb5", b"\xef\xbb\xbf", b"\xe2\x80\x8b",
                  b"\xe9", b"\xc3", b"\x80", b"\xf0\x9f\x98", b"\xed\xa0\x80", b"\xef\xbc\x91", b"\0"]
        for i in range(40):
            common = b"".join(rng.choice(pieces) for _ in range(rng.randrange(4)))
            a = write("text_a", common + b"".join(rng.choice(pieces) for _ in range(rng.randrange(6))))
            b = write("text_b", common + b"".join(rng.choice(pieces) for _ in range(rng.randrange(6))))
            expect(f"rowmatch text {i}", ["rowmatch", a, b, "7"], VERDICT, "rowmatch: ")
        nan_inf = write("nan_inf", b"4 nan nan inf -inf -inf 1 1e999 0 2 1 1 -1 -1")
        expect("halfcut NaN and infinite points", ["halfcut", nan_inf, good, "--svg", "n.svg"], 1,
               'halfcut: score 0, comment "Line goes through a point"')
        expect("missing files", ["rowmatch", "nothing", "nothing"], 1, 'rowmatch: "MF ", exit status 9')
        expect("halfcut missing input", ["halfcut", "nothing", good, "--svg", "m.svg"], 1,
               'halfcut: score 0, comment "Cannot open input."')
        expect("directories", ["rowmatch", ".", "."], 1, 'rowmatch: "MF ", exit status 9')
        expect("halfcut directory answer", ["halfcut", none, ".", "--svg", "d.svg"], 1,
               'halfcut: score 0, comment ".\\n no competitor_answer_file"')
        for args in ([], ["rowmatch"], ["rowmatch", ref], ["rowmatch", ref, ref, "5", "5"], ["halfcut", none],
                     ["halfcut", none, good, "--svg"], ["halfcut", none, good, "extra"],
                     ["halfcut", none, good, "--svg", "a", "--svg", "b"], ["nothing", ref, ref]):
            expect(f"usage {args}", args, USAGE, "", "usage: checkers")
        for checker in ("rowmatch", "halfcut"):
            checked += 1
            text, status, err = runner.explain([checker, "--help"], d)
            if status != ACCEPT or not text.startswith(f"usage: checkers explain {checker} ") or err:
                failures.append(f"{checker} --help: status {status}, {text[:80]!r}")

        if options.huge:
            gib = 1 << 30
            mib = 1024  # in KiB
            sparse = write("gib", b"", gib)
            expect("rowmatch 1 GiB of NUL bytes", ["rowmatch", sparse, sparse], 1,
                   'rowmatch: "MF ", exit status 9', memory_kib=32 * mib)
            expect("rowmatch 1 GiB answer", ["rowmatch", ref, sparse], 1,
                   'rowmatch: "WA ", exit status 1', memory_kib=32 * mib)
            # NUL is not a number: no count is read, both sets are empty.
            expect("halfcut 1 GiB of NUL bytes as input", ["halfcut", sparse, good, "--svg", "g.svg"], 0,
                   'halfcut: score 10, comment "Correct solution."', memory_kib=32 * mib)
            expect("halfcut 1 GiB of NUL bytes as answer", ["halfcut", none, sparse], 1,
                   'halfcut: score 0, comment "competitor_1st value is not a number"', memory_kib=32 * mib)
            # Large files are written in chunks: the test's own memory is
            # inherited by the child until it starts the program, and counts
            # in the child's peak.
            spaces = write_chunks("spaces", b"1 5 5", b" " * (1 << 20), 200, b"")
            expect("halfcut 200 MB of spaces before the end", ["halfcut", spaces, good], 1,
                   'halfcut: score 0, comment "Incorrect"', memory_kib=32 * mib)
            digits = write_chunks("digits", b"0.", b"1234567890" * 100_000, 100, b" 0 1 0\n")
            expect("halfcut 100 MB number", ["halfcut", none, digits], 0,
                   'halfcut: score 10, comment "Correct solution."', memory_kib=32 * mib)
            many = write_chunks("ten_million", b"10000000 ", b"0.5 1 -0.5 -1 " * 50_000, 100, b"0\n")
            expect("halfcut 10^7 points with a picture", ["halfcut", many, good, "--svg", "t.svg"],
                   0, 'halfcut: score 10, comment "Correct solution."', memory_kib=24 * mib)
            checked += 1
            size = os.path.getsize(os.path.join(d, "t.svg"))
            root, by_id = parse_svg(os.path.join(d, "t.svg"))
            if size > 3_000_000 or "thinning" not in by_id:
                failures.append(f"10^7 points picture: {size} bytes, thinning note: {'thinning' in by_id}")
    return report("bad", checked, failures)


def report(what, checked, failures):
    for failure in failures:
        print("FAIL", failure)
    print(f"explain {what}: {checked - len(failures)} passed, {len(failures)} failed")
    return 1 if failures or not checked else 0


def main():
    argv = sys.argv[1:]
    emulator = []
    if "--" in argv:
        emulator = argv[argv.index("--") + 1:]
        argv = argv[: argv.index("--")]
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["agree", "cases", "unicode", "svg", "bad"])
    parser.add_argument("--table")
    parser.add_argument("--checker", choices=["rowmatch", "halfcut"])
    parser.add_argument("--program")
    parser.add_argument("--checkers", required=True)
    parser.add_argument("--huge", action="store_true")
    options = parser.parse_args(argv)
    runner = Runner(emulator, options.checkers, options.program)
    return {"agree": agree, "cases": cases, "unicode": unicode_names, "svg": svg,
            "bad": bad}[options.mode](options, runner)


if __name__ == "__main__":
    sys.exit(main())
