#include "legend.h"

#include "halfcut_words.h"
#include "place_names.h"
#include "plural.h"
#include "writer.h"

namespace picture
{

void put_notes(const drawing& d, column& c)
{
    const picture_input& p = d.p;
    c.y += 12;
    const auto thinned_set = [&](int s) {
        return static_cast<long long>(p.sets[s].drawn.size()) < p.sets[s].finite;
    };
    const style note{12, false, ""}, note_heading{12, true, ""};
    if (thinned_set(0) || thinned_set(1)) {
        put(c, "<g id=\"thinning\" fill=\"#a00\">\n");
        line(c, mark::none, note_heading, "Thinned: a random sample is drawn");
        for (int s = 0; s < 2; ++s) {
            if (!thinned_set(s)) continue;
            line(c, mark::none, note,
                 format_text("%s set: %s of %s %s", set_name(s),
                             count_text(static_cast<long long>(p.sets[s].drawn.size())).text,
                             count_text(p.sets[s].finite).text,
                             plural(p.sets[s].finite, "point", "points"))
                     .text);
        }
        line(c, mark::none, note, "the same sample on every run; every point");
        line(c, mark::none, note, "is counted and fits in the view");
        put(c, "</g>\n");
    }
    if (p.not_finite_count > 0) {
        put(c, "<g id=\"not-finite\">\n");
        line(c, mark::none, note_heading,
             format_text("Not drawn, not finite: %s %s", count_text(p.not_finite_count).text,
                         plural(p.not_finite_count, "point", "points"))
                 .text);
        const long long listed =
            p.not_finite_count < picture_listed_max ? p.not_finite_count : picture_listed_max;
        for (long long k = 0; k < listed; ++k) {
            const listed_point& q = p.not_finite[k];
            pair_line(c, mark::none, note, point_name(q.set, q.index).text, ": ",
                      shortest(q.x).text, shortest(q.y).text);
        }
        if (p.not_finite_count > listed)
            line(c, mark::none, note,
                 format_text("and %s more", count_text(p.not_finite_count - listed).text).text);
        put(c, "</g>\n");
    }
    if (!p.read)
        line(c, mark::none, style{13, false, "fill=\"#a00\""},
             "the input file cannot be opened or read: no points");
}

} // namespace picture
