#include "solver.h"

#include "input.h"
#include "numread.h"
#include "orient.h"
#include "select.h"
#include "split.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

// The search: a ham-sandwich cut found by bisection on the direction.
//
// For a direction d, project every point on the normal u = (-dy, dx). The
// lines of direction d that split a set of w points evenly are those whose
// offset lies strictly between its (w/2)-th and (w/2 + 1)-th smallest
// projections: its median gap, found by selection (adjacent_ranks, select.h)
// in linear time. f(d) = (middle of set 1's gap) - (middle of set 2's gap) is
// continuous in d, and turning d by half a turn negates every projection, so
// f(-d) = -f(d). Bisection on the angle between d and -d therefore closes in
// on a direction where the middles meet; near it (at it, unless a gap is
// degenerate there) the two gaps overlap, and any offset in the overlap
// splits both sets. Each probe is O(n), so the search is O(n log(1/eps)).
// f is sampled at a few directions first and each sign change bisected in
// turn: a root can be a poor one, where the gaps only touch at a point both
// sets hold. The points at (0, 0) that a count adds take part as one point
// with their number as its weight, in the selection as in the judging.
//
// The directions are walked along the square's edge, d = (1, s - 1) and then
// (3 - s, 1), never through sin and cos: the same probes give the same answer
// on every platform, and the direction is printed as it was probed, with its
// larger component exactly 1. The line's point is taken where the line comes
// nearest the origin, or inside the box of allowed points when that one lies
// outside it. Every candidate is printed, read back and judged with
// halfcut's own arithmetic; one that rounding spoils gives way to others
// (other offsets in the overlap, other points of the line, later probes),
// and a sweep of fixed directions follows when bisection ends without one.

namespace
{

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double box_max  = halfcut_point_max; // px and py in [-box_max, box_max]

char input_buffer[text_buffer_size];

struct direction {
    double dx, dy;
};

// The walk's directions have their larger component 1, the most that
// halfcut allows.
static_assert(halfcut_direction_max == 1, "the directions are walked along the square of side 2");

// The direction at s in [0, 8): s and s + 4 are opposite.
direction direction_at(double s)
{
    double sign = 1;
    if (s >= 4) {
        s -= 4; // exact: s in [4, 8)
        sign = -1;
    }
    if (s < 2) return {sign, sign * (s - 1)};
    return {sign * (3 - s), sign};
}

// The offsets that split one set: strictly between lo and hi.
struct gap {
    double lo, hi;
};

// One set as the search sees it: the points present moved so that those with
// an infinite coordinate come last, seen through the transform
// t(p) = p * scale - (ox, oy) that keeps the projections finite and accurate.
struct set_view {
    const double* x;
    const double* y;
    std::size_t finite;               // points [0, finite) are finite
    std::vector<double> far_x, far_y; // the others, transformed, infinity made far
    long long origin;                 // weight of the point (0, 0)
    long long total;
};

struct search {
    const halfcut_points* points;
    set_view sets[2];
    double scale = 1, ox = 0, oy = 0;
    std::vector<double> t;      // projections, reused
    std::vector<double> middle; // adjacent_ranks' scratch space, reused
    // The coordinates that a point at infinity must see the line's two points
    // straddle: y0 of (+-inf, y0), x0 of (x0, +-inf).
    std::vector<double> straddle_y, straddle_x;
    halfcut_solution* solution;
};

// The value of rank r (from 1) among the projections t of the points present
// and `origin` copies of t0. nth_element reorders t.
double rank_value(std::vector<double>& t, double t0, long long origin, long long less,
                  long long less_equal, long long r)
{
    if (origin > 0 && r > less) {
        if (r <= less_equal + origin) return t0;
        r -= origin;
    }
    auto at = t.begin() + static_cast<std::ptrdiff_t>(r - 1);
    std::nth_element(t.begin(), at, t.end());
    return *at;
}

gap median_gap(search& s, const set_view& v, direction d)
{
    if (v.total == 0) return {-infinity, infinity};
    const double nx = -d.dy, ny = d.dx;
    const double sc = s.scale, ox = s.ox, oy = s.oy;
    s.t.resize(v.finite + v.far_x.size());
    for (std::size_t i = 0; i < v.finite; ++i)
        s.t[i] = nx * (v.x[i] * sc - ox) + ny * (v.y[i] * sc - oy);
    for (std::size_t i = 0; i < v.far_x.size(); ++i)
        s.t[v.finite + i] = nx * v.far_x[i] + ny * v.far_y[i];

    const long long k = v.total / 2;
    if (v.origin == 0) {
        const auto ranks = adjacent_ranks(s.t, static_cast<std::size_t>(k - 1), s.middle);
        return {ranks.first, ranks.second};
    }
    const double t0 = nx * -ox + ny * -oy;
    long long less = 0, less_equal = 0;
    for (double ti : s.t) {
        less += ti < t0;
        less_equal += ti <= t0;
    }
    const double lo = rank_value(s.t, t0, v.origin, less, less_equal, k);
    const double hi = rank_value(s.t, t0, v.origin, less, less_equal, k + 1);
    return {lo, hi};
}

char answer_buffer[256];

// Reads the printed answer back as halfcut reads its answer file: the line as
// printed, its newline included, through halfcut's reader.
bool read_back(const char* line, std::size_t length, double back[4])
{
    text_reader r;
    attach_memory_reader(&r, line, length, answer_buffer, sizeof answer_buffer);
    for (int k = 0; k < 4; ++k) {
        if (read_double(&r, &back[k]) != read_status::value) return false;
    }
    return true;
}

// Prints the answer, reads it back and judges it as halfcut would.
bool try_answer(search& s, double px, double py, direction d)
{
    halfcut_solution& sol  = *s.solution;
    const double values[4] = {px + 0.0, py + 0.0, d.dx + 0.0, d.dy + 0.0}; // no "-0"
    char text[4 * 32 + 1];
    char* at = text;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) *at++ = ' ';
        at = std::to_chars(at, text + sizeof text - 1, values[k]).ptr;
    }
    *at = '\n';
    ++sol.tried.candidates;
    double back[4];
    if (!read_back(text, static_cast<std::size_t>(at - text) + 1, back) ||
        !halfcut_accepts(*s.points, back)) {
        ++sol.tried.spoiled;
        return false;
    }
    sol.status = solve_status::found;
    std::memcpy(sol.answer, back, sizeof back);
    sol.line.assign(text, at);
    return true;
}

// Tries the line u . p = c (u the normal of d, in the search's transformed
// coordinates) at a few of its points in the box.
bool try_offset(search& s, direction d, double c)
{
    const double nx = -d.dy, ny = d.dx;
    const double cc =
        (c + (nx * s.ox + ny * s.oy)) / s.scale; // u . p = cc, the input's coordinates
    const double uu  = nx * nx + ny * ny;
    const double p0x = cc * nx / uu, p0y = cc * ny / uu; // the point nearest the origin
    if (!std::isfinite(p0x) || !std::isfinite(p0y)) return false;

    // Points of the line are p0 + mu d; mu in [lo, hi] keeps them in the box
    // and makes the line's two points straddle each point at infinity.
    double lo = -infinity, hi = infinity;
    const double p0[2] = {p0x, p0y}, dd[2] = {d.dx, d.dy};
    for (int k = 0; k < 2; ++k) {
        if (dd[k] == 0) {
            if (std::fabs(p0[k]) > box_max) return false;
            continue;
        }
        double a = (-box_max - p0[k]) / dd[k], b = (box_max - p0[k]) / dd[k];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    bool straddles = false;
    for (int k = 0; k < 2; ++k) {
        for (double at : k == 0 ? s.straddle_x : s.straddle_y) {
            if (dd[k] == 0) return false;
            const double tau = (at - p0[k]) / dd[k];
            lo               = std::max(lo, tau - 1);
            hi               = std::min(hi, tau);
            straddles        = true;
        }
    }
    if (!(lo <= hi)) return false;

    const double middle   = lo / 2 + hi / 2;
    const double nearest  = std::clamp(0.0, lo, hi);
    const double tries[3] = {straddles ? middle : nearest, straddles ? nearest : middle,
                             lo + (hi - lo) / 4};
    for (double mu : tries) {
        const double px = std::clamp(p0x + mu * d.dx, -box_max, box_max);
        const double py = std::clamp(p0y + mu * d.dy, -box_max, box_max);
        if (try_answer(s, px, py, d)) return true;
    }
    return false;
}

struct probe {
    double f;    // middle of set 1's gap minus middle of set 2's; 0 when a set is empty
    bool common; // the gaps overlap
};

// Probes direction s, and tries answers when both sets can be split.
probe probe_at(search& s, double at)
{
    halfcut_solution& sol = *s.solution;
    const direction d     = direction_at(at);
    const gap a           = median_gap(s, s.sets[0], d);
    const gap b           = median_gap(s, s.sets[1], d);
    ++sol.tried.directions;
    probe p{0, false};
    if (s.sets[0].total > 0 && s.sets[1].total > 0)
        p.f = (a.lo / 2 + a.hi / 2) - (b.lo / 2 + b.hi / 2);

    const double lo = std::max(a.lo, b.lo), hi = std::min(a.hi, b.hi);
    if (!(lo < hi)) return p;
    p.common = true;
    ++sol.tried.common_gap;

    // The offsets of lines that meet the box.
    const double nx = -d.dy, ny = d.dx;
    double cmin = infinity, cmax = -infinity;
    for (double cx : {-box_max, box_max}) {
        for (double cy : {-box_max, box_max}) {
            const double c = nx * (cx * s.scale - s.ox) + ny * (cy * s.scale - s.oy);
            cmin           = std::min(cmin, c);
            cmax           = std::max(cmax, c);
        }
    }
    const double from = std::max(lo, cmin), to = std::min(hi, cmax);
    if (!(from < to)) {
        ++sol.tried.miss_box;
        return p;
    }
    for (double part : {0.5, 0.25, 0.75}) {
        if (try_offset(s, d, from + (to - from) * part)) break;
    }
    return p;
}

bool found(const search& s)
{
    return s.solution->status == solve_status::found;
}

// Bisection between directions lo and hi, whose f have opposite signs.
void bisect(search& s, double lo, double f_lo, double hi)
{
    for (int step = 0; step < 200; ++step) {
        const double mid = lo + (hi - lo) / 2;
        if (!(lo < mid && mid < hi)) return;
        const probe p = probe_at(s, mid);
        if (found(s)) return;
        if (p.f == 0 && !p.common) {
            // At a root whose gaps are degenerate: lines nearby may do.
            for (int k = 4; k <= 40; k += 6) {
                const double near = std::ldexp(hi - lo, -k);
                probe_at(s, mid - near);
                if (found(s)) return;
                probe_at(s, mid + near);
                if (found(s)) return;
            }
        }
        if ((p.f > 0) == (f_lo > 0))
            lo = mid;
        else
            hi = mid;
    }
}

void run_search(search& s)
{
    // f at a few directions over half a turn (f at s + 4 is -f at s), off
    // the axes and diagonals where integer points line up, then bisection
    // where it changes sign. A root can be a poor one (there the
    // two gaps only touch, at a point the sets share); then the same again
    // from a finer sampling, every sign change in turn.
    if (s.sets[0].total > 0 && s.sets[1].total > 0) {
        for (int samples : {4, 32}) {
            const auto at = [samples](int i) { return 4 * (i + 0.6180339887498949) / samples; };
            std::vector<double> f(static_cast<std::size_t>(samples) + 1);
            for (int i = 0; i < samples; ++i) {
                f[static_cast<std::size_t>(i)] = probe_at(s, at(i)).f;
                if (found(s)) return;
            }
            f.back() = -f.front();
            for (int i = 0; i < samples; ++i) {
                const double a = f[static_cast<std::size_t>(i)],
                             b = f[static_cast<std::size_t>(i) + 1];
                if (a == 0 || b == 0 || (a > 0) == (b > 0)) continue;
                bisect(s, at(i), a, at(i + 1));
                if (found(s)) return;
            }
        }
    }
    // A sweep of fixed directions: for an empty set, and for cuts that miss
    // the box or that rounding spoils.
    double at = 0;
    for (int k = 0; k < 64; ++k) {
        probe_at(s, at);
        if (found(s)) return;
        at += 4 * 0.6180339887498949;
        at -= 8 * std::floor(at / 8);
    }
}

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

void complete_search(search& s)
{
    const halfcut_points& p = *s.points;
    halfcut_solution& sol   = *s.solution;
    if (sol.tried.infinite) return;
    complete c;
    c.s = &s;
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
    // Equal points are one node (-0 and +0 alike, as ccw sees them).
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
    if (kept < 2 || static_cast<long long>(kept) > solve_max_sampled) return;
    sol.tried.distinct = static_cast<long long>(kept);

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

    // The keys: the axes, the ends of the regions, and the pairs.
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
        sol.tried.every_pair = true;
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
    sol.tried.pairs = static_cast<long long>(keys.size()) - 4;
    std::sort(keys.begin(), keys.end(), key_less);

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

// A point that makes up more than half of a set, if any (weighted
// Boyer-Moore vote, then a count). Equal values are one point to ccw: -0 and
// +0 give the same signs.
bool majority(const halfcut_points& p, int j, double* mx, double* my, long long* count)
{
    double cx = 0, cy = 0;
    long long votes              = 0;
    const std::vector<double>&xs = p.x[j], &ys = p.y[j];
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (votes == 0) {
            cx    = xs[i];
            cy    = ys[i];
            votes = 1;
        } else if (xs[i] == cx && ys[i] == cy) {
            ++votes;
        } else {
            --votes;
        }
    }
    if (p.origin[j] > 0) {
        const long long w = p.origin[j];
        if (votes == 0 || (cx == 0 && cy == 0)) {
            cx = cy = 0;
        } else if (w > votes) {
            cx = cy = 0;
        }
    }
    long long occurs = (cx == 0 && cy == 0) ? p.origin[j] : 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
        occurs += xs[i] == cx && ys[i] == cy;
    *mx    = cx;
    *my    = cy;
    *count = occurs;
    return occurs > p.total[j] - occurs;
}

// A set of odd size: each side of a line through none of its points holds
// a whole number of them, so the two sides cannot be equal.
bool odd_set(const halfcut_points& p, halfcut_solution* sol)
{
    for (int j = 0; j < 2; ++j) {
        if (p.total[j] % 2 != 0) {
            sol->status = solve_status::impossible;
            sol->reason = solve_reason::odd_set;
            sol->set    = j;
            sol->count  = p.total[j];
            return true;
        }
    }
    return false;
}

} // namespace

bool read_halfcut_points(const char* path, halfcut_points* points, int* over)
{
    *points      = halfcut_points{};
    *over        = -1;
    std::FILE* f = open_input_file(path);
    if (!f) return false;
    input_reader r;
    attach_input(&r, f, input_buffer, sizeof input_buffer);
    count_text_lines(&r.text); // a malformed input is reported by line and column
    input_item item;
    while (next_input_item(&r, &item)) {
        const int j = item.set;
        points->total[j] += item.count;
        if (item.missing) {
            points->origin[j] += item.count;
        } else if (static_cast<long long>(points->x[j].size()) >= solve_max_points) {
            if (*over < 0) *over = j;
        } else {
            points->x[j].push_back(item.x);
            points->y[j].push_back(item.y);
        }
    }
    points->read             = r.progress;
    points->read.read_failed = r.text.failed;
    std::fclose(f);
    return !r.text.failed; // a read error leaves the points unknown
}

bool halfcut_accepts(const halfcut_points& points, const double answer[4])
{
    // The points in the order halfcut reads them: each set's points present,
    // then the points at (0, 0) that its count adds, as one item of their
    // number, as halfcut's reader gives them.
    int set       = 0;
    std::size_t i = 0;
    return line_splits(answer, [&](input_item* p) {
        for (; set < 2; ++set, i = 0) {
            const std::vector<double>&xs = points.x[set], &ys = points.y[set];
            const long long index = static_cast<long long>(i) + 1;
            if (i < xs.size()) {
                *p = {set, index, 1, xs[i], ys[i], false};
                ++i;
                return true;
            }
            if (i++ == xs.size() && points.origin[set] > 0) {
                *p = {set, index, points.origin[set], 0, 0, true};
                return true;
            }
        }
        return false;
    });
}

halfcut_solution solve_halfcut_points(halfcut_points points)
{
    halfcut_solution sol;
    sol.read = points.read;
    // What proves that no line is correct.
    if (odd_set(points, &sol)) return sol;
    for (int j = 0; j < 2; ++j) {
        for (std::size_t i = 0; i < points.x[j].size(); ++i) {
            const double x = points.x[j][i], y = points.y[j][i];
            if (std::isnan(x) || std::isnan(y) || (std::isinf(x) && std::isinf(y))) {
                sol.status = solve_status::impossible;
                sol.reason = solve_reason::on_every_line;
                sol.set    = j;
                sol.index  = static_cast<long long>(i) + 1;
                sol.x      = x;
                sol.y      = y;
                return sol;
            }
        }
    }
    for (int j = 0; j < 2; ++j) {
        if (majority(points, j, &sol.x, &sol.y, &sol.count)) {
            sol.status = solve_status::impossible;
            sol.reason = solve_reason::majority;
            sol.set    = j;
            return sol;
        }
    }

    // The search's view of the points: finite ones first, scaled by a power
    // of two when they are huge, and measured from the middle of their box.
    // Reordering the points changes nothing for the judge, which only counts.
    search s;
    s.points       = &points;
    s.solution     = &sol;
    double largest = 0, min_x = infinity, max_x = -infinity, min_y = infinity, max_y = -infinity;
    for (int j = 0; j < 2; ++j) {
        std::vector<double>&xs = points.x[j], &ys = points.y[j];
        std::size_t finite = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (std::isfinite(xs[i]) && std::isfinite(ys[i])) {
                std::swap(xs[i], xs[finite]);
                std::swap(ys[i], ys[finite]);
                largest = std::max({largest, std::fabs(xs[finite]), std::fabs(ys[finite])});
                min_x   = std::min(min_x, xs[finite]);
                max_x   = std::max(max_x, xs[finite]);
                min_y   = std::min(min_y, ys[finite]);
                max_y   = std::max(max_y, ys[finite]);
                ++finite;
            } else {
                sol.tried.infinite = true;
            }
        }
        if (points.origin[j] > 0) {
            min_x = std::min(min_x, 0.0);
            max_x = std::max(max_x, 0.0);
            min_y = std::min(min_y, 0.0);
            max_y = std::max(max_y, 0.0);
        }
        s.sets[j].x      = xs.data();
        s.sets[j].y      = ys.data();
        s.sets[j].finite = finite;
        s.sets[j].origin = points.origin[j];
        s.sets[j].total  = points.total[j];
    }
    if (largest > std::ldexp(1.0, 400)) s.scale = std::ldexp(1.0, 399 - std::ilogb(largest));
    if (min_x <= max_x) {
        s.ox = (min_x / 2 + max_x / 2) * s.scale;
        s.oy = (min_y / 2 + max_y / 2) * s.scale;
    }
    // A point at infinity stands in the search far away along its axis: on
    // the side where halfcut's ccw puts it once the line's two points
    // straddle its finite coordinate, as the candidates make them do.
    const double far = std::ldexp(1.0, 500);
    for (int j = 0; j < 2; ++j) {
        set_view& v = s.sets[j];
        for (std::size_t i = v.finite; i < points.x[j].size(); ++i) {
            const double x = points.x[j][i], y = points.y[j][i];
            if (std::isinf(x)) {
                v.far_x.push_back(std::copysign(far, x));
                v.far_y.push_back(y * s.scale - s.oy);
                s.straddle_y.push_back(y);
            } else {
                v.far_x.push_back(x * s.scale - s.ox);
                v.far_y.push_back(std::copysign(far, y));
                s.straddle_x.push_back(x);
            }
        }
    }
    std::sort(s.straddle_x.begin(), s.straddle_x.end());
    s.straddle_x.erase(std::unique(s.straddle_x.begin(), s.straddle_x.end()), s.straddle_x.end());
    std::sort(s.straddle_y.begin(), s.straddle_y.end());
    s.straddle_y.erase(std::unique(s.straddle_y.begin(), s.straddle_y.end()), s.straddle_y.end());

    run_search(s);
    if (!found(s)) complete_search(s);
    if (sol.status != solve_status::found) {
        sol.status = solve_status::not_found;
        sol.reason = solve_reason::no_line;
    }
    return sol;
}

halfcut_solution solve_halfcut_read(halfcut_points points, int over)
{
    if (over < 0) return solve_halfcut_points(std::move(points));
    halfcut_solution sol;
    sol.read = points.read;
    if (odd_set(points, &sol)) return sol; // the sizes are known all the same
    sol.status = solve_status::not_found;
    sol.reason = solve_reason::too_many;
    sol.set    = over;
    sol.count  = points.total[over] - points.origin[over];
    return sol;
}

halfcut_solution solve_halfcut_file(const char* path)
{
    halfcut_points points;
    int over = -1;
    if (!read_halfcut_points(path, &points, &over)) {
        halfcut_solution sol;
        sol.status = solve_status::unreadable;
        sol.read   = points.read;
        return sol;
    }
    return solve_halfcut_read(std::move(points), over);
}
