/*
 * Writes the notes under the legend: thinned sets, a reading that stopped early, values after the
 * second set, points that are not finite, and an input that could not be read. put_notes takes
 * them in that order and leaves out those that do not apply. Text goes through line() and markup
 * through put(), so the notes too can be measured without a file.
 */
#include "legend.h"

#include "decimal.h"
#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"
#include "writer.h"

namespace picture
{

namespace
{

const style note{12, false, ""}, note_heading{12, true, ""};

// Where the input's reading stopped before both sets were read: the place
// by line and column, what stands there, and what it makes of the rest.
void put_stop(const drawing& d, column& c)
{
    const input_progress& in = d.p.progress;
    put(c, "<g id=\"stopped\">\n");
    line(c, mark::none, fault_note,
         format_text(
             "The input's reading stopped at %s, at the %s:", line_column(in.found.place).text,
             value_name(in.stop_set, in.stop_index, in.stop_at_y).text));
    std::string found;
    // The order matters: a value too long to hold is named before its bytes are looked at, and a
    // 0x1A before the zero length, which would call it the end of the file.
    if (!in.found.held)
        found = "a value longer than the reader holds, not a number";
    else if (in.found.at_1a)
        found = "a byte 0x1A, which ends the file";
    else if (in.found.length == 0)
        found = "the end of the file";
    else {
        // The dots of a shortened value stand outside the quotes, so they cannot be taken for
        // bytes of the file.
        const found_value v = value_found(in.found, stop_text_max - 1);
        found =
            "\"" + shown_bytes(v.bytes, v.length) + (v.more ? "\"..." : "\"") + ", not a number";
    }
    line(c, mark::none, note, "found there: " + found);
    // Index 0 is a stop at a count, which leaves that set empty. Past it the count was read and
    // stands, and the points it still lacks count as missing.
    if (in.stop_index == 0)
        line(c, mark::none, note,
             in.stop_set == 0 ? "that count and every later value read as 0: both sets are empty"
                              : "that count and every later value read as 0: the second set is "
                                "empty");
    else
        line(c, mark::none, note,
             format_text("that value and every later one read as 0: the %s set's count of %s is "
                         "not met, its missing points count at (0, 0)",
                         set_name(in.stop_set), count_text(in.n[in.stop_set]).text));
    put(c, "</g>\n");
}

// What follows the second set, which halfcut never reads.
void put_after(const values_after& t, column& c)
{
    // Both early returns come before the group is opened, so no empty group is written. With
    // numbers = 3 and text set, the note reads "3 more values follow the second set, which halfcut
    // never reads, then text that is not a number: a count may be wrong".
    if (!t.known) return;
    std::string text;
    if (t.failed)
        text = "reading on past the second set failed: what follows it is not known";
    else if (t.numbers > 0)
        text = format_text("%s%s more %s the second set, which halfcut never reads%s: a count "
                           "may be wrong",
                           t.at_least ? "at least " : "", count_text(t.numbers).text,
                           plural(t.numbers, "value follows", "values follow"),
                           t.text ? ", then text that is not a number" : "");
    else if (t.text)
        text = "text that is not a number follows the second set; halfcut never reads it";
    else
        return;
    put(c, "<g id=\"after\">\n");
    line(c, mark::none, fault_note, text);
    put(c, "</g>\n");
}

} // namespace

void put_notes(const drawing& d, column& c)
{
    const picture_input& p = d.p;
    c.y += 12;
    // Compares final sizes, so finish_picture_input must have run: it can cut a set that keep()
    // had held whole, when both samples together pass picture_points_max.
    const auto thinned_set = [&](int s) {
        return static_cast<long long>(p.sets[s].drawn.size()) < p.sets[s].finite;
    };
    if (thinned_set(0) || thinned_set(1)) {
        put(c, "<g id=\"thinning\" fill=\"#555\">\n");
        line(c, mark::none, note_heading, "Thinned: a random sample is drawn");
        for (int s = 0; s < 2; ++s) {
            if (!thinned_set(s)) continue;
            line(c, mark::none, note,
                 format_text("%s set: %s of %s %s", set_name(s),
                             count_text(static_cast<long long>(p.sets[s].drawn.size())).text,
                             count_text(p.sets[s].finite).text,
                             plural(p.sets[s].finite, "point", "points")));
        }
        // This holds because add_picture_item widens the bounds by each finite point and offers it
        // to the stores of near points whether or not keep() retains it.
        line(c, mark::none, note,
             "the same sample on every run; every point is counted and fits in the view, and the "
             "insets draw the points nearest the line and the first point on it");
        put(c, "</g>\n");
        c.y += 6;
    }
    if (p.read && p.progress.stopped) {
        put_stop(d, c);
        c.y += 6;
    }
    if (p.read) put_after(p.after, c);
    if (p.not_finite_count > 0) {
        put(c, "<g id=\"not-finite\">\n");
        line(c, mark::none, note_heading,
             format_text("Not drawn, not finite: %s %s", count_text(p.not_finite_count).text,
                         plural(p.not_finite_count, "point", "points")));
        // not_finite_count goes on past the array, which holds the first picture_listed_max
        // points, so the loop must stop at the smaller number. With room for 10 and a count of 12,
        // ten are listed and "and 2 more" follows.
        const long long listed =
            p.not_finite_count < picture_listed_max ? p.not_finite_count : picture_listed_max;
        for (long long k = 0; k < listed; ++k) {
            const listed_point& q = p.not_finite[k];
            line(c, mark::none, note,
                 format_text("%s: (%s, %s)", point_name(q.set, q.index).text, shortest(q.x).text,
                             shortest(q.y).text));
        }
        if (p.not_finite_count > listed)
            line(c, mark::none, note,
                 format_text("and %s more", count_text(p.not_finite_count - listed).text));
        put(c, "</g>\n");
    }
    // Gives the reason for the "not read" that put_set_legend shows for both sets.
    if (!p.read)
        line(c, mark::none, fault_plain, "the input file cannot be opened or read: no points");
}

} // namespace picture
