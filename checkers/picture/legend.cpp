/*
 * Writes the legend beside the plot as SVG: which mark stands for what, how each set was counted
 * and split, what became of the answer's line, and the first point found on it. put_legend runs
 * these parts in a fixed order, and they share one column whose y is the cursor: line() wraps a
 * text, draws it and moves y down by its height. With a null FILE the same calls draw nothing yet
 * move y just as far, so the height can be measured by the code that draws.
 */
#include "legend.h"

#include "decimal.h"
#include "halfcut_exact.h"
#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"
#include "writer.h"

#include <cmath>
#include <cstring>

namespace picture
{

namespace
{

// (x, y) is where the first line of the text's row stands, and SVG's y grows downwards, so the
// shapes are raised by 4 to 11 units to stand level with the letters. The switch has no default: a
// new mark without a case of its own draws nothing.
void put_mark(std::FILE* to, mark m, double x, double y)
{
    switch (m) {
    case mark::none:
        break;
    case mark::set0:
    case mark::set1: {
        const int s = m == mark::set1;
        std::fprintf(to, "<g %s stroke-width=\"1.4\">\n", set_style[s]);
        point_shape(to, s, x + 8, y - 4, 5, "");
        std::fputs("</g>\n", to);
        break;
    }
    case mark::line: {
        char attributes[96];
        std::snprintf(attributes, sizeof attributes, "stroke=\"%s\" stroke-width=\"%g\"",
                      line_colour, line_width);
        segment(to, x, y - 4, x + 18, y - 4, attributes);
        break;
    }
    case mark::point:
    case mark::second:
        answer_mark(to, m == mark::second, x + 8, y - 4, line_colour, "");
        break;
    case mark::refused_point:
        answer_mark(to, false, x + 8, y - 4, hit_colour, "");
        break;
    case mark::hit:
        // The "%d" formats need ints, and the casts cut fractions off: x = 700.5 gives cx = 708.
        std::fprintf(to,
                     "<circle cx=\"%d\" cy=\"%d\" r=\"7\" fill=\"none\" stroke=\"%s\" "
                     "stroke-width=\"2.5\"/>\n",
                     int(x + 8), int(y - 4), hit_colour);
        break;
    case mark::allowed:
        std::fprintf(to,
                     "<rect x=\"%d\" y=\"%d\" width=\"16\" height=\"10\" fill=\"none\" "
                     "stroke=\"#777\" stroke-width=\"1.2\" stroke-dasharray=\"4 2\"/>\n",
                     int(x), int(y - 10));
        break;
    case mark::inset:
        std::fprintf(to,
                     "<rect x=\"%d\" y=\"%d\" width=\"14\" height=\"12\" fill=\"none\" "
                     "stroke=\"#555\" stroke-dasharray=\"3 2\"/>\n",
                     int(x + 1), int(y - 11));
        break;
    case mark::left:
    case mark::right: {
        const int s = m == mark::right;
        std::fprintf(to,
                     "<rect x=\"%d\" y=\"%d\" width=\"18\" height=\"12\" fill=\"%s\" "
                     "stroke=\"#999\" stroke-width=\"0.5\"/>\n",
                     int(x), int(y - 11), side_colour[s]);
        // The left side gets a second rectangle over its colour, filled from the pattern with the
        // id hatch, which the same SVG has to define.
        if (s == 0)
            std::fprintf(to,
                         "<rect x=\"%d\" y=\"%d\" width=\"18\" height=\"12\" "
                         "fill=\"url(#hatch)\"/>\n",
                         int(x), int(y - 11));
        break;
    }
    case mark::times:
        // Bytes C3 97 are the multiplication sign in UTF-8. The escape ends before n because n is
        // no hexadecimal digit; a letter from a to f there would be taken into it.
        text_line(to, x, y, 11, true, "fill=\"#444\"", "\xc3\x97n");
        break;
    }
}

// The legend of one set: its mark, its counts, and how the line split it.
void put_set_legend(const drawing& d, column& c, int s)
{
    const halfcut_judgement& j = d.j;
    const picture_input& p     = d.p;
    const picture_set& set     = p.sets[s];
    const input_progress& in   = p.progress;
    const mark m               = s == 0 ? mark::set0 : mark::set1;
    const std::string name     = format_text("%s set (%s)", set_name(s), set_shape[s]);
    // A count never read: the reading stopped before it, or the file could
    // not be read.
    const bool count_read =
        p.read && !(in.stopped && (in.stop_set < s || (in.stop_set == s && in.stop_index == 0)));
    // Index 0 stands for the count itself. A stop at set 0, index 0 leaves both counts unread; at
    // set 0, index 7 the first count was read and the second was not; at set 1, index 0 just the
    // second is unread. When p.read is false the reason is left to put_notes.
    if (!count_read) {
        line(c, m, heading, name + ": not read");
        if (p.read) line(c, mark::none, plain, "the reading stopped before its count: no points");
        c.y += 6;
        return;
    }
    // A negative count lands here too and is shown with its value.
    if (set.count <= 0) {
        line(c, m, heading,
             name + format_text(": count %s, an empty set", count_text(set.count).text));
        c.y += 6;
        return;
    }
    line(c, m, heading, name + format_text(": count %s", count_text(set.count).text));
    if (set.missing > 0)
        line(c, mark::none, plain,
             format_text("%s %s in the file, %s missing: they count as points at (0, 0), the "
                         "large mark",
                         count_text(set.present).text, plural(set.present, "point", "points"),
                         count_text(set.missing).text));
    else
        line(c, mark::none, plain,
             format_text("%s %s in the file", count_text(set.present).text,
                         plural(set.present, "point", "points")));
    if (set.count % 2 != 0)
        line(c, mark::none, fault,
             format_text("no line splits %s %s evenly: this test has no correct answer",
                         count_text(set.count).text, plural(set.count, "point", "points")));
    // A hit in set 0 leaves set 1 unclassified; a hit in set 1 leaves set 0 with its counts and
    // set 1 with those up to the stop. "not even" is kept for runs without a hit, since counts cut
    // short say nothing about the whole split.
    if (j.hit && s > j.on_line.set)
        line(c, mark::none, plain, "not classified: the run stopped before it");
    else if (j.input_read)
        line(c, mark::none, plain,
             format_text("left %s, right %s%s", count_text(j.left[s]).text,
                         count_text(j.right[s]).text,
                         j.hit && s == j.on_line.set         ? " (up to the stop)"
                         : !j.hit && j.left[s] != j.right[s] ? ": not even"
                                                             : ""));
    else
        line(c, mark::none, plain, "not classified: the answer decides");
    c.y += 6;
}

std::string pair_text(double a, double b)
{
    return format_text("(%s, %s)", shortest(a).text, shortest(b).text);
}

// The values of the answer outside their range, "px = 1000.5 is outside
// [-1000, 1000]".
std::string outside_text(const halfcut_judgement& j, int first, const char* range, double bound)
{
    // first is the pair's start in j.answer: 0 for (px, py), 2 for (vx, vy). The bound itself is
    // in range: with bound 1000, the values 1000 and -1000.5 report just the second. With both in
    // range the text stays empty, which put_answer_legend tests for. A NaN fails both comparisons
    // and is passed over.
    std::string text;
    for (int k = first; k < first + 2; ++k) {
        const double v = j.answer[k];
        if (v < -bound || v > bound)
            text += format_text("%s%s = %s is outside %s", text.empty() ? "" : ", and ",
                                answer_name(k), shortest(v).text, range);
    }
    return text;
}

// The legend of the answer: halfcut's line and its two points, or why there
// is none.
void put_answer_legend(const drawing& d, column& c)
{
    // Each failure returns at once, so the tests must keep their order: a bad value, too few
    // values, a refused line, a line without direction. What comes after them can rely on four
    // values and two distinct points.
    const halfcut_judgement& j = d.j;
    const double px = j.answer[0], py = j.answer[1], vx = j.answer[2], vy = j.answer[3];
    if (j.bad_value >= 0) { // a value ended the run, not a file that cannot be used
        line(c, mark::none, plain,
             format_text("no line: the answer's %s value %s", answer_ordinal(j.bad_value),
                         j.fault == value_fault::missing ? "is missing" : "is not a number"));
        return;
    }
    // Too few values with no bad one to name: nothing is written and the column does not move.
    if (j.values_read < 4) return;
    switch (j.line) {
    case line_check::zero_direction:
        line(c, mark::point, plain, "(px, py) = " + pair_text(px, py));
        line(c, mark::none, fault,
             "refused: the direction (vx, vy) is (0, 0), no line: halfcut judges no point");
        return;
    case line_check::direction_range:
        line(c, mark::point, plain, "(px, py) = " + pair_text(px, py));
        line(c, mark::none, fault,
             "refused: " + outside_text(j, 2, halfcut_direction_range, halfcut_direction_max) +
                 " (inset 1): halfcut judges no point");
        // The refusal names just the direction, so a point that is out of range as well gets a
        // line of its own; an empty text means it is in range.
        if (!outside_text(j, 0, halfcut_point_range, halfcut_point_max).empty())
            line(c, mark::none, plain,
                 outside_text(j, 0, halfcut_point_range, halfcut_point_max) +
                     " as well, which halfcut tests after the direction");
        return;
    case line_check::point_range:
        line(c, mark::refused_point, fault,
             "refused: (px, py) = " + pair_text(px, py) + ": " +
                 outside_text(j, 0, halfcut_point_range, halfcut_point_max) +
                 ", out of the dashed box: halfcut judges no point");
        line(c, mark::none, plain, "(vx, vy) = " + pair_text(vx, vy));
        return;
    case line_check::valid:
        break;
    }
    // An answer can pass the range checks and still fail here. With px = 1000 and vx = 1e-14 the
    // sum rounds back to 1000, as doubles there lie about 1.1e-13 apart; if py + vy does the same,
    // the two points are one.
    if (!d.line.direction) {
        line(c, mark::point, plain, "(px, py) = " + pair_text(px, py));
        line(c, mark::none, fault,
             "no direction: halfcut's second point (px + vx, py + vy), each sum rounded to 64 "
             "bits, then to a double, is (px, py) itself, so its line has no direction: every "
             "point is on it (each cross product is 0), and the run stops at the first");
        line(c, mark::none, plain, "(vx, vy) = " + pair_text(vx, vy));
        return;
    }
    line(c, mark::line, plain, "the line halfcut judged, through (px, py) and its second point");
    line(c, mark::point, plain, "(px, py) = " + pair_text(px, py));
    line(c, mark::second, plain,
         "second point (px + vx, py + vy) = " + pair_text(j.qx, j.qy) +
             ", each sum rounded to 64 bits, then to a double");
    // Where a sum was rounded, both values: halfcut's, and how far the
    // exact one lies from it.
    const exact_second_point f = exact_second_point_of(j, vx, vy);
    // k picks the coordinate, and answer_name(k + 2) the direction value added to it. The error is
    // the rounded sum less the exact one, so a positive error prints as "qx - error". An exact sum
    // of 1000 + 1e-14 stored as 1000 has a negative error and prints as "qx + 1e-14".
    for (int k = 0; k < 2; ++k) {
        if (!f.rounded[k]) continue;
        line(c, mark::none, fault,
             format_text("%s = %s is not the exact %s + %s, which is %s %s %s", k ? "qy" : "qx",
                         shortest(k ? j.qy : j.qx).text, answer_name(k), answer_name(k + 2),
                         k ? "qy" : "qx", wide_sign(f.error[k]) > 0 ? "-" : "+",
                         wide_decimal(wide_abs(f.error[k]), 17).text));
    }
    // Rounding the second point can turn the line. With px = 1000 and vx = 1e-13, qx is the next
    // double after 1000, so qx - px is about 1.137e-13 instead of 1e-13.
    if (f.direction[0] != vx || f.direction[1] != vy)
        line(c, mark::none, fault,
             "so the line runs along (qx - px, qy - py) = " +
                 pair_text(f.direction[0], f.direction[1]) +
                 ", not along the answer's (vx, vy) = " + pair_text(vx, vy));
}

// The legend of the first point on the line.
void put_hit_legend(const drawing& d, column& c)
{
    // on_line describes the point that stopped the run, so put_legend calls this just when j.hit
    // is set.
    const halfcut_judgement& j = d.j;
    std::string where          = j.on_line.missing ? std::string(", a missing point, at (0, 0)")
                                                   : ", at " + pair_text(j.on_line.x, j.on_line.y);
    line(c, mark::hit, plain,
         format_text("first point on the line: %s",
                     point_name(j.on_line.set, j.on_line.index).text) +
             where);
    if (!d.hit_drawn) line(c, mark::none, plain, "(not drawn: a coordinate is not finite)");
    const exact_point facts = exact_point_of(j, j.on_line.x, j.on_line.y);
    // halfcut's own arithmetic gave 0 for this point while the exact value has a sign: above 0 is
    // left, the side of orientation +1.
    if (rounding_decides(facts))
        line(c, mark::none, fault,
             format_text("on the line only by halfcut's double-extended rounding: exactly %s of "
                         "it, at %s",
                         facts.exact > 0 ? "left" : "right", wide_decimal(facts.distance, 3).text));
}

} // namespace

void line(column& c, mark m, style s, const std::string& text)
{
    // The wrapping has to use the font and weight the text is drawn with, or drawn lines could run
    // past the legend's width.
    const std::vector<std::string> lines = wrap(text, legend_width, s.font, s.bold);
    if (c.to) {
        put_mark(c.to, m, c.left, c.y);
        for (std::size_t k = 0; k < lines.size(); ++k)
            text_line(c.to, c.left + legend_indent, c.y + static_cast<double>(k) * line_step,
                      s.font, s.bold, s.attributes, lines[k]);
    }
    // This stays outside the test for a file, so measuring and drawing agree. A text of three
    // lines moves y by 3 * line_step, and the mark stands beside the first of them.
    c.y += line_step * static_cast<double>(lines.size());
}

void put(column& c, const char* text)
{
    // Leaves y alone: opening or closing a group takes no height.
    if (c.to) std::fputs(text, c.to);
}

void put_legend(const drawing& d, column& c)
{
    put(c, "<g id=\"legend\">\n");
    for (int s = 0; s < 2; ++s)
        put_set_legend(d, c, s);
    put_answer_legend(d, c);
    if (d.line_drawn) {
        line(c, mark::left, plain, "left of the line: halfcut's orientation +1");
        line(c, mark::right, plain, "right of the line: -1");
    }
    if (d.j.hit) put_hit_legend(d, c);
    // half is the view's reach from its centre, the same on both axes. With a bound of 1000, a
    // centre at 900 and a half of 50 reach 950 and are covered; a centre at 980 reaches 1030 and
    // is not.
    const double half = d.v.h / fill;
    const bool covers = std::fabs(d.v.cx) + half <= halfcut_point_max &&
                        std::fabs(d.v.cy) + half <= halfcut_point_max;
    line(c, mark::allowed, plain,
         format_text("allowed (px, py): %s\xc2\xb2%s", halfcut_point_range,
                     covers ? ", all of the view" : ""));
    if (d.times_shown) line(c, mark::times, plain, "several points at one place, and how many");
    if (d.inset_count > 0) line(c, mark::inset, plain, "magnified below: the insets, by number");
    put(c, "</g>\n");
}

} // namespace picture
