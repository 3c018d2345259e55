// The points of a view: which of them it draws, the same on every run, and
// their marks, in an order that lets no set hide the other.
#include "decimal.h"
#include "drawing.h"
#include "writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace picture
{

namespace
{

// Mixes a point's set and index into a number that decides, the same on
// every run, whether a view with too many points draws it.
std::uint64_t point_hash(int set, long long index)
{
    std::uint64_t z = static_cast<std::uint64_t>(index) * 2 + static_cast<std::uint64_t>(set);
    z               = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z               = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// A point the picture holds, from any of its stores.
struct held_point {
    double x, y;
    long long index;
    int set;
};

// Whether every point of the input in v is held: nothing was thinned, or v
// lies within the band of points kept nearest the line, or within the
// points kept nearest the first point on the line when none came before it.
bool view_whole(const drawing& d, const view& v)
{
    const picture_input& p = d.p;
    if (sample_whole(p)) return true;
    const double half = v.h / fill;
    if (p.line_known && p.line.direction) {
        const judged_line& l = p.line;
        const double reach   = std::fabs(line_offset(l, v.cx, v.cy)) +
                             2 * line_offset_error(l, v.cx, v.cy) +
                             half * (std::fabs(l.ux) + std::fabs(l.uy)) * (1 + 1e-12) +
                             2 * line_offset_error(l, l.px + half, l.py + half);
        if (reach < p.near_line.radius) return true;
    }
    if (p.hit_known && p.items_before_hit == 0) {
        const double reach = std::fmax(std::fabs(v.cx - p.hit_x), std::fabs(v.cy - p.hit_y)) + half;
        if (reach * (1 + 1e-12) < p.near_hit.radius) return true;
    }
    return false;
}

bool same_place(const held_point& a, const held_point& b)
{
    return a.set == b.set && a.x == b.x && a.y == b.y;
}

bool place_before(const held_point& a, const held_point& b)
{
    return a.set != b.set ? a.set < b.set : a.x != b.x ? a.x < b.x : a.y < b.y;
}

} // namespace

view_points points_in(const drawing& d, const view& v, std::size_t limit, bool sample_only)
{
    const picture_input& p = d.p;
    std::vector<held_point> held;
    for (int s = 0; s < 2; ++s)
        for (const picture_point& q : p.sets[s].drawn)
            if (in_view(v, q.x, q.y)) held.push_back(held_point{q.x, q.y, q.index, s});
    if (!sample_only)
        for (const near_store* store : {&p.near_line, &p.near_hit})
            for (const near_point& q : store->points)
                if (in_view(v, q.x, q.y)) held.push_back(held_point{q.x, q.y, q.index, q.set});
    // Each point once, then each place once with its number of points.
    std::sort(held.begin(), held.end(), [](const held_point& a, const held_point& b) {
        return a.set != b.set ? a.set < b.set : a.index < b.index;
    });
    held.erase(std::unique(held.begin(), held.end(),
                           [](const held_point& a, const held_point& b) {
                               return a.set == b.set && a.index == b.index;
                           }),
               held.end());
    std::stable_sort(held.begin(), held.end(), place_before);
    view_points r{};
    r.whole = view_whole(d, v);
    std::vector<std::pair<held_point, long long>> places; // the first point of each, its times
    for (std::size_t k = 0; k < held.size(); ++k) {
        if (k > 0 && same_place(held[k], held[k - 1]))
            ++places.back().second;
        else
            places.emplace_back(held[k], 1);
    }
    // A place whose cell of the grid holds its set's points at it alone:
    // the grid's count is the input's, and a thinned sample may not hold
    // the place at all.
    std::vector<bool> known(places.size(), r.whole);
    const std::size_t held_places = places.size();
    if (!r.whole) {
        for (std::size_t k = 0; k < places.size(); ++k) {
            const held_point& q = places[k].first;
            const grid_cell* c  = grid_cell_at(p.grid, q.x, q.y);
            if (!c) continue;
            const picture_bounds& b = c->box[q.set];
            if (b.min_x == b.max_x && b.min_y == b.max_y) {
                // Points at (0, 0) that a count adds are drawn apart.
                const bool origin = q.x == 0 && q.y == 0;
                places[k].second  = c->count[q.set] - (origin ? p.sets[q.set].missing : 0);
                known[k]          = true;
            }
        }
        long long synthetic = -1; // places only the grid knows: no index of a point
        for (const grid_cell& c : p.grid.cells) {
            for (int s = 0; s < 2; ++s) {
                const picture_bounds& b = c.box[s];
                if (c.count[s] < (sample_only ? 2 : 1) || b.min_x != b.max_x ||
                    b.min_y != b.max_y || !in_view(v, b.min_x, b.min_y) ||
                    (b.min_x == 0 && b.min_y == 0 && p.sets[s].missing > 0))
                    continue;
                const held_point q{b.min_x, b.min_y, synthetic--, s};
                // The places held are in the order of (set, x, y); those the
                // grid adds come after them and are each in a cell of their own.
                const auto at = std::lower_bound(
                    places.begin(), places.begin() + static_cast<std::ptrdiff_t>(held_places), q,
                    [](const std::pair<held_point, long long>& e, const held_point& other) {
                        return place_before(e.first, other);
                    });
                const bool listed =
                    at != places.begin() + static_cast<std::ptrdiff_t>(held_places) &&
                    same_place(at->first, q);
                if (listed) continue;
                places.emplace_back(q, c.count[s]);
                known.push_back(true);
            }
        }
    }
    // Past the limit, the places of the smallest hashes: a sample of exactly
    // limit, the same on every run (a point's hash is its own, so the
    // threshold does not depend on the order of selection).
    std::uint64_t threshold = UINT64_MAX;
    if (places.size() > limit && limit > 0) {
        std::vector<std::uint64_t> hashes;
        hashes.reserve(places.size());
        for (const auto& e : places)
            hashes.push_back(point_hash(e.first.set, e.first.index));
        std::nth_element(hashes.begin(), hashes.begin() + static_cast<std::ptrdiff_t>(limit - 1),
                         hashes.end());
        threshold = hashes[limit - 1];
    }
    for (std::size_t k = 0; k < places.size(); ++k) {
        const held_point& q = places[k].first;
        r.held += places[k].second;
        if (point_hash(q.set, q.index) > threshold) continue;
        r.drawn += places[k].second;
        r.marks[q.set].push_back(shown_point{q.x, q.y, q.index, places[k].second, known[k]});
    }
    for (int s = 0; s < 2; ++s) {
        r.missing[s] = in_view(v, 0, 0) ? p.sets[s].missing : 0;
        r.held += r.missing[s];
        r.drawn += r.missing[s];
    }
    if (r.whole) {
        r.inside       = r.held;
        r.inside_known = true;
    } else {
        const grid_count g = grid_count_in(p.grid, v.cx, v.cy, v.h / fill);
        r.inside           = g.count;
        r.inside_known     = g.exact;
    }
    return r;
}

void point_shape(std::FILE* to, int set, double x, double y, double r, const char* extra)
{
    if (set == 0) {
        std::fputs("<circle cx=\"", to);
        put_px(to, x);
        std::fputs("\" cy=\"", to);
        put_px(to, y);
        std::fputs("\" r=\"", to);
        put_px(to, r);
        std::fputc('"', to);
    } else {
        const double h = r * 0.8;
        open_rect(to, x - h, y - h, 2 * h, 2 * h);
    }
    std::fprintf(to, "%s/>\n", extra);
}

void answer_mark(std::FILE* to, bool second, double x, double y, const char* colour,
                 const char* attributes)
{
    char all[160];
    std::snprintf(all, sizeof all, "fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\"%s%s", colour,
                  *attributes ? " " : "", attributes);
    if (!second) {
        const double c[4][2] = {{x, y - 7}, {x + 7, y}, {x, y + 7}, {x - 7, y}};
        polygon(to, c, 4, all);
    } else {
        const double c[3][2] = {{x, y - 7}, {x + 6.5, y + 5}, {x - 6.5, y + 5}};
        polygon(to, c, 3, all);
    }
}

namespace
{

// "x10" beside a mark, within the view's square: to its right and above
// it where there is room, else as near as the square allows.
void put_times(std::FILE* to, const view& v, int s, double x, double y, double r, long long times)
{
    const std::string text = format_text("\xc3\x97%s", count_text(times).text);
    const double width     = text_width(text, 11, true);
    double at              = x + r + 2;
    if (at + width > v.left + v.size - 2) at = x - r - 2 - width;
    at               = std::fmax(v.left + 2, std::fmin(at, v.left + v.size - 2 - width));
    const bool under = y - r - 1 - 11 < v.top + 2;
    char attributes[96];
    std::snprintf(attributes, sizeof attributes, "class=\"times\" fill=\"%s\"", set_colour[s]);
    text_line(to, at, under ? y + r + 12 : y - r - 1, 11, true, attributes, text);
}

} // namespace

view_points put_points(const drawing& d, const view& v, std::size_t limit, bool sample_only)
{
    std::FILE* to          = d.to;
    const view_points vp   = points_in(d, v, limit, sample_only);
    const std::size_t n[2] = {vp.marks[0].size(), vp.marks[1].size()};
    // Large marks while they stay apart, small ones for many points.
    const std::size_t all = n[0] + n[1];
    const double r        = all <= 400 ? 5.5 : all <= 4000 ? 3.5 : 2.2;
    const auto put_run    = [&](int s, std::size_t from, std::size_t to_index, bool rim) {
        // A set drawn over a crowd of the other: marks as large as few
        // points have, each on a white rim.
        const double size = rim ? std::fmax(r, 4.5) : r;
        if (rim) {
            std::fprintf(to,
                            "<g class=\"rim%d\" fill=\"none\" stroke=\"white\" "
                               "stroke-width=\"4\">\n",
                            s);
            for (std::size_t k = from; k < to_index; ++k)
                point_shape(to, s, to_x(v, vp.marks[s][k].x), to_y(v, vp.marks[s][k].y), size, "");
            std::fputs("</g>\n", to);
        }
        std::fprintf(to, "<g class=\"set%d\" %s stroke-width=\"%s\">\n", s, set_style[s],
                     rim ? "2" : "1.4");
        for (std::size_t k = from; k < to_index; ++k)
            point_shape(to, s, to_x(v, vp.marks[s][k].x), to_y(v, vp.marks[s][k].y), size, "");
        std::fputs("</g>\n", to);
    };
    const std::size_t fewer = std::min(n[0], n[1]), more = std::max(n[0], n[1]);
    if (fewer > 0 && fewer * 4 <= more) {
        // A much smaller set over the larger one, each mark on a white rim:
        // one circle among 20,000 squares stays in sight.
        const int small = n[0] < n[1] ? 0 : 1;
        put_run(1 - small, 0, n[1 - small], false);
        put_run(small, 0, n[small], true);
    } else {
        // Runs that take turns in proportion to the sets' sizes, so that
        // neither set lies wholly above the other.
        const std::size_t run = std::max<std::size_t>(1, all / 200);
        std::size_t i[2]      = {0, 0};
        while (i[0] < n[0] || i[1] < n[1]) {
            const int s = i[0] >= n[0] ? 1 : i[1] >= n[1] ? 0 : i[0] * n[1] <= i[1] * n[0] ? 0 : 1;
            const std::size_t end = std::min(n[s], i[s] + run);
            put_run(s, i[s], end, false);
            i[s] = end;
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (vp.missing[s] == 0) continue;
        // Points at (0, 0): one hollow mark, larger.
        char extra[96];
        std::snprintf(extra, sizeof extra, " class=\"missing%d\" fill=\"none\" stroke-width=\"2\"",
                      s);
        std::fprintf(to, "<g stroke=\"%s\">\n", set_colour[s]);
        point_shape(to, s, to_x(v, 0), to_y(v, 0), 7 + 3 * s, extra);
        std::fputs("</g>\n", to);
    }
    // The number of points at a place where several are, the largest first.
    std::vector<std::pair<long long, std::pair<int, std::size_t>>> several;
    for (int s = 0; s < 2; ++s)
        for (std::size_t k = 0; k < n[s]; ++k)
            if (vp.marks[s][k].times > 1 && vp.marks[s][k].times_known)
                several.push_back({vp.marks[s][k].times, {s, k}});
    std::sort(several.begin(), several.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    if (several.size() > times_labels_max) several.resize(times_labels_max);
    std::fputs("<g class=\"multiplicity\">\n", to);
    for (const auto& e : several) {
        const shown_point& q = vp.marks[e.second.first][e.second.second];
        put_times(to, v, e.second.first, to_x(v, q.x), to_y(v, q.y), r, q.times);
    }
    for (int s = 0; s < 2; ++s)
        if (vp.missing[s] > 1)
            put_times(to, v, s, to_x(v, 0), to_y(v, 0), 7 + 3 * s, vp.missing[s]);
    std::fputs("</g>\n", to);
    return vp;
}

} // namespace picture
