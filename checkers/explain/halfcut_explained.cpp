/*
 * Turns a finished halfcut judgement into a written explanation: the verdict, the reason for it,
 * the answer as read, the line it defines and what the input holds. put_words is the entry point
 * and calls the helpers of the unnamed namespace in that fixed order. The judgement says how far
 * halfcut got, and the accompanying facts add exact arithmetic, the places of points in the input
 * and the file paths. Since halfcut stops as soon as its verdict is settled, later fields may
 * describe nothing, so the code tests the outcome and the progress flags before it prints them.
 */
#include "halfcut_explained.h"

#include "decimal.h"
#include "escape.h"
#include "halfcut_words.h"
#include "input.h"
#include "place_names.h"
#include "plural.h"
#include "wide_number.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

// The shortest form reads back as the same double, so the printed point is exactly the one judged,
// not a rounded view of it.
void put_point(std::FILE* out, double x, double y)
{
    std::fprintf(out, "(%s, %s)", shortest(x).text, shortest(y).text);
}

// Shows the score and comment as halfcut gives them, with the comment escaped so that a line feed
// inside it cannot break the quoted line.
void put_verdict(std::FILE* out, const halfcut_judgement& j, const char* answer_path)
{
    std::fprintf(out, "halfcut: score %s, comment \"", halfcut_score(j));
    // With no usable answer file, the path and a line feed come before the comment proper, so they
    // are put inside the same quotes.
    if (j.outcome == halfcut_outcome::no_answer_file) {
        put_escaped(out, answer_path, std::strlen(answer_path));
        put_escaped(out, "\n", 1);
    }
    const halfcut_comment_text c = halfcut_comment(j);
    put_escaped(out, c.text, std::strlen(c.text));
    std::fputs("\"\n", out);
}

// Prints the four values in the order px, py, vx, vy, including those that were never reached, so
// the reader sees where reading stopped.
void put_answer_values(std::FILE* out, const halfcut_judgement& j)
{
    std::fputs("answer:", out);
    for (int k = 0; k < 4; ++k) {
        std::fprintf(out, "%s %s = ", k ? "," : "", answer_name(k));
        // Values below values_read are good, the one at bad_value is described by its fault, and
        // those after it were not read. With two values read and bad_value 2, px and py are
        // printed, vx gets its fault and vy is "(not read)".
        if (k < j.values_read)
            std::fputs(shortest(j.answer[k]).text, out);
        else if (k > j.bad_value)
            std::fputs("(not read)", out);
        else if (j.fault == value_fault::missing)
            std::fputs("(missing)", out);
        else if (j.fault == value_fault::nan)
            std::fputs("nan", out);
        else
            std::fputs("(not a number)", out);
    }
    std::fputs("\n  each value as the shortest decimal that reads back as the same double\n", out);
}

// "vx = 1.5 is outside [-1, 1]" for each of the two values outside.
void put_outside(std::FILE* out, const halfcut_judgement& j, int first, const char* range,
                 double bound)
{
    // Set once one value has been printed, so that the second is joined to it with ", and ".
    bool listed = false;
    for (int k = first; k < first + 2; ++k) {
        const double v = j.answer[k];
        // The bounds themselves are allowed: with a bound of 1, both -1 and 1 pass and 1.5 is
        // listed. The caller's range text must describe the same bound.
        if (v < -bound || v > bound) {
            std::fprintf(out, "%s%s = %s is outside %s", listed ? ", and " : "", answer_name(k),
                         shortest(v).text, range);
            listed = true;
        }
    }
}

// Only the first failed test is explained, as j.line holds just one. The order of the tests is
// printed after it because a line can fail several: a bad direction hides a point that is out of
// range as well.
void put_invalid_line(std::FILE* out, const halfcut_judgement& j)
{
    switch (j.line) {
    case line_check::zero_direction:
        std::fputs("why: the direction (vx, vy) is (0, 0): it names no line\n", out);
        break;
    case line_check::direction_range:
        // The value index 2 given to put_outside selects vx and vy; the point's case below passes
        // 0 for px and py.
        std::fputs("why: the direction is out of range: ", out);
        put_outside(out, j, 2, halfcut_direction_range, halfcut_direction_max);
        std::fputc('\n', out);
        break;
    case line_check::point_range:
        std::fputs("why: the line's point is out of range: ", out);
        put_outside(out, j, 0, halfcut_point_range, halfcut_point_max);
        std::fputc('\n', out);
        break;
    case line_check::valid:
        break;
    }
    std::fprintf(out,
                 "  the tests, in halfcut's order: direction not (0, 0); vx and vy in %s; px and "
                 "py in %s\n",
                 halfcut_direction_range, halfcut_point_range);
}

// Why a file cannot be used, after "the input file" or "the answer file".
void put_file_fault(std::FILE* out, file_fault fault)
{
    switch (fault) {
    case file_fault::absent:
        std::fputs("cannot be opened: no such file", out);
        break;
    case file_fault::directory:
        std::fputs("cannot be opened: the path names a directory", out);
        break;
    case file_fault::cannot_open:
        std::fputs("cannot be opened: opening it failed (too many open files, no memory, no "
                   "permission or an I/O error)",
                   out);
        break;
    case file_fault::no_status:
        std::fputs("cannot be opened: it opened, but the system cannot say what it is (its status "
                   "cannot be read)",
                   out);
        break;
    case file_fault::read_error:
        std::fputs("cannot be read: reading it failed with an input error", out);
        break;
    // With no particular fault known, only the general words are printed, and the return skips the
    // remark about a system failure.
    case file_fault::none:
        std::fputs("cannot be opened", out);
        return;
    }
    if (!own_fault(fault))
        std::fputs(", a failure of the system, not a verdict on the contestant", out);
}

// Quotes what stood where a number was expected. The excerpt is limited to excerpt_max, and dots
// after the closing quote show that the text went on.
void put_not_a_number(std::FILE* out, const halfcut_judgement& j)
{
    const int k         = j.bad_value;
    const found_value v = value_found(j.found, excerpt_max);
    std::fprintf(out, "why: the answer's %s value (%s) is present but is not a number: found \"",
                 answer_ordinal(k), answer_name(k));
    put_escaped(out, v.bytes, v.length);
    std::fputs(v.more ? "\"..." : "\"", out);
    // Lines count from 1, so a line of 0 means that there is no place to print.
    if (j.found.place.line > 0) std::fprintf(out, " at %s", line_column(j.found.place).text);
    std::fputc('\n', out);
}

// A file's path as given, quoted.
void put_path(std::FILE* out, const char* path)
{
    std::fputc('"', out);
    put_escaped(out, path, std::strlen(path));
    std::fputc('"', out);
}

// " at line 2, column 7" of a point the watch placed, or its y's place.
void put_place(std::FILE* out, const watched_point& p)
{
    if (!p.placed) return;
    // A place may be that of the point's y and not of its start; the wording then says so, or the
    // reader would look for the x there.
    std::fprintf(out, p.at_y ? ", its y at %s" : " at %s", line_column(p.place).text);
}

// "left of the line" and the like, for an orientation.
const char* side_name(int s)
{
    // The sign convention for the whole explanation: a positive orientation is left of the line's
    // direction, a negative one right, and zero on it.
    return s > 0 ? "left of the line" : s < 0 ? "right of the line" : "on the line";
}

// The exact side of a point halfcut counted, and how far it lies.
void put_exact_side(std::FILE* out, const exact_point& e)
{
    std::fprintf(out, "exactly, it lies %s", side_name(e.exact));
    // The distance is left out for a point exactly on the line, where it would be zero.
    if (e.exact != 0) std::fprintf(out, ", %s from it", wide_decimal(e.distance, 3).text);
}

// Why the point on the line is on it: a value that is not finite, a line
// with no direction, halfcut's rounding, or the point's exact place.
void put_on_line(std::FILE* out, const halfcut_judgement& j, const exact_second_point& second)
{
    // The order of the tests below matters. A coordinate that is not finite has no exact side, and
    // a line without direction has every point on it, so both are ruled out before the exact side
    // is used to tell a rounding effect from a point truly on the line.
    const input_item& p = j.on_line;
    const exact_point e = exact_point_of(j, p.x, p.y);
    if (!e.finite)
        std::fputs("  a coordinate that is not finite makes the cross product not a number, which "
                   "counts as on the line\n",
                   out);
    else if (second.no_direction)
        std::fputs("  halfcut's line has no direction (its second point is (px, py) itself): every "
                   "point is on it\n",
                   out);
    else if (e.exact != 0)
        std::fprintf(out,
                     "  on the line only by halfcut's double-extended rounding: exactly, the point "
                     "lies %s, %s from it\n",
                     side_name(e.exact), wide_decimal(e.distance, 3).text);
    else
        std::fputs("  exactly on the line judged, too\n", out);
}

// Why a file that halfcut needs cannot be used: "why: the input file PATH ...".
void put_unusable(std::FILE* out, const char* which, const char* path, file_fault fault)
{
    std::fprintf(out, "why: the %s file ", which);
    put_path(out, path);
    std::fputc(' ', out);
    put_file_fault(out, fault);
    std::fputc('\n', out);
}

// Picks the explanation by outcome. Each case uses only the fields that its outcome fills in, such
// as the fault of the file that failed or the point that was hit.
void put_why(std::FILE* out, const halfcut_judgement& j, const explain_facts& f)
{
    // Means something only for the two outcomes about a bad value; the other cases do not use it.
    const int k = j.bad_value;
    switch (j.outcome) {
    case halfcut_outcome::no_input:
        put_unusable(out, "input", f.input_path, j.input_fault);
        break;
    case halfcut_outcome::no_answer_file:
        put_unusable(out, "answer", f.answer_path, j.answer_fault);
        break;
    case halfcut_outcome::missing_value:
        std::fprintf(out, "why: the answer file ends before its %s value (%s)\n", answer_ordinal(k),
                     answer_name(k));
        break;
    case halfcut_outcome::not_a_number:
        // This outcome has two causes: text that reads as NaN, and text that is no number at all.
        // Only the second has an excerpt worth quoting.
        if (j.fault == value_fault::nan)
            std::fprintf(out, "why: the answer's %s value (%s) reads as NaN\n", answer_ordinal(k),
                         answer_name(k));
        else
            put_not_a_number(out, j);
        break;
    case halfcut_outcome::invalid_line:
        put_invalid_line(out, j);
        break;
    case halfcut_outcome::through_point:
        std::fprintf(out, "why: the line passes through %s, ",
                     point_name(j.on_line.set, j.on_line.index).text);
        // A missing point counts as (0, 0) but stands nowhere in the file, so neither "as read"
        // nor a place is printed for it.
        if (j.on_line.missing) {
            std::fputs("a missing point at (0, 0)\n", out);
        } else {
            put_point(out, j.on_line.x, j.on_line.y);
            std::fputs(" as read", out);
            put_place(out, f.points->on_line);
            std::fputc('\n', out);
        }
        put_on_line(out, j, f.second);
        std::fputs("  halfcut stops at the first point on the line: no later point is judged\n",
                   out);
        break;
    case halfcut_outcome::unbalanced:
        // Both sets are tested, so a line that splits neither evenly gets two reasons. A set with
        // 3 points left and 2 right is named; one with 2 and 2 is not.
        for (int s = 0; s < 2; ++s)
            if (j.left[s] != j.right[s])
                std::fprintf(out,
                             "why: the %s set is not split evenly: %s left of the line, %s right\n",
                             set_name(s), count_text(j.left[s]).text, count_text(j.right[s]).text);
        break;
    case halfcut_outcome::correct:
        std::fputs("why: no point lies on the line, and it leaves as many points of each set on "
                   "its left as on its right\n",
                   out);
        break;
    }
}

// What follows the answer's four values, which halfcut never reads.
void put_answer_rest(std::FILE* out, const halfcut_judgement& j)
{
    const stop_text& t = j.answer_rest;
    // Silent both when the rest of the answer was not looked at and when nothing was found there.
    if (!j.answer_rest_read || t.length == 0) return;
    constexpr std::size_t shown = 16;
    std::fprintf(out, "answer: text follows the four values at %s, which halfcut never reads: \"",
                 line_column(t.place).text);
    put_escaped(out, t.bytes, t.length < shown ? t.length : shown);
    // The dots cover two cuts: the limit of 16 bytes applied here, and text that was already cut
    // short when it was stored.
    std::fputs(t.length > shown || t.more ? "\"...\n" : "\"\n", out);
}

// The line's second point beside the exact sums, and what follows from
// them for the line judged.
void put_second_point(std::FILE* out, const halfcut_judgement& j, const exact_second_point& f)
{
    // Pairs the second point's coordinates with the index k, under which answer[k] is the start
    // and answer[k + 2] the direction.
    const double q[2] = {j.qx, j.qy};
    bool rounded      = false;
    for (int k = 0; k < 2; ++k) {
        // A sum that is exactly a double needs no remark. For px = 1 and vx = 1e-20 the sum comes
        // out as 1, so it is reported, with halfcut's sum below the exact one.
        if (!f.rounded[k]) continue;
        rounded           = true;
        const wide_text t = exact_sum_text(j.answer[k], j.answer[k + 2], q[k]);
        std::fprintf(out, "  %s + %s is not a double: it is ", answer_name(k), answer_name(k + 2));
        if (t.text[0] != '\0')
            std::fputs(t.text, out);
        else // the two differ past 40 digits
            std::fprintf(out, "%s + %s", shortest(j.answer[k]).text,
                         shortest(j.answer[k + 2]).text);
        std::fprintf(out, ", and halfcut's sum lies %s %s it",
                     wide_decimal(wide_abs(f.error[k]), 3).text,
                     wide_sign(f.error[k]) > 0 ? "above" : "below");
        // The sum is rounded twice, to 64 bits and then to a double, which can miss the double
        // nearest the exact sum. The nearest one is named only when that happened.
        if (f.nearest[k] != q[k])
            std::fprintf(out, "; the double nearest it is %s", shortest(f.nearest[k]).text);
        std::fputc('\n', out);
    }
    // Tested before rounded, because a direction lost to rounding sets both, and a line with no
    // direction is the graver consequence to report.
    if (f.no_direction) {
        std::fputs("  so the second point is (px, py) itself: halfcut's line has no direction, and "
                   "every point lies on it (its orientation is 0)\n",
                   out);
    } else if (rounded) {
        // Side tests use the difference between the two points, so a rounded second point turns
        // the line slightly away from the direction that the answer gave.
        std::fputs("  so halfcut's line runs along (qx - px, qy - py) = ", out);
        put_point(out, f.direction[0], f.direction[1]);
        std::fputs(", not along (vx, vy) = ", out);
        put_point(out, j.answer[2], j.answer[3]);
        std::fputc('\n', out);
    }
}

// A set whose count is odd cannot be split evenly by any line.
void put_odd_sets(std::FILE* out, const halfcut_judgement& j)
{
    const input_progress& in = j.input;
    for (int s = 0; s < 2; ++s) {
        // A set's count is usable only if halfcut got that far. It did not if the input stopped in
        // an earlier set or at index 0 of this one, or if a point on the line ended the run in an
        // earlier set. A hit in set 0, for example, leaves the count of set 1 unread.
        const bool count_read =
            !(in.stopped && (in.stop_set < s || (in.stop_set == s && in.stop_index == 0))) &&
            !(j.hit && s > j.on_line.set);
        const long long n = in.n[s];
        // The remainder is compared with 0, not 1. An odd count such as 7 cannot give equal whole
        // numbers on both sides when no point may lie on the line; zero and negative counts are
        // left out.
        if (count_read && n > 0 && n % 2 != 0)
            std::fprintf(out,
                         "broken test: the %s set has %s %s, and no line splits %s %s evenly: "
                         "this test has no correct answer\n",
                         set_name(s), count_text(n).text, plural(n, "point", "points"),
                         count_text(n).text, plural(n, "point", "points"));
    }
}

// "point 3 of the first set, (1, 2) as read at line 2, column 1" for a
// point the watch named.
void put_named_point(std::FILE* out, const watched_point& p)
{
    const input_item& i = p.item;
    // One item can stand for a run of neighbouring points with the same coordinates, given by its
    // first index and its count. Index 3 with count 4 names points 3 to 6, hence the - 1.
    std::fputs(points_name(i.set, i.index, i.index + i.count - 1).text, out);
    if (i.missing) {
        std::fputs(i.count == 1 ? ", a missing point at (0, 0)" : ", missing points at (0, 0)",
                   out);
        return;
    }
    std::fputs(", ", out);
    put_point(out, i.x, i.y);
    std::fputs(" as read", out);
    put_place(out, p);
}

// The points halfcut counted on another side than their exact one, and
// the exact count of each set's sides.
void put_rounding(std::FILE* out, const halfcut_judgement& j, const point_watch& w)
{
    if (w.changed == 0) return;
    std::fprintf(out,
                 "rounding: halfcut's double-extended rounding gives %s %s another side than %s "
                 "exact one%s\n",
                 count_text(w.changed).text, plural(w.changed, "point", "points"),
                 plural(w.changed, "its", "their"), j.hit ? ", before the point on the line" : "");
    // Counts points, not entries, since one entry may cover several. With 10 changed points and
    // two entries of 1 and 4 points, named ends at 5 and the text adds "and 5 more".
    long long named = 0;
    for (int k = 0; k < w.named_count; ++k) {
        const watched_point& p = w.named[k];
        // The exact side is worked out again from the point's coordinates, against the same judged
        // line that halfcut used.
        const exact_point e    = exact_point_of(j, p.item.x, p.item.y);
        std::fputs("  ", out);
        put_named_point(out, p);
        std::fprintf(out, ": halfcut counts %s %s; ", p.item.count == 1 ? "it" : "them",
                     p.halfcut > 0 ? "left" : "right");
        put_exact_side(out, e);
        std::fputc('\n', out);
        named += p.item.count;
    }
    if (named < w.changed) std::fprintf(out, "  and %s more\n", count_text(w.changed - named).text);
    std::fputs("  exactly,", out);
    for (int s = 0; s < 2; ++s) {
        // halfcut stops at the first point on the line, so a set after that point's set has no
        // counts to report.
        if (j.hit && s > j.on_line.set) break;
        std::fprintf(out, "%s the %s set has %s left of the line, %s right", s ? ";" : "",
                     set_name(s), count_text(w.left[s]).text, count_text(w.right[s]).text);
        // Points exactly on the line or not finite are on neither side, so they are listed apart;
        // without them the left and right counts would not add up to the points judged.
        if (w.on[s] > 0) std::fprintf(out, ", %s on it", count_text(w.on[s]).text);
        if (w.unknown[s] > 0) std::fprintf(out, ", %s not finite", count_text(w.unknown[s]).text);
    }
    std::fputc('\n', out);
}

} // namespace

// Both arguments must describe the same run. f.points is dereferenced without a test for a point
// on the line and for an input that was judged, so it must be set in those cases.
void put_words(std::FILE* out, const halfcut_judgement& j, const explain_facts& f)
{
    put_verdict(out, j, f.answer_path);
    put_why(out, j, f);
    // Without an input or an answer file no value was read, and a list of four unread values would
    // only distract from the reason.
    if (j.outcome != halfcut_outcome::no_input && j.outcome != halfcut_outcome::no_answer_file) {
        put_answer_values(out, j);
        put_answer_rest(out, j);
    }
    // The second point is shown only for four values that passed the range tests, since an answer
    // refused earlier defines no line to describe.
    if (j.line == line_check::valid && j.values_read == 4) {
        std::fputs("line: through (px, py) = ", out);
        put_point(out, j.answer[0], j.answer[1]);
        std::fputs(" and its second point (px + vx, py + vy) = ", out);
        put_point(out, j.qx, j.qy);
        std::fputs("\n  each sum rounded to 64 bits and then to a double, as halfcut computes it\n",
                   out);
        put_second_point(out, j, f.second);
    }
    // The sets come first, then what follows from their counts and from rounding, and last where
    // reading stopped, if it did.
    if (j.input_read && j.outcome != halfcut_outcome::no_input) {
        put_sets(out, j);
        put_odd_sets(out, j);
        put_rounding(out, j, *f.points);
        if (j.input.stopped) put_stop(out, j);
    } else if (j.outcome != halfcut_outcome::no_input) {
        // The answer decided before the input was judged; the picture may
        // have read it all the same, and then the words say so.
        const bool decided = j.answer_fault != file_fault::read_error;
        // An answer that failed with a read error is a failure of the system, so the words then do
        // not claim that the answer decided the verdict.
        if (f.drawn_input)
            std::fputs(decided ? "input: not judged, read only for the picture: the answer alone "
                                 "decides the verdict\n"
                               : "input: not judged, read only for the picture\n",
                       out);
        else if (decided)
            std::fputs("input: not read: the answer alone decides the verdict\n", out);
    }
    if (j.outcome != halfcut_outcome::no_input) put_trailing(out, f.after);
}
