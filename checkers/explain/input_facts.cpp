#include "input_facts.h"

#include "decimal.h"
#include "escape.h"
#include "halfcut_words.h"
#include "numread.h"
#include "place_names.h"
#include "plural.h"

#include <cstdint>
#include <cstdio>

namespace
{

// Bytes shown of the text where the input's reading stopped.
constexpr std::size_t stop_shown = 16;

// What the values from the stop on read as. Past a point on the line the
// run reads nothing: the points after it are not named.
void put_zeros(std::FILE* out, const halfcut_judgement& j)
{
    const input_progress& in = j.input;
    if (in.stop_index == 0) {
        if (in.stop_set == 0)
            std::fputs("  that count and every later value read as 0: both sets are empty\n", out);
        else
            std::fprintf(out, "  that count and every later value read as 0: the %s set is empty\n",
                         set_name(1));
        return;
    }
    // The points at (0, 0): from the stopped one on, or after it when its x
    // was read. When that point, (x, 0), lies on the line, the run reads no
    // further.
    const bool last_read = j.hit && !j.on_line.missing && j.on_line.index == in.stop_index;
    long long from       = in.stop_index;
    if (in.stop_at_y) {
        std::fprintf(out, "  %s: %s has y = 0",
                     last_read ? "that value reads as 0"
                               : "that value and every later one read as 0",
                     point_name(in.stop_set, in.stop_index).text);
        ++from;
    } else {
        std::fputs("  that value and every later one read as 0: ", out);
    }
    const long long n = in.n[in.stop_set];
    if (!last_read && from <= n) {
        // After "point 2 of the first set has y = 0", the set is named.
        std::fprintf(out, "%s%s %s", in.stop_at_y ? ", " : "",
                     points_name(in.stop_at_y ? -1 : in.stop_set, from, n).text,
                     from == n ? "is at (0, 0)" : "are at (0, 0)");
    }
    if (!j.hit && in.stop_set == 0) std::fprintf(out, ", and the %s set is empty", set_name(1));
    std::fputc('\n', out);
}

} // namespace

void put_sets(std::FILE* out, const halfcut_judgement& j)
{
    const input_progress& in = j.input;
    for (int s = 0; s < 2; ++s) {
        if (j.hit && s > j.on_line.set) {
            std::fprintf(out, "%s set: not reached: the run stopped at the point on the line\n",
                         set_name(s));
            continue;
        }
        const bool count_read =
            !(in.stopped && (in.stop_set < s || (in.stop_set == s && in.stop_index == 0)));
        std::fprintf(out, "%s set: ", set_name(s));
        if (!count_read)
            std::fputs("not read: reading stopped before its count, so it is empty", out);
        else if (in.n[s] <= 0)
            std::fprintf(out, "count %s: an empty set", count_text(in.n[s]).text);
        else
            std::fprintf(out, "count %s, %s %s in the file%s", count_text(in.n[s]).text,
                         count_text(in.present[s]).text, plural(in.present[s], "point", "points"),
                         j.hit && s == j.on_line.set ? " up to the point on the line" : "");
        std::fprintf(out, "; %s left of the line, %s right", count_text(j.left[s]).text,
                     count_text(j.right[s]).text);
        if (j.at_origin[s] > 0)
            std::fprintf(out, "; missing points counted at (0, 0): %s",
                         count_text(j.at_origin[s]).text);
        std::fputc('\n', out);
        if (in.n[s] == INT64_MAX || in.n[s] == INT64_MIN)
            std::fputs("  the count is beyond the 64-bit range and reads as its nearest end\n",
                       out);
    }
}

void put_stop(std::FILE* out, const halfcut_judgement& j)
{
    const input_progress& in = j.input;
    std::fprintf(out, "input: reading stopped early at %s: %s", line_column(in.found.place).text,
                 value_name(in.stop_set, in.stop_index, in.stop_at_y).text);
    // The first bytes there, as the reading found them.
    const stop_text& t      = in.found;
    const std::size_t shown = t.length < stop_shown ? t.length : stop_shown;
    std::fputs("\n  found there: ", out);
    if (!t.held)
        std::fputs("a value longer than the reader holds, not a number", out);
    else if (t.at_1a)
        std::fputs("a byte 0x1A, which ends the file", out);
    else if (t.length == 0)
        std::fputs("the end of the file", out);
    else {
        std::fputc('"', out);
        put_escaped(out, t.bytes, shown);
        std::fputs(t.length > shown || t.more ? "\"..." : "\"", out);
        if (in.stop == read_status::not_a_number) std::fputs(", not a number", out);
    }
    std::fputc('\n', out);
    put_zeros(out, j);
    // A file that ends among a set's points has fewer than its count names:
    // a setter's typical slip, as is a count too large that takes in the
    // values after it.
    if (in.stop == read_status::end && in.stop_index > 0) {
        const long long n = in.n[in.stop_set];
        std::fprintf(out,
                     "  the file ends before the %s set has the %s %s its count names: a count "
                     "may be wrong\n",
                     set_name(in.stop_set), count_text(n).text, plural(n, "point", "points"));
    }
}

trailing_values count_trailing(input_reader* r)
{
    trailing_values t;
    if (r->set != 2 || r->progress.stopped || r->text.failed) return t;
    t.known = true;
    for (double v = 0; t.numbers < trailing_values_max; ++t.numbers) {
        const read_status s = read_double(&r->text, &v);
        t.failed            = r->text.failed;
        t.text              = s == read_status::not_a_number;
        if (s != read_status::value || t.failed) return t;
    }
    t.at_least = true;
    return t;
}

void put_trailing(std::FILE* out, const trailing_values& t)
{
    if (!t.known) return;
    if (t.failed) {
        std::fprintf(out,
                     "input: reading on past the %s set failed: what follows it is not known\n",
                     set_name(1));
    } else if (t.numbers > 0) {
        std::fprintf(out, "input: %s%s more %s the %s set%s: a count may be wrong\n",
                     t.at_least ? "at least " : "", count_text(t.numbers).text,
                     plural(t.numbers, "value follows", "values follow"), set_name(1),
                     t.text ? ", then text that is not a number" : "");
    } else if (t.text) {
        std::fprintf(out,
                     "input: text that is not a number follows the %s set; halfcut never reads "
                     "it\n",
                     set_name(1));
    }
}
