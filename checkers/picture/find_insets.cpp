// The choice of the insets: the places the plot cannot show, the decisive
// ones first, each at the scale that shows it.
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace picture
{

namespace
{

double inset_left(const drawing& d, int k)
{
    return d.v.left + k * (inset_size + inset_gap);
}

// The largest half-size up to h of a view around (cx, cy) that holds every
// point of the input in it (see view_points::whole): within the band of
// points kept nearest the line, or within those kept nearest the first
// point on the line when none came before it. h itself where nothing was
// thinned, or where no such view is finer than the coordinates allow.
double whole_half_size(const drawing& d, double cx, double cy, double h)
{
    const picture_input& p = d.p;
    if (sample_whole(p)) return h;
    double best = 0;
    if (p.line_known && p.line.direction) {
        const judged_line& l = p.line;
        const double room    = p.near_line.radius - std::fabs(line_offset(l, cx, cy)) -
                            4 * line_offset_error(l, cx, cy);
        best = std::fmax(best, room * 0.999 * fill / (std::fabs(l.ux) + std::fabs(l.uy)));
    }
    if (p.hit_known && p.items_before_hit == 0) {
        const double room =
            p.near_hit.radius - std::fmax(std::fabs(cx - p.hit_x), std::fabs(cy - p.hit_y));
        best = std::fmax(best, room * 0.999 * fill);
    }
    if (!(best >= finest_half_size(cx, cy))) return h;
    return std::fmin(h, best);
}

// The distance, the larger of the two coordinates', from (x, y) to the
// nearest point the picture holds at another place; 0 when there is none.
double nearest_other(const picture_input& p, double x, double y)
{
    double nearest = 0;
    const auto see = [&](double qx, double qy) {
        const double dd = std::fmax(std::fabs(qx - x), std::fabs(qy - y));
        if (dd > 0 && (nearest == 0 || dd < nearest)) nearest = dd;
    };
    for (int s = 0; s < 2; ++s) {
        for (const picture_point& q : p.sets[s].drawn)
            see(q.x, q.y);
        if (p.sets[s].missing > 0) see(0, 0);
    }
    for (const near_store* store : {&p.near_line, &p.near_hit})
        for (const near_point& q : store->points)
            see(q.x, q.y);
    return nearest;
}

bool in_an_inset(const drawing& d, double x, double y)
{
    for (int k = 0; k < d.inset_count; ++k)
        if (d.insets[k].kind != inset_kind::direction && in_view(d.insets[k].v, x, y)) return true;
    return false;
}

// Whether an inset shows (x, y), at distance from the line, apart from the
// line by near_pixels.
bool shown_apart(const drawing& d, double x, double y, double distance)
{
    for (int k = 0; k < d.inset_count; ++k)
        if (d.insets[k].kind != inset_kind::direction && in_view(d.insets[k].v, x, y) &&
            pixels(d.insets[k].v, distance) >= near_pixels)
            return true;
    return false;
}

void add_inset(drawing* d, view v, inset_kind kind, int set, long long index,
               const exact_point& facts)
{
    v.left                      = inset_left(*d, d->inset_count);
    v.size                      = inset_size;
    d->insets[d->inset_count++] = inset{v, kind, set, index, facts};
}

// A view around (x, y) that shows the point's exact distance d from the
// line: finer than the coordinates tell apart where d is, for only the
// point and the line need to be in it.
view rounding_view(double x, double y, const wide_number& d)
{
    const double h =
        std::fmax(4 * wide_to_double(d), 4 * std::numeric_limits<double>::denorm_min());
    return view{x, y, h, 0, 0, 0};
}

// The first point on the line: at the scale of its exact distance where
// halfcut's rounding put it on the line, else where another point lies
// within lost_pixels of it in the plot.
void hit_inset(drawing* d)
{
    const double hx = d->j.on_line.x, hy = d->j.on_line.y;
    const exact_point facts = exact_point_of(d->j, hx, hy);
    // Where the plot shows the point apart from the line already, no inset
    // needs to.
    if (rounding_decides(facts) && pixels(d->v, wide_to_double(facts.distance)) < lost_pixels) {
        add_inset(d, rounding_view(hx, hy, facts.distance), inset_kind::hit, d->j.on_line.set,
                  d->j.on_line.index, facts);
        return;
    }
    const double nearest = nearest_other(d->p, hx, hy);
    if (nearest == 0 || pixels(d->v, nearest) > lost_pixels) return;
    const double h = whole_half_size(*d, hx, hy, std::fmin(nearest * 6, d->v.h / 4));
    add_inset(d, view_around(hx, hy, h, 0, 0, 0), inset_kind::hit, d->j.on_line.set,
              d->j.on_line.index, facts);
}

// (px, py) of an answer refused for it, where the plot cannot show it
// outside the box: at the scale of how far outside.
void point_inset(drawing* d)
{
    const double px = d->j.answer[0], py = d->j.answer[1];
    const double out =
        std::fmax(std::fabs(px) - halfcut_point_max, std::fabs(py) - halfcut_point_max);
    if (!(out > 0) || !std::isfinite(out) || pixels(d->v, out) >= 10) return;
    add_inset(d, view_around(px, py, out * 3, 0, 0, 0), inset_kind::point, 0, 0, exact_point{});
}

// A crowd of points in the plot: neighbouring occupied cells of a coarse
// grid over the main view, filled from the count grid's cells, so that
// every point is in it, not only the sample's.
struct crowd {
    picture_bounds box;
    long long points = 0;
};

// The crowds of the plot: groups of neighbouring occupied cells (the
// diagonal ones too) of crowd_cells x crowd_cells cells over the view. A
// cell of the count grid is at most about as wide as one of these, so its
// box joins the cells of its two corners.
std::vector<crowd> crowds_of(const view& v, const count_grid& g)
{
    constexpr std::size_t n = crowd_cells, none = n * n;
    std::vector<std::size_t> parent(n * n, none);
    std::vector<crowd> cells(n * n);
    const auto cell_of = [&](double x, double y) {
        const auto at = [&](double pixel, double left) {
            const double c = std::floor((pixel - left) / v.size * static_cast<double>(n));
            return c < 0 ? 0 : c >= static_cast<double>(n) ? n - 1 : static_cast<std::size_t>(c);
        };
        return at(to_y(v, y), v.top) * n + at(to_x(v, x), v.left);
    };
    const auto root = [&](std::size_t c) {
        while (parent[c] != c)
            c = parent[c] = parent[parent[c]];
        return c;
    };
    const auto join = [&](std::size_t a, std::size_t b) {
        a = root(a);
        b = root(b);
        if (a != b) parent[b] = a;
    };
    for (const grid_cell& gc : g.cells) {
        for (int s = 0; s < 2; ++s) {
            if (gc.count[s] == 0) continue;
            const std::size_t a = cell_of(gc.box[s].min_x, gc.box[s].min_y);
            const std::size_t b = cell_of(gc.box[s].max_x, gc.box[s].max_y);
            for (const std::size_t c : {a, b})
                if (parent[c] == none) parent[c] = c;
            join(a, b);
            include_bounds(&cells[a].box, gc.box[s]);
            cells[a].points += gc.count[s];
        }
    }
    for (std::size_t c = 0; c < n * n; ++c) {
        if (parent[c] == none) continue;
        const std::size_t row = c / n, col = c % n;
        const std::size_t next[4] = {
            col + 1 < n ? c + 1 : none, row + 1 < n && col > 0 ? c + n - 1 : none,
            row + 1 < n ? c + n : none, row + 1 < n && col + 1 < n ? c + n + 1 : none};
        for (const std::size_t e : next)
            if (e != none && parent[e] != none) join(c, e);
    }
    std::vector<crowd> found;
    std::vector<std::size_t> index(n * n, none);
    for (std::size_t c = 0; c < n * n; ++c) {
        if (parent[c] == none) continue;
        const std::size_t r = root(c);
        if (index[r] == none) {
            index[r] = found.size();
            found.emplace_back();
        }
        include_bounds(&found[index[r]].box, cells[c].box);
        found[index[r]].points += cells[c].points;
    }
    return found;
}

// Crowds that the plot crushes within crushed_pixels, the largest first,
// not all at one place.
std::vector<crowd> crushed_crowds(const drawing& d)
{
    std::vector<crowd> crushed;
    for (const crowd& g : crowds_of(d.v, d.p.grid)) {
        const double span =
            2 * std::fmax(half_span(g.box.min_x, g.box.max_x), half_span(g.box.min_y, g.box.max_y));
        if (g.points < 2 || span == 0 || pixels(d.v, span) >= crushed_pixels) continue;
        crushed.push_back(g);
    }
    std::stable_sort(crushed.begin(), crushed.end(),
                     [](const crowd& a, const crowd& b) { return a.points > b.points; });
    return crushed;
}

// The crushed crowds not yet in an inset, the largest first.
void crowd_insets(drawing* d)
{
    for (const crowd& g : crushed_crowds(*d)) {
        if (d->inset_count == insets_max) return;
        const view w = view_of(g.box, 0, 0, inset_size);
        if (in_an_inset(*d, w.cx, w.cy)) continue;
        add_inset(d, w, inset_kind::crowd, 0, 0, exact_point{});
    }
}

bool wide_less(const wide_number& a, const wide_number& b)
{
    if (a.m == 0 || b.m == 0) return a.m == 0 && b.m != 0;
    return a.e != b.e ? a.e < b.e : std::fabs(a.m) < std::fabs(b.m);
}

// Points the judging classified whose side halfcut's rounding decided, then
// those that lie within near_pixels of the line in the plot, the nearest
// first, each not yet in an inset. Their distances are the exact ones.
void near_line_insets(drawing* d)
{
    struct candidate {
        const near_point* q;
        exact_point facts;
    };
    std::vector<candidate> near;
    for (const near_point& q : d->p.near_line.points) {
        if (!q.judged) continue;
        // The kept distance is binary64's, good to near_pixels' purpose.
        const double error = line_offset_error(d->p.line, q.x, q.y);
        if (pixels(d->v, q.distance - error) >= near_pixels) continue;
        near.push_back(candidate{&q, exact_point_of(d->j, q.x, q.y)});
    }
    std::sort(near.begin(), near.end(), [](const candidate& a, const candidate& b) {
        const bool ra = rounding_decides(a.facts), rb = rounding_decides(b.facts);
        if (ra != rb) return ra;
        if (wide_less(a.facts.distance, b.facts.distance)) return true;
        if (wide_less(b.facts.distance, a.facts.distance)) return false;
        return a.q->set != b.q->set ? a.q->set < b.q->set : a.q->index < b.q->index;
    });
    // A slot stays for the largest crowd the plot crushes, if there is one:
    // its sides cannot be counted in the plot either.
    const int last = insets_max - (crushed_crowds(*d).empty() ? 0 : 1);
    for (const candidate& c : near) {
        if (d->inset_count >= last) return;
        const near_point& q   = *c.q;
        const double distance = wide_to_double(c.facts.distance);
        if (!rounding_decides(c.facts) && pixels(d->v, distance) >= near_pixels) continue;
        if (shown_apart(*d, q.x, q.y, distance) && !rounding_decides(c.facts)) continue;
        // Magnified until the point stands apart from the line by a few
        // pixels, no more, so that its neighbours near the line are in the
        // inset too: 26 times the distance puts it some 4 pixels off it.
        view v = rounding_view(q.x, q.y, c.facts.distance);
        if (!rounding_decides(c.facts))
            v = view_around(
                q.x, q.y,
                whole_half_size(*d, q.x, q.y, distance > 0 ? distance * 26 : d->v.h / 1000), 0, 0,
                0);
        add_inset(d, v, inset_kind::near_line, q.set, q.index, c.facts);
    }
}

} // namespace

void find_insets(drawing* d)
{
    d->inset_count             = 0;
    const halfcut_judgement& j = d->j;
    if (j.line == line_check::zero_direction || j.line == line_check::direction_range) {
        const double m = std::fmax(1.0, std::fmax(std::fabs(j.answer[2]), std::fabs(j.answer[3])));
        add_inset(d, view_around(0, 0, std::isfinite(m) ? m : 1, 0, 0, 0), inset_kind::direction, 0,
                  0, exact_point{});
    }
    if (j.values_read == 4 &&
        (j.line == line_check::point_range || j.line == line_check::direction_range))
        point_inset(d);
    if (d->hit_drawn) hit_inset(d);
    if (d->line_drawn && !j.hit) near_line_insets(d);
    crowd_insets(d);
}

} // namespace picture
