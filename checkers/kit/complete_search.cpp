#include "search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The complete search. Between two directions parallel to lines through two
// of the points (or through a point and a corner of the box, or along an
// axis), the order of the projections of the points and of the box's corners
// on the normal does not change, and with it which lines of that direction
// split both sets and meet the box. So one direction inside each such
// interval, and one just either side of each of those directions (the
// smallest step that changes the pair's order, for intervals too narrow to
// hold a middle), find a line wherever exact arithmetic has an open set of
// them. The points are scaled by a power of two (exact) so that the
// smallest and the largest are both normal numbers far from overflow, and
// projected in double-double, so that points at 1e-300 next to points at
// 1e15 are told apart as well as points at 1 and 1000. The line's point is
// taken between the two points (or corners) that bound the offsets, in
// their own scale, and moved along the line into the box when it lies
// outside.

namespace halfcut_search
{

namespace
{

struct node {
    double X, Y;    // scaled coordinates
    long long w[2]; // how many of each set's points lie here
};

struct dd {
    double hi, lo;
};

bool dd_less(dd a, dd b)
{
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

// Veltkamp's split and Dekker's product: pure binary64 operations (no fused
// multiply-add), so every platform gives the same bits.
void two_product(double a, double b, double* p, double* e)
{
    const auto split = [](double v, double* h, double* l) {
        const double c = 134217729.0 * v; // 2^27 + 1
        *h             = c - (c - v);
        *l             = v - *h;
    };
    *p = a * b;
    double ah, al, bh, bl;
    split(a, &ah, &al);
    split(b, &bh, &bl);
    *e = ((ah * bh - *p) + ah * bl + al * bh) + al * bl;
}

dd project(direction d, double X, double Y)
{
    double p1, e1, p2, e2;
    two_product(-d.dy, X, &p1, &e1);
    two_product(d.dx, Y, &p2, &e2);
    const double s = p1 + p2, bb = s - p1;
    const double e  = (p1 - (s - bb)) + (p2 - bb);
    const double lo = e + (e1 + e2), hi = s + lo;
    return {hi, lo - (hi - s)};
}

// A direction up to sign, as a key that sorts by angle over half a turn:
// region 0 is (1, t) for t in [-1, 1), region 1 is (t, 1) for t from 1 down
// to -1 (exclusive).
struct dir_key {
    int region;
    double t;
    int a, b; // the nodes whose line it is parallel to (-1: none)
};

bool key_less(const dir_key& p, const dir_key& q)
{
    if (p.region != q.region) return p.region < q.region;
    return p.region == 0 ? p.t < q.t : p.t > q.t;
}

bool key_same(const dir_key& p, const dir_key& q)
{
    return p.region == q.region && p.t == q.t;
}

// The key of (dx, dy), not both 0.
dir_key key_of(double dx, double dy, int a, int b)
{
    if (std::fabs(dx) >= std::fabs(dy)) {
        const double t = dy / dx;
        if (t == 1) return {1, 1, a, b};
        return {0, t, a, b};
    }
    const double t = dx / dy;
    if (t == -1) return {0, -1, a, b};
    return {1, t, a, b};
}

// The direction of a key, its larger component 1; t outside [-1, 1] (a
// nudge past a region's end) is turned back into range.
direction direction_of(int region, double t)
{
    if (std::fabs(t) <= 1) return region == 0 ? direction{1, t} : direction{t, 1};
    const double u = 1 / t;
    return region == 0 ? direction{u, 1} : direction{1, u};
}

struct complete {
    search* s;
    std::vector<node> nodes; // the points, then the box's four corners
    std::size_t points = 0;  // nodes that are points
    double scale       = 1;  // node = point * scale
    long long total[2] = {};
    std::vector<std::size_t> order; // reused by probe
    std::vector<dd> proj;
};

// Tries the line of direction d at offset between the nodes' projections
// lo and hi, at a point between them (weight w from lo), or at the point
// `part` of the way along the line's stretch inside the box.
// The offsets of the lines that split both sets and meet the box: strictly
// between these projections.
struct offsets {
    dd lo, hi;
};

bool try_between(complete& c, direction d, const offsets& o, const node& lo, const node& hi,
                 double w, double part = -1)
{
    const double X = lo.X + (hi.X - lo.X) * w, Y = lo.Y + (hi.Y - lo.Y) * w;
    double px = X / c.scale, py = Y / c.scale;
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    if (part >= 0 || std::fabs(px) > box_max || std::fabs(py) > box_max) {
        // Along the line into the box: the middle of the stretch inside it.
        double a = -infinity, b = infinity;
        const double p[2] = {px, py}, dv[2] = {d.dx, d.dy};
        for (int k = 0; k < 2; ++k) {
            if (dv[k] == 0) return false; // parallel to that side, and outside
            double u = (-box_max - p[k]) / dv[k], v = (box_max - p[k]) / dv[k];
            if (u > v) std::swap(u, v);
            a = std::max(a, u);
            b = std::min(b, v);
        }
        if (!(a <= b)) return false;
        const double mu = part >= 0 ? a + (b - a) * part : a / 2 + b / 2;
        px              = std::clamp(px + mu * d.dx, -box_max, box_max);
        py              = std::clamp(py + mu * d.dy, -box_max, box_max);
    }
    // The point as rounded must still lie strictly between the offsets
    // (exact: the scale is a power of two), else halfcut need not be asked.
    const dd at = project(d, px * c.scale, py * c.scale);
    if (!dd_less(o.lo, at) || !dd_less(at, o.hi)) return false;
    // halfcut's second point is px + vx rounded: the line's other way round
    // rounds differently.
    return try_answer(*c.s, px, py, d) || try_answer(*c.s, px, py, {-d.dx, -d.dy});
}

// Probes direction d: the offsets that split both sets and meet the box,
// and answers between the nodes that bound them.
bool probe_complete(complete& c, direction d)
{
    halfcut_solution& sol = *c.s->solution;
    ++sol.tried.directions;
    const std::size_t n = c.nodes.size();
    c.proj.resize(n);
    c.order.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        c.proj[i]  = project(d, c.nodes[i].X, c.nodes[i].Y);
        c.order[i] = i;
    }
    std::sort(c.order.begin(), c.order.begin() + static_cast<std::ptrdiff_t>(c.points),
              [&c](std::size_t a, std::size_t b) { return dd_less(c.proj[a], c.proj[b]); });
    // The bounds: the node after which half of each set lies, and the next
    // node holding that set's points; the box's lowest and highest corner.
    std::size_t lo = n, hi = n;                                 // n: unbounded
    const auto higher = [&c, n](std::size_t a, std::size_t b) { // b bounds more tightly from below
        return a == n || dd_less(c.proj[a], c.proj[b]);
    };
    const auto lower = [&c, n](std::size_t a, std::size_t b) {
        return a == n || dd_less(c.proj[b], c.proj[a]);
    };
    for (int j = 0; j < 2; ++j) {
        if (c.total[j] == 0) continue;
        const long long half = c.total[j] / 2;
        long long below      = 0;
        std::size_t k        = 0;
        for (; k < c.points && below < half; ++k)
            below += c.nodes[c.order[k]].w[j];
        if (below != half) return false; // one point's copies straddle the middle
        const std::size_t l = c.order[k - 1];
        while (c.nodes[c.order[k]].w[j] == 0)
            ++k;
        const std::size_t h = c.order[k];
        if (higher(lo, l)) lo = l;
        if (lower(hi, h)) hi = h;
    }
    if (lo != n && hi != n && !dd_less(c.proj[lo], c.proj[hi])) return false;
    ++sol.tried.common_gap;
    std::size_t cmin = c.points, cmax = c.points;
    for (std::size_t i = c.points; i < n; ++i) {
        if (dd_less(c.proj[i], c.proj[cmin])) cmin = i;
        if (dd_less(c.proj[cmax], c.proj[i])) cmax = i;
    }
    if (higher(lo, cmin)) lo = cmin;
    if (lower(hi, cmax)) hi = cmax;
    if (!dd_less(c.proj[lo], c.proj[hi])) {
        ++sol.tried.miss_box;
        return false;
    }
    const offsets o{c.proj[lo], c.proj[hi]};
    for (double w : {0.5, 0.25, 0.75}) {
        if (try_between(c, d, o, c.nodes[lo], c.nodes[hi], w)) return true;
    }
    // Rounding spoiled those (the line's point, or halfcut's x - px, which
    // rounds by where px lies): other points of lines between, across the
    // box, may do. Bounded, as each check reads every point.
    for (int k = 1; k < 32 && sol.tried.candidates < 50000; ++k) {
        const double part = std::ldexp(static_cast<double>((k * 19) % 32), -5);
        for (double w : {0.5, 0.25, 0.75}) {
            if (try_between(c, d, o, c.nodes[lo], c.nodes[hi], w, part)) return true;
        }
    }
    return false;
}

// The sign of the order of nodes a and b projected along d.
int pair_order(const complete& c, direction d, int a, int b)
{
    const dd pa =
        project(d, c.nodes[static_cast<std::size_t>(a)].X, c.nodes[static_cast<std::size_t>(a)].Y);
    const dd pb =
        project(d, c.nodes[static_cast<std::size_t>(b)].X, c.nodes[static_cast<std::size_t>(b)].Y);
    return dd_less(pa, pb) ? -1 : dd_less(pb, pa) ? 1 : 0;
}

// The directions just either side of a key's: the smallest steps (1, 2, 4,
// ... units in the last place of t) after which its pair lies in opposite
// orders on the two sides.
bool probe_beside(complete& c, const dir_key& k)
{
    if (k.a < 0) return false;
    const double step = std::nextafter(std::fabs(k.t), 2.0) - std::fabs(k.t);
    for (double m = 1; m < 0x1p60; m *= 2) {
        const direction up   = direction_of(k.region, k.t + m * step),
                        down = direction_of(k.region, k.t - m * step);
        const int ou = pair_order(c, up, k.a, k.b), od = pair_order(c, down, k.a, k.b);
        if (ou != 0 && od != 0 && ou != od) return probe_complete(c, up) || probe_complete(c, down);
    }
    return false;
}

// The points as nodes, equal points one node (-0 and +0 alike, as ccw sees
// them) with each set's number of points there; the points at (0, 0) that a
// count adds among them.
void gather_nodes(complete& c, const halfcut_points& p)
{
    for (int j = 0; j < 2; ++j) {
        c.total[j] = p.total[j];
        for (std::size_t i = 0; i < p.x[j].size(); ++i) {
            node v{p.x[j][i], p.y[j][i], {0, 0}};
            v.w[j] = 1;
            c.nodes.push_back(v);
        }
        if (p.origin[j] > 0) {
            node v{0, 0, {0, 0}};
            v.w[j] = p.origin[j];
            c.nodes.push_back(v);
        }
    }
    std::sort(c.nodes.begin(), c.nodes.end(),
              [](const node& a, const node& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
        if (kept > 0 && c.nodes[kept - 1].X == c.nodes[i].X &&
            c.nodes[kept - 1].Y == c.nodes[i].Y) {
            c.nodes[kept - 1].w[0] += c.nodes[i].w[0];
            c.nodes[kept - 1].w[1] += c.nodes[i].w[1];
        } else {
            c.nodes[kept++] = c.nodes[i];
        }
    }
    c.nodes.resize(kept);
    c.points = kept;
}

// Scales the nodes by a power of two (exact) that keeps the largest and the
// box far from overflow, then adds the box's four corners.
void scale_nodes(complete& c)
{
    double largest = box_max;
    for (const node& v : c.nodes)
        largest = std::max({largest, std::fabs(v.X), std::fabs(v.Y)});
    c.scale = std::ldexp(1.0, 900 - std::ilogb(largest));
    for (node& v : c.nodes) {
        v.X *= c.scale;
        v.Y *= c.scale;
    }
    for (double cx : {-box_max, box_max}) {
        for (double cy : {-box_max, box_max})
            c.nodes.push_back({cx * c.scale, cy * c.scale, {0, 0}});
    }
}

// The keys of the directions that bound the intervals, sorted: the axes, the
// ends of the regions, and the pairs of nodes (every pair up to
// solve_every_pair_points points, else a fixed sample), at least one of
// each pair a point.
std::vector<dir_key> direction_keys(const complete& c, solve_tried* tried)
{
    std::vector<dir_key> keys = {{0, -1, -1, -1}, {0, 0, -1, -1}, {1, 1, -1, -1}, {1, 0, -1, -1}};
    const auto add_pair       = [&c, &keys](std::size_t a, std::size_t b) {
        const double dx = c.nodes[b].X - c.nodes[a].X, dy = c.nodes[b].Y - c.nodes[a].Y;
        if (dx == 0 && dy == 0) return;
        keys.push_back(key_of(dx, dy, static_cast<int>(a), static_cast<int>(b)));
    };
    const std::size_t n = c.points, all = c.nodes.size();
    if (static_cast<long long>(n) <= solve_every_pair_points) {
        for (std::size_t a = 0; a < all; ++a) {
            for (std::size_t b = a + 1; b < all; ++b) {
                if (a < n || b < n) add_pair(a, b);
            }
        }
        tried->every_pair = true;
    } else {
        // A sample: about 10^7 node projections in all, three probes a pair.
        const std::size_t want = std::max<std::size_t>(8, 10000000 / (3 * all));
        std::uint64_t state    = 0x9E3779B97F4A7C15u;
        const auto next        = [&state](std::size_t bound) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            return static_cast<std::size_t>((state >> 33) % bound);
        };
        for (std::size_t k = 0; k < want; ++k) {
            const std::size_t a = next(n), b = next(all);
            if (a != b) add_pair(a, b);
        }
    }
    tried->pairs = static_cast<long long>(keys.size()) - 4;
    std::sort(keys.begin(), keys.end(), key_less);
    return keys;
}

} // namespace

void complete_search(search& s)
{
    halfcut_solution& sol = *s.solution;
    if (sol.tried.infinite) return;
    complete c;
    c.s = &s;
    gather_nodes(c, *s.points);
    if (c.points < 2 || static_cast<long long>(c.points) > solve_max_sampled) return;
    sol.tried.distinct = static_cast<long long>(c.points);
    scale_nodes(c);
    const std::vector<dir_key> keys = direction_keys(c, &sol.tried);

    // The middle of each interval, the last one closing at (-1, 1) ~ (1, -1).
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const dir_key& a = keys[k];
        const dir_key b  = k + 1 < keys.size() ? keys[k + 1] : dir_key{1, -1, -1, -1};
        if (key_same(a, b)) continue;
        const double t = a.region == b.region ? a.t / 2 + b.t / 2 : 1;
        if (t == a.t || t == b.t) continue;
        if (probe_complete(c, direction_of(a.region, t))) return;
    }
    for (const dir_key& k : keys) {
        if (probe_beside(c, k)) return;
    }
}

} // namespace halfcut_search
