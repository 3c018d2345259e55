#include "search.h"
#include "select.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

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

namespace halfcut_search
{

namespace
{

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

// The search's view of one set: its finite points moved to the front (the
// judge only counts, so the order means nothing to it); their bounds widen
// *b, and their largest magnitude *largest.
set_view finite_first(std::vector<double>& xs, std::vector<double>& ys, long long origin,
                      long long total, double b[4], double* largest, bool* infinite)
{
    std::size_t finite = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (std::isfinite(xs[i]) && std::isfinite(ys[i])) {
            std::swap(xs[i], xs[finite]);
            std::swap(ys[i], ys[finite]);
            *largest = std::max({*largest, std::fabs(xs[finite]), std::fabs(ys[finite])});
            b[0]     = std::min(b[0], xs[finite]);
            b[1]     = std::max(b[1], xs[finite]);
            b[2]     = std::min(b[2], ys[finite]);
            b[3]     = std::max(b[3], ys[finite]);
            ++finite;
        } else {
            *infinite = true;
        }
    }
    if (origin > 0) {
        b[0] = std::min(b[0], 0.0);
        b[1] = std::max(b[1], 0.0);
        b[2] = std::min(b[2], 0.0);
        b[3] = std::max(b[3], 0.0);
    }
    set_view v;
    v.x      = xs.data();
    v.y      = ys.data();
    v.finite = finite;
    v.origin = origin;
    v.total  = total;
    return v;
}

// A point at infinity stands in the search far away along its axis: on the
// side where halfcut's ccw puts it once the line's two points straddle its
// finite coordinate, as the candidates make them do.
void place_far_points(search* s, const halfcut_points& points)
{
    const double far = std::ldexp(1.0, 500);
    for (int j = 0; j < 2; ++j) {
        set_view& v = s->sets[j];
        for (std::size_t i = v.finite; i < points.x[j].size(); ++i) {
            const double x = points.x[j][i], y = points.y[j][i];
            if (std::isinf(x)) {
                v.far_x.push_back(std::copysign(far, x));
                v.far_y.push_back(y * s->scale - s->oy);
                s->straddle_y.push_back(y);
            } else {
                v.far_x.push_back(x * s->scale - s->ox);
                v.far_y.push_back(std::copysign(far, y));
                s->straddle_x.push_back(x);
            }
        }
    }
    for (std::vector<double>* at : {&s->straddle_x, &s->straddle_y}) {
        std::sort(at->begin(), at->end());
        at->erase(std::unique(at->begin(), at->end()), at->end());
    }
}

} // namespace

void start_search(search* s, halfcut_points* points, halfcut_solution* sol)
{
    // Finite points first, scaled by a power of two when they are huge, and
    // measured from the middle of their box.
    s->points      = points;
    s->solution    = sol;
    double largest = 0, bounds[4] = {infinity, -infinity, infinity, -infinity};
    for (int j = 0; j < 2; ++j)
        s->sets[j] = finite_first(points->x[j], points->y[j], points->origin[j], points->total[j],
                                  bounds, &largest, &sol->tried.infinite);
    if (largest > std::ldexp(1.0, 400)) s->scale = std::ldexp(1.0, 399 - std::ilogb(largest));
    if (bounds[0] <= bounds[1]) {
        s->ox = (bounds[0] / 2 + bounds[1] / 2) * s->scale;
        s->oy = (bounds[2] / 2 + bounds[3] / 2) * s->scale;
    }
    place_far_points(s, *points);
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

} // namespace halfcut_search
